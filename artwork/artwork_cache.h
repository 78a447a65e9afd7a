// The artwork path: scaled masks found in or added to the host's frame cache,
// then blended into the frame in one colour.
#pragma once
#include <cstdint>

struct DrawingSurface;

enum ArtworkPlacement : uint8_t {
  kPlacementWholeFrame = 0,
  kPlacementNumeral = 1,
};

// 0 when composited, resultDrawFailed when no mask buffer could be made.
int32_t DrawArtwork(const DrawingSurface& surface, const char* artworkName, uint32_t colour,
                    uint8_t placement);
