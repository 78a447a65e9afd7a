/*
 * Turns a layout string into frame ranges in two steps. ParseLayout checks the text alone, so
 * mistakes show before a clip is opened; PlaceSegments then needs the clip's rate and leader
 * length to give each request its first frame and count. SegmentAt finds the range for a frame
 * afterwards.
 */
#include "cli/head_layout.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// Read in both directions, by ParsePiece and by SegmentName. A new kind needs a row here, or it
// cannot be parsed and is named "?".
constexpr std::array<std::pair<std::string_view, SegmentKind>, 5> kNames = {{
    {"bars", SegmentKind::kBars},
    {"black", SegmentKind::kBlack},
    {"slate", SegmentKind::kSlate},
    {"leader", SegmentKind::kLeader},
    {"pop", SegmentKind::kPop},
}};

// A day of frames at most: longer heads are mistakes.
constexpr double kLongestSeconds = 86400;

// "slate:48f" gives 48 frames, "black:2.5" gives 2.5 seconds, and a bare "bars" leaves both
// lengths empty for PlaceSegments to refuse.
SegmentRequest ParsePiece(std::string_view piece) {
  const size_t colon = piece.find(':');
  const std::string_view name = piece.substr(0, colon);
  std::optional<SegmentKind> kind;
  for (const auto& [known, k] : kNames)
    if (known == name) kind = k;
  if (!kind)
    throw UsageError("bad layout piece '" + std::string(piece) +
                     "': unknown segment (bars, black, slate, leader or pop)");
  SegmentRequest request{*kind, std::nullopt, std::nullopt};
  if (colon == std::string_view::npos) return request;
  std::string_view length = piece.substr(colon + 1);
  const std::string bad = "bad layout piece '" + std::string(piece) +
                          "': the length is a positive number of seconds (10, 2.5) or of frames (48f)";
  if (*kind == SegmentKind::kLeader || *kind == SegmentKind::kPop)
    throw UsageError("bad layout piece '" + std::string(piece) + "': the " + std::string(name) +
                     " has a length of its own");
  const bool inFrames = !length.empty() && length.back() == 'f';
  if (inFrames) length.remove_suffix(1);
  // A lone "f" is empty by now and refused here. The signs are turned away before from_chars,
  // which would accept a minus.
  if (length.empty() || length.front() == '-' || length.front() == '+') throw UsageError(bad);
  if (inFrames) {
    int64_t frames = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), frames);
    // The whole text must have been used, so "10x" fails. The most allowed is 86400 × 120 =
    // 10368000 frames.
    if (error != std::errc() || end != length.data() + length.size() || frames <= 0 ||
        frames > static_cast<int64_t>(kLongestSeconds) * 120)
      throw UsageError(bad);
    request.frames = frames;
  } else {
    double seconds = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), seconds);
    // from_chars also reads "inf" and "nan", hence the test for a finite number.
    if (error != std::errc() || end != length.data() + length.size() || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > kLongestSeconds)
      throw UsageError(bad);
    request.seconds = seconds;
  }
  return request;
}

}  // namespace

std::string_view SegmentName(SegmentKind kind) {
  for (const auto& [name, k] : kNames)
    if (k == kind) return name;
  return "?";
}

std::vector<SegmentRequest> ParseLayout(std::string_view text) {
  if (text.empty()) throw UsageError("bad layout '': name at least one segment, e.g. 'black:2,leader'");
  std::vector<SegmentRequest> requests;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // "black:2,leader" is cut at index 7 and goes on from 8. An empty piece, as after a trailing
    // comma, is refused by ParsePiece as an unknown segment.
    requests.push_back(ParsePiece(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return requests;
}

// At 24 frames a second "black:2,pop,black:3" becomes 48 frames from 0, one from 48 and 72 from
// 49.
std::vector<Segment> PlaceSegments(const std::vector<SegmentRequest>& requests, int framesPerSecond,
                                   int64_t leaderFrames) {
  std::vector<Segment> segments;
  int64_t next = 0;
  for (const SegmentRequest& request : requests) {
    int64_t frames = 0;
    if (request.kind == SegmentKind::kLeader)
      frames = leaderFrames;
    else if (request.kind == SegmentKind::kPop)
      frames = 1;
    else if (request.frames)
      frames = *request.frames;
    else if (request.seconds)
      frames = std::llround(*request.seconds * framesPerSecond);
    else
      throw UsageError("bad layout piece '" + std::string(SegmentName(request.kind)) + "': give its length, e.g. '" +
                       std::string(SegmentName(request.kind)) + ":10' or '" + std::string(SegmentName(request.kind)) +
                       ":48f'");
    // Rounding can leave nothing: 0.02 seconds at 24 is 0.48 of a frame, which becomes 0.
    if (frames <= 0)
      throw UsageError("bad layout piece '" + std::string(SegmentName(request.kind)) + "': shorter than one frame at " +
                       std::to_string(framesPerSecond) + " frames a second");
    segments.push_back({request.kind, next, frames});
    next += frames;
  }
  return segments;
}

// Points into 'segments', so the result lasts only as long as that vector is unchanged. Negative
// frames give null too.
const Segment* SegmentAt(const std::vector<Segment>& segments, int64_t frame) {
  for (const Segment& segment : segments)
    if (frame >= segment.firstFrame && frame < segment.firstFrame + segment.frameCount) return &segment;
  return nullptr;
}

}  // namespace strobane_cli
