/*
 * Keeps a running hash and lays its four 32-bit words out as GUID text, each from its most
 * significant byte down.
 */
#include "artwork/key_hash.h"

namespace strobane {

void KeyHash::Mix(const void* data, size_t length) {
  value_.w[3] += static_cast<uint32_t>(length);
  moxcore::utility::MixHash::MixInData(value_, data, length);
}

void KeyHash::WriteText(KeyText& key) const {
  moxcore::utility::Guid guid;
  guid.data1 = value_.w[0];
  // The high half comes first: 0x12345678 gives data2 0x1234 and data3 0x5678.
  guid.data2 = static_cast<uint16_t>(value_.w[1] >> 16);
  guid.data3 = static_cast<uint16_t>(value_.w[1]);
  for (int i = 0; i < 4; ++i) {
    guid.data4[i] = static_cast<uint8_t>(value_.w[2] >> (24 - 8 * i));
    guid.data4[4 + i] = static_cast<uint8_t>(value_.w[3] >> (24 - 8 * i));
  }
  guid.ToText(key.text);
}

}  // namespace strobane
