// Writes bgrx rows to a PNG file, for tests and tools.
#pragma once
#include <cstdint>

namespace moxui::inkwell {

// firstRow is the picture's top row; a negative rowBytes walks a bottom-up
// frame from its last row in memory. False on bad arguments or a failed write.
bool WriteBgrxPng(const char* path, const void* firstRow, int32_t width, int32_t height, int32_t rowBytes);

}  // namespace moxui::inkwell
