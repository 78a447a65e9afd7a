// The MLT profiles a leader clip can be made for, as MLT ships them: the
// editors compare a clip's profile with their project's field by field,
// the description included.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/leader_format.h"

namespace strobane_cli {

struct MltProfile {
  std::string_view name;  // the file's name in MLT's profiles folder
  std::string_view description;
  int width, height;
  int rateNum, rateDen;
  int sampleAspectNum, sampleAspectDen;
  int displayAspectNum, displayAspectDen;
  bool progressive;
  int colorspace;
};

std::span<const MltProfile> MltProfiles();

// By name; nullptr for a name not in the table.
const MltProfile* FindMltProfile(std::string_view name);

// The profile of this size, rate and pixel aspect, of the scan asked for
// before the other; nullptr when MLT ships none.
const MltProfile* MltProfileFor(const strobane_host_common::LeaderFormat& format, bool interlaced = false);

// The format the leader is drawn in for a profile (48 kHz sound).
strobane_host_common::LeaderFormat FormatOfProfile(const MltProfile& profile);

// "atsc_720p_24, atsc_1080p_24, ...", for a message.
std::string MltProfileNames();

}  // namespace strobane_cli
