// Artwork masks kept in the host's frame cache under hashed keys, so that an
// image is loaded and scaled once per frame size, placement and colour.
#include "artwork/artwork_cache.h"

#include <cstring>
#include <limits>
#include <vector>

#include "abi/selectors.h"
#include "artwork/artwork_key.h"
#include "artwork/artwork_mask.h"
#include "frames/tpix_holders.h"

namespace strobane {

namespace {

// Arguments the creator suite expects for a raw data buffer.
constexpr int32_t kRawBufferKind = 2;
constexpr int32_t kRawBufferOption = 1;

// Empty when the creator refuses.
TPixReference CreateMaskBuffer(const TPixCreatorSuite& creator, uint32_t bytes) {
  TPixReference buffer;
  const int32_t result = creator.CreateRawBuffer(buffer.out(), kRawBufferKind, kRawBufferFormat, kRawBufferOption,
                                                 kRawBufferOption, kRawBufferOption, kRawBufferOption, bytes);
  if (result != 0) buffer.reset();
  return buffer;
}

uint8_t* MaskBytes(const TPixReference& buffer) { return static_cast<uint8_t*>(buffer.get()->pixels); }

}  // namespace

int32_t DrawArtwork(const FrameServices& services, TPixHandle frame, const char* artworkName, uint32_t colour,
                    uint8_t placement) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  if (width <= 0 || height <= 0) return resultOK;

  KeyText key;
  MakeArtworkKey(key, width, height, artworkName, colour, placement);
  const int32_t stride = ArtworkMaskStride(width);
  const uint64_t maskBytes = static_cast<uint64_t>(kMaskScale) * static_cast<uint64_t>(height) * stride;
  if (maskBytes > std::numeric_limits<uint32_t>::max()) return resultDrawFailed;

  const MaskRegion region = ArtworkMaskRegion(services.module, width, height, artworkName, placement);
  const TPixCacheSuite* cache = services.cache;
  if (cache != nullptr) {
    TPixReference found;
    cache->FindFrame(key.text, found.out());
    if (found) {
      CompositeArtworkMaskIn(frame, MaskBytes(found), stride, width, height, colour, region);
      return resultOK;
    }
  }

  if (services.creator == nullptr) {
    // Nowhere to keep it: build it in memory of our own and use it once.
    std::vector<uint8_t> mask(maskBytes, 0);
    if (const int32_t result = LoadArtworkMask(services.module, width, height, artworkName, mask.data(), placement))
      return result;
    CompositeArtworkMaskIn(frame, mask.data(), stride, width, height, colour, region);
    return resultOK;
  }

  const TPixReference mask = CreateMaskBuffer(*services.creator, static_cast<uint32_t>(maskBytes));
  if (!mask) return resultDrawFailed;
  // The host's memory may hold anything; a missing image must draw nothing.
  std::memset(MaskBytes(mask), 0, maskBytes);
  if (const int32_t result = LoadArtworkMask(services.module, width, height, artworkName, MaskBytes(mask), placement))
    return result;
  if (cache != nullptr) cache->AddFrame(key.text, mask.get());
  CompositeArtworkMaskIn(frame, MaskBytes(mask), stride, width, height, colour, region);
  return resultOK;
}

}  // namespace strobane
