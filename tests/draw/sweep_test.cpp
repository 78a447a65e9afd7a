// The sweep: which part of the frame the wedge paints at a given angle, its
// outline's width, and the black band along the edges for wide pens.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "draw/layers.h"
#include "layer_probes.h"

using namespace strobane;

namespace {

using layer_test::DrawOver;
using layer_test::Near;
using layer_test::Rgb;
using layer_test::RowProfile;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBackground = 0x302010;  // red 0x10, green 0x20, blue 0x30
constexpr uint32_t kWipe = 0x40C0E0;        // red 0xE0, green 0xC0, blue 0x40
// Canvas units from either radius, the centre or the frame's edge within
// which pixels are left unprobed: half the pen, antialiasing, slack.
constexpr double kEdgeMargin = 4.0;

struct WedgeCase {
  int32_t width;
  int32_t height;
  uint32_t aspect;
  double angle;
};

std::string Describe(const WedgeCase& c) {
  std::ostringstream out;
  out << c.width << "x" << c.height << " aspect " << (c.aspect >> 16) << "/" << (c.aspect & 0xFFFF) << " angle "
      << c.angle;
  return out.str();
}

void PrintTo(const WedgeCase& c, std::ostream* out) { *out << Describe(c); }

class SweepWedgeTest : public HostFixture, public ::testing::WithParamInterface<WedgeCase> {};

// Distance from p to the ray from the origin in direction (sin a, -cos a):
// the hand at angle a, clockwise from straight up, y downwards.
double DistanceToHand(double x, double y, double a) {
  const double dx = std::sin(a), dy = -std::cos(a);
  const double along = x * dx + y * dy;
  if (along <= 0) return std::hypot(x, y);
  return std::abs(x * dy - y * dx);
}

TEST_P(SweepWedgeTest, PaintsTheSectorFromTwelveOClockClockwise) {
  const WedgeCase& c = GetParam();
  TPixReference frame = NewTestFrame(c.width, c.height, c.aspect);
  int32_t drawingWidth = 0;
  DrawOver(frame.get(), kBackground, [&](const DrawingSurface& surface) {
    drawingWidth = surface.drawing.drawingWidth;
    DrawSweep(surface.drawing, kWipe, c.angle);
  });
  // Canvas units per pixel across; rows are canvas units already.
  const double across = static_cast<double>(drawingWidth) / c.width;
  const double centreX = drawingWidth * 0.5, centreY = c.height * 0.5;
  int32_t inside = 0, outside = 0, wrong = 0;
  std::ostringstream firstWrong;
  for (int32_t py = 0; py < c.height; py += 3) {
    for (int32_t px = 0; px < c.width; px += 3) {
      const double x = (px + 0.5) * across - centreX;
      const double y = (py + 0.5) - centreY;
      if (DistanceToHand(x, y, 0) < kEdgeMargin || DistanceToHand(x, y, c.angle) < kEdgeMargin) continue;
      const double nearestEdge =
          std::min({(px + 0.5) * across, drawingWidth - (px + 0.5) * across, py + 0.5, c.height - (py + 0.5)});
      if (nearestEdge < kEdgeMargin) continue;
      double theta = std::atan2(x, -y);
      if (theta < 0) theta += 2 * kPi;
      const bool inWedge = theta < c.angle;
      (inWedge ? inside : outside)++;
      const uint32_t expected = inWedge ? Rgb(kWipe) : Rgb(kBackground);
      const uint32_t actual = PixelAt(frame.get(), px, py);
      if (actual != expected && wrong++ == 0)
        firstWrong << " first at (" << px << ", " << py << "): " << std::hex << actual << " not " << expected;
    }
  }
  EXPECT_EQ(wrong, 0) << Describe(c) << firstWrong.str();
  EXPECT_GT(inside, 5) << Describe(c) << ": too few probes inside the wedge";
  EXPECT_GT(outside, 5) << Describe(c) << ": too few probes outside the wedge";
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  EXPECT_TRUE(strobane::test::WriteFramePng(
      frame.get(), strobane::test::OutputPath("sweep-" + name.substr(name.find('/') + 1) + ".png")));
}

std::vector<WedgeCase> WedgeCases() {
  std::vector<WedgeCase> cases;
  const double angles[] = {0.2, kPi / 4,           kPi / 2,           3 * kPi / 4 + 0.1,
                           kPi, 5 * kPi / 4 + 0.3, 7 * kPi / 4 + 0.1, 2 * kPi - 0.1};
  for (const auto& size : {std::pair{640, 360}, std::pair{360, 640}})
    for (const double a : angles) cases.push_back({size.first, size.second, TPIX_SQUARE_PIXELS, a});
  // Non-square pixels: the hand turns evenly in canvas units.
  for (const double a : {1.0, 2.5, 4.0}) cases.push_back({720, 480, TPIX_ASPECT(10, 11), a});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Angles, SweepWedgeTest, ::testing::ValuesIn(WedgeCases()),
                         [](const ::testing::TestParamInfo<WedgeCase>& info) {
                           const WedgeCase& c = info.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  (c.aspect == TPIX_SQUARE_PIXELS ? "" : "_aspect10of11") + "_milliradians" +
                                  std::to_string(static_cast<int>(c.angle * 1000));
                         });

class SweepTest : public HostFixture {};

TEST_F(SweepTest, OutlinePenIsAHundredAndFiftiethOfTheDrawingWidth) {
  const struct {
    int32_t width, height;
    uint32_t aspect;
    int32_t drawingWidth;
    double pen;  // canvas units
  } cases[] = {
      {120, 90, TPIX_SQUARE_PIXELS, 120, 1},    // 0.8 raised to the minimum
      {720, 480, TPIX_ASPECT(10, 11), 655, 4},  // 4.37 floored
      {720, 480, TPIX_SQUARE_PIXELS, 720, 4},   // 4.8 floored
      {1920, 1080, TPIX_SQUARE_PIXELS, 1920, 12},
  };
  // Wipe and background alike: only the black outline shows.
  constexpr uint32_t kWhite = 0xFFFFFF;
  for (const auto& c : cases) {
    TPixReference frame = NewTestFrame(c.width, c.height, c.aspect);
    DrawOver(frame.get(), kWhite, [&](const DrawingSurface& surface) {
      ASSERT_EQ(surface.drawing.drawingWidth, c.drawingWidth);
      DrawSweep(surface.drawing, kWhite, kPi);
    });
    // Across the upright hand, halfway between the top and the centre; the
    // canvas transform widens canvas units by 1 / aspect.
    const double pixelsPerUnit = c.aspect == TPIX_SQUARE_PIXELS ? 1.0 : 11.0 / 10.0;
    const double handX = c.drawingWidth * 0.5 * pixelsPerUnit;
    const auto from = static_cast<int32_t>(handX) - 20;
    const auto profile = RowProfile(frame.get(), c.height / 4, from, from + 40, 0xFFFFFF, 0x000000);
    EXPECT_NEAR(profile.coverage, c.pen * pixelsPerUnit, 0.05) << "W' " << c.drawingWidth;
    EXPECT_NEAR(profile.centroid, handX, 0.05) << "W' " << c.drawingWidth;
  }
}

TEST_F(SweepTest, WidePenLeavesABlackBandAlongTheEdgesTheWedgeTouches) {
  // 1920 wide: pen 12 on a path 2 units outside the frame, so 4 units show.
  TPixReference wide = NewTestFrame(1920, 1080);
  DrawOver(wide.get(), kBackground, [](const DrawingSurface& s) { DrawSweep(s.drawing, kWipe, kPi / 2); });
  for (const int32_t x : {1100, 1500, 1900}) {
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(wide.get(), x, y), 0x000000u) << x << ", " << y;
    EXPECT_EQ(PixelAt(wide.get(), x, 4), Rgb(kWipe)) << x;
    EXPECT_EQ(PixelAt(wide.get(), x, 8), Rgb(kWipe)) << x;
  }
  // The top edge left of the hand belongs to no part of the wedge.
  EXPECT_EQ(PixelAt(wide.get(), 400, 0), Rgb(kBackground));

