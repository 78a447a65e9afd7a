// Host frame buffers (TPix): the C functions a host SDK exports to plug-ins.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TPIX_API __attribute__((visibility("default")))

typedef struct TRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} TRect;

// What a handle points to. Plug-ins read these fields directly.
// Offsets: bounds 0, rowbytes 16, pixels 24 (both builds).
typedef struct __attribute__((packed)) TPixRecord {
  TRect bounds;
  int32_t rowbytes;
  int32_t reserved;
  void* pixels;  // lowest row in memory = bottom row of the picture
} TPixRecord;

typedef TPixRecord* TPixHandle;

// Packed pixel aspect: numerator in the high 16 bits, denominator in the low.
#define TPIX_ASPECT(num, den) ((((uint32_t)(num)) << 16) | ((uint32_t)(den)&0xFFFFu))
#define TPIX_SQUARE_PIXELS TPIX_ASPECT(1, 1)

// A new W x H frame in 'bgrx' with one reference; null when bounds are
// negative or memory cannot be had. Pixel memory is zeroed; rowbytes is 4W
// rounded up to a multiple of 16. A frame with W or H of 0 has no pixels
// (null pixel address). The pixel aspect starts square.
TPIX_API TPixHandle tpixNew(const TRect* bounds);
TPIX_API void tpixDispose(TPixHandle frame);  // drops one reference; null ignored
TPIX_API void tpixAddRef(TPixHandle frame);
TPIX_API void tpixLockPixels(TPixHandle frame);
TPIX_API void tpixUnlockPixels(TPixHandle frame);
TPIX_API void* tpixGetPixels(TPixHandle frame);
TPIX_API int32_t tpixGetRowbytes(TPixHandle frame);
TPIX_API uint32_t tpixGetPixelAspectRatio(TPixHandle frame);
TPIX_API void tpixSetPixelAspectRatio(TPixHandle frame, uint32_t packed);
// Colour word: red in byte 0, green 1, blue 2. Null rect = whole frame.
// The rect is in the coordinates of the bounds (rows counted down from the
// picture's top) and is clipped to them.
TPIX_API void tpixFillRect(TPixHandle frame, const TRect* rect, uint32_t colour);
// Copies every pixel row by row when both frames have equal width and height
// (0); otherwise, or with a null handle, copies nothing and answers non-zero.
TPIX_API int32_t tpixStraightCopy(TPixHandle source, TPixHandle destination);

// ---- for hosts and tests ----
// Non-zero while anyone besides the caller holds a reference, the frame
// cache included: a frame the cache keeps must not be drawn into again.
TPIX_API int32_t tpixIsShared(TPixHandle frame);
TPIX_API int32_t tpixLiveCount(void);  // frame buffers alive (raw buffers included)

typedef struct TPixCounters {
  int64_t created;     // frames and raw buffers made
  int64_t fills;       // tpixFillRect calls
  int64_t copies;      // tpixStraightCopy calls
  int64_t cacheFinds;  // FindFrame calls
  int64_t cacheHits;   // FindFrame calls that found a frame
  int64_t cacheAdds;   // AddFrame calls
  int64_t rawBuffers;  // CreateRawBuffer successes
} TPixCounters;
TPIX_API void tpixGetCounters(TPixCounters* out);
TPIX_API void tpixResetCounters(void);
// The n-th creation from now (tpixNew or CreateRawBuffer, counting from 1)
// fails; 0 turns failing off.
TPIX_API void tpixFailNthCreation(int32_t n);

// The frame cache behind the cache suite.
TPIX_API void tpixCacheSetBudget(uint64_t bytes);
TPIX_API uint64_t tpixCacheGetBudget(void);
TPIX_API void tpixCacheFlush(void);  // drops every entry (and the cache's references)
TPIX_API int32_t tpixCacheEntryCount(void);
TPIX_API uint64_t tpixCacheBytes(void);

#ifdef __cplusplus
}
#endif
