// A numbered PNG file per frame, written whole or not at all: the frames
// replace an earlier sequence only once every one is written (and its
// frames that the render did not write are then removed), and a second
// render of the same pattern at the same time is refused.
#pragma once
#include <memory>

#include "cli/hosting_names.h"
#include "cli/media_writer.h"
#include "cli/output_target.h"

namespace strobane_cli {

std::unique_ptr<MediaWriter> OpenPngSequenceWriter(const OutputTarget& target, const LeaderFormat& format);

}  // namespace strobane_cli
