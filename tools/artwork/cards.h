// The 22 images of the artwork set: names, sizes, ink sense and
// the drawing of each.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"
#include "painter.h"

namespace strobane::artwork_tool {

enum class InkSense {
  kField,      // the field is ink; the drawn shapes are the clear part
  kLettering,  // the drawn shapes are ink; the rest is clear
};

struct Card {
  std::string name;  // resource name, upper case; the file is name + ".bmp"
  int width;
  int height;
  InkSense ink;
  bool mirrored;                                          // the drawing is mirrored top to bottom
  bool numeral;                                           // placement 1: keeps its aspect at 80 % of frame height
  InkImage (*draw)(const Fonts&, int width, int height);  // the shapes, ink = drawn
};

// The whole set, in the order of the leader's head.
const std::vector<Card>& Cards();

// The finished image: the card's shapes, mirrored if it says so, and
// inverted when the field is the ink.
InkImage Render(const Card& card, const Fonts& fonts);

}  // namespace strobane::artwork_tool
