// Loading an artwork image and scaling it onto the scratch canvas.
#include "artwork/artwork_mask.h"

#include <algorithm>
#include <climits>
#include <string>

#include "abi/selectors.h"
#include "artwork/artwork_placement.h"
#include "artwork/gdi_holders.h"

namespace strobane {

namespace {

constexpr double kNumeralHeight = 0.8;  // fraction of the canvas height the numeral fills
// Half of what kNumeralHeight leaves free, (1 - 0.8) / 2, which centres the numeral vertically;
// change both together.
constexpr double kNumeralTop = 0.1;     // fraction of the canvas height above the numeral
constexpr double kCentred = 0.5;        // horizontal centring

// The image's width and height from its resource's header (a one-bit
// bitmap, with or without the file header), as the bitmap decoder reads them.
bool ArtworkImageSize(HMODULE module, const char* artworkName, int32_t& width, int32_t& height) {
  if (artworkName == nullptr || IS_INTRESOURCE(artworkName)) return false;
  std::u16string name;
  for (const char* c = artworkName; *c != 0; ++c) {
    // Widening a char to UTF-16 one to one holds for ASCII only; any other byte gives up on the
    // size, and ArtworkMaskRegion then returns the whole frame.
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
    name.push_back(static_cast<char16_t>(*c));
  }
  const HRSRC found = FindResourceExW(module, RT_BITMAP, name.c_str(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  if (found == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  size_t size = SizeofResource(module, found);
  if (bytes == nullptr) return false;
  constexpr size_t kFileHeaderBytes = 14;
  constexpr size_t kInfoHeaderBytes = 40;
  // A leading BM marks a file header; past it, the info header has the width at offset 4 and the
  // height at offset 8.
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    if (size < kFileHeaderBytes) return false;
    bytes += kFileHeaderBytes;
    size -= kFileHeaderBytes;
  }
  if (size < kInfoHeaderBytes) return false;
  const auto read32 = [](const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
  };
  width = read32(bytes + 4);
  const int32_t stored = read32(bytes + 8);
  // A negative height marks rows stored top-down and counts by its magnitude; INT32_MIN has no
  // positive counterpart, so negating it would overflow.
  if (width <= 0 || stored == 0 || stored == INT32_MIN) return false;
  height = stored > 0 ? stored : -stored;
  return true;
}

}  // namespace

// For a 1920 x 1080 frame and a 108 x 216 numeral, the canvas is 7680 x 4320 and the image lands
// at 2976, 432 with size 1728 x 3456, which gives columns 744 to 1176 and rows 108 to 972, ends
// excluded.
MaskRegion ArtworkMaskRegion(HMODULE module, int32_t width, int32_t height, const char* artworkName,
                             uint8_t placement) {
  const MaskRegion whole{0, 0, width, height};
  if (placement != kPlacementNumeral) return whole;
  int32_t imageWidth = 0, imageHeight = 0;
  if (!ArtworkImageSize(module, artworkName, imageWidth, imageHeight)) return whole;
  const ArtworkRect rect = ArtworkPlacementRect(width, height, imageWidth, imageHeight, placement);
  // Scratch pixels to the frame pixels holding them, clipped to the frame.
  const auto down = [](int64_t v) {
    // Integer division truncates toward zero, so negative values, as from an image wider than the
    // canvas, are rounded separately: -5 becomes -2 here and -1 in up.
    return static_cast<int32_t>(v >= 0 ? v / kMaskScale : -((-v + kMaskScale - 1) / kMaskScale));
  };
  const auto up = [](int64_t v) {
    return static_cast<int32_t>(v >= 0 ? (v + kMaskScale - 1) / kMaskScale : -(-v / kMaskScale));
  };
  MaskRegion region{down(rect.left), down(rect.top), up(int64_t{rect.left} + rect.width),
                    up(int64_t{rect.top} + rect.height)};
  // Each start is clamped first and then bounds its end, so a rectangle outside the frame becomes
  // an empty region, not an inverted one.
  region.left = std::clamp(region.left, 0, width);
  region.right = std::clamp(region.right, region.left, width);
  region.top = std::clamp(region.top, 0, height);
  region.bottom = std::clamp(region.bottom, region.top, height);
  return region;
}

// Adding 1 and clearing the low bit rounds the byte count up to even: 5 pixels take 20 bits, so 3
// bytes, hence 4.
int32_t ArtworkMaskStride(int32_t width) { return ((kMaskScale * width + 7) / 8 + 1) & ~1; }

ArtworkRect ArtworkPlacementRect(int32_t frameWidth, int32_t frameHeight, int32_t imageWidth, int32_t imageHeight,
                                 uint8_t placement) {
  const int32_t canvasWidth = kMaskScale * frameWidth;
  const int32_t canvasHeight = kMaskScale * frameHeight;
  // The height test also keeps the scale below from dividing by zero.
  if (placement != kPlacementNumeral || imageHeight == 0) return {0, 0, canvasWidth, canvasHeight};
  const double height = static_cast<double>(canvasHeight) * kNumeralHeight;
  const double scale = height / static_cast<double>(imageHeight);
  const double width = static_cast<double>(imageWidth) * scale;
  const double left = static_cast<double>(canvasWidth) * kCentred - width * kCentred;
  const double top = static_cast<double>(canvasHeight) * kNumeralTop;
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(width),
          static_cast<int32_t>(height)};
}

int32_t LoadArtworkMask(HMODULE module, int32_t width, int32_t height, const char* artworkName, uint8_t* destination,
                        uint8_t placement) {
  const int32_t canvasWidth = kMaskScale * width;
  const int32_t canvasHeight = kMaskScale * height;
  MemoryDeviceContext scratchContext;
  if (scratchContext.get() == nullptr) return resultDrawFailed;
  const OwnedBitmap scratch(CreateBitmap(canvasWidth, canvasHeight, 1, 1, nullptr));
  if (scratch.get() == nullptr) return resultDrawFailed;
  // Declared after the context and the bitmap, so destroyed before them: GDI does not delete a
  // bitmap that is still selected into a context.
  const ScopedSelection scratchSelection(scratchContext.get(), scratch.get());
  const RECT whole{0, 0, canvasWidth, canvasHeight};
  // CreateBitmap without initial bits leaves the pixels undefined; ArtworkMaskRegion relies on
  // those outside the image being 0.
  FillRect(scratchContext.get(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  MemoryDeviceContext imageContext;
  // From here on every return is 0, so the result does not tell a caller whether the destination
  // was written.
  if (imageContext.get() == nullptr) return 0;
  if (artworkName == nullptr) return 0;
  OwnedBitmap image(LoadBitmapA(module, artworkName));
  if (image.get() == nullptr) return 0;

  BITMAP imageInfo{};
  GetObjectW(image.get(), sizeof imageInfo, &imageInfo);
  {
    ScopedSelection selection(imageContext.get(), image.get());
    // ArtworkMaskRegion derives its region from the same function; the two must agree, or set bits
    // could fall outside the region.
    const ArtworkRect target = ArtworkPlacementRect(width, height, imageInfo.bmWidth, imageInfo.bmHeight, placement);
    StretchBlt(scratchContext.get(), target.left, target.top, target.width, target.height, imageContext.get(), 0, 0,
               imageInfo.bmWidth, imageInfo.bmHeight, SRCCOPY);
  }

  BITMAP scratchInfo{};
  GetObjectW(scratch.get(), sizeof scratchInfo, &scratchInfo);
  // Never more than the destination holds, whatever the bitmap reports.
  const int64_t reported = static_cast<int64_t>(scratchInfo.bmHeight) * scratchInfo.bmWidthBytes;
  const int64_t capacity = static_cast<int64_t>(canvasHeight) * ArtworkMaskStride(width);
  GetBitmapBits(scratch.get(), static_cast<LONG>(std::clamp<int64_t>(reported, 0, capacity)), destination);
  return 0;
}

}  // namespace strobane
