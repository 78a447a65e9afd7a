/*
 * Moves one-bit pictures between three forms: pixel arrays, GDI rows padded to 16 bits, and BMP
 * data with rows padded to 32 bits. Tests make bits with NoiseBytes or PackRows, wrap them with
 * MakeBitmap, draw through a SelectedBitmap and read the result with BitmapBits. ReferenceStretch
 * works out the expected picture without calling GDI, and WriteImagePng saves one for viewing.
 */
#include "gdi_test_support.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace gdi_test {

// Takes ownership of the bitmap. previous_ stays null when the context or the bitmap is missing,
// and the destructor then has nothing to restore.
SelectedBitmap::SelectedBitmap(HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(nullptr)) {
  if (dc_ && bitmap_) previous_ = SelectObject(dc_.get(), bitmap_.get());
}

// This body runs before the members are destroyed, so the old object is back in place when
// DeleteDC and DeleteObject are called.
SelectedBitmap::~SelectedBitmap() {
  if (previous_) SelectObject(dc_.get(), previous_);
}

// Rounds up to whole 16-bit words: 16 pixels take 2 bytes, 17 take 4.
int32_t GdiStride(int32_t width) { return ((width + 15) / 16) * 2; }

std::vector<uint8_t> PackRows(const Image& image) {
  const int32_t stride = GdiStride(image.width);
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * image.height, 0);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      if (image.at(x, y)) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return bits;
}

// Expects at least GdiStride(width) * height bytes and ignores the padding bits.
Image UnpackRows(const std::vector<uint8_t>& bits, int32_t width, int32_t height) {
  const int32_t stride = GdiStride(width);
  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      image.at(x, y) = (bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
    }
  }
  return image;
}

std::vector<uint8_t> BitmapBits(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) != sizeof info) return {};
  // The filler byte makes bytes that were counted as copied but not written stand out in a
  // comparison.
  std::vector<uint8_t> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight, 0xA5);
  const LONG copied = GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  bits.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return bits;
}

BitmapHolder MakeBitmap(const std::vector<uint8_t>& bits, int32_t width, int32_t height) {
  return BitmapHolder(CreateBitmap(width, height, 1, 1, bits.empty() ? nullptr : bits.data()));
}

std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  // The added 1 makes seed 0 start from state 1; a zero state would stay zero through all the
  // shifts.
  uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<uint8_t>(state >> 11);
  }
  return bytes;
}

namespace {

// Source pixels of one axis that make destination pixel j.
std::vector<int32_t> SourcesOf(int64_t j, int64_t n, int64_t m) {
  std::vector<int32_t> sources;
  if (m >= n) {
    // Enlarging or equal size: takes the source pixel under the centre of pixel j. The - 1 sends a
    // centre lying on a border to the lower pixel: n 2, m 3, j 1 gives 5 / 6 = 0, not 6 / 6 = 1.
    sources.push_back(static_cast<int32_t>(((2 * j + 1) * n - 1) / (2 * m)));
  } else {
    // Shrinking: each source pixel goes to one destination pixel. With n 3 and m 2, sources 0 and
    // 1 go to pixel 0 and source 2 to pixel 1.
    for (int64_t i = 0; i < n; ++i) {
      if (((2 * i + 1) * m - 1) / (2 * n) == j) sources.push_back(static_cast<int32_t>(i));
    }
  }
  return sources;
}

}  // namespace

void ReferenceStretch(const Image& source, const Rect& from, Image& destination, const Rect& to) {
  for (int32_t j = 0; j < to.height; ++j) {
    const int32_t y = to.y + j;
    // Clipping skips pixels but keeps j counted from the edge of the full target, so the visible
    // part does not shift.
    if (y < 0 || y >= destination.height) continue;
    const std::vector<int32_t> rows = SourcesOf(j, from.height, to.height);
    for (int32_t i = 0; i < to.width; ++i) {
      const int32_t x = to.x + i;
      if (x < 0 || x >= destination.width) continue;
      // The sources are joined by AND, so a single 0 among them makes the result 0.
      uint8_t value = 1;
      for (int32_t row : rows) {
        for (int32_t column : SourcesOf(i, from.width, to.width)) value &= source.at(from.x + column, from.y + row);
      }
      destination.at(x, y) = value;
    }
  }
}

namespace {

// Low byte first, whatever the host's byte order: 40 becomes 28 00.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::vector<uint8_t> MakeBmp(const BmpLayout& layout, const Image& indices) {
  // Rows are padded to 4 bytes: 13 pixels take 4 bytes at 1 bit and 16 bytes at 8 bits.
  const uint32_t rowBytes = ((layout.width * layout.bitCount + 31) / 32) * 4;
  const uint32_t pixelBytes = rowBytes * layout.height;
  const uint32_t paletteBytes = 2 * 4;
  std::vector<uint8_t> out;
  if (layout.fileHeader) {
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + paletteBytes + pixelBytes);
    Put32(out, 0);
    Put32(out, 14 + 40 + paletteBytes);
  }
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(layout.width));
  // A negative height marks rows stored from the top down.
  Put32(out, static_cast<uint32_t>(layout.topDown ? -layout.height : layout.height));
  Put16(out, 1);
  Put16(out, layout.bitCount);
  // Changes the header field alone; the rows below are written uncompressed whatever it says.
  Put32(out, layout.compression);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 2);
  Put32(out, 0);
  for (const auto& entry : layout.palette) {
    out.insert(out.end(), entry, entry + 3);
    out.push_back(0);
  }
  for (int32_t stored = 0; stored < layout.height; ++stored) {
    const int32_t y = layout.topDown ? stored : layout.height - 1 - stored;
    std::vector<uint8_t> row(rowBytes, 0);
    // Other bit depths get rows of the right size filled with zeros.
    if (layout.bitCount == 1) {
      for (int32_t x = 0; x < layout.width; ++x) {
        if (indices.at(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::string WriteImagePng(const Image& image, int32_t reduce, const std::string& fileName) {
  const char* folder = std::getenv("STROBANE_TEST_OUTPUT");
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + fileName;
  // Pixels left over at the right and bottom are dropped: width 33 with reduce 4 gives 8. reduce
  // must be at least 1.
  const int32_t width = image.width / reduce;
  const int32_t height = image.height / reduce;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t sum = 0;
      for (int32_t dy = 0; dy < reduce; ++dy) {
        for (int32_t dx = 0; dx < reduce; ++dx) sum += image.at(x * reduce + dx, y * reduce + dy);
      }
      // Three ones in a 2 x 2 block give 255 * 3 / 4 = 191.
      const auto grey = static_cast<uint32_t>(255 * sum / (reduce * reduce));
      const uint32_t pixel = grey << 16 | grey << 8 | grey;
      std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &pixel, 4);
    }
  }
  // Cairo has to be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? path : std::string();
}

}  // namespace gdi_test
