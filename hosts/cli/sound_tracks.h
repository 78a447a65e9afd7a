// Sound as discrete tracks: how many tracks of how many channels each.
#pragma once
#include <string_view>
#include <vector>

#include "cli/output_target.h"

namespace strobane_cli {

// At most this many tracks in a file.
constexpr int kMaxTracks = 16;

// "8x1" (eight mono tracks), "1x2,6x1" (a stereo track, then six mono):
// COUNTxCHANNELS groups in order, 1 to 8 channels a track. Throws UsageError.
std::vector<int> ParseTracks(std::string_view text);

// Each sound track's channel count for this output: the tracks asked for,
// else one track of 'channels' (one a channel for one-track-a-channel MXF).
// 'asked' empty: --tracks not given.
std::vector<int> TracksFor(OutputKind kind, bool monoTracks, int channels, const std::vector<int>& asked);

// Throws UsageError when 'kind' cannot hold discrete tracks.
void CheckTracksFit(OutputKind kind, bool oneSoundElement, const std::vector<int>& asked);

}  // namespace strobane_cli
