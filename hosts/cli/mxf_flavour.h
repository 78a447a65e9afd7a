// Which MXF OP1a flavour a raster and rate go out as: XDCAM HD422 for the
// two HD rasters, IMX/D-10 for 625-line SD.
#pragma once
#include "cli/hosting_names.h"

namespace strobane_cli {

enum class MxfFlavour {
  kXdcamHd422,  // MPEG-2 4:2:2 long GOP, 50 Mb/s, one mono track a channel
  kD10,         // MPEG-2 4:2:2 intra, 50 Mb/s, one AES3 sound element
};

// Throws UsageError naming the rasters and rates .mxf takes.
MxfFlavour ChooseMxfFlavour(const FrameSize& size, const FrameRate& rate);

}  // namespace strobane_cli
