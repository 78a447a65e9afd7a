// Frame requests draw on several threads at once, each with its own device
// contexts and bitmaps.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

constexpr int32_t kImageWidth = 33;
constexpr int32_t kImageHeight = 77;
constexpr int32_t kCanvasWidth = 160;
constexpr int32_t kCanvasHeight = 120;

// What one thread draws: clear the canvas, stretch the image onto it, read it back.
std::vector<uint8_t> DrawOnce(const std::vector<uint8_t>& image) {
  SelectedBitmap canvas(CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 1, nullptr));
  SelectedBitmap source(MakeBitmap(image, kImageWidth, kImageHeight).release());
  const RECT whole = {0, 0, kCanvasWidth, kCanvasHeight};
  FillRect(canvas.dc(), &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(canvas.dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  StretchBlt(canvas.dc(), 50, 12, 41, 96, source.dc(), 0, 0, kImageWidth, kImageHeight, SRCCOPY);
  return BitmapBits(canvas.bitmap());
}

TEST(GdiThreads, DrawTheSameAsOneThreadAlone) {
  const std::vector<uint8_t> image = NoiseBytes(static_cast<size_t>(GdiStride(kImageWidth)) * kImageHeight, 11);
  const std::vector<uint8_t> expected = DrawOnce(image);
  ASSERT_EQ(expected.size(), static_cast<size_t>(GdiStride(kCanvasWidth)) * kCanvasHeight);
  constexpr int kThreads = 6;
  constexpr int kRounds = 40;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        if (DrawOnce(image) != expected) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace gdi_test
