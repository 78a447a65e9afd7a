/*
 * Paints one frame from a plan: DrawFrame binds a non-empty frame to a canvas through
 * ScopedDrawingSurface, and DrawLayers paints from background to cue mark. Layers use a width
 * corrected for pixel aspect, which the canvas transform scales back to frame pixels. Build may
 * stop part way, so complete() must be checked before drawing; Release frees whatever was
 * acquired.
 */
#include "draw/drawing_surface.h"

#include <algorithm>

#include "artwork/artwork_cache.h"
#include "draw/layers.h"
#include "entry/leader_settings.h"
#include "entry/selectors.h"
#include "timeline/frame_plan.h"

namespace {

constexpr float kByteScale = 255.0f;
constexpr int32_t kScratchScale = 4;  // scratch pixels per frame pixel, each axis

// The host's rectangle utility: moves a rectangle by the offsets.
void OffsetRect(TRect& rect, int32_t dx, int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// Numerator over denominator; 1 when the denominator is 0.
float AspectFromPacked(uint32_t packed) {
  // The high 16 bits are the numerator, the low 16 the denominator: 0x000A000B is 10 / 11, about
  // 0.909.
  const uint32_t numerator = packed >> 16;
  const uint32_t denominator = packed & 0xFFFFu;
  if (denominator == 0) return 1.0f;
  return static_cast<float>(numerator) / static_cast<float>(denominator);
}

// Later layers cover earlier ones, so the order matters. A non-zero result from the numeral or
// artwork stops at once, leaving the layers already painted and no cue mark.
int32_t DrawLayers(const DrawingSurface& surface, const FramePlan& plan, const LeaderSettings& settings) {
  tpixFillRect(surface.frame, nullptr, plan.background);
  if (plan.drawSweep) DrawSweep(surface, settings.wipeColour, plan.sweepAngle);
  if (plan.drawLinesAndTarget) DrawLinesAndTarget(surface, settings.lineColour, settings.targetColour);
  if (plan.drawNumeral) {
    if (const int32_t result = DrawNumeral(surface, settings.numeralColour, plan.numeral)) return result;
  }
  if (plan.artworkName != nullptr) {
    if (const int32_t result = DrawArtwork(surface, plan.artworkName, plan.artworkColour, kPlacementWholeFrame))
      return result;
  }
  if (plan.drawCueMark) DrawCueMark(surface);
  return resultOK;
}

}  // namespace

ScopedDrawingSurface::ScopedDrawingSurface(TPixHandle frame) { Build(frame); }

ScopedDrawingSurface::~ScopedDrawingSurface() { Release(); }

bool ScopedDrawingSurface::complete() const {
  // Each early return in Build leaves at least one of these null.
  return surface_.deviceContext != nullptr && surface_.scratchBitmap != nullptr && surface_.frame != nullptr &&
         surface_.supplier != nullptr && surface_.canvas != nullptr;
}

void ScopedDrawingSurface::Build(TPixHandle frame) {
  surface_ = DrawingSurface{};
  TRect bounds = frame->bounds;
  OffsetRect(bounds, -bounds.left, -bounds.top);
  surface_.pixelWidth = bounds.right;
  surface_.height = bounds.bottom;
  const float aspect = AspectFromPacked(tpixGetPixelAspectRatio(frame));
  // The added 0.5 makes the cast round to nearest: 720 pixels at 10 / 11 give about 655.05, so
  // 655. The clamp precedes the cast because converting an out-of-range float to an integer is
  // undefined.
  const float drawingWidth = static_cast<float>(surface_.pixelWidth) * aspect + 0.5f;
  surface_.drawingWidth =
      static_cast<int32_t>(std::clamp(drawingWidth, 0.0f, static_cast<float>(kMaxDrawingWidth)));

  surface_.deviceContext = CreateCompatibleDC(nullptr);
  if (surface_.deviceContext == nullptr) return;
  surface_.scratchBitmap =
      CreateBitmap(kScratchScale * surface_.pixelWidth, kScratchScale * surface_.height, 1, 1, nullptr);
  if (surface_.scratchBitmap == nullptr) return;
  surface_.previousObject = SelectObject(surface_.deviceContext, surface_.scratchBitmap);

  // Set only now, right before the lock, because Release unlocks whenever frame is non-null.
  surface_.frame = frame;
  tpixLockPixels(frame);

  surface_.supplier = moxui::inkwell::NewOSSupplier();
  if (surface_.supplier == nullptr) return;
  auto* pixels = static_cast<uint8_t*>(tpixGetPixels(frame));
  const int32_t rowBytes = tpixGetRowbytes(frame);
  // Canvas row 0 is the top of the picture: the frame's last row in memory.
  surface_.canvas = surface_.supplier->NewBufferCanvas(
      surface_.pixelWidth, surface_.height, -rowBytes, moxui::inkwell::kPixelFormatBGRX,
      pixels + static_cast<ptrdiff_t>(rowBytes) * (surface_.height - 1));
  if (surface_.canvas == nullptr) return;
  surface_.canvas->SetCanvasFlag(true);

  const uint32_t packed = tpixGetPixelAspectRatio(frame);
  // A zero denominator counts as aspect 1 and needs no transform. Otherwise x is scaled by 1 /
  // aspect: at 10 / 11 that is 1.1, taking drawing width 655 to about 720 pixels.
  if ((packed & 0xFFFFu) != 0) {
    moxui::inkwell::Matrix matrix{};
    matrix.m[0] = 1.0f / AspectFromPacked(packed);
    matrix.m[4] = 1.0f;
    matrix.m[8] = 1.0f;
    surface_.canvas->SetTransform(matrix);
  }
}

void ScopedDrawingSurface::Release() {
  if (surface_.frame != nullptr) tpixUnlockPixels(surface_.frame);
  if (surface_.deviceContext != nullptr) {
    // A bitmap still selected into a device context cannot be deleted, so the previous object goes
    // back first.
    if (surface_.previousObject != nullptr) SelectObject(surface_.deviceContext, surface_.previousObject);
    if (surface_.scratchBitmap != nullptr) DeleteObject(surface_.scratchBitmap);
    DeleteDC(surface_.deviceContext);
  }
  if (surface_.canvas != nullptr) surface_.canvas->Release();
  delete surface_.supplier;
  surface_ = DrawingSurface{};
}

moxui::inkwell::ColorRGBA ColourFromWord(uint32_t colour) {
  // The top byte is ignored and alpha is 1: 0x000080FF gives red 1, green 128 / 255 and blue 0.
  return {static_cast<float>(colour & 0xFFu) / kByteScale, static_cast<float>((colour >> 8) & 0xFFu) / kByteScale,
          static_cast<float>((colour >> 16) & 0xFFu) / kByteScale, 1.0f};
}

int32_t DrawFrame(const HostStdParams* /*hostParams*/, const FramePlan& plan, const LeaderSettings& settings,
                  TPixHandle frame) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  // An empty frame has nothing to draw into.
  if (width <= 0 || height <= 0) return resultOK;
  // Build relies on positive sides: with height 0 the canvas would start one row before the
  // pixels.
  ScopedDrawingSurface binding(frame);
  if (!binding.complete()) return resultDrawFailed;
  return DrawLayers(binding.surface(), plan, settings);
}
