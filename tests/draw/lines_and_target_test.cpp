// Cross lines and target circles: pen widths, positions and radii measured
// across each stroke, round in canvas units whatever the pixel aspect.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "draw/layers.h"
#include "layer_probes.h"

using namespace strobane;

namespace {

using layer_test::ChordThroughRing;
using layer_test::ColumnProfile;
using layer_test::DrawOver;
using layer_test::Near;
using layer_test::Profile;
using layer_test::Rgb;
using layer_test::RowProfile;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr double kOuter = 0.45;  // radii as fractions of the height
constexpr double kInner = 0.40;
constexpr double kProbeOffset = 0.1;   // distance of the probe row from the centre, fraction of the height
constexpr double kRingsApart = 0.413;  // between the two rings along the probe row
constexpr double kPastTheCross = 0.2;  // far enough from the vertical line

struct TargetCase {
  int32_t width, height;
  uint32_t aspect;
  int32_t drawingWidth;
  double linePen, targetPen;  // canvas units
  double pixelsPerUnit;       // across: 1 / aspect
};

void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << ", W' " << c.drawingWidth;
}

class LinesAndTargetTest : public HostFixture, public ::testing::WithParamInterface<TargetCase> {};

void ExpectStroke(const Profile& p, double coverage, double centroid, const char* what, const TargetCase& c) {
  EXPECT_NEAR(p.coverage, coverage, std::max(0.1, 0.02 * coverage)) << what << ", W' " << c.drawingWidth;
  EXPECT_NEAR(p.centroid, centroid, 0.15) << what << ", W' " << c.drawingWidth;
}

TEST_P(LinesAndTargetTest, StrokesHaveTheirWidthsPositionsAndRadii) {
  const TargetCase& c = GetParam();
  TPixReference frame = NewTestFrame(c.width, c.height, c.aspect);
  DrawOver(frame.get(), kWhite, [&](const DrawingSurface& surface) {
    ASSERT_EQ(surface.drawing.drawingWidth, c.drawingWidth);
    DrawLinesAndTarget(surface.drawing, kBlack, kBlack);
  });
  const double ppu = c.pixelsPerUnit;
  const double H = c.height;
  const double cx = c.drawingWidth * 0.5 * ppu;  // centre in pixels
  const double cy = H * 0.5;

  // The cross, near the top and near the left edge.
  const auto lineFrom = static_cast<int32_t>(cx) - 10;
  ExpectStroke(RowProfile(frame.get(), 1, lineFrom, lineFrom + 20, kWhite, kBlack), c.linePen * ppu, cx,
               "vertical line", c);
  const auto rowFrom = static_cast<int32_t>(cy) - 10;
  ExpectStroke(ColumnProfile(frame.get(), 1, rowFrom, rowFrom + 20, kWhite, kBlack), c.linePen, cy, "horizontal line",
               c);

  // Both rings along a row above the centre, right and left of the cross.
  const auto row = static_cast<int32_t>(std::floor(cy - kProbeOffset * H));
  const auto apart = static_cast<int32_t>(kRingsApart * H * ppu);
  const auto near = static_cast<int32_t>(kPastTheCross * H * ppu);
  const auto centreColumn = static_cast<int32_t>(cx);
  for (const auto& ring : {std::pair{kOuter, "outer ring"}, std::pair{kInner, "inner ring"}}) {
    const auto chord = ChordThroughRing(ring.first * H, c.targetPen, cy - (row + 1), cy - row);
    const bool outer = ring.first == kOuter;
    const Profile right = outer
                              ? RowProfile(frame.get(), row, centreColumn + apart, c.width, kWhite, kBlack)
                              : RowProfile(frame.get(), row, centreColumn + near, centreColumn + apart, kWhite, kBlack);
    const Profile left = outer
                             ? RowProfile(frame.get(), row, 0, centreColumn - apart, kWhite, kBlack)
                             : RowProfile(frame.get(), row, centreColumn - apart, centreColumn - near, kWhite, kBlack);
    ExpectStroke(right, chord.length * ppu, cx + chord.middle * ppu, ring.second, c);
    ExpectStroke(left, chord.length * ppu, cx - chord.middle * ppu, ring.second, c);
  }

  // The outer ring up a column right of the cross: vertical distances are
  // pixels, so with non-square pixels the ring is wider than tall in pixels
  // and round in canvas units.
  const auto column = centreColumn + static_cast<int32_t>(kProbeOffset * H * ppu);
  const double dFrom = column / ppu - c.drawingWidth * 0.5, dTo = (column + 1) / ppu - c.drawingWidth * 0.5;
  const auto chord = ChordThroughRing(kOuter * H, c.targetPen, dFrom, dTo);
  const auto topApart = static_cast<int32_t>(cy - kRingsApart * H);
  ExpectStroke(ColumnProfile(frame.get(), column, 0, topApart, kWhite, kBlack), chord.length, cy - chord.middle,
               "outer ring, top", c);

  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  EXPECT_TRUE(strobane::test::WriteFramePng(
      frame.get(), strobane::test::OutputPath("target-" + name.substr(name.find('/') + 1) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LinesAndTargetTest,
    ::testing::Values(TargetCase{720, 480, TPIX_SQUARE_PIXELS, 720, 1.8, 4, 1.0},
                      TargetCase{160, 120, TPIX_SQUARE_PIXELS, 160, 0.5, 1, 1.0},   // 0.4 raised
                      TargetCase{100, 75, TPIX_SQUARE_PIXELS, 100, 0.5, 0.5, 1.0},  // floor 0 raised
                      TargetCase{720, 481, TPIX_SQUARE_PIXELS, 720, 1.8, 4, 1.0},   // centre on a half unit
                      TargetCase{720, 480, TPIX_ASPECT(10, 11), 655, 1.6375, 4, 1.1},
                      TargetCase{1920, 1080, TPIX_SQUARE_PIXELS, 1920, 4.8, 12, 1.0}),
    [](const ::testing::TestParamInfo<TargetCase>& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_drawn" +
             std::to_string(info.param.drawingWidth);
    });

class TargetColoursTest : public HostFixture {};

TEST_F(TargetColoursTest, CirclesLieOverTheCrossEachInItsOwnColour) {
  constexpr uint32_t kRed = 0x0000FF;  // red in byte 0
  constexpr uint32_t kBlue = 0xFF0000;
  TPixReference frame = NewTestFrame(1920, 1080);
  DrawOver(frame.get(), kWhite, [&](const DrawingSurface& s) { DrawLinesAndTarget(s.drawing, kRed, kBlue); });
  // Line 4.8 wide over 957.6..962.4; the outer ring 12 wide over 480..492
  // units right of the centre, crossing the horizontal line at 537.6..542.4.
  EXPECT_TRUE(Near(PixelAt(frame.get(), 959, 5), Rgb(kRed))) << std::hex << PixelAt(frame.get(), 959, 5);
  EXPECT_TRUE(Near(PixelAt(frame.get(), 960 + 486, 539), Rgb(kBlue))) << "the ring is drawn after the line";
  EXPECT_TRUE(Near(PixelAt(frame.get(), 960 - 432, 540), Rgb(kBlue))) << "inner ring";
  EXPECT_EQ(PixelAt(frame.get(), 700, 5), Rgb(kWhite));
  EXPECT_EQ(PixelAt(frame.get(), 960, 540 - 300), Rgb(kRed)) << "inside the rings only the line";
}

}  // namespace
