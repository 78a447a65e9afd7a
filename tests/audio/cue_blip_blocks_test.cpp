// Any block gives the samples of its positions, whatever its start, length
// or neighbours: blocks against one whole-clip render and against the model.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "cue_blip_reference.h"

using namespace strobane;

namespace {

using namespace cue_blip_test;

struct TrackCase {
  const char* name;
  float rate;
  bool onTwo;
  bool atAll;
};

class BlockTest : public testing::TestWithParam<TrackCase> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on whole_
  // being filled.
  void SetUp() override {
    params_ = MakeCueBlipParams(GetParam().rate);
    settings_ = MakeSettings(true, GetParam().onTwo, GetParam().atAll);
    second_ = static_cast<int64_t>(GetParam().rate);
    const RenderedBlock whole = RenderBlock(0, static_cast<uint32_t>(kClipSeconds * second_), params_, settings_);
    ASSERT_EQ(whole.result, resultOK);
    whole_ = whole.samples;
  }

  // Renders [start, start + total) as consecutive blocks of the given sizes,
  // repeated as needed.
  std::vector<float> RenderInBlocks(int64_t start, int64_t total, const std::vector<uint32_t>& sizes) {
    // Sizes are taken in a cycle and the last block is cut to what remains: a total of 10 with
    // sizes {7} gives blocks of 7 and 3. The list must not be empty and needs at least one
    // non-zero size, or position would not advance and the loop would not end.
    std::vector<float> track;
    int64_t position = start;
    for (size_t k = 0; position < start + total; ++k) {
      const uint32_t size = static_cast<uint32_t>(std::min<int64_t>(sizes[k % sizes.size()], start + total - position));
      const RenderedBlock block = RenderBlock(position, size, params_, settings_);
      // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
      // that returns a vector.
      EXPECT_EQ(block.result, resultOK);
      track.insert(track.end(), block.samples.begin(), block.samples.end());
      position += size;
    }
    return track;
  }

  CueBlipParams params_{};
  LeaderSettings settings_{};
  // Samples per second as a whole number; the tests build their positions from it.
  int64_t second_ = 0;
  // The clip rendered as one block from position 0, so an index is also a position. The block
  // tests compare against it.
  std::vector<float> whole_;
};

// Ties whole_ to the model first, so that agreement with whole_ in the other tests also means
// agreement with the model.
TEST_P(BlockTest, WholeClipMatchesThePerSampleModel) {
  const std::vector<float> expected = ReferenceBlock(0, static_cast<uint32_t>(whole_.size()), params_, settings_);
  for (size_t k = 0; k < whole_.size(); ++k) ASSERT_EQ(whole_[k], expected[k]) << "sample " << k;
}

// The sizes add up to 228911 samples, less than the clip, so the list repeats. At 48 kHz the
// second round begins 36911 samples into a second, which puts the same sizes at other places
// relative to the blips.
TEST_P(BlockTest, AssortedBlockSizesGiveTheSameSamples) {
  // Includes empty and single-sample blocks, ramp lengths and their
  // neighbours, and blocks longer than a second.
  const std::vector<uint32_t> sizes = {0,    1,     7, 239,   240, 241,   1000, 2399, 2401,  0,
                                       4800, 47999, 1, 48001, 3,   96001, 1763, 1765, 22050, 0};
  const std::vector<float> track = RenderInBlocks(0, static_cast<int64_t>(whole_.size()), sizes);
  // An empty block must add nothing and a block must not lose samples; the equal length also keeps
  // the indexing below in range.
  ASSERT_EQ(track.size(), whole_.size());
  for (size_t k = 0; k < track.size(); ++k) ASSERT_EQ(track[k], whole_[k]) << "sample " << k;
}

TEST_P(BlockTest, BlocksAroundBlipEdgesAndSecondBoundariesMatchTheModel) {
  const int64_t a = params_.attackSamples;
  const int64_t s = params_.sustainSamples;
  const int64_t r = params_.releaseSamples;
  const int64_t nine = 9 * second_;
  const int64_t three = 3 * second_;
  // Starts just before, at and after each edge, lengths that end just before,
  // at and after the next.
  const int64_t edges[] = {
      three, nine, nine + a, nine + a + s, nine + a + s + r, 10 * second_, 9 * second_ - second_ / 2};
  // Combined with the shifts, these lengths end on and beside the edges. At 48 kHz a start of
  // 431999 with length a + 1 = 241 stops exactly where the attack ends, at 432240, while the same
  // length from 432000 takes in one sustain sample. The longest one crosses a second boundary from
  // any start.
  const uint32_t lengths[] = {1,
                              2,
                              static_cast<uint32_t>(a),
                              static_cast<uint32_t>(a + 1),
                              static_cast<uint32_t>(a + s + r),
                              static_cast<uint32_t>(second_ + 1)};
  for (int64_t edge : edges) {
    for (int64_t shift : {-1, 0, 1}) {
      for (uint32_t length : lengths) {
        const int64_t start = edge + shift;
        const RenderedBlock block = RenderBlock(start, length, params_, settings_);
        ASSERT_EQ(block.result, resultOK);
        const std::vector<float> expected = ReferenceBlock(start, length, params_, settings_);
        for (uint32_t k = 0; k < length; ++k) {
          ASSERT_EQ(block.samples[k], expected[k])
              << "block at " << start << " length " << length << ", sample " << start + k;
        }
      }
    }
  }
}

