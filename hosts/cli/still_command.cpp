// strobane still: one frame, at an exact time or a frame number, as PNG.
#include <cstdio>

#include "cli/cli_error.h"
#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/interrupt_watcher.h"
#include "cli/output_conflicts.h"
#include "cli/output_file.h"
#include "cli/overwrite_check.h"
#include "cli/png_encoder.h"
#include "cli/progress_bar.h"
#include "cli/settings_file.h"
#include "cli/value_parsers.h"
#include "common/tpix_frame.h"

namespace strobane_cli {

using strobane_host_common::ClipSession;

namespace {

// Capitals are accepted, so "A.PNG" passes; the test is on the last four characters alone.
bool EndsInPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".png";
}

// %g keeps six significant digits, which is enough for messages; the exact fraction is what goes
// to the renderer.
std::string TimeText(const ExactTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(time.units) / time.timeScale);
  return text;
}

// "11.000 s"; a duration that three decimals do not hold also as a fraction.
std::string DurationText(int64_t units, int64_t scale) {
  char text[96];
  // Tests in whole numbers whether the duration is an exact count of milliseconds: 330330/30000
  // prints as "11.011 s", while 1/24 leaves a remainder and prints as "1/24 s (0.0417 s)".
  if (units * 1000 % scale == 0)
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(units) / static_cast<double>(scale));
  else
    std::snprintf(text, sizeof text, "%lld/%lld s (%.4f s)", static_cast<long long>(units),
                  static_cast<long long>(scale), static_cast<double>(units) / static_cast<double>(scale));
  return text;
}

}  // namespace

// Checks run from cheap to costly: the output name before the clip is opened, the time before any
// question about overwriting, and the picture last. The command must hold a frame number when it
// has no time, as the number is read without a test.
int RunStill(const Command& command) {
  if (!EndsInPng(command.output))
    throw UsageError("'still' writes a PNG file: '" + command.output + "' does not end in .png", "still");
  RefuseSettingsFileAsOutput(command.settings, command.output, "still");
  const CommandClip clip = OpenCommandClip(command);
  if (command.verbose) std::fprintf(stderr, "module %s\n", clip.modulePath.c_str());
  const ClipSession& session = *clip.session;
  const LeaderFormat& format = session.format();
  const FrameRate& clipRate = session.timing().clipRate;
  ExactTime time;
  if (command.stillTime) {
    time = *command.stillTime;
    // Within the clip, as for --frame: 0 up to its duration.
    const int64_t duration = session.description().duration;
    const int64_t scale = clipRate.timeScale;
    // Multiplying crosswise in 64 bits compares the fractions without rounding. For a clip of
    // 264000/24000 s, a time of 11/1 gives 264000 on both sides and is refused, while 38/5 gives
    // 912000 against 1320000 and passes.
    if (time.units < 0 || int64_t{time.units} * scale >= duration * time.timeScale) {
      throw UsageError("time " + TimeText(time) + " s is outside the leader: --time runs from 0 up to " +
                           DurationText(duration, scale) + ", not including it",
                       "still");
    }
  } else {
    const int64_t last = session.description().frameCount - 1;
    if (*command.stillFrame > last)
      throw UsageError("frame " + std::to_string(*command.stillFrame) + " is past the end: --frame runs from 0 to " +
                           std::to_string(last) + " at " + RateText(format.rate) + " fps",
                       "still");
    // A frame starts at its number times the sample size: frame 10 at 30000/1001 is 10010/30000 s.
    // The product is narrowed to 32 bits, so the range check has to come first.
    time = {clipRate.timeScale, static_cast<int32_t>(*command.stillFrame * clipRate.sampleSize)};
  }
  ConfirmOverwrite(ExistingNames({command.output}), command.overwrite, TerminalPrompt());
  SaveSettingsChoice(command.settings, clip.session->settings());
  const InterruptWatcher interrupts;
  TPixReference frame = NewTPixFrame(format.size, format.aspect);
  session.RequestFrameAt(time, frame.get());
  PngEncoder encoder(format.size, format.aspect);
  // The whole picture is encoded in memory before the output file object is made, so a failure in
  // rendering or encoding comes before that.
  const std::vector<uint8_t> bytes = encoder.Encode(frame.get());
  OutputFile file(command.output, true, "PNG picture");
  file.Write(bytes.data(), bytes.size());
  // The last point at which an interrupt can keep the file from being committed.
  interrupts.ThrowIfInterrupted();
  file.Commit();
  // Verbose wins over quiet. With neither, the line appears only when standard error is a
  // terminal, which keeps logs and pipes free of it.
  if (command.verbose || (!command.quiet && StandardErrorIsTerminal()))
    std::fprintf(stderr, "wrote %s: %dx%d at %s s\n", command.output.c_str(), format.size.width, format.size.height,
                 TimeText(time).c_str());
  return kExitSuccess;
}

}  // namespace strobane_cli
