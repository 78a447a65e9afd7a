/*
 * Hands out word buffers from a locked free list; each buffer's deleter gives it back, so the pool
 * must outlive every buffer it hands out.
 */
#include "frei0r/picture_pool.h"

namespace strobane_frei0r {

void PicturePool::Giver::operator()(uint32_t* words) const {
  if (pool != nullptr) pool->Give(words);
}

PicturePool::~PicturePool() {
  for (uint32_t* words : free_) delete[] words;
}

PicturePool::Buffer PicturePool::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!free_.empty()) {
      uint32_t* words = free_.back();
      free_.pop_back();
      return Buffer(words, Giver{this});
    }
  }
  // Allocated after the lock is released, so other threads need not wait.
  return Buffer(new uint32_t[words_], Giver{this});
}

void PicturePool::Give(uint32_t* words) {
  {
    std::lock_guard lock(mutex_);
    if (free_.size() < kept_) {
      free_.push_back(words);
      return;
    }
  }
  delete[] words;
}

}  // namespace strobane_frei0r
