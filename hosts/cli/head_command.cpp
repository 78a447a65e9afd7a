// strobane head and strobane tail: a layout of segments rendered as one
// clip, every frame on worker threads and written in order with its sound.
// A still segment's frames after its first reuse that frame's picture or
// packet, so it is drawn, converted and encoded once.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/bars_source.h"
#include "cli/cli_error.h"
#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/container_limits.h"
#include "cli/field_drawing.h"
#include "cli/frame_scheduler.h"
#include "cli/head_layout.h"
#include "cli/head_programme.h"
#include "cli/interrupt_watcher.h"
#include "cli/memory_plan.h"
#include "cli/output_conflicts.h"
#include "cli/output_target.h"
#include "cli/overwrite_check.h"
#include "cli/progress_bar.h"
#include "cli/progress_report.h"
#include "cli/render_outputs.h"
#include "cli/repeat_detector.h"
#include "cli/settings_file.h"
#include "cli/slate_card.h"
#include "cli/slate_fields.h"
#include "cli/value_parsers.h"
#include "common/pixel_aspect.h"
#include "common/tpix_frame.h"

namespace strobane_cli {
namespace {

// The most samples filled and written in one go, and the length of the one buffer they pass
// through.
constexpr size_t kAudioBlock = 4800;

struct Kind {
  const char* name;  // "head" or "tail"
  bool tail;
};

// Reads in binary so that the parser gets the bytes unchanged. An empty file gives an empty
// string, not an error: copying nothing marks 'text' as failed, not 'file'.
std::string ReadSlateFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Failure("cannot read the slate file '" + path + "'");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw Failure("cannot read the slate file '" + path + "'");
  return text.str();
}

// The local date, not UTC. Ten characters and the terminator fit the buffer for four-digit years.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The shape of the whole picture, from raster times pixel aspect: 720x576 with 16:15 pixels is
// 11520:8640, which the divisor 2880 brings down to 4:3. 2048x1080 with square pixels reduces only
// to 256:135, so it is written as 1.9:1. The products are taken in 64 bits.
std::string AspectText(const LeaderFormat& format) {
  const FrameSize& size = format.size;
  const PixelAspect& pixel = format.aspect;
  int64_t num = int64_t{size.width} * pixel.num;
  int64_t den = int64_t{size.height} * pixel.den;
  const int64_t divisor = std::gcd(num, den);
  num /= divisor;
  den /= divisor;
  char text[96];
  // A ratio of small numbers as it is (16:9), any other as a decimal.
  if (num <= 64 && den <= 64)
    std::snprintf(text, sizeof text, "%lld:%lld, pixels %d:%d", static_cast<long long>(num),
                  static_cast<long long>(den), pixel.num, pixel.den);
  else
    std::snprintf(text, sizeof text, "%.3g:1, pixels %d:%d", static_cast<double>(num) / den, pixel.num, pixel.den);
  return text;
}

// Raster, rate and sample rate come from the opened clip's format, but the channel count and the
// reference level from the command line.
SlateFacts FactsOf(const Command& command, const LeaderFormat& format, const std::string& ffoa, bool dropFrame) {
  SlateFacts facts;
  facts.raster = std::to_string(format.size.width) + "x" + std::to_string(format.size.height);
  facts.rate = RateText(format.rate) + " fps" + (dropFrame ? ", drop-frame" : "");
  facts.aspect = AspectText(format);
  facts.ffoa = ffoa;
  char level[32];
  std::snprintf(level, sizeof level, "%.4g", command.sound.peakDbfs);
  facts.audio = ChannelLayoutName(command.sound.channels) + ", " + std::to_string(format.sampleRate) +
                " Hz, reference " + level + " dBFS";
  facts.today = Today();
  return facts;
}

bool Has(const std::vector<Segment>& segments, SegmentKind kind) {
  return std::any_of(segments.begin(), segments.end(), [&](const Segment& s) { return s.kind == kind; });
}

// Runs in a fixed order: everything that can be refused from the command line alone comes first,
// then the clip is opened and the layout placed, and only then is the user asked about overwriting
// and the writer opened. A new check belongs as early in this order as the facts it needs allow,
// so that a bad command fails before any output is touched.
int RunHeadOrTail(const Command& command, const Kind kind) {
  const char* name = kind.name;
  if (command.clock == LeaderClock::kRealTime)
    throw UsageError(std::string("'") + name + "' counts timecode seconds; --real-time is for 'render'", name);
  if (command.popFrames != 0)
    throw UsageError(std::string("'") + name + "' always makes one-frame pops; --pop-frames is for 'render'", name);
  if (kind.tail && command.timecode.after)
    throw UsageError("'tail' starts at --lfoa; --ffoa is for 'head' and 'render'", name);
  const std::vector<SegmentRequest> requests =
      ParseLayout(command.layout.value_or(kind.tail ? kDefaultTailLayout : kDefaultHeadLayout));
  SlateFields fields = command.slate;
  if (command.slateFile) {
    try {
      fields = MergeFields(ParseSlateText(ReadSlateFile(*command.slateFile), *command.slateFile), command.slate);
    } catch (const UsageError& error) {
      // Raised again with the command's name, as the other usage errors here carry it; the same is
      // done for the layout and timecode below.
      throw UsageError(error.what(), name);
    }
  }
  const OutputTarget target = TargetOf(command, name);
  if (target.toStandardOutput() && isatty(STDOUT_FILENO) == 1)
    throw UsageError("standard output is a terminal: redirect it, or name an output file", name);
  if (command.progressTo == "-" && target.toStandardOutput())
    throw UsageError("--progress - and the output '-' would both go to standard output; give --progress a file", name);
  RefuseSettingsFileAsOutput(command.settings, target, name);
  RefuseDroppedPixelAspect(target, command.format);
  RefuseContainerLimits(target, command, name);
  std::optional<ProgressReport> report;
  if (command.progressTo) report.emplace(*command.progressTo);
  const MemoryPlan plan = PlanOutputMemory(command, target);
  // Set before the clip is opened, so that the budget already holds when the session starts to
  // work.
  tpixCacheSetBudget(plan.cacheBytes);
  // The total is 0 for now: the number of frames is known only once the segments are placed, and
  // SetTotal gives it then.
  ProgressBar progress(0, "frames", !command.quiet && StandardErrorIsTerminal(), command.verbose);

  const CommandClip clip = OpenCommandClip(command);
  const LeaderFormat& format = clip.session->format();
  const FrameRate& rate = format.rate;
  // The rate rounded to the nearest whole number: 24000/1001 gives (24000 + 500) / 1001 = 24, and
  // 30000/1001 gives 30. Plain integer division would give 23 and 29, and every length in seconds
  // would come out short.
  const int framesPerSecond = static_cast<int>((int64_t{rate.timeScale} + rate.sampleSize / 2) / rate.sampleSize);
  std::vector<Segment> segments;
  std::optional<LeaderTimecode> timecode;
  try {
    // The leader's length comes from the opened clip, which is why the layout was parsed earlier
    // but is placed only here.
    segments = PlaceSegments(requests, framesPerSecond, clip.session->description().frameCount);
    TimecodeChoice choice = command.timecode;
    // Without a choice, a tail starts at zero, while a head is set by the time that follows it,
    // one hour. The choice goes in with the total length, as the first frame's time and the time
    // after the last differ by exactly that many frames. ParseLayout returns at least one request,
    // so back() has a segment to read.
    if (kind.tail && !choice.start) choice.start = "00:00:00:00";
    if (!kind.tail && !choice.start && !choice.after) choice.after = "01:00:00:00";
    timecode.emplace(rate, segments.back().firstFrame + segments.back().frameCount, choice);
  } catch (const UsageError& error) {
    throw UsageError(error.what(), name);
  }
  progress.Stage("module " + clip.modulePath);

  SegmentPictures pictures;
  // Four bytes a pixel with no row padding, the exact size HeadProgramme::DrawFrame insists on.
  // Bars and slate are drawn only if the layout has them; their vectors otherwise stay empty.
  const size_t pictureBytes = 4 * static_cast<size_t>(format.size.width) * format.size.height;
  pictures.black.assign(pictureBytes, 0);
  if (Has(segments, SegmentKind::kBars)) {
    pictures.bars = DrawBars(command.bars, format.size);
    progress.Stage("bars: " + std::string(BarsSourceName(command.bars, format.size)));
  }
  if (Has(segments, SegmentKind::kSlate)) {
    const SlateFacts facts = FactsOf(command, format, timecode->AfterLeader(), timecode->dropFrame());
    pictures.slate = DrawSlateCard(format.size, format.aspect, fields.title.value_or(""), SlateLines(fields, facts));
  }
  // The segments are copied because the detectors are set up from them further down; the pictures
  // are not needed here again and are moved.
  const HeadProgramme programme(segments, std::move(pictures), clip.session);
  const int64_t frames = programme.frameCount();
  std::string plan_line;
  for (const Segment& segment : segments)
    plan_line += (plan_line.empty() ? "" : ", ") + std::string(SegmentName(segment.kind)) + " " +
                 std::to_string(segment.frameCount);
  progress.Stage(std::string(name) + ": " + plan_line + " frames; " + std::to_string(frames) + " frames, " +
                 std::to_string(programme.sampleCount()) + " samples at " + std::to_string(format.sampleRate) + " Hz");
  progress.Stage("timecode " + timecode->First() + " to " + timecode->Label(frames - 1) + ", " +
                 timecode->AfterLeader() + " after the " + name);

  // Asked before the settings are saved and the writer opened, so that a refusal which throws
  // leaves both undone.
  ConfirmOverwrite(ExistingNames(OutputNames(target, frames)), command.overwrite, TerminalPrompt());
  SaveSettingsChoice(command.settings, clip.session->settings());
  InterruptWatcher interrupts;
  std::unique_ptr<MediaWriter> writer = OpenWriter(target, format, plan, command, timecode->First());
  interrupts.ThrowIfInterrupted();
  progress.Stage("writing " + (target.path.empty() ? std::string("nothing") : target.path));

  // A writer may want pictures, sound or both. Progress counts frames if there are pictures and
  // samples otherwise, and the two loops below depend on these same flags.
  const bool pictures_wanted = writer->wantsPictures();
  const bool sound = writer->wantsSound();
  const int64_t samples = programme.sampleCount();
  progress.SetTotal(pictures_wanted ? frames : samples, pictures_wanted ? "frames" : "samples");
  std::vector<float> block(kAudioBlock);
  int64_t position = 0;
  // Writes sound from 'position' up to 'end', cut off at the programme's last sample. From 0 to
  // 12000 it writes blocks of 4800, 4800 and 2400. 'position' carries over between calls, so no
  // sample is written twice, and an end already reached writes nothing.
  const auto soundUntil = [&](int64_t end) {
    end = std::min(end, samples);
    while (position < end) {
      const size_t count = static_cast<size_t>(std::min<int64_t>(kAudioBlock, end - position));
      programme.FillSound(position, count, block.data());
      writer->WriteSound(block.data(), count);
      position += static_cast<int64_t>(count);
    }
  };
  // With pictures, the time written follows from the frames: 48 frames at 24000/1001 are 48 × 1001
  // / 24000 = 2.002 seconds. Without them it follows from 'position', and 'done' is ignored.
  const auto point = [&](int64_t done) {
    ProgressPoint p;
    p.frames = pictures_wanted ? done : 0;
    p.totalFrames = pictures_wanted ? frames : 0;
    p.outSeconds = pictures_wanted ? static_cast<double>(done) * rate.sampleSize / rate.timeScale
                                   : static_cast<double>(position) / format.sampleRate;
    p.elapsedSeconds = progress.elapsedSeconds();
    return p;
  };

  if (pictures_wanted) {
    const bool reuse = command.reuseRepeats && writer->reusesRepeats();
    // Leader frames are told apart by their pictures, one detector a leader.
    std::map<int64_t, std::unique_ptr<RepeatDetector>> detectors;
    // All detectors are made before the workers start. The workers then only look them up with
    // at(), which never inserts, so the map itself needs no lock.
    for (const Segment& segment : segments)
      if (segment.kind == SegmentKind::kLeader) detectors[segment.firstFrame] = std::make_unique<RepeatDetector>();
    // Called once for each worker. The preparer and the drawing buffers belong to that worker
    // alone, since a drawn frame is overwritten by the next Draw; they are shared pointers because
    // std::function needs a callable that can be copied. What is captured by reference outlives
    // the threads, which end within RunFramesInOrder.
    const ProducerFactory makeProducer = [&]() -> FrameProducer {
      std::shared_ptr<PicturePreparer> preparer = writer->NewPreparer();
      auto drawing = std::make_shared<FieldDrawing>(format.size, format.aspect, command.fields);
      return [&programme, &format, &detectors, reuse, preparer, drawing](int64_t index) {
        const Segment& segment = programme.SegmentOf(index);
        RepeatDetector* detector =
            segment.kind == SegmentKind::kLeader && reuse ? detectors.at(segment.firstFrame).get() : nullptr;
        try {
          // For still segments the layout alone tells: in a black of 24 frames from frame 48,
          // frame 48 is drawn and 49 to 71 come back as bare repeats. This relies on the writer
          // getting frames in order, as a repeat carries no picture of its own.
          if (reuse && programme.RepeatsFrameBefore(index)) {
            PreparedPicture repeat;
            repeat.repeat = true;
            return repeat;
          }
          // Only the leader moves between the fields of a frame.
          const TPixHandle frame =
              drawing->Draw([&](int field, TPixHandle target) { programme.DrawFrame(index, target, field); },
                            segment.kind != SegmentKind::kLeader);
          // A leader frame has to be drawn before it can be compared, so a repeat here saves the
          // preparing and encoding but not the drawing. Frames are counted from the leader's
          // start, as each leader has its own detector.
          if (detector != nullptr &&
              detector->IsRepeat(index - segment.firstFrame, DigestOf(frame, format.size.width, format.size.height))) {
            PreparedPicture repeat;
            repeat.repeat = true;
            return repeat;
          }
          return preparer->Prepare(frame);
        } catch (...) {
          // The failure may have come before this frame's digest was handed over, so the detector
          // is told that none may follow. The exception then goes on to the scheduler, which ends
          // the run.
          if (detector != nullptr) detector->Abandon(std::current_exception());
          throw;
        }
      };
    };
    // After each picture comes the sound up to the start of the next frame, which keeps the two
    // close together in the output: at 25 fps and 48000 Hz, frame 0 is followed by samples 0 to
    // 1919. It runs on the calling thread, so 'position' needs no lock.
    const FrameConsumer consume = [&](int64_t index, PreparedPicture picture) {
      writer->WritePicture(index, std::move(picture));
      if (sound) soundUntil(programme.SampleAt(index + 1));
      progress.Update(index + 1);
      if (report) report->Update(point(index + 1));
    };
    RunFramesInOrder({frames, plan.threads, plan.window}, makeProducer, consume,
                     [&] { interrupts.ThrowIfInterrupted(); });
    progress.Stage(std::to_string(frames) + " frames drawn and written");
  }
  // Writes all the sound when there are no pictures, and otherwise whatever the frames left over.
  // Each turn covers at most ten blocks, 48000 samples, so that an interrupt is noticed and
  // progress shown between them.
  if (sound) {
    while (position < samples) {
      interrupts.ThrowIfInterrupted();
      soundUntil(position + 10 * static_cast<int64_t>(kAudioBlock));
      if (!pictures_wanted) progress.Update(position);
      if (report && !pictures_wanted) report->Update(point(0));
    }
    progress.Stage(std::to_string(position) + " samples of sound written");
  }
  interrupts.ThrowIfInterrupted();
  // The callback can still throw on an interrupt while the writer is finishing. The summary is
  // printed only after Finish has returned, so a failure there never reports a written file.
  writer->Finish([&] {
    interrupts.ThrowIfInterrupted();
    if (report) report->Finish(point(pictures_wanted ? frames : 0));
  });
  // A very long path cuts this line short at 255 characters; the output itself is not affected.
  char summary[256];
  const double seconds = progress.elapsedSeconds();
  std::snprintf(summary, sizeof summary, "wrote %s: %lld frames, %dx%d at %s fps, %s to %s, in %.2f s",
                target.path.empty() ? "nothing" : target.path.c_str(), static_cast<long long>(frames),
                format.size.width, format.size.height, RateText(rate).c_str(), timecode->First().c_str(),
                timecode->Label(frames - 1).c_str(), seconds);
  progress.Finish(summary);
  return kExitSuccess;
}

}  // namespace

int RunHead(const Command& command) { return RunHeadOrTail(command, {"head", false}); }
int RunTail(const Command& command) { return RunHeadOrTail(command, {"tail", true}); }

}  // namespace strobane_cli
