/*
 * Settles which picture codec a container gets from an optional request. A new codec needs an
 * entry in NameOf, in the list ParseVideoCodec walks, and in the messages, which spell the names
 * out.
 */
#include "cli/video_codec.h"

#include <string>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

const char* NameOf(VideoCodec codec) {
  switch (codec) {
    case VideoCodec::kProres: return "prores";
    case VideoCodec::kMpeg2: return "mpeg2";
    case VideoCodec::kDnxhd: return "dnxhd";
  }
  return "";
}

}  // namespace

VideoCodec ParseVideoCodec(std::string_view name) {
  // The match is exact and case-sensitive, so "ProRes" is refused.
  for (const VideoCodec codec : {VideoCodec::kProres, VideoCodec::kMpeg2, VideoCodec::kDnxhd})
    if (name == NameOf(codec)) return codec;
  throw UsageError("bad --codec '" + std::string(name) + "': use prores or dnxhd (.mov), mpeg2 or dnxhd (.mxf)");
}

std::optional<VideoCodec> CodecFor(OutputKind kind, std::optional<VideoCodec> asked) {
  if (kind == OutputKind::kMov) {
    // Only the codec .mov refuses is tested, so a new enumerator would pass here unless excluded.
    // No request gives kProres; kDnxhd comes back unchanged.
    if (!asked || *asked != VideoCodec::kMpeg2) return asked.value_or(VideoCodec::kProres);
    throw UsageError("--codec mpeg2: .mov takes prores (default) or dnxhd");
  }
  if (kind == OutputKind::kMxf) {
    if (!asked || *asked != VideoCodec::kProres) return asked.value_or(VideoCodec::kMpeg2);
    throw UsageError("--codec prores: .mxf takes mpeg2 (default) or dnxhd");
  }
  if (asked) throw UsageError("--codec " + std::string(NameOf(*asked)) + ": only .mov and .mxf take a choice of codec");
  return std::nullopt;
}

}  // namespace strobane_cli
