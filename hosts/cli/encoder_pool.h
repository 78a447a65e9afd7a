// Encoders shared by the worker threads: a worker takes one for a picture
// and gives it back once the packet is out. An encoder's scratch costs more
// than a worker's frames, and a worker spends part of each frame drawing, so
// a few more workers than encoders keep every encoder busy.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "cli/av_handles.h"

namespace strobane_cli {

class EncoderPool {
 public:
  // 'open' makes an encoder; at most 'limit' of them, made when first needed.
  EncoderPool(int limit, std::function<AvCodecContextPtr()> open);
  EncoderPool(const EncoderPool&) = delete;
  EncoderPool& operator=(const EncoderPool&) = delete;

  struct Encoder {
    AvCodecContextPtr context;
    int64_t sent = 0;  // pictures it was given
  };

  // An encoder for one picture's packets, back in the pool when this goes.
  class Lease {
   public:
    Lease(EncoderPool& pool, Encoder encoder) : pool_(pool), encoder_(std::move(encoder)) {}
    ~Lease() { pool_.GiveBack(std::move(encoder_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    AVCodecContext* get() const { return encoder_.context.get(); }
    // A time for the next picture, rising for this encoder as encoders
    // expect (the writer gives each packet its frame's own time).
    int64_t NextTime() { return encoder_.sent++; }

   private:
    EncoderPool& pool_;
    Encoder encoder_;
  };

  // Waits while every encoder is in use and no more may be made.
  Lease Take();
  int made() const;

 private:
  void GiveBack(Encoder encoder);

  const int limit_;
  const std::function<AvCodecContextPtr()> open_;
  mutable std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<Encoder> idle_;
  int made_ = 0;
};

}  // namespace strobane_cli
