// A numbered PNG file per frame. Each file appears complete under its name;
// a render that does not finish removes the files it wrote.
#pragma once
#include <memory>

#include "host/hosting_names.h"
#include "host/media_writer.h"
#include "host/output_target.h"

namespace strobane_cli {

std::unique_ptr<MediaWriter> OpenPngSequenceWriter(const OutputTarget& target, const LeaderFormat& format);

}  // namespace strobane_cli
