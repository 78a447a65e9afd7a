// The drawing floor: a plain Cairo program that draws, for every frame, what
// a countdown frame of the leader holds (background, sweep wedge and its
// edge, cross lines, two target circles, a numeral) into one frame buffer,
// and writes nothing. What the whole command cannot beat.
//   drawing_floor [WIDTHxHEIGHT [FRAMES]]   (default 1920x1080, 330)
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void DrawFrame(cairo_t* cr, int width, int height, int index, int frames) {
  const double cx = width / 2.0, cy = height / 2.0;
  SetColour(cr, 0xDADADA);
  cairo_paint(cr);

  // The wedge from 12 o'clock to the hand, one turn a second at 30 fps.
  const double angle = 2 * kPi * ((index % 30) + 0.5) / 30.0;
  const double reach = std::max(width, height);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, -2);
  if (angle > kPi / 4) cairo_line_to(cr, width + 2, -2);
  if (angle > 3 * kPi / 4) cairo_line_to(cr, width + 2, height + 2);
  if (angle > 5 * kPi / 4) cairo_line_to(cr, -2, height + 2);
  if (angle > 7 * kPi / 4) cairo_line_to(cr, -2, -2);
  cairo_line_to(cr, reach * std::cos(angle - kPi / 2) + cx, reach * std::sin(angle - kPi / 2) + cy);
  cairo_close_path(cr);
  SetColour(cr, 0xA0A0A0);
  cairo_fill_preserve(cr);
  SetColour(cr, 0x000000);
  cairo_set_line_width(cr, std::max(1.0, std::floor(width / 150.0)));
  cairo_stroke(cr);

  cairo_set_line_width(cr, std::max(0.5, width / 400.0));
  cairo_move_to(cr, cx, 0);
  cairo_line_to(cr, cx, height);
  cairo_move_to(cr, 0, cy);
  cairo_line_to(cr, width, cy);
  cairo_stroke(cr);

  SetColour(cr, 0xF0F0F0);
  cairo_set_line_width(cr, std::max(0.5, std::floor(width / 150.0)));
  for (const double radius : {0.45, 0.4}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, height * radius, 0, 2 * kPi);
  }
  cairo_stroke(cr);

  // The numeral of the second, about the target's inner height.
  const std::string numeral = std::to_string(std::max(2, 8 - (index * 8 / std::max(1, frames))));
  SetColour(cr, 0x000000);
  cairo_set_font_size(cr, height * 0.6);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, numeral.c_str(), &extents);
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
  cairo_show_text(cr, numeral.c_str());
  cairo_surface_flush(cairo_get_target(cr));
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1920, height = 1080, frames = 330;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: drawing_floor [WIDTHxHEIGHT [FRAMES]]\n");
    return 2;
  }
  if (argc > 2) frames = std::atoi(argv[2]);
  if (width <= 0 || height <= 0 || frames <= 0) {
    std::fprintf(stderr, "drawing_floor: bad size or frame count\n");
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  for (int index = 0; index < frames; ++index) DrawFrame(cr, width, height, index, frames);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
