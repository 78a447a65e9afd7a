// The MLT profiles a clip is made for: each as MLT's own profile file has
// it, field by field (editors compare them so), and the one picked for a
// size, rate and pixel aspect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cli/clip_document.h"
#include "cli/mlt_profiles.h"

namespace {

using strobane_cli::MltProfile;

// Each line is split at its first '=', so a value may hold further '=' signs. Lines without one
// are dropped, and a key that comes twice keeps its last value. A file that cannot be opened gives
// an empty map and no error, so the caller has to check that it exists.
std::map<std::string, std::string> ReadProfileFile(const std::filesystem::path& path) {
  std::map<std::string, std::string> fields;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (const size_t eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  return fields;
}

// The keys are spelt as in the profile file and the numbers become plain decimal text, so the
// comparison is of strings: 25 matches "25" but not "025" or "25 " with a trailing space.
std::map<std::string, std::string> FieldsOf(const MltProfile& p) {
  return {{"description", std::string(p.description)},
          {"frame_rate_num", std::to_string(p.rateNum)},
          {"frame_rate_den", std::to_string(p.rateDen)},
          {"width", std::to_string(p.width)},
          {"height", std::to_string(p.height)},
          {"progressive", p.progressive ? "1" : "0"},
          {"sample_aspect_num", std::to_string(p.sampleAspectNum)},
          {"sample_aspect_den", std::to_string(p.sampleAspectDen)},
          {"display_aspect_num", std::to_string(p.displayAspectNum)},
          {"display_aspect_den", std::to_string(p.displayAspectDen)},
          {"colorspace", std::to_string(p.colorspace)}};
}

TEST(MltProfiles, EachIsMltsOwnFieldByField) {
  const std::filesystem::path folder = STROBANE_MLT_PROFILES;
  // Without a folder of profiles there is nothing to compare with, so the test is skipped and does
  // not fail.
  if (folder.empty() || !std::filesystem::is_directory(folder)) GTEST_SKIP() << "MLT's profiles are not installed";
  for (const MltProfile& profile : strobane_cli::MltProfiles()) {
    const std::filesystem::path file = folder / profile.name;
    // Stops at the first missing file; reading it would give an empty map and a mismatch in every
    // field, hiding the real cause.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // Map equality works both ways: a key that the file has and FieldsOf lacks fails just as a
    // wrong value does.
    EXPECT_EQ(FieldsOf(profile), ReadProfileFile(file)) << profile.name;
  }
}

TEST(MltProfiles, PickedBySizeRateAndPixelAspect) {
  struct Case {
    int width, height, rateNum, rateDen, aspectNum, aspectDen;
    const char* expected;  // nullptr: MLT ships none
    // Rows that leave this out ask for a progressive profile.
    bool interlaced = false;
  };
  // Rates match by value, so 48/2 and 24000/1000 both find the 24/1 profile. Size and pixel aspect
  // must match exactly: 1088 lines do not fall back to 1080, and 720x576 is found at 16:15 but not
  // at 12:11.
  const Case cases[] = {
      {1920, 1080, 24, 1, 1, 1, "atsc_1080p_24"},
      {1920, 1080, 25, 1, 1, 1, "atsc_1080p_25"},  // not the interlaced atsc_1080i_50
      {1920, 1080, 30000, 1001, 1, 1, "atsc_1080p_2997"},
      {1920, 1080, 48, 2, 1, 1, "atsc_1080p_24"},  // the same rate
      {1280, 720, 60000, 1001, 1, 1, "atsc_720p_5994"},
      {3840, 2160, 50, 1, 1, 1, "uhd_2160p_50"},
      {720, 576, 25, 1, 16, 15, "dv_pal"},
      // Interlaced first when asked; progressive where MLT has no interlaced one.
      {1920, 1080, 25, 1, 1, 1, "atsc_1080i_50", true},
      {1920, 1080, 30000, 1001, 1, 1, "atsc_1080i_5994", true},
      {1920, 1080, 24, 1, 1, 1, "atsc_1080p_24", true},
      {720, 576, 25, 1, 16, 15, "dv_pal", true},
      {720, 576, 25, 1, 12, 11, nullptr},
      {720, 486, 30000, 1001, 10, 11, nullptr},
      {1920, 1080, 24000, 1000, 1, 1, "atsc_1080p_24"},
      {1920, 1080, 1, 1, 1, 1, nullptr},
      {1920, 1088, 24, 1, 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    strobane_host_common::LeaderFormat format;
    format.size = {c.width, c.height};
    format.rate = {c.rateNum, c.rateDen};
    format.aspect = {c.aspectNum, c.aspectDen};
    const MltProfile* picked = strobane_cli::MltProfileFor(format, c.interlaced);
    const std::string shown = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                              std::to_string(c.rateNum) + "/" + std::to_string(c.rateDen);
    if (c.expected == nullptr) {
      // The message is evaluated only when the check fails, which is when picked is not null, so
      // reading its name there is sound.
      EXPECT_EQ(picked, nullptr) << shown << " picked " << picked->name;
    } else {
      // Has to be an ASSERT, as the lines below dereference picked.
      ASSERT_NE(picked, nullptr) << shown;
      EXPECT_EQ(picked->name, c.expected) << shown;
      const strobane_host_common::LeaderFormat back = strobane_cli::FormatOfProfile(*picked);
      // Compares pointers, so the lookup must return the same table entry and not an equal copy.
      // The flag comes from the picked profile and not from the row, because a row may ask for
      // interlaced and get a progressive one, as 1920x1080 at 24 does.
      EXPECT_EQ(strobane_cli::MltProfileFor(back, !picked->progressive), picked) << "the profile's own format picks it";
    }
  }
}

// The clip's <profile> element carries every field, as MLT writes it.
TEST(MltClipDocument, CarriesTheWholeProfileAndTheSettings) {
  strobane_cli::LeaderClip clip;
  clip.profile = strobane_cli::FindMltProfile("dv_pal_wide");
  ASSERT_NE(clip.profile, nullptr);
  clip.settings.wipeColour = 0xCC6633;  // red in byte 0: #3366CC
  clip.settings.cueBlipOnOut = 1;
  clip.settings.cueBlipAtAllSeconds = 1;
  clip.realSeconds = true;
  // in and out are both inclusive and count from 0, so 276 frames end at out="275" while the
  // length property stays 276.
  clip.frameCount = 276;
  const std::string xml = strobane_cli::LeaderClipDocument(clip);
  // Each piece is looked for as a substring: attribute order and the line break inside the tractor
  // piece must match exactly, but the order of the pieces in the document is not checked.
  // cue_blip_on_2 is not set above, so its 0 is the clip's default.
  for (const char* expected :
       {"<profile description=\"DV/DVD Widescreen PAL\" width=\"720\" height=\"576\" progressive=\"0\" "
        "sample_aspect_num=\"64\" sample_aspect_den=\"45\" display_aspect_num=\"16\" display_aspect_den=\"9\" "
        "frame_rate_num=\"25\" frame_rate_den=\"1\" colorspace=\"601\"/>",
        "<producer id=\"strobane\" in=\"0\" out=\"275\">", "<property name=\"length\">276</property>",
        "<property name=\"mlt_service\">strobane</property>", "<property name=\"wipe\">#3366CC</property>",
        "<property name=\"cue_blip_on_out\">1</property>", "<property name=\"cue_blip_on_2\">0</property>",
        "<property name=\"cue_blip_all\">1</property>", "<property name=\"real_seconds\">1</property>",
        "<tractor id=\"leader\" in=\"0\" out=\"275\">\n    <track producer=\"strobane\"/>"})
    EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\nin\n" << xml;
}

}  // namespace
