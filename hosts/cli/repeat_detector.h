// Tells each frame whether it is the same picture as the frame before it,
// so that a repeated frame is neither converted nor encoded again. Frames are
// drawn on several threads: a frame waits for the one before it to be drawn
// (its drawing started earlier), never for its conversion.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>

#include "cli/picture_digest.h"
#include "frames/tpix.h"

namespace strobane_cli {

// A 128-bit digest of the frame's visible pixels (row padding left out).
PictureDigest DigestOf(TPixHandle frame, int width, int height);

class RepeatDetector {
 public:
  // Records frame 'index' and answers whether frame index - 1 was the same.
  // Once abandoned, raises the error that stopped the frames before it.
  bool IsRepeat(int64_t index, const PictureDigest& digest);
  // A frame failed and will never be recorded: wakes every waiting frame
  // with the same error, so the run stops with the first failure's message.
  void Abandon(std::exception_ptr cause);

 private:
  std::mutex mutex_;
  std::condition_variable recorded_;
  std::map<int64_t, PictureDigest> digests_;
  std::exception_ptr cause_;
};

}  // namespace strobane_cli
