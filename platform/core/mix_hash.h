// Hashing for cache keys, and the GUID whose text form a key is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace moxcore::utility {

// w0..w2 are the hash; w3 counts the bytes mixed in (kept by the caller).
struct HashValue {
  uint32_t w[4] = {0, 0, 0, 0};
};

class MixHash {
 public:
  // Folds the bytes into the hash words w0..w2; deterministic, order-sensitive.
  static void MixInData(HashValue& hash, const void* data, size_t length);
};

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

  // 36 characters, 8-4-4-4-12, lower-case hexadecimal, then a zero byte.
  void ToText(char out[37]) const;
  std::string ToString() const;
};

}  // namespace moxcore::utility
