// The digest that tells a frame from the one before it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace strobane_cli {

struct PictureDigest {
  uint64_t low = 0, high = 0;
  bool operator==(const PictureDigest&) const = default;
};

#ifdef STROBANE_DIGEST_AVX2
// The 128-bit XXH3 digest of 'rows' rows of 'rowBytes' bytes, 'stride'
// apart, with the AVX2 loop; false without the memory for it.
bool DigestRowsAvx2(const uint8_t* first, ptrdiff_t stride, size_t rowBytes, int rows, PictureDigest* digest);
#endif

}  // namespace strobane_cli
