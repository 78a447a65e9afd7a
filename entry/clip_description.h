// Answers that describe the clip: file type, pixel format, duration and audio.
#pragma once
#include <cstdint>

#include "entry/host_records.h"

int32_t DescribeFileType(intptr_t index, FileTypeRecord* record);
int32_t DescribePixelFormat(intptr_t index, PixelFormatRecord* record);
// Fills the record and hands the host a new clip data block.
int32_t DescribeClip(ClipInfoRecord* record);

// Truncates as the host's 32-bit conversion does: out-of-range and NaN
// values give INT32_MIN rather than undefined behaviour.
int32_t TruncateToInt32(float value);
