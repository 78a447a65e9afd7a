// One picture to PNG bytes with FFmpeg's PNG encoder; the pixel aspect goes
// into the file's pHYs chunk as the PNG format defines it: pixels per unit
// across = D, down = N for a pixel aspect N:D (wider pixels, fewer across).
#pragma once
#include <cstdint>
#include <vector>

#include "cli/av_handles.h"
#include "cli/hosting_names.h"
#include "cli/picture_converter.h"
#include "frames/tpix.h"

namespace strobane_cli {

// Puts a pHYs chunk for 'aspect' into PNG bytes, replacing any there.
void SetPixelAspectChunk(std::vector<uint8_t>& png, const PixelAspect& aspect);

class PngEncoder {
 public:
  PngEncoder(const FrameSize& size, const PixelAspect& aspect);
  std::vector<uint8_t> Encode(TPixHandle frame);

 private:
  PixelAspect aspect_;
  PictureConverter converter_;
  AvCodecContextPtr codec_;
  AvPacketPtr packet_;
};

}  // namespace strobane_cli
