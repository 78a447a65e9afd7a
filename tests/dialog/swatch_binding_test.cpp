// The colour swatches: what they show, and what the colour picker's answers
// do to the record, the swatch and the preview.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog/control_bindings.h"
#include "setup_dialog_support.h"
#include "toolkit/localizer.h"

using namespace strobane;

namespace {

using dialog_test::DefaultSettings;
using dialog_test::FramesCreated;
using dialog_test::RunWithActions;
using dialog_test::SwatchShows;
using moxui::ScriptedAction;
using moxui::UI_DialogViewContainer;

class SwatchBinding : public strobane::test::HostFixture {};

// Ties a control id to the record word it edits and the prompt its picker must show, so the loops
// below can check that a swatch writes its own word and leaves the other four alone.
struct SwatchCase {
  const char* id;
  size_t offset;  // of the colour word in the record
  const char* prompt;
  const char* promptPath;  // what a translation of the prompt is installed under
};

// The order matters: SwatchesShowTheRecordWithByteThreeIgnored indexes its results by position, so
// entries 2, 3 and 4 must stay line, target and numeral. The offsets repeat the record's layout,
// five adjacent four-byte words from its start, and must change with it.
const SwatchCase kSwatches[] = {
    {"wipeSwatch", 0, "Select a Wipe Color:", "Corvane/Importers/Tallyreel/SelectWipeColor"},
    {"backgroundSwatch", 4, "Select a Background Color:", "Corvane/Importers/Tallyreel/SelectBackgroundColor"},
    {"lineSwatch", 8, "Select a Line Color:", "Corvane/Importers/Tallyreel/SelectLineColor"},
    {"targetSwatch", 12, "Select a Target Color:", "Corvane/Importers/Tallyreel/SelectTargetColor"},
    {"numeralSwatch", 16, "Select a Numeral Color:", "Corvane/Importers/Tallyreel/SelectNumeralColor"},
};

// Reads a colour by byte offset, so a loop over kSwatches needs no field names. offset + 4 must
// stay within the record. memcpy avoids reading the struct through a uint32_t pointer.
uint32_t WordAt(const LeaderSettings& settings, size_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(&settings) + offset, 4);
  return word;
}

// What one picker answer does, for each swatch.
struct Observed {
  // Addresses of the swatch's value object, compared but never dereferenced. A different address
  // shows that the swatch was given a new value even when the colour is the same.
  const void* colourBefore = nullptr;
  const void* colourAfter = nullptr;
  int64_t framesBefore = 0;
  int64_t framesAfter = 0;
  moxui::inkwell::ColorRGBA shownAfter{};
};

// Plays one visit to the dialog: look, press the swatch, answer the picker, look again, press OK.
// The answer has to come straight after Operate(id) in the script, and the two looks must enclose
// both. The record is changed in place, so callers compare it after the return; prompts may be
// null.
Observed PickOn(LeaderSettings& settings, const char* id, ScriptedAction answer, std::vector<std::string>* prompts) {
  Observed seen;
  const auto run = RunWithActions(
      &settings, {ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
                    seen.colourBefore = dialog_test::ControlIn<moxui::UI_Swatch>(dialog, id).GetValue().get();
                    // Counted with the dialog already open, so frames made while opening it drop
                    // out of the difference.
                    seen.framesBefore = FramesCreated();
                  }),
                  ScriptedAction::Operate(id), answer, ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
                    seen.colourAfter = dialog_test::ControlIn<moxui::UI_Swatch>(dialog, id).GetValue().get();
                    seen.framesAfter = FramesCreated();
                    seen.shownAfter = SwatchShows(dialog, id);
                  }),
                  ScriptedAction::Operate("okButton")});
  EXPECT_EQ(run.result, resultOK);
  // A leftover action would mean the dialog ended early, in which case the second look may not
  // have filled in its half of the result.
  EXPECT_EQ(run.driver->RemainingActions(), 0u);
  if (prompts != nullptr) *prompts = run.driver->PickerPrompts();
  return seen;
}

TEST_F(SwatchBinding, AnAcceptedColourIsStoredWholeShownAndPreviewed) {
  for (const SwatchCase& c : kSwatches) {
    LeaderSettings settings = DefaultSettings();
    const LeaderSettings before = settings;
    std::vector<std::string> prompts;
    // Byte 3 of the picker's word goes into the record too.
    const Observed seen = PickOn(settings, c.id, ScriptedAction::PickColour(0x7F3366FFu), &prompts);
    // Comparing the whole list also proves that one press opened the picker exactly once.
    EXPECT_EQ(prompts, std::vector<std::string>{c.prompt}) << c.id;
    EXPECT_EQ(WordAt(settings, c.offset), 0x7F3366FFu) << c.id;
    for (const SwatchCase& other : kSwatches) {
      if (other.offset != c.offset) {
        EXPECT_EQ(WordAt(settings, other.offset), WordAt(before, other.offset)) << c.id;
      }
    }
    EXPECT_EQ(0, std::memcmp(&settings.initialised, &before.initialised, 4)) << c.id << ": flags touched";
    EXPECT_NE(seen.colourAfter, seen.colourBefore) << c.id << ": swatch not reset";
    // Red sits in byte 0, so 0x7F3366FF shows as red 0xFF = 255, green 0x66 = 102 and blue 0x33 =
    // 51.
    EXPECT_FLOAT_EQ(seen.shownAfter.red, 1.0f) << c.id;
    EXPECT_FLOAT_EQ(seen.shownAfter.green, 102.0f / 255.0f) << c.id;
    EXPECT_FLOAT_EQ(seen.shownAfter.blue, 51.0f / 255.0f) << c.id;
    EXPECT_EQ(seen.framesAfter - seen.framesBefore, 1) << c.id << ": preview not redrawn";
  }
}