  // 720 wide: pen 4 ends exactly at the edge.
  TPixReference narrow = NewTestFrame(720, 480);
  DrawOver(narrow.get(), kBackground, [](const DrawingSurface& s) { DrawSweep(s.drawing, kWipe, kPi / 2); });
  EXPECT_EQ(PixelAt(narrow.get(), 500, 0), Rgb(kWipe));
  EXPECT_EQ(PixelAt(narrow.get(), 719, 0), Rgb(kWipe));
}

TEST_F(SweepTest, AngleOnAThresholdDrawsTheSameAsJustAboveIt) {
  // Exactly pi/4 adds no corner; the hand itself reaches past the corner
  // direction, so inside the frame nothing differs from an angle a hair above.
  TPixReference at = NewTestFrame(640, 360), above = NewTestFrame(640, 360);
  DrawOver(at.get(), kBackground, [](const DrawingSurface& s) { DrawSweep(s.drawing, kWipe, kPi / 4); });
  DrawOver(above.get(), kBackground,
           [](const DrawingSurface& s) { DrawSweep(s.drawing, kWipe, std::nextafter(kPi / 4, 4.0)); });
  EXPECT_EQ(strobane::test::ColourChecksum(at.get()), strobane::test::ColourChecksum(above.get()));
}

}  // namespace
