// Movies, sound files and Y4M streams through libavformat and libavcodec.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cli/field_order.h"
#include "cli/hosting_names.h"
#include "cli/media_writer.h"
#include "cli/output_target.h"
#include "cli/sound_shape.h"
#include "cli/video_codec.h"

namespace strobane_cli {

// Throws UsageError for a size the codec cannot take and Failure for a
// missing encoder or an unwritable path, before any frame is drawn.
// FFmpeg's two ProRes encoders: the fast one (the default) and the slower,
// rate-controlled one.
constexpr const char* kProres = "prores";
constexpr const char* kProresKs = "prores_ks";
// FFmpeg's DNxHD and DNxHR encoder.
constexpr const char* kDnxhdEncoder = "dnxhd";

struct WriterOptions {
  std::string proresEncoder = kProres;
  SoundShape sound;
  std::string timecode;             // the first frame's; empty: none
  int sliceThreads = 1;             // ProRes: the threads each shared encoder splits a picture over
  std::string proresVendor;         // empty: the encoder's own
  std::vector<int> tracks;          // each sound track's channels; empty: one of sound.channels
  std::optional<VideoCodec> codec;  // empty: the container's default
  FieldOrder fields = FieldOrder::kProgressive;
};

// 'encoders': for ProRes, how many encoders the worker threads share; for
// the other encoders, the threads each runs.
std::unique_ptr<MediaWriter> OpenContainerWriter(const OutputTarget& target, const LeaderFormat& format, int encoders,
                                                 const WriterOptions& options = {});

// The encoder of this name, or Failure naming what is missing and why.
const AVCodec* RequireEncoder(const char* name, const char* purpose);

}  // namespace strobane_cli
