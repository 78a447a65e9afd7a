// Scoped holders for what the frame-buffer functions hand out: a reference
// and a pixel lock, each given back on every path out of its scope.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "frames/tpix.h"

// One reference to a frame buffer (or none), dropped when the holder goes.
class TPixReference {
 public:
  TPixReference() = default;
  explicit TPixReference(TPixHandle adopted) : frame_(adopted) {}
  TPixReference(TPixReference&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  TPixReference& operator=(TPixReference&& other) noexcept {
    if (this != &other) reset(std::exchange(other.frame_, nullptr));
    return *this;
  }
  TPixReference(const TPixReference&) = delete;
  TPixReference& operator=(const TPixReference&) = delete;
  ~TPixReference() { tpixDispose(frame_); }

  // Where a lookup or a creation writes the reference it hands over; any
  // reference held before is dropped first.
  TPixHandle* out() {
    reset();
    return &frame_;
  }
  void reset(TPixHandle adopted = nullptr) { tpixDispose(std::exchange(frame_, adopted)); }
  // Hands the reference over to the caller.
  TPixHandle release() { return std::exchange(frame_, nullptr); }

  TPixHandle get() const { return frame_; }
  TPixHandle operator->() const { return frame_; }
  explicit operator bool() const { return frame_ != nullptr; }
  friend bool operator==(const TPixReference& reference, std::nullptr_t) { return reference.frame_ == nullptr; }
  int32_t width() const { return frame_->bounds.right - frame_->bounds.left; }
  int32_t height() const { return frame_->bounds.bottom - frame_->bounds.top; }

 private:
  TPixHandle frame_ = nullptr;
};

// A new W x H frame as tpixNew makes it; empty when there is no memory.
inline TPixReference NewTPix(int32_t width, int32_t height) {
  const TRect bounds{0, 0, width, height};
  return TPixReference(tpixNew(&bounds));
}

// The frame's pixels locked for the scope. A null frame is ignored.
class TPixPixelLock {
 public:
  explicit TPixPixelLock(TPixHandle frame) : frame_(frame) { tpixLockPixels(frame_); }
  TPixPixelLock(const TPixPixelLock&) = delete;
  TPixPixelLock& operator=(const TPixPixelLock&) = delete;
  ~TPixPixelLock() { tpixUnlockPixels(frame_); }

  uint8_t* pixels() const { return static_cast<uint8_t*>(tpixGetPixels(frame_)); }
  int32_t rowBytes() const { return tpixGetRowbytes(frame_); }

 private:
  TPixHandle frame_;
};
