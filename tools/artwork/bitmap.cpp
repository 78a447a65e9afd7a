// One-bit images and the BMP writer of the artwork generator.
#include "bitmap.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace strobane::artwork_tool {

// Both sides are widened before multiplying, so the product is not formed in int. Every pixel
// starts clear.
InkImage::InkImage(int width, int height)
    : width_(width), height_(height), ink_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

double InkImage::InkFraction() const {
  if (ink_.empty()) return 0.0;
  std::size_t count = 0;
  // Pixels are held as exactly 0 or 1, so their sum is the ink count.
  for (std::uint8_t v : ink_) count += v;
  return static_cast<double>(count) / static_cast<double>(ink_.size());
}

void InkImage::Invert() {
  // Flipping just the lowest bit keeps values at 0 or 1, which InkFraction's sum relies on.
  for (std::uint8_t& v : ink_) v ^= 1;
}

void InkImage::FlipTopToBottom() {
  // Stopping at half the height swaps each pair of rows once. With 479 rows, 0 to 238 trade places
  // with 478 to 240 and the middle row 239 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    auto top = ink_.begin() + static_cast<std::ptrdiff_t>(Index(0, y));
    auto bottom = ink_.begin() + static_cast<std::ptrdiff_t>(Index(0, height_ - 1 - y));
    std::swap_ranges(top, top + width_, bottom);
  }
}

void InkImage::Xor(const InkImage& other) {
  // Comparing the pixel counts would not do: 2 x 8 and 4 x 4 hold equally many but lay out their
  // rows differently. The throw comes before any pixel changes.
  if (other.width_ != width_ || other.height_ != height_) throw std::invalid_argument("InkImage::Xor: sizes differ");
  for (std::size_t i = 0; i < ink_.size(); ++i) ink_[i] ^= other.ink_[i];
}

void InkImage::Union(const InkImage& other) {
  if (other.width_ != width_ || other.height_ != height_) throw std::invalid_argument("InkImage::Union: sizes differ");
  for (std::size_t i = 0; i < ink_.size(); ++i) ink_[i] |= other.ink_[i];
}

void InkImage::Subtract(const InkImage& other) {
  if (other.width_ != width_ || other.height_ != height_)
    throw std::invalid_argument("InkImage::Subtract: sizes differ");
  // The right side is evaluated first: ink in other gives 0 and clears the pixel, clear gives 1
  // and keeps it.
  for (std::size_t i = 0; i < ink_.size(); ++i) ink_[i] &= other.ink_[i] ^ 1;
}

void InkImage::DilateHorizontally(int radius) {
  if (radius <= 0) return;
  // Results go to a second buffer because the scan must see only the original ink; in place, each
  // newly set pixel would spread again, up to the row's right end.
  std::vector<std::uint8_t> out(ink_.size(), 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!At(x, y)) continue;
      // Clamping keeps the spread inside its row, since the index past a row's end belongs to the
      // next row. With radius 4 and width 640, ink at x = 2 fills 0 to 6 and ink at 638 fills 634
      // to 639.
      const int from = std::max(0, x - radius);
      const int to = std::min(width_ - 1, x + radius);
      for (int i = from; i <= to; ++i) out[Index(i, y)] = 1;
    }
  }
  ink_.swap(out);
}

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first, as BMP requires, whatever the byte order of the machine: 62 becomes 3E 00
  // 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kPaletteBytes = 2 * 4;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const InkImage& image) {
  const std::uint32_t width = static_cast<std::uint32_t>(image.Width());
  const std::uint32_t height = static_cast<std::uint32_t>(image.Height());
  // Rounds the row up to whole 32-bit words, in bytes: width 329 gives 360 / 32 = 11 words, so 44
  // bytes.
  const std::uint32_t stride = (width + 31) / 32 * 4;
  const std::uint32_t pixelBytes = stride * height;
  // 14 + 40 + 8 = 62, which must equal the bytes written before the first pixel row.
  const std::uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;

  std::vector<std::uint8_t> out;
  out.reserve(offset + pixelBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);  // bfSize
  Put16(out, 0);                    // bfReserved1
  Put16(out, 0);                    // bfReserved2
  Put32(out, offset);               // bfOffBits
  // BITMAPINFOHEADER
  Put32(out, kInfoHeaderBytes);                             // biSize
  Put32(out, width);                                        // biWidth
  Put32(out, height);                                       // biHeight > 0: bottom-up
  Put16(out, 1);                                            // biPlanes
  Put16(out, 1);                                            // biBitCount
  Put32(out, 0);                                            // biCompression = BI_RGB
  Put32(out, pixelBytes);                                   // biSizeImage
  Put32(out, static_cast<std::uint32_t>(kPixelsPerMetre));  // biXPelsPerMeter
  Put32(out, static_cast<std::uint32_t>(kPixelsPerMetre));  // biYPelsPerMeter
  Put32(out, 2);                                            // biClrUsed
  Put32(out, 2);                                            // biClrImportant
  // Palette, RGBQUAD = blue, green, red, reserved.
  const std::uint8_t palette[8] = {255, 255, 255, 0,   // 0: white = ink
                                   0,   0,   0,   0};  // 1: black = clear
  out.insert(out.end(), palette, palette + 8);
  // Pixels: the bottom row of the picture first.
  for (std::uint32_t row = 0; row < height; ++row) {
    const int y = static_cast<int>(height - 1 - row);
    // Starting from zero leaves the padding bits clear and makes ink the default, as palette entry
    // 0; only clear pixels need a bit set.
    std::vector<std::uint8_t> bytes(stride, 0);
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool clear = !image.At(static_cast<int>(x), y);
      // Pixel 10 lands in byte 1 under mask 0x20, the third bit from the left.
      if (clear) bytes[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered bytes may fail to reach the disk only then. A failure can leave a
  // partial file behind.
  return std::fclose(f) == 0 && ok;
}

}  // namespace strobane::artwork_tool
