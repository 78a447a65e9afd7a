/*
 * Decides how the sound is divided into tracks, as a list with one channel count for each track.
 * ParseTracks builds the list from the option's text, CheckTracksFit refuses it for outputs
 * without room for discrete tracks, and TracksFor picks the list to use, falling back to a default
 * when none was asked for. An empty list means "not asked for" throughout, which is why
 * ParseTracks refuses empty text.
 */
#include "cli/sound_tracks.h"

#include <charconv>
#include <string>

#include "cli/cli_error.h"
#include "cli/sound_shape.h"

namespace strobane_cli {
namespace {

// 'group' serves the message only. A negative number gets through here and is refused by the range
// check in ParseTracks.
int Whole(std::string_view text, std::string_view group) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw UsageError("bad --tracks group '" + std::string(group) + "': expected COUNTxCHANNELS such as 8x1");
  return value;
}

}  // namespace

std::vector<int> ParseTracks(std::string_view text) {
  std::vector<int> tracks;
  if (text.empty()) throw UsageError("--tracks needs groups such as 8x1 or 1x2,6x1");
  while (true) {
    const size_t comma = text.find(',');
    // Without a comma this takes all the remaining text. A trailing comma leaves an empty group,
    // which is refused for want of an 'x'.
    const std::string_view group = text.substr(0, comma);
    const size_t x = group.find('x');
    if (x == std::string_view::npos)
      throw UsageError("bad --tracks group '" + std::string(group) + "': expected COUNTxCHANNELS such as 8x1");
    const int count = Whole(group.substr(0, x), group);
    const int channels = Whole(group.substr(x + 1), group);
    if (count < 1 || channels < 1 || channels > kMaxChannels)
      throw UsageError("bad --tracks group '" + std::string(group) + "': at least one track of 1 to " +
                       std::to_string(kMaxChannels) + " channels");
    if (static_cast<int>(tracks.size()) + count > kMaxTracks)
      throw UsageError("--tracks '" + std::string(text) + "': at most " + std::to_string(kMaxTracks) + " tracks");
    // "1x2,6x1" adds one 2, then six 1s: seven tracks with eight channels in all.
    tracks.insert(tracks.end(), count, channels);
    if (comma == std::string_view::npos) return tracks;
    text = text.substr(comma + 1);
  }
}

std::vector<int> TracksFor(OutputKind kind, bool monoTracks, int channels, const std::vector<int>& asked) {
  if (!asked.empty()) return asked;
  // Six channels become six tracks of one here, and a single track of six below.
  if (kind == OutputKind::kMxf && monoTracks) return std::vector<int>(channels, 1);
  return {channels};
}

void CheckTracksFit(OutputKind kind, bool oneSoundElement, const std::vector<int>& asked) {
  if (asked.empty()) return;
  const bool fits =
      kind == OutputKind::kMov || kind == OutputKind::kMkv || (kind == OutputKind::kMxf && !oneSoundElement);
  if (fits) return;
  throw UsageError(kind == OutputKind::kMxf ? "--tracks: IMX/D-10 .mxf carries its sound as one element; use --channels"
                                            : "--tracks: discrete tracks go into .mov, .mxf and .mkv; use --channels");
}

}  // namespace strobane_cli
