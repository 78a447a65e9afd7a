// A colour word of the settings record: red in byte 0, green in byte 1, blue
// in byte 2; byte 3 is ignored when read and 0 when made.
//
// Header-only and standard library only: the hosts compile against it
// without linking any of the module.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct ColourBytes {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

constexpr ColourBytes SplitColourWord(uint32_t word) {
  return {word & 0xFFu, (word >> 8) & 0xFFu, (word >> 16) & 0xFFu};
}

constexpr uint32_t PackColourWord(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

namespace colour_word_detail {

constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::optional<uint8_t> HexByte(std::string_view two) {
  const int high = HexDigitValue(two[0]);
  const int low = HexDigitValue(two[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<uint8_t>(high << 4 | low);
}

}  // namespace colour_word_detail

// "#rrggbb" or "rrggbb", hexadecimal digits in either case; nothing for
// anything else.
constexpr std::optional<uint32_t> ParseColourWord(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  const auto red = colour_word_detail::HexByte(text.substr(0, 2));
  const auto green = colour_word_detail::HexByte(text.substr(2, 2));
  const auto blue = colour_word_detail::HexByte(text.substr(4, 2));
  if (!red || !green || !blue) return std::nullopt;
  return PackColourWord(*red, *green, *blue);
}

// "#RRGGBB" in upper case, the spelling of the command's options and of the
// hexadecimal field of a host's colour chooser; ends in a zero byte, for C
// interfaces (data()).
constexpr std::array<char, 8> FormatColourWord(uint32_t word) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const ColourBytes bytes = SplitColourWord(word);
  std::array<char, 8> text{'#'};
  size_t at = 1;
  for (const uint32_t byte : {bytes.red, bytes.green, bytes.blue}) {
    text[at++] = kDigits[byte >> 4];
    text[at++] = kDigits[byte & 0xFu];
  }
  return text;
}
