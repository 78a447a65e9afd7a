// Artwork masks kept in the host's frame cache under hashed keys, so that an
// image is loaded and scaled once per frame size, placement and colour.
#include "artwork/artwork_cache.h"

#include <cstring>
#include <limits>
#include <vector>

#include "artwork/artwork_mask.h"
#include "draw/drawing_surface.h"
#include "entry/selectors.h"
#include "entry/suite_registry.h"
#include "timeline/cache_keys.h"

namespace {

// Arguments the creator suite expects for a raw data buffer.
constexpr int32_t kRawBufferKind = 2;
constexpr int32_t kRawBufferOption = 1;

// One reference to a host frame buffer, dropped at the end of the scope.
class BufferReference {
 public:
  explicit BufferReference(TPixHandle buffer) : buffer_(buffer) {}
  BufferReference(const BufferReference&) = delete;
  BufferReference& operator=(const BufferReference&) = delete;
  ~BufferReference() { tpixDispose(buffer_); }
  uint8_t* data() const { return static_cast<uint8_t*>(buffer_->pixels); }
  TPixHandle get() const { return buffer_; }

 private:
  TPixHandle buffer_;
};

// Null when the creator refuses.
TPixHandle CreateMaskBuffer(const TPixCreatorSuite& creator, uint32_t bytes) {
  TPixHandle buffer = nullptr;
  const int32_t result = creator.CreateRawBuffer(&buffer, kRawBufferKind, kRawBufferFormat, kRawBufferOption,
                                                 kRawBufferOption, kRawBufferOption, kRawBufferOption, bytes);
  return result == 0 ? buffer : nullptr;
}

}  // namespace

int32_t DrawArtworkWithSuites(const DrawingSurface& surface, const char* artworkName, uint32_t colour,
                              uint8_t placement, const TPixCacheSuite* cache, const TPixCreatorSuite* creator) {
  const int32_t width = surface.pixelWidth;
  const int32_t height = surface.height;
  if (width <= 0 || height <= 0) return resultOK;

  KeyText key;
  MakeArtworkKey(key, width, height, artworkName, colour, placement);
  const int32_t stride = ArtworkMaskStride(width);
  const uint64_t maskBytes = static_cast<uint64_t>(kMaskScale) * static_cast<uint64_t>(height) * stride;
  if (maskBytes > std::numeric_limits<uint32_t>::max()) return resultDrawFailed;

  if (cache != nullptr) {
    TPixHandle found = nullptr;
    cache->FindFrame(key.text, &found);
    if (found != nullptr) {
      const BufferReference mask(found);
      CompositeArtworkMask(surface.frame, mask.data(), stride, width, height, colour);
      return resultOK;
    }
  }

  if (creator == nullptr) {
    // Nowhere to keep it: build it in memory of our own and use it once.
    std::vector<uint8_t> mask(maskBytes, 0);
    if (const int32_t result = LoadArtworkMask(surface, artworkName, mask.data(), placement)) return result;
    CompositeArtworkMask(surface.frame, mask.data(), stride, width, height, colour);
    return resultOK;
  }

  TPixHandle created = CreateMaskBuffer(*creator, static_cast<uint32_t>(maskBytes));
  if (created == nullptr) return resultDrawFailed;
  const BufferReference mask(created);
  // The host's memory may hold anything; a missing image must draw nothing.
  std::memset(mask.data(), 0, maskBytes);
  if (const int32_t result = LoadArtworkMask(surface, artworkName, mask.data(), placement)) return result;
  if (cache != nullptr) cache->AddFrame(key.text, mask.get());
  CompositeArtworkMask(surface.frame, mask.data(), stride, width, height, colour);
  return resultOK;
}

int32_t DrawArtwork(const DrawingSurface& surface, const char* artworkName, uint32_t colour, uint8_t placement) {
  return DrawArtworkWithSuites(surface, artworkName, colour, placement, CacheSuite(), CreatorSuite());
}
