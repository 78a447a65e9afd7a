/*
 * Converts between byte text, UTF-8 and UTF-16 in single passes that do not stop at bad input.
 * Malformed UTF-8 and unpaired surrogates turn into U+FFFD and the walk goes on behind them, while
 * AsciiToUTF16 only widens bytes and checks nothing.
 */
#include "core/text_conversion.h"

namespace moxcore::utility {

std::u16string AsciiToUTF16(const char* text, size_t length) {
  std::u16string out;
  out.reserve(length);
  // Without the cast a byte such as 0xE9 would sign-extend to 0xFFE9 where char is signed.
  for (size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(text[i]));
  return out;
}

std::u16string UTF8ToUTF16(const std::string& text) {
  constexpr char16_t kReplacement = 0xFFFD;
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead announces; -1 for a stray continuation byte or a
    // lead of 0xF8 and above.
    const int trail = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the text yields one replacement for each byte left: E2 82
    // gives two.
    if (trail < 0 || (trail > 0 && i + static_cast<size_t>(trail) >= text.size())) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 trailing bytes. E2
    // 82 AC starts with 2 and ends as 0x20AC.
    char32_t c = trail == 0 ? lead : lead & (0x3F >> trail);
    bool ok = true;
    for (int k = 1; k <= trail; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      // Only the lead is skipped, so a good character behind it survives: C3 41 gives U+FFFD and
      // then "A".
      ++i;
      continue;
    }
    i += static_cast<size_t>(trail) + 1;
    // Overlong forms, encoded surrogates and values past U+10FFFF are malformed too.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[trail] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace moxcore::utility

namespace Orrin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate; MakeStdString sees to that before
// calling.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string MakeStdString(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace Orrin
