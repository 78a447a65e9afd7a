// strobane render: every frame on worker threads, written in order with the
// sound that falls due up to the end of each frame.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "host/cli_error.h"
#include "host/commands.h"
#include "host/container_writer.h"
#include "host/frame_scheduler.h"
#include "host/interrupt_watcher.h"
#include "host/loaded_clip.h"
#include "host/memory_plan.h"
#include "host/output_target.h"
#include "host/png_sequence_writer.h"
#include "host/progress_bar.h"
#include "host/raw_frame_writer.h"
#include "host/repeat_detector.h"
#include "hosting/tpix_frame.h"
#include "host/value_parsers.h"

namespace strobane_cli {
namespace {

// Also the length of block_, so one request may not ask for more.
constexpr uint32_t kAudioBlock = 4800;

// Asks the module for sound in blocks and passes it on, up to a sample.
class SoundFeed {
 public:
  SoundFeed(const ClipSession& session, MediaWriter& writer)
      : session_(session), writer_(writer), block_(kAudioBlock) {}

  // Takes an absolute end, so successive calls neither skip nor double a sample, and an end at or
  // before position_ does nothing. Until(10000) from 0 asks for 4800, 4800 and 400 samples; the
  // sound's duration caps the end.
  void Until(int64_t end) {
    end = std::min(end, session_.description().audioDuration);
    while (position_ < end) {
      const auto count = static_cast<uint32_t>(std::min<int64_t>(kAudioBlock, end - position_));
      session_.RequestAudio(position_, count, block_.data());
      writer_.WriteSound(block_.data(), count);
      position_ += count;
    }
  }
  int64_t position() const { return position_; }

