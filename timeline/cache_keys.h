// Hashed text keys under which frames and artwork masks are cached.
#pragma once
#include <cstdint>

#include "frames/tpix.h"

struct FramePlan;
struct LeaderSettings;

// 36 characters of lower-case GUID text and a terminating zero.
struct KeyText {
  char text[37] = {};
};

// False, with the buffer untouched, for a plan that draws a sweep.
bool MakeFrameKey(KeyText& key, const LeaderSettings& settings, const FramePlan& plan,
                  const TPixRecord& frame, uint32_t pixelAspect);

void MakeArtworkKey(KeyText& key, int32_t width, int32_t height, const char* artworkName,
                    uint32_t colour, uint8_t placement);
