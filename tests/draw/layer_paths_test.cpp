// The layers' drawing operations as the drawing library receives them: every
// vertex of the sweep's wedge, the corners it adds at each angle (only past
// a threshold, never on it), the cross, the circles and the cue mark, each
// pen's width and colour, the order of fills and strokes, and that every
// object a layer makes is released before it returns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "abi/leader_settings.h"
#include "draw/layers.h"
#include "recording_supplier.h"

namespace {

using layer_test::CanvasOp;
using layer_test::DrawingLog;
using layer_test::LoggingSurface;
using layer_test::PathOp;
using moxui::inkwell::ColorRGBA;

constexpr double kPi = 3.14159265358979323846;
// The three components differ, so a mix-up of channels cannot pass.
constexpr uint32_t kWipe = 0x40C0E0;  // red 0xE0, green 0xC0, blue 0x40

// Unpacks a settings word with red in the lowest byte. Alpha is compared exactly, since it must be
// 1 whatever the word holds.
void ExpectColour(const ColorRGBA& actual, uint32_t word, const char* what) {
  EXPECT_FLOAT_EQ(actual.red, static_cast<float>(word & 0xFFu) / 255.0f) << what;
  EXPECT_FLOAT_EQ(actual.green, static_cast<float>((word >> 8) & 0xFFu) / 255.0f) << what;
  EXPECT_FLOAT_EQ(actual.blue, static_cast<float>((word >> 16) & 0xFFu) / 255.0f) << what;
  EXPECT_EQ(actual.alpha, 1.0f) << what;
}

// Expected values are worked out in double and narrowed here, because the log holds floats. The
// index tells which vertex of a path failed.
void ExpectPoint(const PathOp& op, PathOp::Kind kind, double x, double y, const char* what, size_t index) {
  EXPECT_EQ(op.kind, kind) << what << ", operation " << index;
  EXPECT_FLOAT_EQ(op.x, static_cast<float>(x)) << what << ", operation " << index;
  EXPECT_FLOAT_EQ(op.y, static_cast<float>(y)) << what << ", operation " << index;
}

// Circles are expected as one full arc from 0 through 360 degrees, not as two halves or a chain of
// curves.
void ExpectArc(const PathOp& op, double x, double y, double radius, const char* what) {
  EXPECT_EQ(op.kind, PathOp::Kind::kArc) << what;
  EXPECT_FLOAT_EQ(op.x, static_cast<float>(x)) << what;
  EXPECT_FLOAT_EQ(op.y, static_cast<float>(y)) << what;
  EXPECT_FLOAT_EQ(op.radius, static_cast<float>(radius)) << what;
  EXPECT_EQ(op.start, 0.0f) << what;
  EXPECT_EQ(op.sweep, 360.0f) << what;
}

// --- Sweep -------------------------------------------------------------

enum Corner { kTopRight = 1, kBottomRight = 2, kBottomLeft = 4, kTopLeft = 8 };

// One angle on one canvas size. The corners are bits, so a case can name several, and the test
// adds them in clockwise order from the top right whatever order the mask was written in.
struct WedgeCase {
  const char* what;
  int32_t width, height;  // W' and H
  double angle;
  int corners;          // the corner vertices the path must hold, in clockwise order
  double handX, handY;  // the hand's end, where given by hand (NaN: only by the formula)
};

// GoogleTest finds this overload by argument type and prints the case's name on failure instead of
// the struct's raw bytes.
void PrintTo(const WedgeCase& c, std::ostream* out) { *out << c.what; }

class SweepPathTest : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(SweepPathTest, WedgeRunsFromTheCentreUpAroundThePassedCornersToTheHand) {
  const WedgeCase& c = GetParam();
  LoggingSurface logging(c.width, c.height);
  DrawSweep(logging.canvas(), kWipe, c.angle);
  const DrawingLog& log = logging.log();
  ASSERT_EQ(log.ops.size(), 2u) << c.what;
  EXPECT_EQ(log.ops[0].kind, CanvasOp::Kind::kFill) << c.what << ": filled first";
  EXPECT_EQ(log.ops[1].kind, CanvasOp::Kind::kStroke) << c.what << ": then outlined";
  EXPECT_EQ(log.ops[0].mode, 1) << c.what;
  // Three objects for two operations means the fill and the stroke share a single path.
  EXPECT_EQ(log.made, 3) << c.what << ": one pen, one brush, one path";
  EXPECT_EQ(log.live, 0) << c.what << ": all dropped before returning";

