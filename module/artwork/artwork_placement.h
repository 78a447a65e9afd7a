// Where on the frame an artwork image is placed.
#pragma once
#include <cstdint>

enum ArtworkPlacement : uint8_t {
  kPlacementWholeFrame = 0,
  kPlacementNumeral = 1,
};
