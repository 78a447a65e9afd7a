// Helpers of the GDI stand-in's tests: handle holders, one-bit images as
// plain pixel arrays, the plain reference of the stretch rules, and
// one-bit BMP data built in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gdi/win32.h"

namespace gdi_test {

struct DcDeleter {
  void operator()(OpaqueDeviceContext* dc) const { DeleteDC(dc); }
};
struct BitmapDeleter {
  void operator()(OpaqueBitmap* bitmap) const { DeleteObject(bitmap); }
};
using DcHolder = std::unique_ptr<OpaqueDeviceContext, DcDeleter>;
using BitmapHolder = std::unique_ptr<OpaqueBitmap, BitmapDeleter>;

// A device context with a bitmap selected, deselected before either goes.
class SelectedBitmap {
 public:
  explicit SelectedBitmap(HBITMAP bitmap);
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  ~SelectedBitmap();
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }

 private:
  BitmapHolder bitmap_;
  DcHolder dc_;
  HGDIOBJ previous_ = nullptr;
};

// One byte a pixel, 0 or 1 (1 = white), row 0 at the top.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  Image() = default;
  Image(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint8_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

int32_t GdiStride(int32_t width);
// GDI bitmap bits (rows padded to 16 bits) and back.
std::vector<uint8_t> PackRows(const Image& image);
Image UnpackRows(const std::vector<uint8_t>& bits, int32_t width, int32_t height);
std::vector<uint8_t> BitmapBits(HBITMAP bitmap);
BitmapHolder MakeBitmap(const std::vector<uint8_t>& bits, int32_t width, int32_t height);

// Deterministic noise of the given byte length.
std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed);

struct Rect {
  int32_t x, y, width, height;
};
// The sampling rules applied pixel by pixel, as they read.
void ReferenceStretch(const Image& source, const Rect& from, Image& destination, const Rect& to);

// A one-bit BMP: index 1 where `ink` says so; palette entries as
// (blue, green, red) bytes; with or without the 14-byte file header.
struct BmpLayout {
  int32_t width = 0;
  int32_t height = 0;
  bool fileHeader = false;
  bool topDown = false;
  uint8_t palette[2][3] = {{255, 255, 255}, {0, 0, 0}};
  uint16_t bitCount = 1;
  uint32_t compression = 0;
};
std::vector<uint8_t> MakeBmp(const BmpLayout& layout, const Image& indices);

// Writes the image as PNG, each output pixel the mean of a block of
// `reduce` x `reduce` image pixels; the path lies in the test output folder.
std::string WriteImagePng(const Image& image, int32_t reduce, const std::string& fileName);

}  // namespace gdi_test
