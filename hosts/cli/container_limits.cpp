/*
 * Checks a command against its target container and throws at the first limit it breaks, so the
 * order of checks decides which message the user sees. The codec is settled first, because the
 * picture and track checks depend on it.
 */
#include "cli/container_limits.h"

#include <string>

#include "cli/cli_error.h"
#include "cli/dnx_profile.h"
#include "cli/mxf_flavour.h"
#include "cli/sound_tracks.h"

namespace strobane_cli {
namespace {

void RefuseMovRate(const FrameRate& rate, const char* subcommand) {
  // Cross-multiplied in 64 bits, so fractional rates compare exactly: 30000/1001 passes as 30000
  // <= 255255, while 256/1 fails as 256 > 255.
  if (int64_t{rate.timeScale} <= int64_t{kMovMaxFramesPerSecond} * rate.sampleSize) return;
  const std::string text = rate.sampleSize == 1
                               ? std::to_string(rate.timeScale)
                               : std::to_string(rate.timeScale) + "/" + std::to_string(rate.sampleSize);
  throw UsageError(
      "rate " + text + ": .mov stores at most " + std::to_string(kMovMaxFramesPerSecond) + " frames a second",
      subcommand);
}

// FFmpeg's MXF writer declares DNxHD 16:9 and DNxHR square pixels,
// whatever the stream says.
void RefuseMxfDnxAspect(const PixelAspect& aspect) {
  if (aspect.num == aspect.den) return;
  throw UsageError("pixel aspect " + std::to_string(aspect.num) + ":" + std::to_string(aspect.den) +
                   ": .mxf stores DNx pictures with square pixels; use --pixel-aspect 1:1 or .mov");
}

}  // namespace

void RefuseContainerLimits(const OutputTarget& target, const Command& command, const char* subcommand) {
  // Errors from the helpers are rethrown with the subcommand attached; RefuseMovRate stays outside
  // because it attaches its own.
  try {
    if (!command.tracks.empty() && command.sound.channels != 1)
      throw UsageError("--tracks sets each track's channels: leave out --channels");
    const std::optional<VideoCodec> codec = CodecFor(target.kind, command.codec);
    bool oneSoundElement = false;
    // Stays false for DNx in .mxf, whose sound goes out as separate mono tracks.
    if (target.kind == OutputKind::kMxf && codec == VideoCodec::kMpeg2)
      oneSoundElement = ChooseMxfFlavour(command.format.size, command.format.rate) == MxfFlavour::kD10;
    // The returned profile is dropped here; DnxRecipe chooses it again when the writer opens.
    if (codec == VideoCodec::kDnxhd) ChooseDnxProfile(command.format.size, command.format.rate, command.fields);
    if (codec == VideoCodec::kDnxhd && target.kind == OutputKind::kMxf) RefuseMxfDnxAspect(command.format.aspect);
    CheckTracksFit(target.kind, oneSoundElement, command.tracks);
  } catch (const UsageError& error) {
    throw UsageError(error.what(), subcommand);
  }
  if (target.kind == OutputKind::kMov) RefuseMovRate(command.format.rate, subcommand);
}

}  // namespace strobane_cli
