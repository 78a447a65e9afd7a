/*
 * Lends encoders to threads, opening them on demand up to a limit of at least one. Take waits
 * while all are out, and GiveBack wakes one waiter.
 */
#include "cli/encoder_pool.h"

#include <algorithm>
#include <utility>

namespace strobane_cli {

EncoderPool::EncoderPool(int limit, std::function<AvCodecContextPtr()> open)
    : limit_(std::max(limit, 1)), open_(std::move(open)) {}

EncoderPool::Lease EncoderPool::Take() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return !idle_.empty() || made_ < limit_; });
  if (!idle_.empty()) {
    Encoder encoder = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(encoder));
  }
  ++made_;
  // Opening runs unlocked so other threads can take or return encoders; counting the slot
  // beforehand keeps made_ within limit_.
  lock.unlock();
  try {
    return Lease(*this, Encoder{open_(), 0});
  } catch (...) {
    lock.lock();
    // Gives up the reserved slot so a waiter can try opening instead.
    --made_;
    returned_.notify_one();
    throw;
  }
}

int EncoderPool::made() const {
  std::lock_guard lock(mutex_);
  return made_;
}

void EncoderPool::GiveBack(Encoder encoder) {
  std::lock_guard lock(mutex_);
  if (encoder.context) {
    idle_.push_back(std::move(encoder));
  } else {
    --made_;  // a moved-from lease, or one whose encoder failed to open
  }
  returned_.notify_one();
}

}  // namespace strobane_cli
