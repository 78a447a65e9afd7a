// Selector 37: duration, audio length, the written words and the clip data.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "abi/host_records.h"
#include "abi/int32_conversions.h"
#include "abi/selectors.h"
#include "audio/cue_blip_params.h"
#include "entry/clip_description.h"
#include "entry/selector_table.h"
#include "support/test_host.h"

using namespace strobane;

namespace {

using strobane::test::HostFixture;

class ClipDescriptionTest : public HostFixture {};

// A copy of a packed field, which the test macros can bind to.
template <class T>
T Value(T field) {
  return field;
}

struct ClipCase {
  int32_t timeScale;
  int32_t sampleSize;
  float sampleRate;
  int32_t duration;
  int64_t audioDuration;
};

class ClipDescriptionCases : public HostFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipDescriptionCases, DurationsFollowTheFormat) {
  const ClipCase& c = GetParam();
  ClipInfoRecord record;
  std::memset(&record, 0, sizeof(record));
  record.timeScale = c.timeScale;
  record.sampleSize = c.sampleSize;
  record.sampleRate = c.sampleRate;
  ASSERT_EQ(DispatchSelector(selGetClipInfo, tpixHostStdParams(), 0, &record), resultOK);
  // Packed fields are read by value: a reference to one would be misaligned.
  EXPECT_EQ(int32_t{record.duration}, c.duration);
  EXPECT_EQ(int64_t{record.audioDuration}, c.audioDuration);
  ASSERT_NE(Value(record.clipData), nullptr);
  EXPECT_EQ(record.clipData->sampleRate, c.sampleRate);
  EXPECT_EQ(DispatchSelector(selDisposeClipData, tpixHostStdParams(), 0, record.clipData), resultOK);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipDescriptionCases,
                         ::testing::Values(ClipCase{30, 1, 48000.0f, 330, 528000},
                                           ClipCase{30000, 1001, 48000.0f, 331000, 528000},
                                           ClipCase{25, 1, 44100.0f, 275, 485100},
                                           ClipCase{24000, 1001, 96000.0f, 265000, 1056000},
                                           // A zero time scale leaves the sample size less one.
                                           ClipCase{0, 1001, 0.0f, 1000, 0},
                                           // 11 x T wraps in 32-bit arithmetic.
                                           ClipCase{300000000, 1, 48000.0f, -994967296, 528000},
                                           // r x 11 is 485092.996 exactly; the single-precision
                                           // product rounds to 485093 before the truncation.
                                           ClipCase{30, 1, 44099.36328125f, 330, 485093}));

TEST_F(ClipDescriptionTest, WritesItsWordsAndLeavesEveryOtherByte) {
  std::vector<uint8_t> bytes(sizeof(ClipInfoRecord), 0xC3);
  auto* record = reinterpret_cast<ClipInfoRecord*>(bytes.data());
  record->timeScale = 30;
  record->sampleSize = 1;
  record->sampleRate = 48000.0f;
  const std::vector<uint8_t> before = bytes;
  ASSERT_EQ(DescribeClip(record), resultOK);

  std::vector<bool> written(bytes.size(), false);
  auto mark = [&](size_t offset, size_t width) {
    for (size_t i = 0; i < width; ++i) written[offset + i] = true;
  };
  mark(0, 1);
  mark(1, 1);
  mark(12, 2);
  mark(32, 1);
  mark(170, 4);
  mark(174, 4);
  mark(182, 4);
  mark(186, 8);
  mark(194, 4);
  mark(198, sizeof(void*));
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!written[i]) {
      EXPECT_EQ(bytes[i], before[i]) << "byte " << i << " changed";
    }
  }
  EXPECT_EQ(record->flag0, 1);
  EXPECT_EQ(record->flag1, 1);
  EXPECT_EQ(uint16_t{record->depth}, 24);
  EXPECT_EQ(record->flag32, 0);
  EXPECT_EQ(int32_t{record->word174}, 1);
  EXPECT_EQ(int32_t{record->word182}, 6);
  EXPECT_EQ(int32_t{record->word194}, 0);
  delete record->clipData;
}

TEST_F(ClipDescriptionTest, EachCallHandsOverItsOwnBlock) {
  ClipInfoRecord first{}, second{};
  first.sampleRate = second.sampleRate = 48000.0f;
  ASSERT_EQ(DescribeClip(&first), resultOK);
  ASSERT_EQ(DescribeClip(&second), resultOK);
  EXPECT_NE(Value(first.clipData), Value(second.clipData));
  EXPECT_EQ(first.clipData->attackSamples, 240);
  EXPECT_EQ(DispatchSelector(selDisposeClipData, tpixHostStdParams(), 0, first.clipData), resultOK);
  // The second block is still the host's and intact.
  EXPECT_EQ(second.clipData->sustainSamples, 1920);
  EXPECT_EQ(DispatchSelector(selDisposeClipData, tpixHostStdParams(), 0, second.clipData), resultOK);
}

// The host's rule (audio length) and the saturating rule (blip stage
// lengths) agree inside the range and differ outside it.
TEST(Int32Truncation, EachRuleAnswersOutOfRangeValuesItsOwnWay) {
  struct Case {
    double value;
    int32_t asHost;
    int32_t saturated;
  };
  const Case cases[] = {
      {528000.0, 528000, 528000},
      {-3.9, -3, -3},
      {3.0e10, INT32_MIN, INT32_MAX},
      {-3.0e10, INT32_MIN, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MIN, INT32_MAX},
      {std::numeric_limits<double>::quiet_NaN(), INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncateToInt32OrIndefinite(static_cast<float>(c.value)), c.asHost) << c.value;
    EXPECT_EQ(TruncateToInt32Saturated(c.value), c.saturated) << c.value;
  }
}

}  // namespace
