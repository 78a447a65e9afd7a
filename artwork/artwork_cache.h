// The artwork path: scaled masks found in or added to the host's frame cache,
// then blended into the frame in one colour.
#pragma once
#include <cstdint>

#include "frames/host_suites.h"

struct DrawingSurface;

enum ArtworkPlacement : uint8_t {
  kPlacementWholeFrame = 0,
  kPlacementNumeral = 1,
};

// 0 when composited, resultDrawFailed when no mask buffer could be made.
int32_t DrawArtwork(const DrawingSurface& surface, const char* artworkName, uint32_t colour,
                    uint8_t placement);

// DrawArtwork with the host's suites given. Without a cache the mask is built
// and composited but not kept; without a creator too, it is built in memory
// of the module's own.
int32_t DrawArtworkWithSuites(const DrawingSurface& surface, const char* artworkName, uint32_t colour,
                              uint8_t placement, const TPixCacheSuite* cache, const TPixCreatorSuite* creator);
