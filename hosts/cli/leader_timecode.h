// The timecode a leader carries: the first frame's label, given by the user
// or chosen so that the frame after the leader is 01:00:00:00 (the usual
// slot of a programme's first frame). Counted at the rate's nominal whole
// frames a second; drop-frame by default at 29.97 and 59.94.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/hosting_names.h"

extern "C" {
#include <libavutil/timecode.h>
}

namespace strobane_cli {

struct TimecodeChoice {
  std::optional<std::string> start;  // --timecode HH:MM:SS:FF (";" before FF: drop-frame)
  bool nonDropFrame = false;         // --non-drop-frame
  std::optional<std::string> after;  // --ffoa: the label of the frame after the clip
};

class LeaderTimecode {
 public:
  // Throws UsageError for a label that is malformed, out of range, absent
  // from drop-frame counting, or drop-frame at a rate that has none.
  LeaderTimecode(const FrameRate& rate, int64_t frameCount, const TimecodeChoice& choice);

  // The label of frame 'index' of the leader ("00:59:49:00", "00:59:48;28").
  std::string Label(int64_t index) const;
  std::string First() const { return Label(0); }
  std::string AfterLeader() const { return Label(frameCount_); }
  bool dropFrame() const { return dropFrame_; }
  int framesPerSecond() const { return timecode_.fps; }

 private:
  AVTimecode timecode_{};
  int64_t frameCount_;
  bool dropFrame_;
};

}  // namespace strobane_cli
