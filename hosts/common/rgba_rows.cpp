/*
 * Wraps the shared row loop in a portable function and picks the AVX2 one when the running
 * processor has AVX2.
 */
#include "common/rgba_rows.h"

#include "common/rgba_row_loop.h"

namespace strobane_host_common {

void RgbaRowPortable(const uint8_t* from, uint8_t* to, int width) { RgbaRow(from, to, width); }

RgbaRowFunction RgbaRowLoop() {
#ifdef STROBANE_YUV_X86
  if (__builtin_cpu_supports("avx2")) return RgbaRowAvx2;
#endif
  return RgbaRowPortable;
}

}  // namespace strobane_host_common
