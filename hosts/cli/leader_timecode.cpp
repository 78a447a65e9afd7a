/*
 * Turns the user's timecode options into the frame number, within a 24-hour day, of the clip's
 * first frame. The constructor parses the text, settles drop-frame against the rate and refuses
 * labels that the counting lacks. It then uses libavutil twice: once to turn a label into a frame
 * number, and once to keep the shifted and wrapped start in timecode_, from which Label makes its
 * text.
 */
#include "cli/leader_timecode.h"

#include <array>
#include <charconv>

#include "cli/cli_error.h"
#include "common/leader_timing.h"

namespace strobane_cli {
namespace {

struct Fields {
  int hours, minutes, seconds, frames;
  bool dropSeparator;
};

// The loop refuses a minus sign, which from_chars would accept; empty text passes the loop and
// fails in from_chars.
std::optional<int> Digits(std::string_view text) {
  int value = 0;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Fields ParseLabel(std::string_view text) {
  const std::string bad =
      "bad timecode '" + std::string(text) + "': expected HH:MM:SS:FF, or HH:MM:SS;FF for drop-frame";
  // Frames take three digits above 99 frames a second.
  if ((text.size() != 11 && text.size() != 12) || text[2] != ':' || text[5] != ':' ||
      (text[8] != ':' && text[8] != ';'))
    throw UsageError(bad);
  std::array<int, 4> values{};
  for (size_t i = 0; i < 4; ++i) {
    // Fields start at 0, 3, 6 and 9; the last runs to the end, so "01:00:00:119" gives 119 frames.
    const std::optional<int> value = Digits(text.substr(3 * i, i == 3 ? std::string_view::npos : 2));
    if (!value) throw UsageError(bad);
    values[i] = *value;
  }
  return {values[0], values[1], values[2], values[3], text[8] == ';'};
}

}  // namespace

LeaderTimecode::LeaderTimecode(const FrameRate& rate, int64_t frameCount, const TimecodeChoice& choice)
    : frameCount_(frameCount) {
  const AVRational fileRate{rate.timeScale, rate.sampleSize};
  // Rounds to the nearest whole rate: (30000 + 500) / 1001 gives 30. The sum is 64-bit so that a
  // large time scale cannot overflow.
  const int fps = static_cast<int>((int64_t{rate.timeScale} + rate.sampleSize / 2) / rate.sampleSize);
  // Drop-frame counting exists for N × 30000/1001 only.
  const bool dropFrameRate = NominalRateOf(rate).has_value() && fps % 30 == 0;
  if (choice.start && choice.after)
    throw UsageError("give the first frame's timecode (--timecode) or the one after the clip (--ffoa), not both");
  std::optional<Fields> given;
  const std::optional<std::string>& text = choice.start ? choice.start : choice.after;
  if (text) given = ParseLabel(*text);
  if (given && given->dropSeparator && choice.nonDropFrame)
    throw UsageError("timecode '" + *text + "' is drop-frame (';'), but --non-drop-frame was given");
  if (given && given->dropSeparator && !dropFrameRate)
    throw UsageError("timecode '" + *text + "': drop-frame (';') is counted only at 29.97, 59.94 and 119.88 fps");
  // The rate decides, not the separator: a label written with ':' is also counted drop-frame here
  // unless --non-drop-frame is given.
  dropFrame_ = dropFrameRate && !choice.nonDropFrame;
  const int flags = AV_TIMECODE_FLAG_24HOURSMAX | (dropFrame_ ? AV_TIMECODE_FLAG_DROPFRAME : 0);

  Fields start = given.value_or(Fields{1, 0, 0, 0, dropFrame_});
  if (start.hours > 23 || start.minutes > 59 || start.seconds > 59 || start.frames >= fps)
    throw UsageError("bad timecode '" + *text + "': hours 00 to 23, minutes and seconds 00 to 59, frames 00 to " +
                     std::to_string(fps - 1) + " at " + std::to_string(fps) + " frames a second");
  // Gives 2 at 30 frames a second, 4 at 60 and 8 at 120.
  const int dropped = fps / 15;  // labels skipped at the start of most minutes
  if (dropFrame_ && start.minutes % 10 != 0 && start.seconds == 0 && start.frames < dropped)
    throw UsageError("timecode '" + *text + "' does not exist in drop-frame counting: frames 00 to " +
                     (dropped - 1 < 10 ? "0" : "") + std::to_string(dropped - 1) +
                     " are skipped at the start of each minute not divisible by 10");
  AVTimecode label{};
  if (av_timecode_init_from_components(&label, fileRate, flags, start.hours, start.minutes, start.seconds, start.frames,
                                       nullptr) < 0)
    throw UsageError("no timecode at " + std::to_string(fps) + " frames a second");
  // Without --timecode the label names the frame after the clip, so the count is taken off: at 24
  // fps 01:00:00:00 is frame 86400, and 264 frames earlier is 86136, 00:59:49:00.
  int64_t first = label.start;
  // By default the leader ends where 01:00:00:00 begins.
  if (!choice.start) first -= frameCount;
  if (choice.after && first < 0)
    throw UsageError("--ffoa " + *text + " is too early: the " + std::to_string(frameCount) +
                     " frames before it would start before 00:00:00:00");
  constexpr int64_t kDay = 24 * 3600;
  // Nine minutes in each ten skip labels, in six tens an hour: at 30 that is 2592000 - 2592 =
  // 2589408 frames.
  const int64_t framesADay = dropFrame_ ? kDay * fps - 24 * 6 * 9 * dropped : kDay * fps;
  // C++ remainders keep the sign, so the day is added before the second one: -1 becomes the day's
  // last frame.
  first = (first % framesADay + framesADay) % framesADay;
  if (av_timecode_init(&timecode_, fileRate, flags, static_cast<int>(first), nullptr) < 0)
    throw UsageError("no timecode at " + std::to_string(fps) + " frames a second");
}

// The index is relative to the clip; libavutil adds the stored start and wraps the hours at 24.
std::string LeaderTimecode::Label(int64_t index) const {
  char text[AV_TIMECODE_STR_SIZE];
  return av_timecode_make_string(&timecode_, text, static_cast<int>(index));
}

}  // namespace strobane_cli
