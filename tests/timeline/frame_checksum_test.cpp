// Every frame of the leader, antialiased ones too, at sizes and pixel
// aspects that put the numeral, the sweep and the masks at different
// positions: one checksum a frame against a reference, so that any change
// to the drawing that moves a single byte shows. Rewritten with
// STROBANE_UPDATE_REFERENCES only when a picture is meant to change.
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

using namespace strobane;

namespace {

using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::MatchesTextReference;
using strobane::test::NewTestFrame;
using strobane::test::TestServices;
using strobane::test::UpdatingReferences;

constexpr int32_t kRate = 30;
constexpr int32_t kFrames = 11 * kRate;

struct Shape {
  int32_t width, height;
  uint32_t aspect;
  const char* name;
  bool distinctToo;  // also with settings whose every colour differs
};

// The drawing library's antialiasing rounds differently in the 32-bit
// build, so each build has references of its own.
constexpr const char* kBuildFolder = sizeof(void*) == 8 ? "64-bit" : "32-bit";

class FrameChecksumTest : public HostFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(FrameChecksumTest, EveryFrameIsByteForByteTheReference) {
  const Shape shape = GetParam();
  for (const bool distinct : {false, true}) {
    if (distinct && !shape.distinctToo) continue;
    LeaderSettings settings = distinct ? timeline_test::DistinctSettings() : LeaderSettings{};
    if (!distinct) FillDefaultSettings(settings);
    std::ostringstream table;
    // One buffer for every frame until the cache keeps it, as a host with a
    // frame pool draws them.
    TPixReference frame = NewTestFrame(shape.width, shape.height, shape.aspect);
    for (int32_t index = 0; index < kFrames; ++index) {
      if (tpixIsShared(frame.get())) frame = NewTestFrame(shape.width, shape.height, shape.aspect);
      FrameRequest request{};
      request.destination = tpixGetPixels(frame.get());
      request.frame = frame.get();
      request.timeScale = kRate;
      request.frameTime = index;
      ASSERT_EQ(RequestFrame(TestServices(), &request, &settings), resultOK) << index;
      char line[40];
      std::snprintf(line, sizeof line, "%d %016" PRIx64 "\n", index, ColourChecksum(frame.get()));
      table << line;
    }
    const std::string file = std::string("timeline/frame_checksums/") + kBuildFolder + "/" + shape.name +
                             (distinct ? "-distinct" : "") + ".txt";
    EXPECT_TRUE(MatchesTextReference(table.str(), file));
  }
  if (UpdatingReferences()) GTEST_SKIP() << "reference rewritten: review it before committing";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameChecksumTest,
                         ::testing::Values(Shape{96, 54, TPIX_SQUARE_PIXELS, "96x54", true},
                                           Shape{333, 177, TPIX_SQUARE_PIXELS, "333x177", true},
                                           Shape{720, 486, TPIX_ASPECT(10, 11), "720x486-10-11", false},
                                           Shape{1280, 720, TPIX_ASPECT(4, 3), "1280x720-4-3", false},
                                           Shape{1920, 1080, TPIX_SQUARE_PIXELS, "1920x1080", false}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
