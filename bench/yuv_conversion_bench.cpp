// One 1920 x 1080 frame of varied pixels (bottom-up, as the module gives
// them) converted to YUV: 4:2:0 8-bit (Y4M, H.264, MLT's yuv420p), 4:2:2
// 10-bit (ProRes), 4:2:2 8-bit planes and packed Y0 U Y1 V (MLT's yuv422),
// with the fastest loops the processor has, the AVX2 loops without the
// dot-product instructions, the SSE2 loops, and the portable loops alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/yuv_conversion.h"

namespace {

using strobane_host_common::YuvConversion;
using strobane_host_common::YuvLayout;
using strobane_host_common::YuvLoops;
using strobane_host_common::YuvMatrix;
using strobane_host_common::YuvPlanes;

// Compares conversion loops on identical input, one benchmark for each tested pair of layout and
// loop set. All of them go through Convert, which makes the frame, sizes the planes for the
// layout, builds the converter and then times only the conversion itself. The BM_ functions just
// choose the arguments.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Works for planar and packed layouts alike: a packed one puts everything in the first plane and
// leaves the other two empty.
void Convert(benchmark::State& state, YuvLayout layout, YuvLoops loops) {
  std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight);
  // The fixed seed gives every benchmark and every run the same pixels, so that timings can be
  // compared.
  std::mt19937 random(3);
  // Forces the top byte of each pixel to 0xFF and leaves the other three random.
  for (uint32_t& pixel : frame) pixel = random() | 0xFF000000u;
  // A 10-bit sample takes two bytes, so strides and sizes below are in bytes, not samples.
  const int bytes = layout == YuvLayout::k422Bits10 ? 2 : 1;
  // Both layout families halve the chroma width; only 4:2:0 halves its height as well, giving 960
  // x 540 instead of 960 x 1080. The frame's sides are even, so nothing is lost in the division.
  const int chromaWidth = kWidth / 2, chromaHeight = layout == YuvLayout::k420Bits8 ? kHeight / 2 : kHeight;
  const bool packed = layout == YuvLayout::k422PackedBits8;
  // Packed 4:2:2 spends two bytes per pixel, one luma and one chroma, so this plane is 4147200
  // bytes, as it also is for 10-bit luma.
  std::vector<uint8_t> y(static_cast<size_t>(kWidth) * kHeight * (packed ? 2 : bytes));
  // The last plane copies its size from the one declared just before it, so their order matters.
  std::vector<uint8_t> u(packed ? 0 : static_cast<size_t>(chromaWidth) * chromaHeight * bytes), v(u.size());
  const YuvPlanes planes{{y.data(), u.data(), v.data()},
                         {kWidth * (packed ? 2 : bytes), chromaWidth * bytes, chromaWidth * bytes}};
  const YuvConversion conversion(kWidth, kHeight, YuvMatrix::kBt709, layout, loops);
  const auto* bottom = reinterpret_cast<const uint8_t*>(frame.data());
  // The picture's top row is the last in memory, 1079 * 7680 = 8286720 bytes in. Converting from
  // there with a negative stride walks back to the start of the buffer and gives an upright
  // picture. The offset is widened before it is multiplied.
  const uint8_t* top = bottom + static_cast<ptrdiff_t>(kHeight - 1) * kWidth * 4;
  for (auto _ : state) {
    conversion.Convert(top, -kWidth * 4, planes);
    // Exposes the buffer's address, so that the clobber after it covers the converted luma.
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  // The label comes from the converter, so a run asking for the fastest loops also shows which
  // ones it got.
  state.SetLabel(std::string(conversion.loopsName()) + " loops");
}

void BM_Yuv420Bits8_1080(benchmark::State& state) { Convert(state, YuvLayout::k420Bits8, YuvLoops::kFastest); }
void BM_Yuv420Bits8_1080Avx2(benchmark::State& state) { Convert(state, YuvLayout::k420Bits8, YuvLoops::kAvx2); }
void BM_Yuv420Bits8_1080Sse2(benchmark::State& state) { Convert(state, YuvLayout::k420Bits8, YuvLoops::kSse2); }
void BM_Yuv420Bits8_1080Portable(benchmark::State& state) { Convert(state, YuvLayout::k420Bits8, YuvLoops::kPortable); }
void BM_Yuv422Bits10_1080(benchmark::State& state) { Convert(state, YuvLayout::k422Bits10, YuvLoops::kFastest); }
void BM_Yuv422Bits10_1080Avx2(benchmark::State& state) { Convert(state, YuvLayout::k422Bits10, YuvLoops::kAvx2); }
void BM_Yuv422Bits10_1080Sse2(benchmark::State& state) { Convert(state, YuvLayout::k422Bits10, YuvLoops::kSse2); }
void BM_Yuv422Bits10_1080Portable(benchmark::State& state) {
  Convert(state, YuvLayout::k422Bits10, YuvLoops::kPortable);
}

// This layout is timed with three loop sets; the others have an AVX2 run as well.
void BM_Yuv422Bits8_1080(benchmark::State& state) { Convert(state, YuvLayout::k422Bits8, YuvLoops::kFastest); }
void BM_Yuv422Bits8_1080Sse2(benchmark::State& state) { Convert(state, YuvLayout::k422Bits8, YuvLoops::kSse2); }
void BM_Yuv422Bits8_1080Portable(benchmark::State& state) { Convert(state, YuvLayout::k422Bits8, YuvLoops::kPortable); }
void BM_Yuv422Packed_1080(benchmark::State& state) { Convert(state, YuvLayout::k422PackedBits8, YuvLoops::kFastest); }
void BM_Yuv422Packed_1080Avx2(benchmark::State& state) { Convert(state, YuvLayout::k422PackedBits8, YuvLoops::kAvx2); }
void BM_Yuv422Packed_1080Sse2(benchmark::State& state) { Convert(state, YuvLayout::k422PackedBits8, YuvLoops::kSse2); }
void BM_Yuv422Packed_1080Portable(benchmark::State& state) {
  Convert(state, YuvLayout::k422PackedBits8, YuvLoops::kPortable);
}

// The names share prefixes and suffixes, so a benchmark filter such as Yuv420 selects one layout
// and Sse2 one loop set.
BENCHMARK(BM_Yuv420Bits8_1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv420Bits8_1080Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv420Bits8_1080Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv420Bits8_1080Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits10_1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits10_1080Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits10_1080Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits10_1080Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits8_1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits8_1080Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Bits8_1080Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Packed_1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Packed_1080Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Packed_1080Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Yuv422Packed_1080Portable)->Unit(benchmark::kMillisecond);

}  // namespace
