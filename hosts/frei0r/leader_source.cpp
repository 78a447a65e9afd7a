#include "frei0r/leader_source.h"

#include <algorithm>
#include <exception>

#include "common/picture_export.h"
#include "frei0r/source_parameters.h"

namespace strobane_frei0r {
namespace {

using strobane_host_common::ClipRecipe;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;  // bytes 0, 0, 0, 255
// The module's masks and the frames of one countdown second, as the other
// hosts keep: a source asked in order finds no more again, and a larger
// cache only holds more frames' pages.
constexpr uint64_t kCachedFrames = 8;

}  // namespace

LeaderSource::LeaderSource(const std::string& modulePath, unsigned width, unsigned height, bool millisecondHost)
    : server_(modulePath),
      size_{static_cast<int32_t>(width), static_cast<int32_t>(height)},
      frame_(size_, {1, 1}),
      settings_(server_.DefaultSettings()),
      millisecondHost_(millisecondHost) {
  strobane_host_common::BoundFrameCacheTo(kCachedFrames, size_);
}

void LeaderSource::SetParameter(int index, const void* value) {
  if (index < 0 || index >= kSourceParameterCount || value == nullptr) return;
  const SourceParameter& p = kSourceParameters[index];
  std::lock_guard lock(mutex_);
  if (p.type == F0R_PARAM_DOUBLE)
    rate_ = *static_cast<const f0r_param_double*>(value);
  else if (p.type == F0R_PARAM_COLOR)
    settings_.*p.colour = ColourWordOf(*static_cast<const f0r_param_color_t*>(value));
  else
    settings_.*p.flag = *static_cast<const f0r_param_bool*>(value) >= 0.5 ? 1 : 0;
}

void LeaderSource::GetParameter(int index, void* value) const {
  if (index < 0 || index >= kSourceParameterCount || value == nullptr) return;
  const SourceParameter& p = kSourceParameters[index];
  std::lock_guard lock(mutex_);
  if (p.type == F0R_PARAM_DOUBLE)
    *static_cast<f0r_param_double*>(value) = rate_;
  else if (p.type == F0R_PARAM_COLOR)
    *static_cast<f0r_param_color_t*>(value) = ColourOf(settings_.*p.colour);
  else
    *static_cast<f0r_param_bool*>(value) = settings_.*p.flag != 0 ? 1.0 : 0.0;
}

void LeaderSource::Draw(double seconds, uint32_t* out) {
  const size_t pixels = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
  std::lock_guard lock(mutex_);
  try {
    ClipRecipe recipe;
    recipe.format.size = size_;
    // frei0r passes no rate: the clip runs in real seconds on the fine grid.
    recipe.format.rate = {kSourceTimeScale, 1};
    recipe.clock = strobane_host_common::LeaderClock::kRealTime;
    recipe.settings = settings_;
    const auto clip = server_.Clip(recipe);
    const int64_t units = SourceTimeUnits(millisecondHost_ ? seconds / 1000 : seconds, SnapRateOf(rate_));
    if (units >= 0 && units < clip->description().duration) {
      const TPixHandle frame = frame_.Next();
      clip->RequestFrameAt({kSourceTimeScale, static_cast<int32_t>(units)}, frame);
      if (strobane_host_common::ExportPicture(frame, strobane_host_common::ExportLayout::kRgba,
                                              strobane_host_common::YuvMatrix::kBt709,  // unused by RGBA
                                              reinterpret_cast<uint8_t*>(out), 4 * size_.width))
        return;
    }
  } catch (const std::exception&) {
    // A frei0r update has no way to fail: the frame stays black.
  }
  std::fill(out, out + pixels, kOpaqueBlack);
}

}  // namespace strobane_frei0r
