// Shared pieces of the frame-service tests: a fixture that starts from an
// empty cache and ends with no frame buffer alive, and a frame holder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "frames/host_suites.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"

namespace frames_test {

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tpixFailNthCreation(0);
    tpixCacheFlush();
    tpixResetCounters();
    budget_ = tpixCacheGetBudget();
    ASSERT_EQ(tpixLiveCount(), 0) << "an earlier test left frame buffers alive";
  }
  void TearDown() override {
    tpixFailNthCreation(0);
    tpixCacheFlush();
    tpixCacheSetBudget(budget_);
    EXPECT_EQ(tpixLiveCount(), 0) << "frame buffers left alive";
  }
  static TPixCounters Counters() {
    TPixCounters counters{};
    tpixGetCounters(&counters);
    return counters;
  }

 private:
  uint64_t budget_ = 0;
};

// Owns one reference.
using Frame = TPixReference;

inline Frame NewFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const TRect bounds{left, top, right, bottom};
  return Frame(tpixNew(&bounds));
}
inline Frame NewFrame(int32_t width, int32_t height) { return NewTPix(width, height); }

inline const TPixCacheSuite& CacheSuite() {
  const void* suite = nullptr;
  tpixSuiteBroker()->AcquireSuite(kTPixCacheSuiteName, kTPixCacheSuiteVersion, &suite);
  return *static_cast<const TPixCacheSuite*>(suite);
}
inline const TPixCreatorSuite& CreatorSuite() {
  const void* suite = nullptr;
  tpixSuiteBroker()->AcquireSuite(kTPixCreatorSuiteName, kTPixCreatorSuiteVersion, &suite);
  return *static_cast<const TPixCreatorSuite*>(suite);
}

// The four bytes of the pixel at picture column x, row y (row 0 = top).
inline const uint8_t* PixelBytes(TPixHandle frame, int32_t x, int32_t y) {
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  return static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * (height - 1 - y) +
         4 * x;
}

// Writes the frame as PNG, top row first, into the test output folder;
// returns the path, empty on failure.
std::string WriteFramePng(TPixHandle frame, const char* fileName);

}  // namespace frames_test
