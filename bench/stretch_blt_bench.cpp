// StretchBlt of one-bit artwork onto the 4x scratch canvas of a 1920 x 1080
// frame (7680 x 4320), the hot part of drawing an artwork frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gdi/win32.h"

namespace {

constexpr int kCanvasWidth = 4 * 1920;
constexpr int kCanvasHeight = 4 * 1080;

struct Placement {
  int x, y, width, height;
};

// A numeral of 329 x 767 at 80 % of the canvas height, centred.
constexpr Placement kNumeral = {3098, 432, 1482, 3456};
constexpr Placement kWholeCanvas = {0, 0, kCanvasWidth, kCanvasHeight};

std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> bits(static_cast<size_t>((width + 15) / 16 * 2) * height);
  uint32_t state = 12345;
  for (auto& b : bits) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return bits;
}

// A device context holding a bitmap, released in reverse.
class Selected {
 public:
  explicit Selected(HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(nullptr)) {
    previous_ = SelectObject(dc_, bitmap_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

void ReportPixels(benchmark::State& state, const Placement& to) {
  const double pixels = double(to.width) * double(to.height) * double(state.iterations());
  state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

void StretchOntoCanvas(benchmark::State& state, int imageWidth, int imageHeight, Placement to) {
  const std::vector<uint8_t> image = Pattern(imageWidth, imageHeight);
  Selected source(CreateBitmap(imageWidth, imageHeight, 1, 1, image.data()));
  Selected canvas(CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 1, nullptr));
  for (auto _ : state) {
    BOOL ok =
        StretchBlt(canvas.dc(), to.x, to.y, to.width, to.height, source.dc(), 0, 0, imageWidth, imageHeight, SRCCOPY);
    benchmark::DoNotOptimize(ok);
  }
  ReportPixels(state, to);
}

void BM_NumeralOntoScratch(benchmark::State& state) { StretchOntoCanvas(state, 329, 767, kNumeral); }
void BM_TitleOverWholeScratch(benchmark::State& state) { StretchOntoCanvas(state, 1280, 960, kWholeCanvas); }

// As a frame draws it: a new scratch canvas each time, its bits allocated
// by the stretch itself.
void BM_NumeralOntoFreshScratch(benchmark::State& state) {
  const std::vector<uint8_t> image = Pattern(329, 767);
  Selected source(CreateBitmap(329, 767, 1, 1, image.data()));
  for (auto _ : state) {
    Selected canvas(CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 1, nullptr));
    BOOL ok = StretchBlt(canvas.dc(), kNumeral.x, kNumeral.y, kNumeral.width, kNumeral.height, source.dc(), 0, 0, 329,
                         767, SRCCOPY);
    benchmark::DoNotOptimize(ok);
  }
  ReportPixels(state, kNumeral);
}

BENCHMARK(BM_NumeralOntoScratch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleOverWholeScratch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumeralOntoFreshScratch)->Unit(benchmark::kMillisecond);

}  // namespace
