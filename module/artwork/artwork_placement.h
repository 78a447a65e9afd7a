// Where on the frame an artwork image is placed.
#pragma once
#include <cstdint>

namespace strobane {

enum ArtworkPlacement : uint8_t {
  kPlacementWholeFrame = 0,
  kPlacementNumeral = 1,
};

}  // namespace strobane
