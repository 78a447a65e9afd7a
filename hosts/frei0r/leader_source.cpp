#include "frei0r/leader_source.h"

#include <algorithm>
#include <exception>
#include <utility>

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
// The pictures drawn ahead hold at most this much memory, and hold none
// when one picture is larger.
constexpr size_t kReadAheadBytes = size_t{256} << 20;

ClipRecipe RecipeOf(const LeaderSettings& settings, const strobane_host_common::FrameSize& size) {
  ClipRecipe recipe;
  recipe.format.size = size;
  // frei0r passes no rate: the clip runs in real seconds on the fine grid.
  recipe.format.rate = {kSourceTimeScale, 1};
  recipe.clock = strobane_host_common::LeaderClock::kRealTime;
  recipe.settings = settings;
  return recipe;
}

// Each worker keeps a picture in hand and the window holds 'depth'.
int ReadAheadDepth(int workers, size_t pictureBytes) {
  const size_t fit = kReadAheadBytes / std::max<size_t>(pictureBytes, 1);
  return static_cast<int>(std::min<size_t>(fit, static_cast<size_t>(workers) + 2));
}

}  // namespace

bool LeaderSource::Look::operator==(const Look& other) const {
  return snap.num == other.snap.num && snap.den == other.snap.den && cadence == other.cadence &&
         strobane_host_common::SameRecipe(recipe, other.recipe);
}

LeaderSource::LeaderSource(const std::string& modulePath, unsigned width, unsigned height, bool millisecondHost,
                           int workers)
    : server_(modulePath),
      size_{static_cast<int32_t>(width), static_cast<int32_t>(height)},
      frame_(size_, {1, 1}),
      settings_(server_.DefaultSettings()),
      millisecondHost_(millisecondHost) {
  strobane_host_common::BoundFrameCacheTo(kCachedFrames, size_);
  const size_t words = static_cast<size_t>(width) * height;
  const int depth = workers > 0 ? ReadAheadDepth(workers, 4 * words) : 0;
  if (depth < 1) return;
  strobane_host_common::DrawAheadShape shape;
  shape.workers = std::min(workers, depth);
  shape.depth = depth;
  shape.askerDraws = true;
  shape.freshPaintersAtEnd = true;
  // Each picture drawn ahead is in hand while it is copied, and workers
  // draw only positions of the window.
  pool_ = std::make_unique<PicturePool>(words, static_cast<size_t>(depth + 2));
  window_ = std::make_unique<Window>(
      [this]() -> Window::Painter {
        auto frame =
            std::make_shared<strobane_host_common::DrawingFrame>(size_, strobane_host_common::PixelAspect{1, 1});
        return [this, frame](const Look& look, int64_t index) {
          Picture picture{pool_->Take(), FrameUnits(look.cadence, index, look.snap)};
          DrawInto(*frame, look.recipe, picture.units, picture.pixels.get());
          return picture;
        };
      },
      shape);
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
  std::lock_guard lock(mutex_);
  const SnapRate snap = SnapRateOf(rate_);
  const int64_t units = SourceTimeUnits(millisecondHost_ ? seconds / 1000 : seconds, snap);
  const ClipRecipe recipe = RecipeOf(settings_, size_);
  if (window_ && TakeDrawn(recipe, snap, units, out)) return;
  DrawInto(frame_, recipe, units, out);
}

int64_t LeaderSource::FramesDrawnAhead() const {
  std::lock_guard lock(mutex_);
  return drawnAhead_;
}

// The picture drawn ahead for this time and these settings, if any; the
// window follows the frames of the rate the host asks them at.
bool LeaderSource::TakeDrawn(const ClipRecipe& recipe, const SnapRate& snap, int64_t units, uint32_t* out) {
  const int64_t previous = std::exchange(previousUnits_, units);
  std::optional<int64_t> index;
  if (cadence_) index = FrameAt(*cadence_, units, snap);
  if (!index) {
    const std::optional<CadenceFrame> found = CadenceOf(previous, units, millisecondHost_, snap);
    if (!found) return false;
    cadence_ = found->cadence;
    index = found->index;
  }
  try {
    const Look look{recipe, snap, *cadence_};
    const int64_t last = LastIndex(look);
    // The frame before this one was just asked: playback goes on from it,
    // and the workers start on the next frames now, not a frame later.
    if (*index != nextIndex_ && *index > 0 && FrameUnits(*cadence_, *index - 1, snap) == previous)
      window_->Take(look, *index - 1, last);
    nextIndex_ = *index + 1;
    std::optional<Picture> drawn = window_->Take(look, *index, last);
    if (!drawn || drawn->units != units) return false;
    std::copy_n(drawn->pixels.get(), static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height), out);
    ++drawnAhead_;
    return true;
  } catch (const std::exception&) {
    // No worker could start, or the module failed: every frame is drawn here.
    window_.reset();
    return false;
  }
}

// The last frame of the cadence within the leader.
int64_t LeaderSource::LastIndex(const Look& look) {
  const int64_t duration = server_.Clip(look.recipe)->description().duration;
  int64_t last = duration * look.cadence.num / (int64_t{kSourceTimeScale} * look.cadence.den);
  while (last > 0 && FrameUnits(look.cadence, last, look.snap) >= duration) --last;
  for (int64_t next = FrameUnits(look.cadence, last + 1, look.snap); next >= 0 && next < duration;
       next = FrameUnits(look.cadence, last + 1, look.snap))
    ++last;
  return last;
}

void LeaderSource::DrawInto(strobane_host_common::DrawingFrame& frame, const ClipRecipe& recipe, int64_t units,
                            uint32_t* out) {
  const size_t pixels = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
  try {
    const auto clip = server_.Clip(recipe);
    if (units >= 0 && units < clip->description().duration) {
      const TPixHandle handle = frame.Next();
      clip->RequestFrameAt({kSourceTimeScale, static_cast<int32_t>(units)}, handle);
      if (strobane_host_common::ExportPicture(handle, strobane_host_common::ExportLayout::kRgba,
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
