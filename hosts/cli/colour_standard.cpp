#include "cli/colour_standard.h"

namespace strobane_cli {
namespace {

constexpr int kLargestStandardDefinition = 576;
constexpr int kLargestNtsc = 486;

}  // namespace

ColourStandard ColourStandardFor(const FrameSize& size) {
  if (size.height > kLargestStandardDefinition)
    return {YuvMatrix::kBt709, AVCOL_SPC_BT709, AVCOL_PRI_BT709, AVCOL_TRC_BT709, "BT.709"};
  // SD video keeps the BT.709 transfer curve (the same curve BT.601 gives).
  if (size.height > kLargestNtsc)
    return {YuvMatrix::kBt601, AVCOL_SPC_BT470BG, AVCOL_PRI_BT470BG, AVCOL_TRC_BT709, "BT.601 (BT.470BG, 625 lines)"};
  return {YuvMatrix::kBt601, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M, AVCOL_TRC_BT709,
          "BT.601 (SMPTE 170M, 525 lines)"};
}

}  // namespace strobane_cli
