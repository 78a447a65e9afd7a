// Writing large blocks to a descriptor that may be a pipe.
#pragma once
#include <cstddef>
#include <string>

namespace strobane_cli {

// Bytes a pipe is asked to hold (the system may cap it lower).
constexpr int kPipeBytes = 1 << 20;

// Enlarges the descriptor's buffer when it is a pipe; anything else is left
// alone, and a refusal only keeps the smaller pipe.
void EnlargePipe(int descriptor);

// Writes everything, through partial writes and interruptions; throws
// Failure naming 'what' on an error.
void WriteFully(int descriptor, const void* data, size_t size, const std::string& what);

}  // namespace strobane_cli
