// One picture to PNG bytes with FFmpeg's PNG encoder; the pixel aspect goes
// into the file's pHYs chunk.
#pragma once
#include <cstdint>
#include <vector>

#include "frames/tpix.h"
#include "host/av_handles.h"
#include "host/leader_format.h"
#include "host/picture_converter.h"

namespace strobane_cli {

class PngEncoder {
 public:
  PngEncoder(const FrameSize& size, const PixelAspect& aspect);
  std::vector<uint8_t> Encode(TPixHandle frame);

 private:
  PictureConverter converter_;
  AvCodecContextPtr codec_;
  AvPacketPtr packet_;
};

}  // namespace strobane_cli
