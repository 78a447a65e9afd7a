// A colour word of the settings record: red in byte 0, green in byte 1, blue
// in byte 2; byte 3 is ignored.
#pragma once
#include <cstdint>

struct ColourBytes {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

constexpr ColourBytes SplitColourWord(uint32_t word) {
  return {word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu};
}
