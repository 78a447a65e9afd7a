/*
 * Answers questions about one constant table of profiles: which has a given name, which fits a
 * leader's format, and what they are all called. The two finders scan the table from the top and
 * hand out pointers into it, so a result stays valid for the whole run and is not to be freed.
 * FormatOfProfile goes the other way, from a table row to the format a leader is drawn in. Nothing
 * here changes the table, so calls need no order.
 */
#include "cli/mlt_profiles.h"

#include <array>
#include <cstdint>

namespace strobane_cli {
namespace {

using strobane_host_common::LeaderFormat;

// Copied from MLT 7's profiles folder; the tests compare every field with
// the installed files.
constexpr std::array<MltProfile, 41> kProfiles = {{
    {"atsc_720p_2398", "HD 720p 23.98 fps", 1280, 720, 24000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_720p_24", "HD 720p 24 fps", 1280, 720, 24, 1, 1, 1, 16, 9, true, 709},
    {"atsc_720p_25", "HD 720p 25 fps", 1280, 720, 25, 1, 1, 1, 16, 9, true, 709},
    {"atsc_720p_2997", "HD 720p 29.97 fps", 1280, 720, 30000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_720p_30", "HD 720p 30 fps", 1280, 720, 30, 1, 1, 1, 16, 9, true, 709},
    {"atsc_720p_50", "HD 720p 50 fps", 1280, 720, 50, 1, 1, 1, 16, 9, true, 709},
    {"atsc_720p_5994", "HD 720p 59.94 fps", 1280, 720, 60000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_720p_60", "HD 720p 60 fps", 1280, 720, 60, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_2398", "HD 1080p 23.98 fps", 1920, 1080, 24000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_24", "HD 1080p 24 fps", 1920, 1080, 24, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_25", "HD 1080p 25 fps", 1920, 1080, 25, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_2997", "HD 1080p 29.97 fps", 1920, 1080, 30000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_30", "HD 1080p 30 fps", 1920, 1080, 30, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_50", "HD 1080p 50 fps", 1920, 1080, 50, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_5994", "HD 1080p 59.94 fps", 1920, 1080, 60000, 1001, 1, 1, 16, 9, true, 709},
    {"atsc_1080p_60", "HD 1080p 60 fps", 1920, 1080, 60, 1, 1, 1, 16, 9, true, 709},
    {"atsc_1080i_50", "HD 1080i 25 fps", 1920, 1080, 25, 1, 1, 1, 16, 9, false, 709},
    {"atsc_1080i_5994", "HD 1080i 29.97 fps", 1920, 1080, 30000, 1001, 1, 1, 16, 9, false, 709},
    {"atsc_1080i_60", "HD 1080i 30 fps", 1920, 1080, 30, 1, 1, 1, 16, 9, false, 709},
    {"qhd_1440p_2398", "2.5K QHD 1440p 23.98 fps", 2560, 1440, 24000, 1001, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_24", "2.5K QHD 1440p 24 fps", 2560, 1440, 24, 1, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_25", "2.5K QHD 1440p 25 fps", 2560, 1440, 25, 1, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_2997", "2.5K QHD 1440p 29.97 fps", 2560, 1440, 30000, 1001, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_30", "2.5K QHD 1440p 30 fps", 2560, 1440, 30, 1, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_50", "2.5K QHD 1440p 50 fps", 2560, 1440, 50, 1, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_5994", "2.5K QHD 1440p 59.94 fps", 2560, 1440, 60000, 1001, 1, 1, 16, 9, true, 709},
    {"qhd_1440p_60", "2.5K QHD 1440p 60 fps", 2560, 1440, 60, 1, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_2398", "4K UHD 2160p 23.98 fps", 3840, 2160, 24000, 1001, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_24", "4K UHD 2160p 24 fps", 3840, 2160, 24, 1, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_25", "4K UHD 2160p 25 fps", 3840, 2160, 25, 1, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_2997", "4K UHD 2160p 29.97 fps", 3840, 2160, 30000, 1001, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_30", "4K UHD 2160p 30 fps", 3840, 2160, 30, 1, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_50", "4K UHD 2160p 50 fps", 3840, 2160, 50, 1, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_5994", "4K UHD 2160p 59.94 fps", 3840, 2160, 60000, 1001, 1, 1, 16, 9, true, 709},
    {"uhd_2160p_60", "4K UHD 2160p 60 fps", 3840, 2160, 60, 1, 1, 1, 16, 9, true, 709},
    {"dv_ntsc", "DV/DVD NTSC", 720, 480, 30000, 1001, 8, 9, 4, 3, false, 601},
    {"dv_ntsc_wide", "DV/DVD Widescreen NTSC", 720, 480, 30000, 1001, 32, 27, 16, 9, false, 601},
    {"dv_pal", "DV/DVD PAL", 720, 576, 25, 1, 16, 15, 4, 3, false, 601},
    {"dv_pal_wide", "DV/DVD Widescreen PAL", 720, 576, 25, 1, 64, 45, 16, 9, false, 601},
    {"sdi_486i_5994", "NTSC 29.97 fps", 720, 486, 30000, 1001, 8, 9, 4, 3, false, 601},
    {"sdi_486p_2398", "NTSC 23.98 fps", 720, 486, 24000, 1001, 8, 9, 4, 3, true, 601},
}};

// Compares two fractions by cross-multiplying, so unreduced forms match and nothing is rounded:
// 24000/1001 equals 48000/2002, as both products are 48048000, while 24/1 differs from it (24024
// against 24000). The 64-bit parameters widen int arguments before the multiplication, which keeps
// the products from overflowing.
bool SameRatio(int64_t aNum, int64_t aDen, int64_t bNum, int64_t bDen) { return aNum * bDen == bNum * aDen; }

}  // namespace

std::span<const MltProfile> MltProfiles() { return kProfiles; }

// The match is exact, case included.
const MltProfile* FindMltProfile(std::string_view name) {
  for (const MltProfile& profile : kProfiles)
    if (profile.name == name) return &profile;
  return nullptr;
}

// A size, rate and pixel aspect fit at most two rows, one for each scan. 1920x1080 at 25 with
// square pixels fits atsc_1080p_25 and atsc_1080i_50: a progressive request returns at the first,
// an interlaced one remembers it and goes on to the second. 1280x720 at 50 has a progressive row
// alone, so an interlaced request gets atsc_720p_50 as well; the caller has to read 'progressive'
// to learn which scan it got.
const MltProfile* MltProfileFor(const LeaderFormat& format, bool interlaced) {
  const MltProfile* otherScan = nullptr;
  for (const MltProfile& p : kProfiles) {
    if (p.width != format.size.width || p.height != format.size.height) continue;
    // Rates count whole frames, not fields: atsc_1080i_50 is stored as 25/1, so an interlaced
    // format must come with its frame rate to match.
    if (!SameRatio(p.rateNum, p.rateDen, format.rate.timeScale, format.rate.sampleSize)) continue;
    if (!SameRatio(p.sampleAspectNum, p.sampleAspectDen, format.aspect.num, format.aspect.den)) continue;
    // The two flags have opposite senses, so unequal values mean that the row has the scan asked
    // for.
    if (p.progressive != interlaced) return &p;
    if (otherScan == nullptr) otherScan = &p;
  }
  return otherScan;
}

// The scan is not carried over, so atsc_1080p_25 and atsc_1080i_50 give the same format; a caller
// that needs the scan keeps the profile.
LeaderFormat FormatOfProfile(const MltProfile& profile) {
  LeaderFormat format;
  format.size = {profile.width, profile.height};
  format.rate = {profile.rateNum, profile.rateDen};
  // The pixel's aspect, not the display's: dv_pal_wide gives 64:45, which stretches 720 pixels to
  // 1024 and so makes 576 lines a 16:9 picture.
  format.aspect = {profile.sampleAspectNum, profile.sampleAspectDen};
  return format;
}

std::string MltProfileNames() {
  std::string names;
  for (const MltProfile& profile : kProfiles) {
    if (!names.empty()) names += ", ";
    names += profile.name;
  }
  return names;
}

}  // namespace strobane_cli
