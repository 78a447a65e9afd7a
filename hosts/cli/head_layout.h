// The segments of a programme's head or tail, as a layout string names them
// ("bars:60,black:10,slate:10,black:29,leader"), and their lengths in frames.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strobane_cli {

enum class SegmentKind { kBars, kBlack, kSlate, kLeader, kPop };

// What one piece of the layout asked for: seconds (timecode seconds, whole
// frames at the nominal rate) or frames ("NNf"); neither for the default.
struct SegmentRequest {
  SegmentKind kind;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
};

struct Segment {
  SegmentKind kind;
  int64_t firstFrame = 0;
  int64_t frameCount = 0;
  bool operator==(const Segment&) const = default;
};

constexpr const char* kDefaultHeadLayout = "bars:60,black:10,slate:10,black:29,leader";
constexpr const char* kDefaultTailLayout = "black:2,pop,black:3";

// Throws UsageError naming the piece that is wrong.
std::vector<SegmentRequest> ParseLayout(std::string_view text);

// Lengths in frames, back to back from frame 0. 'framesPerSecond' is the
// nominal count (24 at 23.976); the leader is 'leaderFrames' long and a pop
// one frame. A segment without a length is refused except for those two.
std::vector<Segment> PlaceSegments(const std::vector<SegmentRequest>& requests, int framesPerSecond,
                                   int64_t leaderFrames);

std::string_view SegmentName(SegmentKind kind);

// The segment holding 'frame', or null past the end.
const Segment* SegmentAt(const std::vector<Segment>& segments, int64_t frame);

}  // namespace strobane_cli
