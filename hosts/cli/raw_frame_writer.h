// Frames as they are: bgrx, top row first, 4 × width bytes a row, one frame
// after another with nothing between, to a file or standard output; and the
// null outputs, which keep nothing.
#pragma once
#include <memory>

#include "cli/hosting_names.h"
#include "cli/media_writer.h"
#include "cli/output_target.h"

namespace strobane_cli {

std::unique_ptr<MediaWriter> OpenRawFrameWriter(const OutputTarget& target, const LeaderFormat& format);

// kNull: the frames are only drawn; kNullConvert: converted as the default
// movie's pictures are, then dropped.
std::unique_ptr<MediaWriter> OpenNullWriter(const OutputTarget& target, const LeaderFormat& format);

// What a reader of raw frames must be told, e.g.
// "raw frames: bgr0 1920x1080 at 30 fps, 8294400 bytes each, top row first".
std::string RawFramesDescription(const LeaderFormat& format);

}  // namespace strobane_cli
