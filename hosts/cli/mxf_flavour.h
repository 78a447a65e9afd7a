// Which MXF OP1a flavour a raster and rate go out as: XDCAM HD422 for the
// two HD rasters, IMX/D-10 for SD (625 lines at 25, 525 at 29.97).
#pragma once
#include "cli/hosting_names.h"

namespace strobane_cli {

enum class MxfFlavour {
  kXdcamHd422,  // MPEG-2 4:2:2 long GOP, 50 Mb/s, one mono track a channel
  kD10,         // MPEG-2 4:2:2 intra, 50 Mb/s, one AES3 sound element
};

// D-10's nominal rate, which the file declares.
constexpr int64_t kD10BitRate = 50000000;

// The D-10 frame's size in bytes at 'rate', as FFmpeg's D-10 writer counts
// it: a 50 Mb/s second's bytes shared among its frames, rounded down.
int64_t D10FrameBytes(const FrameRate& rate);

// The MPEG-2 encoder's constant rate and buffer that make every frame
// exactly that size. The encoder fills each frame to the whole bits of
// rate over frames a second, so that must be the frame's bits exactly
// (at 29.97: 49999841 bits a second, a 1668329-bit buffer, 208541 bytes).
struct D10EncoderRates {
  int64_t bitRate;
  int64_t bufferBits;
};
D10EncoderRates D10RatesFor(const FrameRate& rate);

// Throws UsageError naming the rasters and rates .mxf takes.
MxfFlavour ChooseMxfFlavour(const FrameSize& size, const FrameRate& rate);

}  // namespace strobane_cli
