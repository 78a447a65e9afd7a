// Loading an artwork image and scaling it onto the scratch canvas.
#include "artwork/artwork_mask.h"

#include <algorithm>

#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "artwork/gdi_holders.h"

namespace {

// Turns a bitmap resource into a one-bit mask finer than the frame by kMaskScale in both
// directions. LoadArtworkMask blackens a scratch bitmap, stretches the image over the rectangle
// from ArtworkPlacementRect, and copies the raw bits out in rows of ArtworkMaskStride bytes. The
// caller sizes the destination with that same stride and clears it first, because a missing image
// returns 0 with the destination untouched.
constexpr double kNumeralHeight = 0.8;  // fraction of the canvas height the numeral fills
constexpr double kNumeralTop = 0.1;     // fraction of the canvas height above the numeral
constexpr double kCentred = 0.5;        // horizontal centring

}  // namespace

// Rounds the bits up to whole bytes, then to an even count, matching the 16-bit row alignment of
// GetBitmapBits. At scale 4, a width of 5 gives 20 bits, 3 bytes, and so a stride of 4.
int32_t ArtworkMaskStride(int32_t width) { return ((kMaskScale * width + 7) / 8 + 1) & ~1; }

ArtworkRect ArtworkPlacementRect(int32_t frameWidth, int32_t frameHeight, int32_t imageWidth,
                                 int32_t imageHeight, uint8_t placement) {
  const int32_t canvasWidth = kMaskScale * frameWidth;
  const int32_t canvasHeight = kMaskScale * frameHeight;
  // A zero image height would divide by zero in the scale below, so it takes the whole canvas too.
  if (placement != kPlacementNumeral || imageHeight == 0) return {0, 0, canvasWidth, canvasHeight};
  // A 329 x 767 image on a 7680 x 4320 canvas gets height 3456 and scale 4.506, hence width 1482,
  // left 3098 and top 432 once fractions are dropped.
  const double height = static_cast<double>(canvasHeight) * kNumeralHeight;
  const double scale = height / static_cast<double>(imageHeight);
  const double width = static_cast<double>(imageWidth) * scale;
  const double left = static_cast<double>(canvasWidth) * kCentred - width * kCentred;
  const double top = static_cast<double>(canvasHeight) * kNumeralTop;
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(width),
          static_cast<int32_t>(height)};
}

int32_t LoadArtworkMask(HMODULE module, int32_t width, int32_t height, const char* artworkName,
                        uint8_t* destination, uint8_t placement) {
  const int32_t canvasWidth = kMaskScale * width;
  const int32_t canvasHeight = kMaskScale * height;
  MemoryDeviceContext scratchContext;
  if (scratchContext.get() == nullptr) return resultDrawFailed;
  const OwnedBitmap scratch(CreateBitmap(canvasWidth, canvasHeight, 1, 1, nullptr));
  if (scratch.get() == nullptr) return resultDrawFailed;
  const ScopedSelection scratchSelection(scratchContext.get(), scratch.get());
  const RECT whole{0, 0, canvasWidth, canvasHeight};
  // CreateBitmap without initial bits leaves them undefined, and a numeral covers only part of the
  // canvas, so the rest must be made 0 here.
  FillRect(scratchContext.get(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  MemoryDeviceContext imageContext;
  if (imageContext.get() == nullptr) return 0;
  if (artworkName == nullptr) return 0;
  OwnedBitmap image(LoadBitmapA(module, artworkName));
  if (image.get() == nullptr) return 0;

  BITMAP imageInfo{};
  GetObjectW(image.get(), sizeof imageInfo, &imageInfo);
  {
    ScopedSelection selection(imageContext.get(), image.get());
    const ArtworkRect target =
        ArtworkPlacementRect(width, height, imageInfo.bmWidth, imageInfo.bmHeight, placement);
    StretchBlt(scratchContext.get(), target.left, target.top, target.width, target.height, imageContext.get(), 0,
               0, imageInfo.bmWidth, imageInfo.bmHeight, SRCCOPY);
  }

  BITMAP scratchInfo{};
  GetObjectW(scratch.get(), sizeof scratchInfo, &scratchInfo);
  // Never more than the destination holds, whatever the bitmap reports.
  const int64_t reported = static_cast<int64_t>(scratchInfo.bmHeight) * scratchInfo.bmWidthBytes;
  // Computed in 64 bits; for a 1920 x 1080 frame at scale 4 it is 4320 rows of 960 bytes, 4147200.
  const int64_t capacity = static_cast<int64_t>(canvasHeight) * ArtworkMaskStride(width);
  GetBitmapBits(scratch.get(), static_cast<LONG>(std::clamp<int64_t>(reported, 0, capacity)), destination);
  return 0;
}
