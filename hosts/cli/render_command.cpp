// strobane render: every frame on worker threads, written in order with the
// sound that falls due up to the end of each frame.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/container_limits.h"
#include "cli/field_drawing.h"
#include "cli/frame_scheduler.h"
#include "cli/interrupt_watcher.h"
#include "cli/memory_plan.h"
#include "cli/output_conflicts.h"
#include "cli/output_target.h"
#include "cli/overwrite_check.h"
#include "cli/pop_shape.h"
#include "cli/progress_bar.h"
#include "cli/progress_report.h"
#include "cli/raw_frame_writer.h"
#include "cli/render_outputs.h"
#include "cli/repeat_detector.h"
#include "cli/settings_file.h"
#include "cli/value_parsers.h"
#include "common/tpix_frame.h"

namespace strobane_cli {

using strobane_host_common::ClipDescription;
using strobane_host_common::ClipSession;

namespace {

// The most samples asked for at once, and the size of the feed's buffer: a tenth of a second at 48
// kHz.
constexpr uint32_t kAudioBlock = 4800;

// Asks the module for sound in blocks and passes it on, up to a sample.
class SoundFeed {
 public:
  // The default PopCut has zero lengths, which CutBlipsToPop takes as leave the sound alone. The
  // session and writer are held by reference and must outlive the feed.
  SoundFeed(const ClipSession& session, MediaWriter& writer, int popFrames)
      : session_(session),
        writer_(writer),
        block_(kAudioBlock),
        cut_(popFrames == 1 ? OneFramePopCut(session.timing()) : PopCut{}) {}

