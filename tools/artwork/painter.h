// Grey drawing of artwork layers with Cairo, thresholded to one bit.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bitmap.h"

namespace strobane::artwork_tool {

// A font face loaded from a file, with its cap height per unit of font size.
class Font {
 public:
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  cairo_font_face_t* Face() const { return face_; }
  double CapRatio() const { return capRatio_; }

 private:
  cairo_font_face_t* face_ = nullptr;
  void* ftFace_ = nullptr;  // FT_Face, kept alive for face_
  double capRatio_ = 0.7;
};

// The four typefaces of the set, from the DejaVu fonts.
struct Fonts {
  explicit Fonts(const std::string& dir);
  Font sansCondensedBold;   // condensed capitals
  Font serifBold;           // heavy, slab-like serif (title card)
  Font serifCondensedBold;  // heavy serif capitals
  Font sansBold;            // upright digits
};

// How one line of text is set.
struct TextStyle {
  const Font* font = nullptr;
  double capHeight = 100;  // pixels from baseline to the top of a capital
  double maxWidth = 0;     // > 0: squeeze horizontally to fit the ink into it
  double xScale = 1;       // horizontal scale before any squeeze
  double tracking = 0;     // extra space between letters, in cap heights
  double weight = 0;       // px added around every outline (> 0) or taken off (< 0)
};

// One layer at the image's exact size. Everything is filled in full
// coverage; Threshold turns coverage of at least one half into ink.
class Layer {
 public:
  Layer(int width, int height);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_t* Context() const { return cr_; }

  // The ink extents (width, height) that Text would draw, before rotation.
  std::pair<double, double> TextSize(const std::string& text, const TextStyle& style) const;
  // Text whose ink is centred left to right on cx and whose cap height is
  // centred on cy; angle in degrees, clockwise on the picture (-90 reads
  // from bottom to top).
  void Text(const std::string& text, const TextStyle& style, double cx, double cy, double angle = 0);
  // A glyph string scaled independently in x and y so that its ink fills the
  // box exactly.
  void TextInBox(const std::string& text, const Font& font, double left, double top, double width, double height,
                 double weight = 0);

  void Disc(double cx, double cy, double radius);
  void Ring(double cx, double cy, double outerRadius, double thickness);
  void Rect(double x, double y, double w, double h);
  void Polygon(const std::vector<std::pair<double, double>>& points);

  InkImage Threshold() const;

 private:
  struct GlyphRun;
  GlyphRun Shape(const std::string& text, const TextStyle& style) const;
  void FillWithWeight(double weight);

  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace strobane::artwork_tool
