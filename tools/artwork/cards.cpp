// The drawings of the 22 artwork images. Each draw function paints the
// shapes of one image on a layer of the image's exact size: lettering,
// rings, bars. Whether those shapes become ink or the clear part, and the
// mirroring, is the card table's business (Render).
//
// Whole-frame images are stretched over the frame, often from 4:3 to 16:9,
// so lettering keeps at least about 12 % of the width from the side edges.
#include "cards.h"

#include <cmath>

namespace strobane::artwork_tool {

namespace {

// ---- Head frames, 640 pixels wide -------------------------------------

// SPLICE: SPLICE over HERE, with a broad upward arrow behind both words.
// A band of ink keeps the clear letters apart from the clear arrow where
// they cross it. Mirrored by the table: HERE above SPLICE, the arrow
// pointing down.
InkImage DrawSplice(const Fonts& f, int w, int h) {
  constexpr double kCap = 80;          // cap height of both words, px
  constexpr double kMaxWidth = 420;    // widest word, px
  constexpr double kSpliceY = 200;     // centre of SPLICE's caps
  constexpr double kHereY = 316;       // centre of HERE's caps
  constexpr double kHalo = 9;          // ink between letters and arrow, px
  constexpr double kShaftWidth = 128;  // arrow shaft, px
  constexpr double kHeadWidth = 260;   // arrowhead base, px
  constexpr double kTipY = 40;         // arrow tip
  constexpr double kHeadBaseY = 138;   // where the head meets the shaft
  constexpr double kTailY = 432;       // end of the shaft
  const double cx = w / 2.0;

  Layer arrow(w, h);
  arrow.Polygon({{cx, kTipY},
                 {cx + kHeadWidth / 2, kHeadBaseY},
                 {cx + kShaftWidth / 2, kHeadBaseY},
                 {cx + kShaftWidth / 2, kTailY},
                 {cx - kShaftWidth / 2, kTailY},
                 {cx - kShaftWidth / 2, kHeadBaseY},
                 {cx - kHeadWidth / 2, kHeadBaseY}});
  TextStyle style{&f.sansCondensedBold, kCap, kMaxWidth, 1.0, 0.08};
  TextStyle haloStyle = style;
  haloStyle.weight = kHalo;
  Layer words(w, h);
  Layer halo(w, h);
  for (const auto& [word, y] : {std::pair{"SPLICE", kSpliceY}, std::pair{"HERE", kHereY}}) {
    words.Text(word, style, cx, y);
    halo.Text(word, haloStyle, cx, y);
  }
  InkImage image = arrow.Threshold();
  image.Subtract(halo.Threshold());
  image.Union(words.Threshold());
  return image;
}

// ROLLLEN: ROLL over LENGTH in the upper half of the drawing; mirrored by
// the table, the lettering lies in the lower half of the frame.
InkImage DrawRollLength(const Fonts& f, int w, int h) {
  constexpr double kCap = 74;
  constexpr double kMaxWidth = 420;
  constexpr double kRollY = 92;
  constexpr double kLengthY = 196;
  Layer layer(w, h);
  TextStyle style{&f.sansCondensedBold, kCap, kMaxWidth, 1.0, 0.08};
  layer.Text("ROLL", style, w / 2.0, kRollY);
  layer.Text("LENGTH", style, w / 2.0, kLengthY);
  return layer.Threshold();
}

// PICCOLREEL: PICTURE in heavy serif capitals, COLOR, REEL No.
InkImage DrawPictureColourReel(const Fonts& f, int w, int h) {
  constexpr double kPictureCap = 82;
  constexpr double kLineCap = 60;
  constexpr double kMaxWidth = 440;
  constexpr double kPictureY = 122;
  constexpr double kColourY = 248;
  constexpr double kReelY = 356;
  Layer layer(w, h);
  layer.Text("PICTURE", {&f.serifCondensedBold, kPictureCap, kMaxWidth, 1.0, 0.04}, w / 2.0, kPictureY);
  TextStyle line{&f.sansCondensedBold, kLineCap, kMaxWidth, 1.0, 0.10};
  layer.Text("COLOR", line, w / 2.0, kColourY);
  layer.Text("REEL No", line, w / 2.0, kReelY);
  return layer.Threshold();
}

// The sideways words of the aspect frames (OOOO, OOOO2) read from bottom to
// top, in two columns. Laid along a film strip turned a quarter to the
// right, OOOO's "TYPE OF" / "ASPECT" run on into OOOO2's "SOUND" / "RATIO".
constexpr double kSidewaysCap = 62;
constexpr double kFirstColumnX = 200;
constexpr double kSecondColumnX = 318;

// OOOO2: SOUND and RATIO, sideways, along the lower part of the frame.
InkImage DrawSoundRatio(const Fonts& f, int w, int h) {
  constexpr double kBottomMargin = 46;  // from the words' start to the bottom edge
  Layer layer(w, h);
  TextStyle style{&f.sansCondensedBold, kSidewaysCap, 0, 1.0, 0.10};
  const std::pair<const char*, double> columns[] = {{"SOUND", kFirstColumnX}, {"RATIO", kSecondColumnX}};
  for (const auto& [word, x] : columns) {
    const double length = layer.TextSize(word, style).first;
    layer.Text(word, style, x, h - kBottomMargin - length / 2, -90);
  }
  return layer.Threshold();
}

// OOOO: TYPE OF and ASPECT, sideways, reaching to the upper part of the
// frame, and a column of four rings on the right.
InkImage DrawTypeAspect(const Fonts& f, int w, int h) {
  constexpr double kTopMargin = 46;  // from the words' end to the top edge
  constexpr double kRingX = 500;
  constexpr double kRingRadius = 42;
  constexpr double kRingThickness = 11;
  constexpr double kRingPitch = 104;
  Layer layer(w, h);
  TextStyle style{&f.sansCondensedBold, kSidewaysCap, 0, 1.0, 0.10};
  const std::pair<const char*, double> columns[] = {{"TYPE OF", kFirstColumnX}, {"ASPECT", kSecondColumnX}};
  for (const auto& [word, x] : columns) {
    const double length = layer.TextSize(word, style).first;
    layer.Text(word, style, x, kTopMargin + length / 2, -90);
  }
  for (int i = 0; i < 4; ++i) layer.Ring(kRingX, h / 2.0 + (i - 1.5) * kRingPitch, kRingRadius, kRingThickness);
  return layer.Threshold();
}

// HEAD and PICTURE: one word in tall condensed capitals, centred.
// The squeeze thins the vertical stems; a horizontal dilation gives them
// their weight back.
InkImage DrawTallWord(const Fonts& f, int w, int h, const char* word, double cap, double maxWidth) {
  constexpr int kStemBoost = 4;  // px added on each side of a vertical stroke
  Layer layer(w, h);
  layer.Text(word, {&f.sansCondensedBold, cap, maxWidth - 2 * kStemBoost, 0.72, 0.10}, w / 2.0, h / 2.0);
  InkImage image = layer.Threshold();
  image.DilateHorizontally(kStemBoost);
  return image;
}

InkImage DrawHead(const Fonts& f, int w, int h) { return DrawTallWord(f, w, h, "HEAD", 230, 400); }

InkImage DrawPicture(const Fonts& f, int w, int h) { return DrawTallWord(f, w, h, "PICTURE", 200, 440); }

// PLANET: a small solid disc at the centre.
InkImage DrawPlanet(const Fonts&, int w, int h) {
  constexpr double kRadius = 15;
  Layer layer(w, h);
  layer.Disc(w / 2.0, h / 2.0, kRadius);
  return layer.Threshold();
}

// XXXX: a column of four large X at the left.
InkImage DrawCrosses(const Fonts& f, int w, int h) {
  constexpr double kCap = 88;
  constexpr double kColumnX = 118;
  constexpr double kPitch = 112;
  Layer layer(w, h);
  TextStyle style{&f.sansBold, kCap, 0, 1.0, 0};
  for (int i = 0; i < 4; ++i) layer.Text("X", style, kColumnX, h / 2.0 + (i - 1.5) * kPitch);
  return layer.Threshold();
}

// START: PICTURE over a larger START, centred.
InkImage DrawPictureStart(const Fonts& f, int w, int h) {
  constexpr double kPictureCap = 72;
  constexpr double kStartCap = 150;
  constexpr double kGap = 44;
  constexpr double kMaxWidth = 440;
  const double total = kPictureCap + kGap + kStartCap;
  const double top = (h - total) / 2;
  Layer layer(w, h);
  layer.Text("PICTURE", {&f.sansCondensedBold, kPictureCap, kMaxWidth, 1.0, 0.10}, w / 2.0, top + kPictureCap / 2);
  layer.Text("START", {&f.sansCondensedBold, kStartCap, kMaxWidth, 0.85, 0.06}, w / 2.0,
             top + kPictureCap + kGap + kStartCap / 2);
  return layer.Threshold();
}

// ---- Full-frame titles, 1280 pixels wide -------------------------------

// UNIVERSAL: VARNEL / UNIVERSAL / LEADER in heavy slab-like serif capitals.
InkImage DrawTitle(const Fonts& f, int w, int h) {
  constexpr double kCap = 128;
  constexpr double kMaxWidth = 860;
  constexpr double kPitch = 200;  // between line centres
  constexpr double kWeight = 3;   // extra weight around every outline, px
  Layer layer(w, h);
  TextStyle style{&f.serifBold, kCap, kMaxWidth, 1.0, 0.07, kWeight};
  const char* lines[] = {"VARNEL", "UNIVERSAL", "LEADER"};
  for (int i = 0; i < 3; ++i) layer.Text(lines[i], style, w / 2.0, h / 2.0 + (i - 1) * kPitch);
  return layer.Threshold();
}

// The sound-start marks share a double ring at the centre holding the
// figure and SOUND START set sideways (reading from bottom to top).
struct SoundMarkGeometry {
  static constexpr double kOuterRadius = 352;
  static constexpr double kRingThickness = 20;
  static constexpr double kRingGap = 16;
  static constexpr double kBarThickness = 30;
  static constexpr double kFigureCap = 230;
  static constexpr double kFigureXScale = 0.86;
  static constexpr double kFigureX = 80;  // figure centre, right of the ring centre
  static constexpr double kWordsCap = 44;
  static constexpr double kWordsX = -208;  // the sideways block, left of the centre
  static constexpr double kWordsLineGap = 18;
};

void DrawSoundMarkRing(const Fonts& f, Layer& layer, const char* figure) {
  using G = SoundMarkGeometry;
  const double cx = layer.Width() / 2.0;
  const double cy = layer.Height() / 2.0;
  layer.Ring(cx, cy, G::kOuterRadius, G::kRingThickness);
  layer.Ring(cx, cy, G::kOuterRadius - G::kRingThickness - G::kRingGap, G::kRingThickness);
  layer.Text(figure, {&f.sansBold, G::kFigureCap, 0, G::kFigureXScale, 0.04}, cx + G::kFigureX, cy);
  TextStyle words{&f.sansCondensedBold, G::kWordsCap, 0, 1.0, 0.12};
  const double pitch = G::kWordsCap + G::kWordsLineGap;
  // Sideways, the first line is the one further left.
  layer.Text("SOUND", words, cx + G::kWordsX - pitch / 2, cy, -90);
  layer.Text("START", words, cx + G::kWordsX + pitch / 2, cy, -90);
}

// 16SOUND: a bar from the left edge into the ring; on the right a short bar
// to a small ring at the edge.
InkImage DrawSound16(const Fonts& f, int w, int h) {
  using G = SoundMarkGeometry;
  constexpr double kSmallRingRadius = 46;
  constexpr double kSmallRingThickness = 14;
  constexpr double kSmallRingEdgeGap = 6;
  Layer layer(w, h);
  DrawSoundMarkRing(f, layer, "16");
  const double cx = w / 2.0;
  const double cy = h / 2.0;
  const double ringLeft = cx - G::kOuterRadius + G::kRingThickness / 2;
  layer.Rect(0, cy - G::kBarThickness / 2, ringLeft, G::kBarThickness);
  const double smallX = w - kSmallRingEdgeGap - kSmallRingRadius;
  layer.Ring(smallX, cy, kSmallRingRadius, kSmallRingThickness);
  const double barFrom = cx + G::kOuterRadius - G::kRingThickness / 2;
  const double barTo = smallX - kSmallRingRadius + kSmallRingThickness / 2;
  layer.Rect(barFrom, cy - G::kBarThickness / 2, barTo - barFrom, G::kBarThickness);
  return layer.Threshold();
}

// 35SOUND: a bar from the left edge to the ring with an arrowhead pointing
// left, and a bar from the ring to the right edge.
InkImage DrawSound35(const Fonts& f, int w, int h) {
  using G = SoundMarkGeometry;
  constexpr double kHeadLength = 110;
  constexpr double kHeadHalfWidth = 62;
  constexpr double kTipX = 0;  // the arrowhead's tip is at the left edge
  Layer layer(w, h);
  DrawSoundMarkRing(f, layer, "35");
  const double cx = w / 2.0;
  const double cy = h / 2.0;
  const double ringLeft = cx - G::kOuterRadius + G::kRingThickness / 2;
  const double half = G::kBarThickness / 2;
  layer.Polygon({{kTipX, cy},
                 {kTipX + kHeadLength, cy - kHeadHalfWidth},
                 {kTipX + kHeadLength, cy - half},
                 {ringLeft, cy - half},
                 {ringLeft, cy + half},
                 {kTipX + kHeadLength, cy + half},
                 {kTipX + kHeadLength, cy + kHeadHalfWidth}});
  const double ringRight = cx + G::kOuterRadius - G::kRingThickness / 2;
  layer.Rect(ringRight, cy - half, w - ringRight, G::kBarThickness);
  return layer.Threshold();
}

// M35 and CF: one letter or figure in each corner, the upper pair and the
// lower pair alike; the left ones share their left edge, the right ones
// their right edge.
InkImage DrawCorners(const Fonts& f, int w, int h, const char* upper, const char* lower) {
  constexpr double kCap = 150;
  constexpr double kSide = 0.12;  // ink's distance from the side edges, of the width
  constexpr double kRowY = 0.20;  // cap centre's distance from top and bottom, of the height
  Layer layer(w, h);
  TextStyle style{&f.sansBold, kCap, 0, 1.0, 0.02};
  for (const auto& [text, y] : {std::pair{upper, h * kRowY}, std::pair{lower, h * (1 - kRowY)}}) {
    const double width = layer.TextSize(text, style).first;
    layer.Text(text, style, w * kSide + width / 2, y);
    layer.Text(text, style, w * (1 - kSide) - width / 2, y);
  }
  return layer.Threshold();
}

InkImage DrawM35(const Fonts& f, int w, int h) { return DrawCorners(f, w, h, "M", "35"); }
InkImage DrawCF(const Fonts& f, int w, int h) { return DrawCorners(f, w, h, "C", "F"); }

// ---- Numerals, 767 pixels high -----------------------------------------

// The digit's ink fills the image's height and width less small margins;
// the glyph is squeezed horizontally to fit. DejaVu Sans Bold squeezed this
// far turns blotchy, so the outline is taken in all round, with the box
// grown by as much, so that the ink still reaches the margins.
constexpr double kNumeralMarginY = 5;
constexpr double kNumeralMarginX = 14;
constexpr double kNumeralLighten = 9;  // px taken off every outline

InkImage DrawDigit(const Fonts& f, int w, int h, const char* digit) {
  Layer layer(w, h);
  const double left = kNumeralMarginX - kNumeralLighten;
  const double top = kNumeralMarginY - kNumeralLighten;
  layer.TextInBox(digit, f.sansBold, left, top, w - 2 * left, h - 2 * top, -kNumeralLighten);
  return layer.Threshold();
}

InkImage DrawEight(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "8"); }
InkImage DrawSeven(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "7"); }
InkImage DrawSix(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "6"); }
InkImage DrawFive(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "5"); }
InkImage DrawFour(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "4"); }
InkImage DrawThree(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "3"); }
InkImage DrawTwo(const Fonts& f, int w, int h) { return DrawDigit(f, w, h, "2"); }

}  // namespace

