// The host's suite broker, its frame-cache and frame-creator suites, and the
// standard-parameters chain that leads a plug-in to the broker.
// Every table is a C struct of function pointers: position k is the k-th
// pointer, default C calling convention, int32 results.
#pragma once
#include <stdint.h>

#include "frames/tpix.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kTPixCacheSuiteName "Tessaly TPix Cache Suite"
#define kTPixCacheSuiteVersion 6
#define kTPixCreatorSuiteName "Tessaly TPix Creator 2 Suite"
#define kTPixCreatorSuiteVersion 3

// Answer of AcquireSuite for a name or version the broker does not offer.
#define kSuiteNotFound ((int32_t)0x2D534E46)

// Other non-zero answers of the suites.
#define kTPixBadArgument ((int32_t)-1)     // a null key, handle or out-pointer
#define kTPixCreationFailed ((int32_t)-2)  // no memory, or an armed test failure
#define kTPixKeyNotFound ((int32_t)-3)     // FindFrame miss, RemoveFrame of an absent key

typedef struct SuiteBroker {
  int32_t (*AcquireSuite)(const char* name, int32_t version, const void** suite);  // 0
  int32_t (*ReleaseSuite)(const char* name, int32_t version);                      // 1
} SuiteBroker;

typedef struct TPixCacheSuite {
  int32_t (*FlushCache)(void);                                 // 0
  int32_t (*SetBudget)(uint32_t megabytes);                    // 1
  int32_t (*GetUsage)(uint32_t* megabytes, int32_t* entries);  // 2: megabytes rounded up; either pointer may be null
  int32_t (*RemoveFrame)(const char* key);                     // 3
  int32_t (*AddFrame)(const char* key, TPixHandle frame);      // 4: the cache keeps the frame itself
  int32_t (*FindFrame)(const char* key, TPixHandle* frame);    // 5: a found frame carries one reference for the caller
} TPixCacheSuite;

// Format code of a raw data buffer ('@led' as a multi-character constant).
#define kRawBufferFormat 0x64656C40u

typedef struct TPixCreatorSuite {
  // 0: a zeroed frame as tpixNew makes it, with the given pixel aspect.
  int32_t (*CreateFrame)(TPixHandle* frame, const TRect* bounds, uint32_t aspect);  // 0
  // 1: a new frame of the source's bounds and aspect holding a copy of its pixels.
  int32_t (*CloneFrame)(TPixHandle source, TPixHandle* frame);  // 1
  // 2: a buffer whose data memory (record offset 24) holds at least 'bytes'
  // bytes; the other arguments are the host's (2, kRawBufferFormat, 1, 1, 1, 1).
  // The buffer is a one-row frame of ceil(bytes / 4) pixels (rowbytes a
  // multiple of 16); its memory is not cleared but filled with 0xA5.
  // On failure every one of the three leaves the handle null.
  int32_t (*CreateRawBuffer)(TPixHandle* buffer, int32_t kind, uint32_t format, int32_t a, int32_t b, int32_t c,
                             int32_t d, uint32_t bytes);
} TPixCreatorSuite;

// Standard parameters: HostStdParams -> services (offset 8) -> utility
// functions (offset 16) -> GetSuiteBroker (offset 28 in the 32-bit layout;
// seven pointer-sized slots precede it, so 56 in the 64-bit layout).
typedef struct __attribute__((packed)) HostUtilityFunctions {
  void* reserved[7];
  const SuiteBroker* (*GetSuiteBroker)(void);
} HostUtilityFunctions;

typedef struct __attribute__((packed)) HostServices {
  int32_t reserved[4];
  const HostUtilityFunctions* utilities;
} HostServices;

typedef struct __attribute__((packed)) HostStdParams {
  int32_t interfaceVersion;
  int32_t reserved;
  const HostServices* services;
} HostStdParams;

// The platform's own chain, leading to its broker.
TPIX_API const HostStdParams* tpixHostStdParams(void);
TPIX_API const SuiteBroker* tpixSuiteBroker(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <boost/rational.hpp>

namespace moxmediatypes {
// Ticks at 254 016 000 000 per second.
typedef int64_t TickTime;
constexpr TickTime kTicksPerSecond = 254016000000LL;
// Exact for any normalised rational: rounded to the nearest tick, saturated
// at the 64-bit range.
TPIX_API TickTime RatioTimeToTime(const boost::rational<long long>& seconds);
}  // namespace moxmediatypes
#endif
