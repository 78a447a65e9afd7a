// The RGBA row loop, included by the files built for each instruction set:
// written so that the compiler turns it into byte shuffles.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace strobane_host_common {
namespace {

static_assert(std::endian::native == std::endian::little, "bgrx words are read as little-endian");

// The word X R G B (bytes B, G, R, X) byte-swapped is B G R X; shifted down
// a byte and with 255 on top it is A B G R, the bytes R, G, B, A.
inline void RgbaRow(const uint8_t* from, uint8_t* to, int width) {
  for (int x = 0; x < width; ++x) {
    uint32_t word;
    std::memcpy(&word, from + 4 * x, 4);
    const uint32_t rgba = (__builtin_bswap32(word) >> 8) | 0xFF000000u;
    std::memcpy(to + 4 * x, &rgba, 4);
  }
}

}  // namespace
}  // namespace strobane_host_common
