/*
 * Mixes the name's characters without their terminator, then four fixed-size values, into one hash
 * written as text; a null name adds nothing.
 */
#include "artwork/artwork_key.h"

#include <cstring>

namespace strobane {

void MakeArtworkKey(KeyText& key, int32_t width, int32_t height, const char* artworkName, uint32_t colour,
                    uint8_t placement) {
  KeyHash hash;
  if (artworkName != nullptr) hash.Mix(artworkName, std::strlen(artworkName));
  hash.MixValue(width);
  hash.MixValue(height);
  hash.MixValue(placement);
  hash.MixValue(colour);
  hash.WriteText(key);
}

}  // namespace strobane
