// Paints a laid-out dialog view as a window would show it, title bar
// included, so that a person can look at it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "inkwell/inkwell.h"
#include "toolkit/dialog_view.h"

namespace moxui {

// bgrx pixels, top row first, 4 × width bytes a row.
struct DialogPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  int32_t RowBytes() const { return 4 * width; }
  // 0xRRGGBB at column x, row y.
  uint32_t PixelAt(int32_t x, int32_t y) const;
};

constexpr float kTitleBarHeight = 26;
// The drawing library's pictures are at most this many pixels a side.
constexpr int32_t kMaxDialogPictureSide = 32767;

// The view's frames are used as they are (lay it out first); the picture is
// the view's size plus the title bar above it. Static images are asked for
// their pictures. A view whose picture would be larger than
// kMaxDialogPictureSide a side (or not a size at all) raises std::length_error.
DialogPicture PaintDialog(const UI_Dialog& view, inkwell::SupplierInterface& supplier);

bool WriteDialogPng(const DialogPicture& picture, const std::string& path);

}  // namespace moxui
