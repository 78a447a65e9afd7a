// Movies, sound files and Y4M streams through libavformat and libavcodec.
#pragma once
#include <memory>
#include <string>

#include "host/hosting_names.h"
#include "host/media_writer.h"
#include "host/output_target.h"

namespace strobane_cli {

// Throws UsageError for a size the codec cannot take and Failure for a
// missing encoder or an unwritable path, before any frame is drawn.
std::unique_ptr<MediaWriter> OpenContainerWriter(const OutputTarget& target, const LeaderFormat& format,
                                                 int threads);

// The encoder of this name, or Failure naming what is missing and why.
const AVCodec* RequireEncoder(const char* name, const char* purpose);

}  // namespace strobane_cli
