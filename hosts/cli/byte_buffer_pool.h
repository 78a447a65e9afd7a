// Byte buffers handed back and forth between the threads that fill them and
// the thread that writes them out: a buffer given back is taken again, so
// each frame's bytes land in memory that is already mapped and need not be
// cleared first.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace strobane_cli {

class ByteBufferPool {
 public:
  // 'size' bytes, their content whatever the buffer last held.
  std::vector<uint8_t> Take(size_t size);
  void Give(std::vector<uint8_t> buffer);

 private:
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> free_;
};

}  // namespace strobane_cli
