// Hashed text keys under which frames and artwork masks are cached.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/mix_hash.h"

namespace strobane {

// 36 characters of lower-case GUID text and a terminating zero.
struct KeyText {
  char text[37] = {};
};

// The running hash of one key; its last word counts every byte mixed in.
class KeyHash {
 public:
  void Mix(const void* data, size_t length);
  template <class T>
  void MixValue(const T& value) {
    Mix(&value, sizeof(value));
  }
  void WriteText(KeyText& key) const;

 private:
  moxcore::utility::HashValue value_;
};

}  // namespace strobane