  const double w = c.width, h = c.height;
  struct Vertex {
    double x, y;
  };
  // The wedge starts at the centre and goes straight up to 2 units above the canvas. The corners
  // lie 2 units outside too, so on 640 x 360 the top right one is (642, -2).
  std::vector<Vertex> expected = {{w * 0.5, h * 0.5}, {w * 0.5, -2}};
  if (c.corners & kTopRight) expected.push_back({w + 2, -2});
  if (c.corners & kBottomRight) expected.push_back({w + 2, h + 2});
  if (c.corners & kBottomLeft) expected.push_back({-2, h + 2});
  if (c.corners & kTopLeft) expected.push_back({-2, -2});
  // The hand is as long as the larger side, so its end lies outside the canvas at every angle.
  // Angle 0 points up and y grows downwards, hence the - pi/2. A quarter turn on 640 x 360 gives
  // (640 x 1 + 320, 640 x 0 + 180) = (960, 180).
  const double reach = std::max(c.width, c.height);
  // NaN compares unequal even to itself, so isnan is the only way to recognise kNoHand.
  const double handX = std::isnan(c.handX) ? reach * std::cos(c.angle - kPi / 2) + w * 0.5 : c.handX;
  const double handY = std::isnan(c.handY) ? reach * std::sin(c.angle - kPi / 2) + h * 0.5 : c.handY;
  expected.push_back({handX, handY});
  // The path returns to the centre by an explicit line, not by a close operation.
  expected.push_back({w * 0.5, h * 0.5});

