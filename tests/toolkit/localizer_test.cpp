// The localiser and the text conversions it works with.
#include <gtest/gtest.h>

#include "core/text_conversion.h"
#include "toolkit/localizer.h"

namespace {

using moxcore::config::Localizer;

TEST(Localizer, ResolvesKeysToTheirEnglishTextOrATranslation) {
  Localizer& localizer = Localizer::Get();
  EXPECT_EQ(&localizer, &Localizer::Get());
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"$$$/CorvaneUI/LeaderSetupDialog/WipeColor=Wipe Color:", "Wipe Color:"},
      {"$$$/A/B=x = y", "x = y"},        // only the first '=' splits
      {"$$$/A/Empty=", ""},
      {"$$$/A/NoText", "A/NoText"},      // no English text: the path
      {"Plain text", "Plain text"},      // not a key
      {"$$/A=B", "$$/A=B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localizer.GetLocalizedUTF8(c.key), c.shown) << c.key;
    EXPECT_EQ(Orrin::MakeStdString(localizer.GetLocalizedString(c.key)), c.shown) << c.key;
  }
  localizer.SetTranslation("CorvaneUI/LeaderSetupDialog/Video", "Bild \xC3\xA4");
  EXPECT_EQ(localizer.GetLocalizedString("$$$/CorvaneUI/LeaderSetupDialog/Video=Video"), u"Bild \u00E4");
  localizer.ClearTranslations();
  EXPECT_EQ(localizer.GetLocalizedString("$$$/CorvaneUI/LeaderSetupDialog/Video=Video"), u"Video");
}

TEST(TextConversion, AsciiWidensAndUtf16NarrowsToUtf8) {
  EXPECT_EQ(moxcore::utility::AsciiToUTF16("LeaderSetup", 6), u"Leader");
  EXPECT_EQ(moxcore::utility::AsciiToUTF16("loom", 4), u"loom");
  EXPECT_EQ(Orrin::MakeStdString(u"Gr\u00FC\u00DF \u20AC \U0001F3AC"), "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xAC");
  EXPECT_EQ(Orrin::MakeStdString(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("\xF0\x9F\x8E\xAC!"), u"\U0001F3AC!");
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("a\xC3"), u"a\uFFFD");  // cut short
  EXPECT_EQ(moxcore::utility::UTF8ToUTF16("\xFF" "b"), u"\uFFFD" "b");
}

}  // namespace
