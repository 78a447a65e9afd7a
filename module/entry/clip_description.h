// Answers that describe the clip: file type, pixel format, duration and audio.
#pragma once
#include <cstdint>

#include "abi/host_records.h"

namespace strobane {

int32_t DescribeFileType(intptr_t index, FileTypeRecord* record);
int32_t DescribePixelFormat(intptr_t index, PixelFormatRecord* record);
// Fills the record and hands the host a new clip data block.
int32_t DescribeClip(ClipInfoRecord* record);

}  // namespace strobane
