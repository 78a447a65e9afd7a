// The largest pictures any host asks the module for, and what is wrong
// with a size outside them, in words for the host's log.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/leader_format.h"

namespace strobane_host_common {

// Each side at most this; a frame of 16384 x 16384 is 1 GiB, which every
// host's buffers (sized in int) can hold.
constexpr int32_t kLargestFrameSide = 16384;

// Nothing for a size the module can draw; otherwise what is wrong with it
// ("height -5 is not a size").
std::optional<std::string> FrameSizeProblem(const FrameSize& size);

}  // namespace strobane_host_common
