// Fills and strokes of paths: polygons, fill modes, pen geometry, arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "inkwell/canvas_fixture.h"

namespace inkwell_test {
namespace {

using moxui::inkwell::BrushP;
using moxui::inkwell::PathP;
using moxui::inkwell::PenP;
using moxui::inkwell::Point;

struct Probe {
  int32_t x, y;
  bool inked;
};

class PathsTest : public CanvasFixture {
 protected:
  // Tests that draw more than one picture call this again by hand and count on a buffer without
  // ink from the picture before.
  void SetUp() override {
    ASSERT_NE(Bind({100, 100}), nullptr);
    canvas().SetCanvasFlag(true);
  }
  // Looks at red alone, which is enough because the helpers below draw in kRed. A partly covered
  // edge pixel counts as inked too.
  bool Inked(int32_t x, int32_t y) { return buffer().At(x, y).red != 0; }
  // Uses EXPECT, so one wrong probe does not hide the others and the message names its
  // coordinates.
  void ExpectProbes(std::initializer_list<Probe> probes, const char* what) {
    for (const Probe& p : probes) EXPECT_EQ(Inked(p.x, p.y), p.inked) << what << " at (" << p.x << ", " << p.y << ")";
  }
  void Stroke(PathP& path, float width) {
    PenP pen(supplier(), kRed, width);
    canvas().StrokePath(pen.get(), path.get());
  }
  void Fill(PathP& path, int32_t mode) {
    BrushP brush(supplier(), kRed);
    canvas().FillPath(brush.get(), path.get(), mode);
  }
};

// The slanted side is the line x + y = 100: (80, 12) adds up to 92 and is inside, (60, 60) adds up
// to 120 and is outside.
TEST_F(PathsTest, TriangleFillsItsInsideOnly) {
  PathP path(supplier());
  path->MoveTo({10, 10});
  path->LineTo({90, 10});
  path->LineTo({10, 90});
  path->Close();
  Fill(path, 1);
  ExpectProbes({{20, 20, true},
                {12, 80, true},
                {80, 12, true},
                {60, 60, false},
                {80, 80, false},
                {5, 50, false},
                {50, 5, false}},
               "triangle");
  EXPECT_EQ(buffer().At(20, 20), (Bgrx{0, 0, 255, 0})) << "the inside is solid";
}

// Two rectangles on the same turn: winding fills the inner one, even-odd leaves a hole.
TEST_F(PathsTest, FillModeOneIsNonZeroWindingOthersEvenOdd) {
  struct Case {
    int32_t mode;
    bool innerInked;
  };
  // The point (50, 50) lies in both rectangles, so its winding number is 2: not zero, hence filled
  // by mode 1, but even, hence a hole for modes 0 and 2.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SetUp();
    PathP path(supplier());
    path->AddRect({10, 10, 90, 90});
    path->AddRect({30, 30, 70, 70});
    Fill(path, c.mode);
    ExpectProbes({{20, 50, true}, {50, 50, c.innerInked}, {95, 50, false}}, c.mode == 1 ? "winding" : "even-odd");
  }
}

TEST_F(PathsTest, StrokeIsCentredOnThePathWithButtEnds) {
  PathP path(supplier());
  path->MoveTo({50, 20});
  path->LineTo({50, 80});
  Stroke(path, 4);
  // A width of 4 around x = 50 covers 48 to 52, which is exactly the pixels 48 to 51, so they must
  // be solid red with no blending.
  for (int32_t x = 48; x <= 51; ++x) EXPECT_EQ(buffer().At(x, 50), (Bgrx{0, 0, 255, 0})) << "x " << x;
  ExpectProbes({{46, 50, false}, {47, 50, false}, {52, 50, false}, {53, 50, false}}, "beside the line");
  // Butt ends stop at the end points: y from 20 to 80 covers the pixels 20 to 79 and nothing
  // beyond.
  ExpectProbes({{50, 20, true}, {50, 79, true}, {50, 19, false}, {50, 80, false}}, "butt ends");
}

TEST_F(PathsTest, CornersAreMitred) {
  PathP path(supplier());
  path->MoveTo({20, 20});
  path->LineTo({80, 20});
  path->LineTo({80, 80});
  // Half the width is 4, so the mitred tip of the corner at (80, 20) reaches (84, 16), and (83,
  // 16) is the last pixel inside it.
  Stroke(path, 8);
  // The outer corner's square tip exists only with a miter join.
  ExpectProbes({{83, 16, true}, {83, 50, true}, {50, 16, true}, {85, 15, false}}, "corner");
}

TEST_F(PathsTest, FullCircleStrokesItsRingAndFillsItsDisc) {
  PathP ring(supplier());
  ring->AddArc({50, 50}, 30, 0, 360);
  Stroke(ring, 2);
  ExpectProbes({{80, 50, true},
                {79, 50, true},
                {50, 20, true},
                {19, 50, true},
                {50, 79, true},
                {50, 50, false},
                {70, 50, false},
                {83, 50, false}},
               "ring");
  // On the diagonal as well: a polygon with few sides would miss.
  const int32_t d = static_cast<int32_t>(std::lround(50 + 30 * std::numbers::sqrt2 / 2));
  // Here d is 71, since 30 / sqrt(2) is about 21.2. The pixel's centre (71.5, 71.5) is about 30.4
  // from the circle's centre, within the stroke's 29 to 31.
  EXPECT_TRUE(Inked(d, d));

  SetUp();
  PathP disc(supplier());
  disc->AddArc({50, 50}, 30, 0, 360);
  Fill(disc, 1);
  // The probe (75, 75) lies inside the circle's bounding square but about 36 from its centre, so a
  // filled square would fail here.
  ExpectProbes({{50, 50, true}, {75, 50, true}, {50, 25, true}, {85, 50, false}, {75, 75, false}}, "disc");
}

TEST_F(PathsTest, ArcStartsItsOwnSubpathAndTurnsClockwise) {
  PathP path(supplier());
  // This point is the bait for a joining line: a segment from here to (80, 50) would pass through
  // (45, 70), which is probed below.
  path->MoveTo({10, 90});
  path->AddArc({50, 50}, 30, 0, 90);  // from 3 o'clock down to 6 o'clock
  Stroke(path, 2);
  // Canvas y grows downwards, so positive degrees turn clockwise on the picture: 45 gives (71,
  // 71), below the centre, and -45 gives (71, 28), above it.
  const auto onArc = [](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return Probe{static_cast<int32_t>(50 + 30 * std::cos(a)), static_cast<int32_t>(50 + 30 * std::sin(a)), true};
  };
  const Probe below = onArc(45);
  // The mirrored point must stay empty; an arc turning the other way would ink it.
  Probe above = onArc(-45);
  above.inked = false;
  ExpectProbes({below, above, {50, 80, true}, {80, 50, true}}, "quarter arc");
  // No segment from the earlier point (10, 90) to the arc's start (80, 50).
  ExpectProbes({{45, 70, false}, {30, 79, false}}, "no joining line");
}

}  // namespace
}  // namespace inkwell_test
