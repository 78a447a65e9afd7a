// The test host: plays the editing host's part for the module's tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frames/host_suites.h"
#include "frames/tpix.h"

namespace strobane::test {

// Registers the platform's broker with the module's suite registry, as
// selector 0 does for a real host.
void UseTestHost();

// Every test starts with an empty cache and zeroed counters and must end
// with no frame buffer alive once the cache has let go of its entries.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TPixCounters Counters() const;
};

// Owns one reference to a frame.
class FrameHolder {
 public:
  FrameHolder() = default;
  explicit FrameHolder(TPixHandle frame) : frame_(frame) {}
  FrameHolder(int32_t width, int32_t height, uint32_t aspect = TPIX_SQUARE_PIXELS);
  FrameHolder(const FrameHolder&) = delete;
  FrameHolder& operator=(const FrameHolder&) = delete;
  ~FrameHolder() { tpixDispose(frame_); }
  TPixHandle get() const { return frame_; }
  int32_t width() const { return frame_->bounds.right - frame_->bounds.left; }
  int32_t height() const { return frame_->bounds.bottom - frame_->bounds.top; }

 private:
  TPixHandle frame_ = nullptr;
};

// The pixel at picture column x, row y (row 0 = top) as 0xRRGGBB.
uint32_t PixelAt(TPixHandle frame, int32_t x, int32_t y);
// Checksum of the colour bytes of every pixel (fourth byte left out).
uint64_t ColourChecksum(TPixHandle frame);
// Folder for pictures a person looks at (STROBANE_TEST_OUTPUT, else /tmp).
std::string OutputPath(const std::string& fileName);
// Writes the frame as PNG, top row first; true on success.
bool WriteFramePng(TPixHandle frame, const std::string& path);

}  // namespace strobane::test
