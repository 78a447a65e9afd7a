// The command is a client of the host-side library: its names (formats,
// the module, the clip session, frames, Failure) are the command's too.
#pragma once
#include "hosting/hosting_failure.h"
#include "hosting/leader_format.h"
#include "hosting/leader_timing.h"

namespace strobane_cli {
using namespace strobane_hosting;
}  // namespace strobane_cli
