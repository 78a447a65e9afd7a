/*
 * The shared row loop once more, for processors with AVX2.
 */
#include "common/rgba_row_loop.h"
#include "common/rgba_rows.h"

namespace strobane_host_common {

void RgbaRowAvx2(const uint8_t* from, uint8_t* to, int width) { RgbaRow(from, to, width); }

}  // namespace strobane_host_common
