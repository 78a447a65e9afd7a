// The localiser and the text conversions it works with.
#include <gtest/gtest.h>

#include "core/text_conversion.h"
#include "toolkit/localizer.h"

namespace {

using moxcore::config::Localizer;

// The localiser is one object shared by the whole process, so whatever a test stores in it has to
// be taken out again before the test ends.
TEST(Localizer, ResolvesKeysToTheirEnglishTextOrATranslation) {
  Localizer& localizer = Localizer::Get();
  EXPECT_EQ(&localizer, &Localizer::Get());
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"$$$/CorvaneUI/LeaderSetupDialog/WipeColor=Wipe Color:", "Wipe Color:"},
      {"$$$/A/B=x = y", "x = y"},  // only the first '=' splits
      {"$$$/A/Empty=", ""},
      {"$$$/A/NoText", "A/NoText"},  // no English text: the path
      {"Plain text", "Plain text"},  // not a key
      {"$$/A=B", "$$/A=B"},
  };
  // Each key goes through both lookups; the UTF-16 answer is turned back into UTF-8 so that one
  // expected text serves for both.
  for (const Case& c : cases) {
    EXPECT_EQ(localizer.GetLocalizedUTF8(c.key), c.shown) << c.key;
    EXPECT_EQ(Orrin::MakeStdString(localizer.GetLocalizedString(c.key)), c.shown) << c.key;
  }
  // A translation is stored under the bare path, without the "$$$/" in front or the "=Video"
  // behind, while the lookup still passes the whole key.
  localizer.SetTranslation("CorvaneUI/LeaderSetupDialog/Video", "Bild \xC3\xA4");
  EXPECT_EQ(localizer.GetLocalizedString("$$$/CorvaneUI/LeaderSetupDialog/Video=Video"), u"Bild \u00E4");
  // Clearing has to bring the English text back for the very key that was translated a moment ago.
  localizer.ClearTranslations();
  EXPECT_EQ(localizer.GetLocalizedString("$$$/CorvaneUI/LeaderSetupDialog/Video=Video"), u"Video");
}

TEST(TextConversion, AsciiWidensAndUtf16NarrowsToUtf8) {
  // The second argument is the number of characters taken, so 6 cuts "LeaderSetup" after "Leader".
  EXPECT_EQ(moxcore::utility::AsciiToUTF16("LeaderSetup", 6), u"Leader");
  EXPECT_EQ(moxcore::utility::AsciiToUTF16("loom", 4), u"loom");
  EXPECT_EQ(Orrin::MakeStdString(u"Gr\u00FC\u00DF \u20AC \U0001F3AC"),
            "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xAC");
  // A high surrogate with no low one after it becomes U+FFFD, which is EF BF BD in UTF-8. The
  // literal is split because a hex escape takes in every hex digit that follows, and the "a" would
  // be read as one.
  EXPECT_EQ(Orrin::MakeStdString(std::u16string(1, char16_t(0xD800)) + u"a"),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("\xF0\x9F\x8E\xAC!"), u"\U0001F3AC!");
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("a\xC3"), u"a\uFFFD");  // cut short
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("\xFF"
                                          "b"),
            u"\uFFFD"
            "b");
}

TEST(TextConversion, EachMalformedUtf8SequenceBecomesOneReplacement) {
  struct Case {
    const char* what;
    const char* utf8;
    std::u16string utf16;
  };
  // The trailing x shows where decoding resumes: the whole bad sequence is replaced once and the x
  // survives. F4 90 80 80, for example, would decode to 0x110000, one past the last code point,
  // and yields a single U+FFFD rather than four. C0 AF would be 0x2F written in two bytes where
  // one is enough.
  const Case cases[] = {
      {"last code point", "\xF4\x8F\xBF\xBFx", u"\U0010FFFFx"},
      {"past the last code point", "\xF4\x90\x80\x80x", u"\uFFFDx"},
      {"largest four-byte form", "\xF7\xBF\xBF\xBFx", u"\uFFFDx"},
      {"encoded high surrogate", "\xED\xA0\x80x", u"\uFFFDx"},
      {"encoded low surrogate", "\xED\xBF\xBFx", u"\uFFFDx"},
      {"last before the surrogates", "\xED\x9F\xBFx", u"\uD7FFx"},
      {"overlong two bytes", "\xC0\xAFx", u"\uFFFDx"},
      {"overlong three bytes", "\xE0\x80\xAFx", u"\uFFFDx"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBFx", u"\uFFFDx"},
      {"shortest two bytes", "\xC2\x80x", u"\u0080x"},
  };
  for (const Case& c : cases) EXPECT_EQ(moxcore::utility::UTF8ToUTF16(c.utf8), c.utf16) << c.what;
}

}  // namespace
