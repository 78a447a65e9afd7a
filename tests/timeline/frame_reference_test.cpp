// Every frame of the leader at 30 frames a second, at several sizes, against
// a reviewed reference: one line a frame with its index, time, plan and the
// checksum of its colour bytes. Frames with a sweep, lines or a cue mark are
// antialiased by the drawing library and listed without a checksum; the
// contact sheet compares those as pictures.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "plan_description.h"
#include "requests/frame_request.h"
#include "support/references.h"
#include "support/test_host.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::MatchesTextReference;
using strobane::test::NewTestFrame;
using strobane::test::TestServices;
using strobane::test::UpdatingReferences;
using timeline_test::Describe;
using timeline_test::DistinctSettings;

constexpr int32_t kRate = 30;
constexpr int32_t kFrames = 11 * kRate;

bool Antialiased(const FramePlan& plan) {
  return plan.drawSweep != 0 || plan.drawLinesAndTarget != 0 || plan.drawCueMark != 0;
}

struct Size {
  int32_t width;
  int32_t height;
};

class FrameReferenceTest : public HostFixture, public ::testing::WithParamInterface<Size> {};

TEST_P(FrameReferenceTest, EveryFrameMatchesTheReviewedReference) {
  const Size size = GetParam();
  LeaderSettings settings = DistinctSettings();
  std::ostringstream table;
  for (int32_t index = 0; index < kFrames; ++index) {
    const FramePlan plan = BuildFramePlan(SplitTime(static_cast<double>(index) / kRate), settings);
    table << index << " " << index / kRate << " " << index % kRate << ": " << Describe(plan, settings);
    if (Antialiased(plan)) {
      table << " | antialiased\n";
      continue;
    }
    const TPixReference frame = NewTestFrame(size.width, size.height);
    FrameRequest request{};
    request.destination = tpixGetPixels(frame.get());
    request.frame = frame.get();
    request.timeScale = kRate;
    request.frameTime = index;
    ASSERT_EQ(RequestFrame(TestServices(), &request, &settings), resultOK) << index;
    char checksum[24];
    std::snprintf(checksum, sizeof checksum, "%016" PRIx64, ColourChecksum(frame.get()));
    table << " | " << checksum << "\n";
  }
  const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
  EXPECT_TRUE(MatchesTextReference(table.str(), "timeline/frame_references/" + name + ".txt"));
  if (UpdatingReferences()) GTEST_SKIP() << "reference rewritten: review it before committing";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameReferenceTest, ::testing::Values(Size{333, 177}, Size{720, 480}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
