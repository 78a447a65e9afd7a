// Colour words as every host reads and writes them: red in byte 0, the text
// "#RRGGBB" in upper case, parsed in either case.
#include "abi/colour_word.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Usable at compile time, as the header promises the hosts.
static_assert(ParseColourWord("#3366CC") == 0xCC6633u);
// Index 6 is the last digit, after the hash and the red and green pairs: the low half of blue,
// 0xCC.
static_assert(FormatColourWord(0xCC6633u)[6] == 'C');

TEST(ColourWord, PackAndSplitKeepRedInTheLowByte) {
  EXPECT_EQ(PackColourWord(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(PackColourWord(0xFF, 0, 0), 0x0000FFu);
  EXPECT_EQ(PackColourWord(0, 0, 0xFF), 0xFF0000u);
  const ColourBytes bytes = SplitColourWord(0xFF563412u);
  EXPECT_EQ(bytes.red, 0x12u);
  EXPECT_EQ(bytes.green, 0x34u);
  EXPECT_EQ(bytes.blue, 0x56u) << "byte 3 is ignored";
  // Blue is the complement of red, so the two differ for every value and a swap would show: red
  // 0x00 goes with blue 0xFF. Green stays fixed to reveal bits spilling from either side.
  for (uint32_t value = 0; value < 256; ++value) {
    const auto byte = static_cast<uint8_t>(value);
    const ColourBytes alone = SplitColourWord(PackColourWord(byte, 0x5A, byte ^ 0xFFu));
    EXPECT_EQ(alone.red, value);
    EXPECT_EQ(alone.green, 0x5Au);
    EXPECT_EQ(alone.blue, value ^ 0xFFu);
  }
}

// "#09afAF" holds both ends of each digit range. Black must come back as a word of 0, which is
// distinct from the empty result of a refusal.
TEST(ColourWord, ParseTakesSixHexDigitsWithOrWithoutTheHash) {
  struct Case {
    const char* text;
    uint32_t word;
  };
  for (const Case& c :
       {Case{"#123456", 0x563412u}, Case{"123456", 0x563412u}, Case{"#3366CC", 0xCC6633u}, Case{"#3366cc", 0xCC6633u},
        Case{"#A0b0C0", 0xC0B0A0u}, Case{"#000000", 0u}, Case{"#FFFFFF", 0xFFFFFFu}, Case{"#09afAF", 0xAFAF09u}}) {
    EXPECT_EQ(ParseColourWord(c.text), std::optional<uint32_t>(c.word)) << c.text;
  }
}

// Several texts have the right length but a wrong character, such as "-12345" and "0x1234", which
// a general number parser might take. The last four use the neighbours of the digit ranges: ':'
// follows '9', '@' precedes 'A', '`' precedes 'a' and '/' precedes '0'.
TEST(ColourWord, ParseRefusesEverythingElse) {
  for (const char* text : {"",        "#",       "#12345",   "#1234567", "12345",   "##12345",  "#12345g",
                           "#GG0000", "#12 456", " #123456", "#123456 ", "0x1234",  "0x123456", "#ff102030",
                           "-12345",  "+12345",  "red",      "#:23456",  "#@23456", "#`23456",  "#/23456"}) {
    EXPECT_EQ(ParseColourWord(text), std::nullopt) << text;
  }
}

TEST(ColourWord, FormatIsUpperCaseHashAndSixDigits) {
  struct Case {
    uint32_t word;
    const char* text;
  };
  for (const Case& c : {Case{0x563412u, "#123456"}, Case{0xCC6633u, "#3366CC"}, Case{0u, "#000000"},
                        Case{0xFFFFFFu, "#FFFFFF"}, Case{0xFF563412u, "#123456"}, Case{0x0A0B0Cu, "#0C0B0A"}}) {
    const auto text = FormatColourWord(c.word);
    EXPECT_STREQ(text.data(), c.text) << std::hex << c.word;
    // The array's last element is the terminator, which is what lets its data be read as a C
    // string.
    EXPECT_EQ(text.back(), '\0');
  }
}

TEST(ColourWord, EveryByteRoundTripsThroughTextInEitherCase) {
  for (uint32_t value = 0; value < 256; ++value) {
    // The shifts put the value in red, green and blue in turn: 0x5A shifted by 8 gives "#005A00".
    for (const int shift : {0, 8, 16}) {
      const uint32_t word = value << shift;
      // The extra top byte must not reach the text, or the parsed word would differ from the one
      // without it.
      const std::string text = FormatColourWord(word | 0xAB000000u).data();
      EXPECT_EQ(ParseColourWord(text), std::optional<uint32_t>(word)) << text;
      std::string lower = text;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(ParseColourWord(lower), std::optional<uint32_t>(word)) << lower;
    }
  }
}

}  // namespace