const std::vector<Card>& Cards() {
  using enum InkSense;
  static const std::vector<Card> cards = {
      {"SPLICE", 640, 480, kField, true, false, DrawSplice},
      {"ROLLLEN", 640, 479, kField, true, false, DrawRollLength},
      {"PICCOLREEL", 640, 479, kField, true, false, DrawPictureColourReel},
      {"OOOO2", 640, 479, kField, false, false, DrawSoundRatio},
      {"OOOO", 640, 479, kField, false, false, DrawTypeAspect},
      {"HEAD", 640, 477, kLettering, false, false, DrawHead},
      {"PLANET", 640, 479, kLettering, false, false, DrawPlanet},
      {"PICTURE", 640, 476, kLettering, false, false, DrawPicture},
      {"UNIVERSAL", 1280, 960, kField, false, false, DrawTitle},
      {"XXXX", 640, 480, kField, false, false, DrawCrosses},
      {"16SOUND", 1280, 954, kLettering, false, false, DrawSound16},
      {"35SOUND", 1280, 954, kLettering, false, false, DrawSound35},
      {"START", 640, 472, kLettering, false, false, DrawPictureStart},
      {"M35", 1280, 957, kLettering, false, false, DrawM35},
      {"CF", 1280, 957, kLettering, false, false, DrawCF},
      {"EIGHT", 329, 767, kLettering, false, true, DrawEight},
      {"SEVEN", 317, 767, kLettering, false, true, DrawSeven},
      {"SIX", 333, 767, kLettering, false, true, DrawSix},
      {"FIVE", 330, 767, kLettering, false, true, DrawFive},
      {"FOUR", 340, 767, kLettering, false, true, DrawFour},
      {"THREE", 334, 767, kLettering, false, true, DrawThree},
      {"TWO", 331, 767, kLettering, false, true, DrawTwo},
  };
  return cards;
}

InkImage Render(const Card& card, const Fonts& fonts) {
  InkImage image = card.draw(fonts, card.width, card.height);
  if (card.mirrored) image.FlipTopToBottom();
  if (card.ink == InkSense::kField) image.Invert();
  return image;
}

}  // namespace strobane::artwork_tool
