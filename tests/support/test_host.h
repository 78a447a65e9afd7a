// The test host: plays the editing host's part for the module's tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "abi/frame_services.h"
#include "frames/host_suites.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"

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

// A new W x H frame with the given pixel aspect; empty without memory.
TPixReference NewTestFrame(int32_t width, int32_t height, uint32_t aspect = TPIX_SQUARE_PIXELS);

// The services the entry point hands a frame or dialog request: the test
// host's cache and creator suites and the module's handle.
FrameServices TestServices();

// The pixel at picture column x, row y (row 0 = top) as 0xRRGGBB.
uint32_t PixelAt(TPixHandle frame, int32_t x, int32_t y);
// Checksum of the colour bytes of every pixel (fourth byte left out).
uint64_t ColourChecksum(TPixHandle frame);
// Folder for pictures a person looks at (STROBANE_TEST_OUTPUT, else /tmp).
std::string OutputPath(const std::string& fileName);
// Writes the frame as PNG, top row first; true on success.
bool WriteFramePng(TPixHandle frame, const std::string& path);

}  // namespace strobane::test
