/*
 * Recycles buffers last in, first out under a mutex, with the resize to the wanted size done
 * outside the lock.
 */
#include "cli/byte_buffer_pool.h"

namespace strobane_cli {

std::vector<uint8_t> ByteBufferPool::Take(size_t size) {
  std::vector<uint8_t> buffer;
  {
    std::lock_guard lock(mutex_);
    if (!free_.empty()) {
      buffer = std::move(free_.back());
      free_.pop_back();
    }
  }
  buffer.resize(size);
  return buffer;
}

void ByteBufferPool::Give(std::vector<uint8_t> buffer) {
  // A buffer without memory would save the next taker nothing.
  if (buffer.capacity() == 0) return;
  std::lock_guard lock(mutex_);
  free_.push_back(std::move(buffer));
}

}  // namespace strobane_cli
