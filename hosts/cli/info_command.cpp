// strobane info: the clip as the module describes it, and the settings.
#include <cstdio>

#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/settings_file.h"
#include "cli/sound_shape.h"
#include "cli/value_parsers.h"

namespace strobane_cli {
using strobane_host_common::ClipDescription;
using strobane_host_common::ClipSession;
using strobane_host_common::FourCharCodeText;

namespace {

// The flags are bytes, not bools: any nonzero value reads as "on".
const char* OnOff(uint8_t flag) { return flag ? "on" : "off"; }

}  // namespace

// Draws no frame and writes no media: the figures come from the open session and the command's
// options. Two clocks appear side by side, t for the clip's own time and f.rate for the file's,
// and their lengths can differ when the clip is pulled down.
int RunInfo(const Command& command) {
  const CommandClip clip = OpenCommandClip(command);
  SaveSettingsChoice(command.settings, clip.session->settings());
  // These references point into the session that clip owns, so clip must stay alive until the last
  // line is printed.
  const ClipSession& session = *clip.session;
  const ClipDescription& d = session.description();
  const LeaderFormat& f = session.format();
  const LeaderSettings& s = session.settings();
  const LeaderTiming& t = session.timing();
  // The duration counts units of 1/timeScale second; the cast keeps the division from dropping the
  // fraction.
  const double seconds = static_cast<double>(d.duration) / t.clipRate.timeScale;
  std::printf("module:        %s\n", clip.modulePath.c_str());
  std::printf("file type:     %s\n", FourCharCodeText(d.fileType, false).c_str());
  std::printf("pixel format:  %s\n", FourCharCodeText(d.pixelFormat, true).c_str());
  std::printf("picture:       %dx%d, pixel aspect %d:%d\n", f.size.width, f.size.height, f.aspect.num, f.aspect.den);
  std::printf("frame rate:    %s fps\n", RateText(f.rate).c_str());
  // A pulled-down clip has a frame rate and a sample rate of its own, so both are shown; %.10g
  // prints a whole rate without decimals and keeps a fractional one's digits.
  if (t.pulledDown)
    std::printf("clip time:     timecode seconds: described at %s fps, sound made at %.10g Hz\n",
                RateText(t.clipRate).c_str(), t.clipSampleRate.value());
  else
    std::printf("clip time:     real seconds\n");
  std::printf("described at:  time scale %d, sample size %d, sample rate %.10g\n", t.clipRate.timeScale,
              t.clipRate.sampleSize, t.clipSampleRate.value());
  std::printf("duration:      %d time units, %lld frames (%.3f s of clip time)\n", d.duration,
              static_cast<long long>(d.frameCount), seconds);
  // A frame lasts sampleSize/timeScale seconds in the file: 264 frames at 24000/1001 give 264 ×
  // 1001 / 24000 = 11.011 s.
  const double fileSeconds = static_cast<double>(d.frameCount) * f.rate.sampleSize / f.rate.timeScale;
  std::printf("in the file:   %lld frames at %s fps (%.3f s)\n", static_cast<long long>(d.frameCount),
              RateText(f.rate).c_str(), fileSeconds);
  // Divided by the file's sample rate, not the clip's, so this length compares with the "in the
  // file" line: 528528 samples at 48000 Hz are 11.011 s.
  std::printf("audio:         %lld samples at %d Hz, mono 32-bit float (%.3f s)\n",
              static_cast<long long>(d.audioDuration), f.sampleRate,
              static_cast<double>(d.audioDuration) / f.sampleRate);
  // Labels count at the file's rate, which also decides whether drop-frame is possible.
  const LeaderTimecode timecode(f.rate, d.frameCount, command.timecode);
  std::printf("timecode:      %s to %s, %s after the leader (%s, %d frames a second)\n", timecode.First().c_str(),
              timecode.Label(d.frameCount - 1).c_str(), timecode.AfterLeader().c_str(),
              timecode.dropFrame() ? "drop-frame" : "non-drop-frame", timecode.framesPerSecond());
  // The channels and the peak are the command's choice for its output; the clip's own sound is the
  // mono described above.
  std::printf("sound out:     %d channel%s (%s), the blip's peak at %.2f dBFS\n", command.sound.channels,
              command.sound.channels == 1 ? "" : "s", ChannelLayoutName(command.sound.channels).c_str(),
              command.sound.peakDbfs);
  std::printf("settings:\n");
  std::printf("  wipe:              %s\n", ColourText(s.wipeColour).c_str());
  std::printf("  background:        %s\n", ColourText(s.backgroundColour).c_str());
  std::printf("  line:              %s\n", ColourText(s.lineColour).c_str());
  std::printf("  target:            %s\n", ColourText(s.targetColour).c_str());
  std::printf("  numeral:           %s\n", ColourText(s.numeralColour).c_str());
  std::printf("  cue-blip-on-out:   %s\n", OnOff(s.cueBlipOnOut));
  std::printf("  cue-blip-on-2:     %s\n", OnOff(s.cueBlipOn2));
  std::printf("  cue-blip-all:      %s\n", OnOff(s.cueBlipAtAllSeconds));
  // Buffered text may meet a full disk only when it is flushed, so the exit code waits for the
  // result.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace strobane_cli
