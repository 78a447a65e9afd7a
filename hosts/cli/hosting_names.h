// The command is a client of the host-side library: its names (formats,
// the module, the clip session, frames, Failure) are the command's too.
#pragma once
#include "common/hosting_failure.h"
#include "common/leader_format.h"
#include "common/leader_timing.h"
#include "common/yuv_conversion.h"

namespace strobane_cli {
using namespace strobane_host_common;
}  // namespace strobane_cli
