// Which picture codec a container is written with: --codec NAME, each
// container with its own default.
#pragma once
#include <optional>
#include <string_view>

#include "cli/output_target.h"

namespace strobane_cli {

enum class VideoCodec {
  kProres,  // .mov's default
  kMpeg2,   // .mxf's default: XDCAM HD422 or IMX/D-10
  kDnxhd,   // DNxHD or DNxHR, in .mov and .mxf
};

// "prores", "mpeg2" or "dnxhd". Throws UsageError.
VideoCodec ParseVideoCodec(std::string_view name);

// The codec 'kind' is written with: 'asked', or the container's default;
// nothing for containers of one codec. Throws UsageError when the container
// takes no such codec, or no choice.
std::optional<VideoCodec> CodecFor(OutputKind kind, std::optional<VideoCodec> asked);

}  // namespace strobane_cli
