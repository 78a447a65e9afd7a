// One-bit images of the artwork set and their Windows BMP form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace strobane::artwork_tool {

// A picture of w x h pixels, row 0 at the top; true marks ink (the pixels
// that take the artwork colour).
class InkImage {
 public:
  InkImage() = default;
  InkImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const { return ink_[Index(x, y)] != 0; }
  void Set(int x, int y, bool ink) { ink_[Index(x, y)] = ink ? 1 : 0; }
  double InkFraction() const;

  void Invert();                         // ink <-> clear
  void FlipTopToBottom();                // mirror about the horizontal centre line
  void Xor(const InkImage& other);       // same size required
  void Union(const InkImage& other);     // same size required
  void Subtract(const InkImage& other);  // clears what is ink in other
  void DilateHorizontally(int radius);

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> ink_;
};

// The bytes of a one-bit Windows BMP: BITMAPFILEHEADER, BITMAPINFOHEADER
// (40 bytes, 1 bit per pixel, no compression, positive height = rows stored
// bottom-up), palette {entry 0 white = ink, entry 1 black = clear}, rows
// padded to 32 bits, most significant bit = leftmost pixel.
std::vector<std::uint8_t> EncodeBmp(const InkImage& image);

// Writes the file; false on any I/O failure.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace strobane::artwork_tool