// Integer division in C++ truncates toward zero, so -1 / 48000 is 0 and a plain division would
// place position -1 in second 0. The starts lie just before 0, on a negative second boundary and
// beside one, where such a slip would shift the grid.
TEST_P(BlockTest, BlocksStartingBeforeTheClipKeepTheGrid) {
  for (int64_t start : {int64_t{-1}, int64_t{-239}, -second_, -second_ - 1, -2 * second_ - 17}) {
    const int64_t total = -start + static_cast<int64_t>(whole_.size());
    const std::vector<float> track = RenderInBlocks(start, total, {4800, 1, 48001, 333});
    ASSERT_EQ(static_cast<int64_t>(track.size()), total);
    for (int64_t k = 0; k < -start; ++k) ASSERT_EQ(track[k], 0.0f) << "position " << start + k;
    for (size_t k = 0; k < whole_.size(); ++k) {
      // The track begins at a negative position, so clip position 0 is found at index -start.
      ASSERT_EQ(track[-start + k], whole_[k]) << "start " << start << ", sample " << k;
    }
    // One block running from before the start into the clip.
    const RenderedBlock one = RenderBlock(start, static_cast<uint32_t>(total), params_, settings_);
    ASSERT_EQ(one.result, resultOK);
    // The same range in a single call must match the pieces bit for bit, including where the block
    // passes from negative positions into the clip.
    EXPECT_EQ(std::memcmp(one.samples.data(), track.data(), track.size() * sizeof(float)), 0) << "start " << start;
  }
}

TEST_P(BlockTest, FarPositionsAreSilent) {
  const int64_t lowest = std::numeric_limits<int64_t>::min();
  const int64_t highest = std::numeric_limits<int64_t>::max();
  // The outer starts test the limits of 64-bit arithmetic: highest - 4096 plus 4096 samples ends
  // exactly at the largest value, and lowest has no positive counterpart. 10 * second_ is the
  // first position after second 9.
  for (int64_t start : {lowest, lowest + 5, -1000 * second_, 10 * second_, 1000 * second_, highest - 4096}) {
    const RenderedBlock block = RenderBlock(start, 4096, params_, settings_);
    ASSERT_EQ(block.result, resultOK);
    for (float x : block.samples) ASSERT_EQ(x, 0.0f) << "block at " << start;
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, BlockTest,
                         testing::Values(TrackCase{"Defaults48k", 48000.0f, true, false},
                                         TrackCase{"AllSeconds48k", 48000.0f, true, true},
                                         TrackCase{"AllSeconds44k", 44100.0f, false, true},
                                         TrackCase{"Defaults96k", 96000.0f, true, false}),
                         [](const testing::TestParamInfo<TrackCase>& info) { return info.param.name; });

// With every countdown second sounding, a block over the end of second 8
// switches to the doubled step at second 9's first sample, phase reset.
TEST(CueBlipBlocks, OctaveSwitchAtSecondNineInsideOneBlock) {
  const CueBlipParams params = MakeCueBlipParams(48000.0f);
  const LeaderSettings settings = MakeSettings(true, false, true);
  // Second 9 starts at 432000, so samples 0 to 9 belong to second 8 and sample 10 is offset 0 of
  // the new blip.
  const RenderedBlock block = RenderBlock(431990, 20, params, settings);
  ASSERT_EQ(block.result, resultOK);
  // Second 8's own blip ended long before, at 384000 + 2400 = 386400.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(block.samples[k], 0.0f) << "rest of second 8";
  EXPECT_EQ(block.samples[10], 0.0f);
  for (int o = 1; o < 10; ++o) {
    const float tone = static_cast<float>(std::sin(o * (2.0 * params.phaseStep)));
    // The offset o counts from the start of second 9, not from the block, for both phase and gain.
    // At o = 1 the gain is 1 - 239/240, the first step of the attack.
    EXPECT_EQ(block.samples[10 + o], tone * (1.0f - static_cast<float>(240 - o) / 240.0f)) << "offset " << o;
  }
}

}  // namespace