  // Delivers the samples from position_ up to, but not including, 'end'. An end already reached
  // does nothing, so callers may pass the same or an earlier one. From 0 to 11000 it makes blocks
  // of 4800, 4800 and 1400.
  void Until(int64_t end) {
    // Callers may ask past the end of the clip; no sound beyond it is requested.
    end = std::min(end, session_.description().audioDuration);
    while (position_ < end) {
      const auto count = static_cast<uint32_t>(std::min<int64_t>(kAudioBlock, end - position_));
      session_.RequestAudio(position_, count, block_.data());
      // Needs the position of the block's first sample, so it comes before position_ moves on, and
      // before the writer sees the block.
      CutBlipsToPop(block_.data(), count, position_, cut_);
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
  PopCut cut_;
};

std::string ClipStageLine(const ClipSession& session) {
  const LeaderTiming& t = session.timing();
  const ClipDescription& d = session.description();
  std::string line = "clip: " + std::to_string(d.frameCount) + " frames at " + RateText(t.fileRate) + " fps, " +
                     std::to_string(d.audioDuration) + " samples at " + std::to_string(t.fileSampleRate) + " Hz";
  if (t.pulledDown) {
    char made[64];
    // Ten significant digits, because this rate need not be whole: 48000 / 1.001 shows as
    // 47952.04795.
    std::snprintf(made, sizeof made, "%.10g", t.clipSampleRate.value());
    line += " (timecode seconds: described at " + RateText(t.clipRate) + " fps, sound made at " + made + " Hz)";
  }
  return line;
}

std::string PlanStageLine(const MemoryPlan& plan) {
  const std::string encoders =
      plan.encoders != plan.threads ? " sharing " + std::to_string(plan.encoders) + " encoders" : "";
  // A cache below 1 MiB is shown in KiB, since the shift would otherwise print 0 MiB. The shifts
  // drop fractions, so 1.5 MiB shows as 1 MiB.
  return "threads: " + std::to_string(plan.threads) + encoders + ", up to " + std::to_string(plan.window) +
         " frames in flight, frame cache " +
         (plan.cacheBytes >= (1u << 20) ? std::to_string(plan.cacheBytes >> 20) + " MiB"
                                        : std::to_string(plan.cacheBytes >> 10) + " KiB") +
         "; threads " + LimitText(plan);
}

// What became of the frames: each drawn, and each either a repeat of the
// one before or prepared anew for the output.
struct FrameCounts {
  // Workers add to these at the same time. Relaxed additions are enough, as the counters are plain
  // totals and no other data is passed on through them.
  std::atomic<int64_t> drawn{0};
  std::atomic<int64_t> repeated{0};
  std::atomic<int64_t> prepared{0};
};

// For 264 frames drawn with 200 repeats, a MOV reads 64 converted and encoded, and an MP4 reads 64
// converted, 264 encoded.
std::string FrameCountsLine(const FrameCounts& counts, OutputKind kind) {
  const std::string prepared = std::to_string(counts.prepared.load());
  std::string fate;
  switch (kind) {
    case OutputKind::kNull: fate = prepared + " passed on"; break;
    case OutputKind::kMov:
    case OutputKind::kPngSequence: fate = prepared + " converted and encoded"; break;
    // These encoders take every frame, a repeat as the picture it repeats.
    case OutputKind::kMp4:
    case OutputKind::kMkv:
    case OutputKind::kMxf: fate = prepared + " converted, " + std::to_string(counts.drawn.load()) + " encoded"; break;
    default: fate = prepared + " converted"; break;
  }
  return "frames: " + std::to_string(counts.drawn.load()) + " drawn, " + std::to_string(counts.repeated.load()) +
         " repeated (the frame before reused), " + fate;
}

std::string OutputName(const OutputTarget& target) {
  // Tested before the path, so that a null output without one isn't reported as standard output.
  if (target.kind == OutputKind::kNull || target.kind == OutputKind::kNullConvert) return "nothing";
  return target.path.empty() ? "standard output" : target.path;
}

}  // namespace

// Refusals based on the command line come first, then the clip is opened, then the user may be
// asked about overwriting, and only after that is the writer opened. Frames are written with their
// sound, the remaining sound follows, and Finish gives the output its name. A failure along the
// way is thrown, so the return value here only stands for success.
int RunRender(const Command& command) {
  const OutputTarget target = TargetOf(command, "render");
  if (target.toStandardOutput() && isatty(STDOUT_FILENO) == 1)
    throw UsageError("standard output is a terminal: redirect it, or name an output file", "render");
  if (command.progressTo == "-" && target.toStandardOutput())
    throw UsageError("--progress - and the output '-' would both go to standard output; give --progress a file",
                     "render");
  RefuseSettingsFileAsOutput(command.settings, target, "render");
  RefuseDroppedPixelAspect(target, command.format);
  RefuseContainerLimits(target, command, "render");
  // Opened first, so that a progress target that cannot be written stops the render before it starts.
  std::optional<ProgressReport> report;
  if (command.progressTo) report.emplace(*command.progressTo);
  const MemoryPlan plan = PlanOutputMemory(command, target);
  const int threads = plan.threads;
  // Set before the clip is opened, and so before this function requests any frame.
  tpixCacheSetBudget(plan.cacheBytes);
  // The total isn't known until the clip is open, so it starts at 0 and SetTotal supplies it
  // later. The elapsed time runs from here and includes opening the clip and any wait at the
  // overwrite question.
  ProgressBar progress(0, "frames", !command.quiet && StandardErrorIsTerminal(), command.verbose);
  const CommandClip clip = OpenCommandClip(command);
  const ClipSession& session = *clip.session;
  const LeaderFormat& format = session.format();
  const ClipDescription& description = session.description();
  progress.Stage("module " + clip.modulePath);
  progress.Stage(ClipStageLine(session));
  if (IsInterlaced(command.fields)) progress.Stage("interlaced, " + FieldOrderText(command.fields));
  progress.Stage(PlanStageLine(plan));
  const LeaderTimecode timecode(format.rate, description.frameCount, command.timecode);
  progress.Stage("timecode " + timecode.First() + " to " + timecode.Label(description.frameCount - 1) + ", " +
                 timecode.AfterLeader() + " after the leader");
  // Asked before the watcher takes the signals, so ^C at the question stops at once.
  ConfirmOverwrite(ExistingNames(OutputNames(target, description.frameCount)), command.overwrite, TerminalPrompt());
  SaveSettingsChoice(command.settings, clip.session->settings());
  // Before any thread of ours or FFmpeg's starts, so that each leaves the
  // signals to the watcher.
  InterruptWatcher interrupts;
  std::unique_ptr<MediaWriter> writer = OpenWriter(target, format, plan, command, timecode.First());
  // A signal that came while the output was being opened stops the render before any frame is
  // drawn.
  interrupts.ThrowIfInterrupted();
  progress.Stage("writing " + OutputName(target));
  // Goes to standard error, so that standard output carries nothing but frames.
  if ((target.kind == OutputKind::kRawFile || target.kind == OutputKind::kRawStdout) && !command.quiet)
    std::fprintf(stderr, "strobane: %s\n", RawFramesDescription(format).c_str());

  const bool pictures = writer->wantsPictures();
  const bool sound = writer->wantsSound();
  // Without pictures, progress is counted in samples instead of frames.
  progress.SetTotal(pictures ? description.frameCount : description.audioDuration, pictures ? "frames" : "samples");
  SoundFeed feed(session, *writer, command.popFrames);
  const FrameRate& rate = format.rate;
  // Output time comes from the frames where there are pictures, otherwise from the samples. With a
  // sampleSize of 1001 and a timeScale of 24000, 120 frames are 5.005 seconds; 240000 samples at
  // 48 kHz are 5.
  const auto point = [&](int64_t frames, int64_t samples) {
    ProgressPoint p;
    p.frames = frames;
    p.totalFrames = pictures ? description.frameCount : 0;
    p.outSeconds = pictures ? static_cast<double>(frames) * rate.sampleSize / rate.timeScale
                            : static_cast<double>(samples) / format.sampleRate;
    p.elapsedSeconds = progress.elapsedSeconds();
    return p;
  };

  if (pictures) {
    const ScheduleShape shape{description.frameCount, threads, plan.window};
    // Each worker draws the frames it takes into a buffer of its own, a new
    // one once the frame cache keeps it; a prepared picture never points into it.
    RepeatDetector repeats;
    FrameCounts counts;
    // Both the command and the writer must agree, because a repeat arrives without a picture and
    // the writer has to supply the earlier one itself.
    const bool findRepeats = command.reuseRepeats && writer->reusesRepeats();
    const ProducerFactory makeProducer = [&]() -> FrameProducer {
      // Made inside the factory, so producers don't share a preparer or a drawing buffer. The
      // shared pointers let copies of one producer use the same pair, which goes when the last
      // copy does.
      std::shared_ptr<PicturePreparer> preparer = writer->NewPreparer();
      auto drawing = std::make_shared<FieldDrawing>(format.size, format.aspect, command.fields);
      return [&session, &format, &repeats, &counts, findRepeats, preparer, drawing](int64_t index) {
        try {
          // This 'target' is the frame to draw into and hides the OutputTarget of the same name.
          // The time asked for depends on the field as well as the index.
          const TPixHandle frame = drawing->Draw([&](int field, TPixHandle target) {
            session.RequestFrameAt(FieldTime(session.timing().clipRate, index, field), target);
          });
          counts.drawn.fetch_add(1, std::memory_order_relaxed);
          // The digest is worked out only when repeats are wanted. The index goes with it, since
          // workers may finish their frames out of order.
          if (findRepeats && repeats.IsRepeat(index, DigestOf(frame, format.size.width, format.size.height))) {
            counts.repeated.fetch_add(1, std::memory_order_relaxed);
            PreparedPicture repeat;
            // Only the flag is set. The PNG sequence writer, for one, then writes the bytes of its
            // last real picture again, which works because pictures reach it in frame order.
            repeat.repeat = true;
            return repeat;
          }
          counts.prepared.fetch_add(1, std::memory_order_relaxed);
          return preparer->Prepare(frame);
        } catch (...) {
          // The detector is told of the failure too, as this frame's digest may never reach it.
          // The exception then goes on to the scheduler.
          if (findRepeats) repeats.Abandon(std::current_exception());
          throw;
        }
      };
    };
    // Frame 'index' is written first, then the sound up to the start of the next frame, which
    // keeps the two interleaved. The feed has no lock, so this must not run for two frames at
    // once.
    const FrameConsumer consume = [&](int64_t index, PreparedPicture picture) {
      writer->WritePicture(index, std::move(picture));
      if (sound) feed.Until(SamplesBeforeFrame(session.timing(), index + 1));
      progress.Update(index + 1);
      if (report) report->Update(point(index + 1, feed.position()));
    };
    // Neither the producers nor the consumer look for signals, so this callback is what lets one
    // stop the frames.
    RunFramesInOrder(shape, makeProducer, consume, [&] { interrupts.ThrowIfInterrupted(); });
    progress.Stage(std::to_string(description.frameCount) + " frames drawn and written");
    progress.Stage(FrameCountsLine(counts, target.kind));
  }
  if (sound) {
    // Writes all of the sound when there are no pictures, otherwise whatever is left after the
    // last frame. Each pass covers up to 48000 samples, so signals are noticed between passes:
    // 120000 samples take three, ending at 48000, 96000 and 120000.
    while (feed.position() < description.audioDuration) {
      interrupts.ThrowIfInterrupted();
      feed.Until(feed.position() + 10 * kAudioBlock);
      // With pictures the total is in frames, so a sample count would make no sense on the bar.
      if (!pictures) progress.Update(feed.position());
      if (report && !pictures) report->Update(point(0, feed.position()));
    }
    progress.Stage(std::to_string(feed.position()) + " samples of sound written");
  }
  interrupts.ThrowIfInterrupted();
  // A signal during the final flush still stops the render before the
  // output takes its name.
  // The last progress block too: a report that cannot be finished keeps the output from its name.
  writer->Finish([&] {
    // Comes before the report is finished, so an interrupted render doesn't announce progress=end.
    // Throwing from this callback leaves the PNG sequence writer's files unrenamed.
    interrupts.ThrowIfInterrupted();
    if (report) report->Finish(point(pictures ? description.frameCount : 0, feed.position()));
  });

  // Read after Finish, so the time and the rate include the final flush and any renaming.
  const double seconds = progress.elapsedSeconds();
  // snprintf cuts the line at 255 characters, so a very long path shortens the summary and cannot
  // overrun the buffer.
  char summary[256];
  if (pictures)
    std::snprintf(summary, sizeof summary, "wrote %s: %lld frames, %dx%d at %s fps, in %.2f s (%.1f fps)",
                  OutputName(target).c_str(), static_cast<long long>(description.frameCount), format.size.width,
                  format.size.height, RateText(format.rate).c_str(), seconds,
                  static_cast<double>(description.frameCount) / seconds);
  else
    std::snprintf(summary, sizeof summary, "wrote %s: %lld samples at %d Hz, in %.2f s", target.path.c_str(),
                  static_cast<long long>(description.audioDuration), format.sampleRate, seconds);
  progress.Finish(summary);
  return kExitSuccess;
}

}  // namespace strobane_cli