 private:
  const ClipSession& session_;
  MediaWriter& writer_;
  std::vector<float> block_;
  int64_t position_ = 0;
};

std::unique_ptr<MediaWriter> OpenWriter(const OutputTarget& target, const LeaderFormat& format, int threads,
                                        const Command& command) {
  switch (target.kind) {
    case OutputKind::kPngSequence: return OpenPngSequenceWriter(target, format);
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout: return OpenRawFrameWriter(target, format);
    case OutputKind::kNull:
    case OutputKind::kNullConvert: return OpenNullWriter(target, format);
    default: return OpenContainerWriter(target, format, threads, command.proresEncoder);
  }
}

// A null output wins over a named one: ClassifyOutput sees the path only for kNone.
OutputTarget TargetOf(const Command& command) {
  switch (command.nullOutput) {
    case NullOutput::kDraw: return {OutputKind::kNull, {}, {}};
    case NullOutput::kConvert: return {OutputKind::kNullConvert, {}, {}};
    case NullOutput::kNone: break;
  }
  return ClassifyOutput(command.output, command.raw);
}

std::string OutputName(const OutputTarget& target) {
  if (target.kind == OutputKind::kNull || target.kind == OutputKind::kNullConvert) return "nothing";
  return target.path.empty() ? "standard output" : target.path;
}

}  // namespace

int RunRender(const Command& command) {
  const OutputTarget target = TargetOf(command);
  // Checked before the module loads or a writer opens, so a refusal leaves nothing behind.
  if (target.toStandardOutput() && isatty(STDOUT_FILENO) == 1)
    throw UsageError("standard output is a terminal: redirect it, or name an output file", "render");
  // hardware_concurrency may return 0 when the count is unknown.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // For 1920x1080 .mov on the 384 MiB default with two cores or more, the cache gets 48 MiB, the
  // rest pays for 2 threads, and the window comes to 2 + 4 = 6 frames.
  const MemoryPlan plan = PlanMemory(command.memory > 0 ? command.memory : kDefaultMemoryBudget, command.format.size,
                                     target.kind, command.threads, cores);
  const int threads = plan.threads;
  tpixCacheSetBudget(plan.cacheBytes);
  // First, so that every thread started below (ours, FFmpeg's) leaves the
  // signals to the watcher.
  InterruptWatcher interrupts;
  // Made before the writer, because the writer and the sizes below take their format from the
  // session, not from the command.
  LoadedClip clip = LoadClip(command);
  const ClipSession& session = *clip.session;
  const LeaderFormat& format = session.format();
  const ClipDescription& description = session.description();
  // If a later step throws, the writer is destroyed without Finish, which is how PngSequenceWriter
  // knows to remove its files.
  std::unique_ptr<MediaWriter> writer = OpenWriter(target, format, threads, command);
  interrupts.ThrowIfInterrupted();
  if ((target.kind == OutputKind::kRawFile || target.kind == OutputKind::kRawStdout) && !command.quiet)
    std::fprintf(stderr, "strobane: %s\n", RawFramesDescription(format).c_str());

  const bool pictures = writer->wantsPictures();
  const bool sound = writer->wantsSound();
  const bool showProgress = !command.quiet && StandardErrorIsTerminal();
  ProgressBar progress(pictures ? description.frameCount : description.audioDuration, pictures ? "frames" : "samples",
                       showProgress);
  SoundFeed feed(session, *writer);

  if (pictures) {
    const ScheduleShape shape{description.frameCount, threads, plan.window};
    // Each worker draws every frame it takes into one buffer of its own: the
    // frame cache keeps copies, and a prepared picture never points into it.
    RepeatDetector repeats;
    const bool findRepeats = command.reuseRepeats && writer->reusesRepeats();
    const ProducerFactory makeProducer = [&]() -> FrameProducer {
      // Shared pointers, because a lambda holding a unique_ptr cannot be copied; copies of one
      // producer share its preparer and frame buffer.
      std::shared_ptr<PicturePreparer> preparer = writer->NewPreparer();
      auto frame = std::make_shared<TPixFrame>(format.size, format.aspect);
      return [&session, &format, &repeats, findRepeats, preparer, frame](int64_t index) {
        try {
          session.RequestFrame(index, frame->get());
          // Only the drawing has been done at this point: a repeat skips conversion and encoding
          // and goes out with no bytes, and the writer uses the previous picture's again.
          if (findRepeats && repeats.IsRepeat(index, DigestOf(frame->get(), format.size.width, format.size.height))) {
            PreparedPicture repeat;
            repeat.repeat = true;
            return repeat;
          }
          return preparer->Prepare(frame->get());
        } catch (...) {
          // A frame that fails in RequestFrame does not give its digest to the detector the
          // workers share, so the detector is told of the failure before the exception goes on.
          if (findRepeats) repeats.Abandon(std::current_exception());
          throw;
        }
      };
    };
    // Relies on frames arriving in index order: a repeat refers to the picture written just
    // before, and sound is fed up to the start of frame index + 1, which is the end of this one.
    const FrameConsumer consume = [&](int64_t index, PreparedPicture picture) {
      writer->WritePicture(index, std::move(picture));
      if (sound) feed.Until(SamplesBeforeFrame(session.timing(), index + 1));
      progress.Update(index + 1);
    };
    RunFramesInOrder(shape, makeProducer, consume, [&] { interrupts.ThrowIfInterrupted(); });
  }
  if (sound) {
    // What is left after the last frame, or the whole sound when there are no pictures. Steps of
    // ten blocks leave room for an interrupt in between: 100000 samples go as 48000, 48000 and
    // 4000.
    while (feed.position() < description.audioDuration) {
      interrupts.ThrowIfInterrupted();
      feed.Until(feed.position() + 10 * kAudioBlock);
      // With pictures the bar counts frames, so sample positions must stay out of it.
      if (!pictures) progress.Update(feed.position());
    }
  }
  // Last chance to stop before Finish completes the output.
  interrupts.ThrowIfInterrupted();
  writer->Finish();

  // Read after Finish, so the time includes completing the output.
  const double seconds = progress.elapsedSeconds();
  char summary[256];
  if (pictures)
    std::snprintf(summary, sizeof summary, "wrote %s: %lld frames, %dx%d at %s fps, in %.2f s (%.1f fps)",
                  OutputName(target).c_str(),
                  static_cast<long long>(description.frameCount), format.size.width, format.size.height,
                  RateText(format.rate).c_str(), seconds, static_cast<double>(description.frameCount) / seconds);
  else
    std::snprintf(summary, sizeof summary, "wrote %s: %lld samples at %d Hz, in %.2f s", target.path.c_str(),
                  static_cast<long long>(description.audioDuration), format.sampleRate, seconds);
  progress.Finish(summary);
  return kExitSuccess;
}

}  // namespace strobane_cli
