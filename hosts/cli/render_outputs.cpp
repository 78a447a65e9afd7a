/*
 * Turns the output options into a target, then derives from that target the names at stake, the
 * memory plan and the writer. The target's kind steers each of these steps, so a new kind has to
 * be considered in all four functions. The plan's encoder and thread counts reach a writer only
 * for container outputs; the other writers are opened without it.
 */
#include "cli/render_outputs.h"

#include <algorithm>
#include <thread>

#include "cli/cli_error.h"
#include "cli/container_writer.h"
#include "cli/machine_memory.h"
#include "cli/png_sequence_writer.h"
#include "cli/raw_frame_writer.h"
#include "cli/sequence_files.h"
#include "cli/y4m_writer.h"

namespace strobane_cli {

// A null output is settled before the output name or the raw flag is read, so neither plays a part
// in it.
OutputTarget TargetOf(const Command& command, const char* subcommand) {
  switch (command.nullOutput) {
    case NullOutput::kDraw: return {OutputKind::kNull, {}, {}};
    case NullOutput::kConvert: return {OutputKind::kNullConvert, {}, {}};
    case NullOutput::kNone: break;
  }
  OutputTarget target = ClassifyOutput(command.output, command.raw);
  if (command.startNumber != 0 && target.kind != OutputKind::kPngSequence)
    throw UsageError(
        "--start-number numbers the files of a PNG sequence ('DIR/%04d.png'), not '" + command.output + "'",
        subcommand);
  // A number other than 0 gets here only for a PNG sequence.
  target.pattern.first = command.startNumber;
  return target;
}

std::vector<std::string> OutputNames(const OutputTarget& target, int64_t frames) {
  if (target.kind == OutputKind::kPngSequence) {
    std::vector<std::string> names;
    for (int64_t frame = 0; frame < frames; ++frame) names.push_back(target.pattern.FrameName(frame));
    // The folder is read at this call: with 3 frames numbered from 0 and files 0 to 4 on disk, the
    // three names are followed by those of 3 and 4.
    for (std::string& stale : StaleFrames(target.pattern, frames)) names.push_back(std::move(stale));
    return names;
  }
  if (target.path.empty() || target.toStandardOutput()) return {};
  return {target.path};
}

MemoryPlan PlanOutputMemory(const Command& command, const OutputTarget& target) {
  // The encoder the plan counts for .mov: the chosen ProRes encoder, or dnxhd.
  const std::string movEncoder = command.codec == VideoCodec::kDnxhd ? kDnxhdEncoder : command.proresEncoder;
  // hardware_concurrency may return 0 when the count is unknown; the plan then gets one core.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return PlanMemory(command.memory, command.format.size, target.kind, movEncoder, command.threads, cores,
                    command.memory == 0 ? AvailableMemory() : 0, command.fields);
}

std::unique_ptr<MediaWriter> OpenWriter(const OutputTarget& target, const LeaderFormat& format, const MemoryPlan& plan,
                                        const Command& command, const std::string& firstTimecode) {
  switch (target.kind) {
    case OutputKind::kPngSequence: return OpenPngSequenceWriter(target, format);
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout: return OpenRawFrameWriter(target, format);
    case OutputKind::kNull:
    case OutputKind::kNullConvert: return OpenNullWriter(target, format);
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout: return OpenY4mWriter(target, format, command.fields);
    default:
      // The braced options are matched by position, so their order must follow that of the type
      // they fill.
      return OpenContainerWriter(target, format, plan.encoders,
                                 {command.proresEncoder, command.sound, firstTimecode, plan.encoderThreads,
                                  command.proresVendor, command.tracks, command.codec, command.fields});
  }
}

}  // namespace strobane_cli
