// Reads a fuzzer's bytes as a sequence of fields; past the end every field
// reads as zero, so any input is a complete request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  template <class T>
  T Take() {
    T value{};
    TakeBytes(&value, sizeof value);
    return value;
  }
  void TakeBytes(void* out, size_t count) {
    const size_t available = count < size_ - offset_ ? count : size_ - offset_;
    std::memcpy(out, data_ + offset_, available);
    std::memset(static_cast<uint8_t*>(out) + available, 0, count - available);
    offset_ += available;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};
