// Built with -mavx2; called only where the processor has AVX2. The digest
// is the library's own XXH3, inlined here so that it takes its AVX2 loop (the
// shared library is built for the baseline processor); the value is the same.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "cli/picture_digest.h"

namespace strobane_cli {

bool DigestRowsAvx2(const uint8_t* first, ptrdiff_t stride, size_t rowBytes, int rows, PictureDigest* digest) {
  XXH3_state_t* state = XXH3_createState();
  if (state == nullptr) return false;
  XXH3_128bits_reset(state);
  for (int y = 0; y < rows; ++y) XXH3_128bits_update(state, first + stride * y, rowBytes);
  const XXH128_hash_t hash = XXH3_128bits_digest(state);
  XXH3_freeState(state);
  *digest = {hash.low64, hash.high64};
  return true;
}

}  // namespace strobane_cli
