// Picture buffers of one size, given back when a picture is let go of and
// handed out again: a source drawing ahead faults no page in a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace strobane_frei0r {

class PicturePool {
 public:
  struct Giver {
    PicturePool* pool = nullptr;
    void operator()(uint32_t* words) const;
  };
  using Buffer = std::unique_ptr<uint32_t[], Giver>;

  // Buffers of 'words' words; at most 'kept' wait unused, the rest are freed.
  PicturePool(size_t words, size_t kept) : words_(words), kept_(kept) {}
  PicturePool(const PicturePool&) = delete;
  PicturePool& operator=(const PicturePool&) = delete;
  ~PicturePool();

  // A buffer, of any bytes; safe from any thread. Throws std::bad_alloc.
  Buffer Take();

 private:
  void Give(uint32_t* words);

  const size_t words_;
  const size_t kept_;
  std::mutex mutex_;
  std::vector<uint32_t*> free_;
};

}  // namespace strobane_frei0r
