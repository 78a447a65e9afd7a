#include "cli/dnx_profile.h"

#include <array>
#include <span>
#include <string>

#include "cli/cli_error.h"
#include "cli/value_parsers.h"

namespace strobane_cli {
namespace {

struct DnxhdEntry {
  int width, height;
  int32_t timeScale, sampleSize;
  int keyMbps;  // one of the bit rates FFmpeg lists for the profile
};

// The 10-bit progressive profiles of FFmpeg's table (1920x1080: 175, 185,
// 365, 440 Mb/s; 1280x720: 90, 180, 220). Each profile's frames are one
// size, so the bit rate only picks the profile: at 29.97, which the list
// leaves out, the profile's own frames make DNxHD 220x (110x at 720 lines).
constexpr std::array<DnxhdEntry, 12> kDnxhd = {{
    {1920, 1080, 24000, 1001, 175},
    {1920, 1080, 24, 1, 175},
    {1920, 1080, 25, 1, 185},
    {1920, 1080, 30000, 1001, 175},
    {1920, 1080, 50, 1, 365},
    {1920, 1080, 60000, 1001, 440},
    {1280, 720, 24000, 1001, 90},
    {1280, 720, 24, 1, 90},
    {1280, 720, 25, 1, 90},
    {1280, 720, 30000, 1001, 90},
    {1280, 720, 50, 1, 180},
    {1280, 720, 60000, 1001, 220},
}};

// The 10-bit interlaced profile of FFmpeg's table (1920x1080: 185 Mb/s at
// 25, 220 at 29.97).
constexpr std::array<DnxhdEntry, 2> kDnxhdInterlaced = {{
    {1920, 1080, 25, 1, 185},
    {1920, 1080, 30000, 1001, 220},
}};

}  // namespace

DnxProfile ChooseDnxProfile(const FrameSize& size, const FrameRate& rate, FieldOrder fields) {
  const bool interlaced = IsInterlaced(fields);
  for (const DnxhdEntry& entry : interlaced ? std::span<const DnxhdEntry>(kDnxhdInterlaced) : kDnxhd) {
    const bool sameRate = int64_t{rate.timeScale} * entry.sampleSize == int64_t{entry.timeScale} * rate.sampleSize;
    if (size.width == entry.width && size.height == entry.height && sameRate)
      return {false, int64_t{entry.keyMbps} * 1000000};
  }
  if (interlaced)
    throw UsageError("size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                     RateText(rate) +
                     " fps: interlaced DNx is DNxHD at 1920x1080, 25 or 29.97 fps (DNxHR is coded progressive only)");
  if (size.width < kDnxhrMinWidth || size.height < kDnxhrMinHeight)
    throw UsageError("size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                     ": DNxHR takes at least " + std::to_string(kDnxhrMinWidth) + "x" +
                     std::to_string(kDnxhrMinHeight));
  return {true, 0};
}

}  // namespace strobane_cli
