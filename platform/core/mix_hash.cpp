/*
 * Folds data into a running hash with XXH3's 128-bit digest, and writes GUIDs as text. A mix
 * hashes the three current words followed by the new bytes, in one shot or by streaming; both
 * routes give the same digest for the same bytes.
 */
#include "core/mix_hash.h"

#include <xxhash.h>

#include <cstring>

namespace moxcore::utility {

void MixHash::MixInData(HashValue& hash, const void* data, size_t length) {
  // Chain: the 128-bit digest of (previous words, new bytes) becomes the new
  // words, so order and every byte count.
  constexpr size_t kWordBytes = sizeof(uint32_t) * 3;
  XXH128_hash_t digest;
  unsigned char small[256];
  // Up to 244 bytes fit behind the 12 bytes of hash words.
  if (length <= sizeof(small) - kWordBytes) {
    // Keys mix short data; one contiguous buffer avoids a streaming state.
    std::memcpy(small, hash.w, kWordBytes);
    // memcpy must not be given a null pointer even for zero bytes, and data may be null when
    // length is 0.
    if (length > 0) std::memcpy(small + kWordBytes, data, length);
    digest = XXH3_128bits(small, kWordBytes + length);
  } else {
    XXH3_state_t* state = XXH3_createState();
    if (state == nullptr) return;
    XXH3_128bits_reset(state);
    XXH3_128bits_update(state, hash.w, kWordBytes);
    XXH3_128bits_update(state, data, length);
    digest = XXH3_128bits_digest(state);
    XXH3_freeState(state);
  }
  // Three words hold 96 bits, so the digest's lowest 32 are dropped.
  hash.w[0] = static_cast<uint32_t>(digest.high64 >> 32);
  hash.w[1] = static_cast<uint32_t>(digest.high64);
  hash.w[2] = static_cast<uint32_t>(digest.low64 >> 32);
}

void Guid::ToText(char out[37]) const {
  static const char kDigits[] = "0123456789abcdef";
  uint8_t bytes[16];
  // Shifts put the most significant byte first on any machine: 0x12345678 reads "12345678".
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(data1 >> (24 - 8 * i));
  bytes[4] = static_cast<uint8_t>(data2 >> 8);
  bytes[5] = static_cast<uint8_t>(data2);
  bytes[6] = static_cast<uint8_t>(data3 >> 8);
  bytes[7] = static_cast<uint8_t>(data3);
  std::memcpy(bytes + 8, data4, 8);
  int pos = 0;
  for (int i = 0; i < 16; ++i) {
    // 32 digits and these 4 dashes fill positions 0 to 35.
    if (i == 4 || i == 6 || i == 8 || i == 10) out[pos++] = '-';
    out[pos++] = kDigits[bytes[i] >> 4];
    out[pos++] = kDigits[bytes[i] & 0xF];
  }
  out[36] = '\0';
}

std::string Guid::ToString() const {
  char text[37];
  ToText(text);
  return std::string(text, 36);
}

}  // namespace moxcore::utility
