// The colour standard a frame size is delivered in, as SD and HD tools
// assume it: frames of 576 lines or fewer are BT.601 (NTSC's SMPTE 170M up
// to 486 lines, PAL's BT.470BG above), larger ones BT.709. The same choice
// converts the pictures and tags them.
#pragma once
extern "C" {
#include <libavutil/pixfmt.h>
}

#include "cli/hosting_names.h"
#include "common/yuv_conversion.h"

namespace strobane_cli {

struct ColourStandard {
  YuvMatrix matrix;
  AVColorSpace space;  // the matrix as tagged
  AVColorPrimaries primaries;
  AVColorTransferCharacteristic transfer;
  const char* name;  // for listings
  bool operator==(const ColourStandard&) const = default;
};

ColourStandard ColourStandardFor(const FrameSize& size);

}  // namespace strobane_cli
