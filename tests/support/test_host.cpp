/*
 * Sets up the host side that tests run against and gives them ways to make, read, checksum and
 * save frames. The broker has to be registered before services are looked up, so both the fixture
 * and TestServices go through UseTestHost. Frames lie bottom row first in memory, and the pixel
 * reader and PNG writer turn them over.
 */
#include "test_host.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "entry/frame_services_lookup.h"
#include "entry/suite_registry.h"

namespace strobane::test {

void UseTestHost() {
  // A static local is initialised once per process, so repeated calls register the broker a single
  // time.
  static const bool registered = [] {
    RegisterSuiteBroker(tpixSuiteBroker());
    return true;
  }();
  (void)registered;
}

void HostFixture::SetUp() {
  UseTestHost();
  tpixFailNthCreation(0);
  tpixCacheFlush();
  // Reset last, so that nothing the two calls above may count shows up in the test.
  tpixResetCounters();
}

void HostFixture::TearDown() {
  // A test that ended early may have left a failure armed; clearing it keeps it from the next
  // test.
  tpixFailNthCreation(0);
  // Cached entries keep frames alive, so the cache is emptied before the live count is checked.
  tpixCacheFlush();
  EXPECT_EQ(tpixLiveCount(), 0) << "frame buffers left alive";
}

TPixCounters HostFixture::Counters() const {
  TPixCounters counters{};
  tpixGetCounters(&counters);
  return counters;
}

TPixReference NewTestFrame(int32_t width, int32_t height, uint32_t aspect) {
  TPixReference frame = NewTPix(width, height);
  if (frame) tpixSetPixelAspectRatio(frame.get(), aspect);
  return frame;
}

FrameServices TestServices() {
  UseTestHost();
  return LookUpFrameServices();
}

uint32_t PixelAt(TPixHandle frame, int32_t x, int32_t y) {
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  const auto* row =
      static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * (height - 1 - y);
  const uint8_t* p = row + 4 * x;
  // Bytes 0x10, 0x20, 0x30 in memory (blue, green, red) give 0x302010.
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

uint64_t ColourChecksum(TPixHandle frame) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  uint64_t sum = 1469598103934665603ull;  // FNV-1a over blue, green, red
  for (int32_t y = 0; y < height; ++y) {
    // Stepping by rowbytes but reading only width pixels keeps row padding out of the sum.
    const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * y;
    for (int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        sum ^= row[4 * x + c];
        sum *= 1099511628211ull;
      }
    }
  }
  return sum;
}

std::string OutputPath(const std::string& fileName) {
  const char* folder = std::getenv("STROBANE_TEST_OUTPUT");
  std::filesystem::path dir = folder != nullptr ? folder : "/tmp/strobane-test-output";
  std::filesystem::create_directories(dir);
  return (dir / fileName).string();
}

bool WriteFramePng(TPixHandle frame, const std::string& path) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  // Must precede the buffer: a negative height would turn into a huge size_t.
  if (width <= 0 || height <= 0) return false;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  std::vector<uint8_t> top_down(static_cast<size_t>(stride) * height);
  for (int32_t y = 0; y < height; ++y) {
    const auto* source =
        static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * (height - 1 - y);
    std::memcpy(top_down.data() + static_cast<size_t>(stride) * y, source, 4 * static_cast<size_t>(width));
  }
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(top_down.data(), CAIRO_FORMAT_RGB24, width, height, stride);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace strobane::test
