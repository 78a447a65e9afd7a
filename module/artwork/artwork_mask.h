// An artwork image's one-bit coverage at four times the frame's width and
// height (rows top-down, padded to 16 bits, most significant bit leftmost,
// 1 = covered), and its blending into a frame in one colour.
#pragma once
#include <cstdint>

#include "frames/tpix.h"
#include "gdi/win32.h"

namespace strobane {

// Mask pixels per frame pixel along each axis.
constexpr int32_t kMaskScale = 4;

// Bytes of one mask row for a frame W pixels wide: 4W bits, rounded up to an
// even count of bytes.
int32_t ArtworkMaskStride(int32_t width);

// Where an image lands on the 4W x 4H scratch canvas, in scratch pixels.
struct ArtworkRect {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  friend bool operator==(const ArtworkRect&, const ArtworkRect&) = default;
};

// Numeral placement keeps the image's own aspect over 80 % of the height,
// centred; anything else (or an image of no height) covers the whole canvas.
ArtworkRect ArtworkPlacementRect(int32_t frameWidth, int32_t frameHeight, int32_t imageWidth, int32_t imageHeight,
                                 uint8_t placement);

// Scales the named image of the module's resources onto a one-bit scratch
// canvas of 4W x 4H pixels and copies the canvas into the destination
// (4H x stride bytes). The destination is left unwritten when there is no
// name, no such image or no device context for the image. 0, or
// resultDrawFailed when the scratch canvas cannot be made.
int32_t LoadArtworkMask(HMODULE module, int32_t width, int32_t height, const char* artworkName, uint8_t* destination,
                        uint8_t placement);

// Frame pixels [left, right) x [top, bottom), rows counted from the top.
struct MaskRegion {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  friend bool operator==(const MaskRegion&, const MaskRegion&) = default;
};

// The frame pixels the named image's mask can cover: those under its
// placement rectangle; the whole frame when the image's size cannot be read.
// Every mask bit outside it is clear.
MaskRegion ArtworkMaskRegion(HMODULE module, int32_t width, int32_t height, const char* artworkName, uint8_t placement);

// Blends the colour into the frame's W x H pixels in place, each weighted by
// how many of its 4 x 4 mask bits are set. Reads no byte outside the mask's
// 4H x stride bytes.
void CompositeArtworkMask(TPixHandle frame, const uint8_t* mask, int32_t stride, int32_t width, int32_t height,
                          uint32_t colour);
// The same, looking only at the pixels of 'region' (clipped to the frame):
// a mask with no set bit outside it gives the same frame.
void CompositeArtworkMaskIn(TPixHandle frame, const uint8_t* mask, int32_t stride, int32_t width, int32_t height,
                            uint32_t colour, const MaskRegion& region);

}  // namespace strobane