  for (const CanvasOp& op : log.ops) {
    // Must be fatal, as the loop below indexes op.path by the expected size. Fill and stroke are
    // both held to the same vertices.
    ASSERT_EQ(op.path.size(), expected.size()) << c.what;
    for (size_t i = 0; i < expected.size(); ++i) {
      ExpectPoint(op.path[i], i == 0 ? PathOp::Kind::kMoveTo : PathOp::Kind::kLineTo, expected[i].x, expected[i].y,
                  c.what, i);
    }
  }
  ExpectColour(log.ops[0].colour, kWipe, "wipe brush");
  ExpectColour(log.ops[1].colour, kBlack, "outline pen");
}

constexpr double kNoHand = std::numeric_limits<double>::quiet_NaN();
// The corner thresholds are odd multiples of pi/4, not the canvas's own diagonal, which on 640 x
// 360 lies at about 60.6 degrees. Just past 45 degrees the corner (642, -2) is already added,
// though the hand leaves the top at about x = 502. The surplus triangle runs from there to the
// hand's end near (772, -272), wholly above the canvas, so nothing extra shows.
const double kQuarter = kPi / 4.0;
const double kThreeQuarters = 3.0 * kPi / 4.0;
const double kFiveQuarters = 5.0 * kPi / 4.0;
const double kSevenQuarters = 7.0 * kPi / 4.0;

// Each threshold is tested on the value itself, and the first two also one double above it through
// nextafter. Such a pair fails if the comparison becomes >= or the constant shifts by a single
// rounding step. Hands given as numbers check the formula in the test independently.
const WedgeCase kWedgeCases[] = {
    {"small angle: no corner", 640, 360, 0.2, 0, kNoHand, kNoHand},
    {"exactly pi/4: the corner is not added", 640, 360, kQuarter, 0, kNoHand, kNoHand},
    {"just past pi/4", 640, 360, std::nextafter(kQuarter, 4.0), kTopRight, kNoHand, kNoHand},
    {"quarter turn: hand straight right", 640, 360, kPi / 2, kTopRight, 960, 180},
    {"exactly 3pi/4", 640, 360, kThreeQuarters, kTopRight, kNoHand, kNoHand},
    {"just past 3pi/4", 640, 360, std::nextafter(kThreeQuarters, 4.0), kTopRight | kBottomRight, kNoHand, kNoHand},
    {"half turn: hand straight down", 640, 360, kPi, kTopRight | kBottomRight, 320, 820},
    {"exactly 5pi/4", 640, 360, kFiveQuarters, kTopRight | kBottomRight, kNoHand, kNoHand},
    {"past 5pi/4", 640, 360, kFiveQuarters + 0.3, kTopRight | kBottomRight | kBottomLeft, kNoHand, kNoHand},
    {"three quarters: hand straight left", 640, 360, 3 * kPi / 2, kTopRight | kBottomRight | kBottomLeft, -320, 180},
    {"exactly 7pi/4", 640, 360, kSevenQuarters, kTopRight | kBottomRight | kBottomLeft, kNoHand, kNoHand},
    {"just below a full turn: every corner", 640, 360, 2 * kPi - 0.1, kTopRight | kBottomRight | kBottomLeft | kTopLeft,
     kNoHand, kNoHand},
    {"taller than wide: reach is the height", 360, 640, kPi / 2, kTopRight, 180 + 640, 320},
    {"non-square pixels: canvas units", 655, 480, kPi, kTopRight | kBottomRight, 327.5, 240 + 655},
};

INSTANTIATE_TEST_SUITE_P(Angles, SweepPathTest, ::testing::ValuesIn(kWedgeCases));

// The width is floor(W' / 150), raised to 1: 299 gives 1, 300 gives 2, 749 gives 4 and 750 gives
// 5, while 120 would give 0 and is raised.
TEST(SweepPen, OutlineIsAHundredAndFiftiethOfTheDrawingWidthAtLeastOne) {
  const struct {
    int32_t width;
    float pen;
  } cases[] = {{720, 4}, {655, 4}, {120, 1}, {1920, 12}, {150, 1}, {299, 1}, {300, 2}, {749, 4}, {750, 5}};
  for (const auto& c : cases) {
    LoggingSurface logging(c.width, 480);
    DrawSweep(logging.canvas(), kWipe, 1.0);
    ASSERT_EQ(logging.log().ops.size(), 2u);
    // Compared exactly, because the pen must be a whole number here and not the unrounded 4.8 of
    // W' 720.
    EXPECT_EQ(logging.log().ops[1].width, c.pen) << "W' " << c.width;
  }
}

// --- Lines and target --------------------------------------------------

struct TargetCase {
  const char* what;
  int32_t width, height;
  // The two pens follow the width and the radii follow the height. The line pen is W' / 400 and
  // the target pen floor(W' / 150), both raised to at least 0.5; the radii are 0.45 H and 0.4 H.
  float linePen, targetPen;
  double outer, inner;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.what; }

class TargetPathTest : public ::testing::TestWithParam<TargetCase> {};

// The order is part of the result: the circles are stroked after the cross, so the target's colour
// covers the lines where they meet.
TEST_P(TargetPathTest, CrossThenOuterThenInnerCircle) {
  const TargetCase& c = GetParam();
  constexpr uint32_t kLine = 0x112233, kTarget = 0x445566;
  LoggingSurface logging(c.width, c.height);
  DrawLinesAndTarget(logging.canvas(), kLine, kTarget);
  const DrawingLog& log = logging.log();
  ASSERT_EQ(log.ops.size(), 3u) << c.what;
  for (const CanvasOp& op : log.ops) EXPECT_EQ(op.kind, CanvasOp::Kind::kStroke) << c.what << ": nothing filled";
  // Five objects for three strokes means both circles use the same pen.
  EXPECT_EQ(log.made, 5) << c.what << ": two pens, three paths";
  EXPECT_EQ(log.live, 0) << c.what;

  const double w = c.width, h = c.height;
  const CanvasOp& cross = log.ops[0];
  // Both lines of the cross are in one path, and the second moveTo keeps them from being joined by
  // a diagonal.
  ASSERT_EQ(cross.path.size(), 4u) << c.what;
  ExpectPoint(cross.path[0], PathOp::Kind::kMoveTo, w * 0.5, 0, c.what, 0);
  ExpectPoint(cross.path[1], PathOp::Kind::kLineTo, w * 0.5, h, c.what, 1);
  ExpectPoint(cross.path[2], PathOp::Kind::kMoveTo, 0, h * 0.5, c.what, 2);
  ExpectPoint(cross.path[3], PathOp::Kind::kLineTo, w, h * 0.5, c.what, 3);
  // The line pen keeps its fraction (655 / 400 = 1.6375), so it gets a float tolerance; the target
  // pen below is compared exactly.
  EXPECT_FLOAT_EQ(cross.width, c.linePen) << c.what;
  ExpectColour(cross.colour, kLine, "line pen");

  const double radii[] = {c.outer, c.inner};
  for (int i = 0; i < 2; ++i) {
    const CanvasOp& circle = log.ops[1 + i];
    ASSERT_EQ(circle.path.size(), 1u) << c.what;
    ExpectArc(circle.path[0], w * 0.5, h * 0.5, radii[i], c.what);
    EXPECT_EQ(circle.width, c.targetPen) << c.what;
    ExpectColour(circle.colour, kTarget, "target pen");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TargetPathTest,
    ::testing::Values(TargetCase{"720 x 480", 720, 480, 1.8f, 4, 216, 192},
                      TargetCase{"W' 160: line raised to 0.5", 160, 120, 0.5f, 1, 54, 48},
                      TargetCase{"W' 100: target floor 0 raised to 0.5", 100, 75, 0.5f, 0.5f, 33.75, 30},
                      TargetCase{"odd height: centre on a half unit", 720, 481, 1.8f, 4, 216.45, 192.4},
                      TargetCase{"W' 655 of a 720-pixel frame", 655, 480, 1.6375f, 4, 216, 192},
                      TargetCase{"1920 x 1080", 1920, 1080, 4.8f, 12, 486, 432},
                      TargetCase{"W' 200: line exactly 0.5", 200, 150, 0.5f, 1, 67.5, 60}));

// --- Cue mark ----------------------------------------------------------

TEST(CueMarkPath, OneNearWhiteCircleOutlinedNearTheTopRightCorner) {
  // Here s is 0.075 W' truncated to a whole number; the centre is (W' - 1.5 s, 1.5 s), the radius
  // s / 2 and the pen floor(W' / 75), at least 1. For 720, s = 54 gives the centre (639, 81), the
  // radius 27 and the pen 9. Truncating s first matters: 100 gives 7, not 7.5, and so a radius of
  // 3.5.
  const struct {
    int32_t width;
    double centreX, centreY, radius;
    float pen;
  } cases[] = {
      {720, 639, 81, 27, 9},        // s = 54
      {1920, 1704, 216, 72, 25},    // s = 144
      {100, 89.5, 10.5, 3.5, 1},    // s = 7; pen floor(1.33) = 1
      {655, 581.5, 73.5, 24.5, 8},  // s = 49.125 truncated to 49
      {60, 54, 6, 2, 1},            // s = 4.5 truncated to 4; pen floor(0.8) raised to 1
  };
  for (const auto& c : cases) {
    // The height stays at 480 for every width, so the expected values cannot depend on it.
    LoggingSurface logging(c.width, 480);
    DrawCueMark(logging.canvas());
    const DrawingLog& log = logging.log();
    ASSERT_EQ(log.ops.size(), 1u) << c.width;
    EXPECT_EQ(log.ops[0].kind, CanvasOp::Kind::kStroke) << c.width << ": outlined, never filled";
    ASSERT_EQ(log.ops[0].path.size(), 1u) << c.width;
    ExpectArc(log.ops[0].path[0], c.centreX, c.centreY, c.radius, "cue mark");
    EXPECT_EQ(log.ops[0].width, c.pen) << c.width;
    ExpectColour(log.ops[0].colour, kNearWhite, "cue mark pen");
    EXPECT_EQ(log.made, 2) << c.width << ": one path, one pen";
    EXPECT_EQ(log.live, 0) << c.width;
  }
}

}  // namespace