// The prompt goes through the localiser under its key's path, and reaches
// the picker as narrow text.
TEST_F(SwatchBinding, PromptsAreLocalisedUnderTheirKeys) {
  auto& localizer = moxcore::config::Localizer::Get();
  for (const SwatchCase& c : kSwatches) {
    // The id at the end makes the five translations differ, so a swatch that looked up another's
    // key would fail. C3 A4 is a two-byte UTF-8 letter, which must arrive unchanged.
    localizer.SetTranslation(c.promptPath, std::string("Farbe w\xC3\xA4hlen: ") + c.id);
  }
  for (const SwatchCase& c : kSwatches) {
    LeaderSettings settings = DefaultSettings();
    std::vector<std::string> prompts;
    PickOn(settings, c.id, ScriptedAction::CancelPicker(), &prompts);
    EXPECT_EQ(prompts, std::vector<std::string>{std::string("Farbe w\xC3\xA4hlen: ") + c.id}) << c.id;
  }
  // The localiser is reached through a shared accessor, so translations left in place could change
  // the prompts other tests expect.
  localizer.ClearTranslations();
}

// Accepting counts as a change even when the word stays equal: no comparison of old and new colour
// may skip the reset or the redraw.
TEST_F(SwatchBinding, AcceptingTheColourUnchangedStillResetsTheSwatchAndRedraws) {
  LeaderSettings settings = DefaultSettings();
  settings.lineColour = 0x12345678;
  const Observed seen = PickOn(settings, "lineSwatch", ScriptedAction::KeepColour(), nullptr);
  EXPECT_EQ(settings.lineColour, 0x12345678u);
  EXPECT_NE(seen.colourAfter, seen.colourBefore);
  EXPECT_EQ(seen.framesAfter - seen.framesBefore, 1);
}

TEST_F(SwatchBinding, ACancelledPickerChangesNothing) {
  LeaderSettings settings = DefaultSettings();
  const LeaderSettings before = settings;
  const Observed seen = PickOn(settings, "wipeSwatch", ScriptedAction::CancelPicker(), nullptr);
  // OK is still pressed after the cancel, so this also proves that closing the dialog writes
  // nothing different into any byte of the record.
  EXPECT_EQ(0, std::memcmp(&settings, &before, sizeof(settings)));
  EXPECT_EQ(seen.colourAfter, seen.colourBefore);
  EXPECT_EQ(seen.framesAfter, seen.framesBefore);
}

TEST_F(SwatchBinding, SwatchesShowTheRecordWithByteThreeIgnored) {
  LeaderSettings settings = DefaultSettings();
  settings.lineColour = 0xFF0000FF;     // red, byte 3 set
  settings.targetColour = 0x000000FF;   // red
  settings.numeralColour = 0x00FF8000;  // green 128, blue 255
  std::vector<moxui::inkwell::ColorRGBA> shown;
  RunWithActions(&settings, {ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
    for (const auto& c : kSwatches) shown.push_back(SwatchShows(dialog, c.id));
  })});
  // Stops here if the look never ran, before the indexing below reads past the end.
  ASSERT_EQ(shown.size(), 5u);
  const float grey160 = 160.0f / 255.0f;
  const float grey218 = 218.0f / 255.0f;
  EXPECT_FLOAT_EQ(shown[0].red, grey160);
  EXPECT_FLOAT_EQ(shown[0].green, grey160);
  EXPECT_FLOAT_EQ(shown[0].blue, grey160);
  EXPECT_FLOAT_EQ(shown[1].red, grey218);
  EXPECT_FLOAT_EQ(shown[1].blue, grey218);
  // Line and target differ only in byte 3 (0xFF against 0x00), yet both must show as the same
  // opaque red.
  for (int i : {2, 3}) {
    EXPECT_EQ(shown[i].red, 1.0f);
    EXPECT_EQ(shown[i].green, 0.0f);
    EXPECT_EQ(shown[i].blue, 0.0f);
    EXPECT_EQ(shown[i].alpha, 1.0f);
  }
  EXPECT_EQ(shown[4].red, 0.0f);
  EXPECT_FLOAT_EQ(shown[4].green, 128.0f / 255.0f);
  EXPECT_EQ(shown[4].blue, 1.0f);
}

// The formula equals byte / 255, because 65535 = 257 x 255; byte 255 therefore gives exactly 1.
// The comparison is exact, with no float tolerance, and 0xAB in byte 3 must leave alpha at 1.
TEST(SwatchColourFromWord, IsByteTimes257Over65535InSinglePrecision) {
  for (uint32_t byte = 0; byte < 256; ++byte) {
    const moxui::inkwell::ColorRGBA c = SwatchColourFromWord(byte | (byte << 16) | 0xAB000000u);
    const float expected = static_cast<float>(byte * 257u) / 65535.0f;
    EXPECT_EQ(c.red, expected) << byte;
    EXPECT_EQ(c.green, 0.0f) << byte;
    EXPECT_EQ(c.blue, expected) << byte;
    EXPECT_EQ(c.alpha, 1.0f);
  }
  EXPECT_EQ(SwatchColourFromWord(0x00FFFFFF).red, 1.0f);
}

}  // namespace
