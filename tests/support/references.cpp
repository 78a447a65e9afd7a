/*
 * Compares test output with references kept in the source tree, or rewrites them when the update
 * variable is set. Frames and PNG files are both brought into one packed, top-down layout first,
 * so the picture check can index the two sides alike. That check visits every pixel, counting
 * strays and painting a difference picture as it goes, and saves both pictures when too many
 * pixels stray. The text check stops at the first difference.
 */
#include "support/references.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_host.h"

namespace strobane::test {

namespace {

constexpr int32_t kBytesPerPixel = 4;

// A picture top row first, four bytes a pixel: blue, green, red, unused.
struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
  const uint8_t* Pixel(int32_t x, int32_t y) const {
    // Rows are packed without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92. The cast comes first so that the product is worked out in size_t.
    return bytes.data() + (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
  }
};

Picture FromFrame(TPixHandle frame) {
  Picture picture;
  picture.width = frame->bounds.right - frame->bounds.left;
  picture.height = frame->bounds.bottom - frame->bounds.top;
  picture.bytes.resize(static_cast<size_t>(picture.width) * picture.height * kBytesPerPixel);
  for (int32_t y = 0; y < picture.height; ++y) {
    // The frame keeps its bottom row first, so picture row 0 of a frame 480 high is read from
    // memory row 479.
    const auto* row =
        static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * (picture.height - 1 - y);
    std::memcpy(picture.bytes.data() + static_cast<size_t>(y) * picture.width * kBytesPerPixel, row,
                static_cast<size_t>(picture.width) * kBytesPerPixel);
  }
  return picture;
}

// Empty when the file cannot be read as a PNG.
Picture ReadPng(const std::string& path) {
  Picture picture;
  // cairo hands back a surface object even on failure, with the error in its status. The destroy
  // below is therefore right on both paths, and a failed read leaves the width at 0, which the
  // caller tests.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.bytes.resize(static_cast<size_t>(picture.width) * picture.height * kBytesPerPixel);
    for (int32_t y = 0; y < picture.height; ++y)
      std::memcpy(picture.bytes.data() + static_cast<size_t>(y) * picture.width * kBytesPerPixel,
                  data + static_cast<size_t>(stride) * y, static_cast<size_t>(picture.width) * kBytesPerPixel);
  }
  cairo_surface_destroy(surface);
  return picture;
}

bool WritePng(const Picture& picture, const std::string& path) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, picture.width);
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * picture.height);
  for (int32_t y = 0; y < picture.height; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(stride) * y, picture.Pixel(0, y),
                static_cast<size_t>(picture.width) * kBytesPerPixel);
  // The surface borrows the memory of rows instead of copying it, so rows must outlive it.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_RGB24, picture.width, picture.height, stride);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

// The fourth byte is left out. Blue, green, red of 10, 20, 30 against 12, 20, 25 gives 5, the
// largest difference, not the sum 7.
int32_t LargestChannelDifference(const uint8_t* a, const uint8_t* b) {
  int32_t largest = 0;
  for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int32_t{a[c]} - int32_t{b[c]}));
  return largest;
}

}  // namespace

std::string ReferencePath(const std::string& relative) {
  return std::string(STROBANE_SOURCE_DIR) + "/tests/" + relative;
}

// Being set is enough: an empty value or 0 also turns rewriting on.
bool UpdatingReferences() { return std::getenv("STROBANE_UPDATE_REFERENCES") != nullptr; }

::testing::AssertionResult MatchesTextReference(const std::string& text, const std::string& relative) {
  const std::string path = ReferencePath(relative);
  if (UpdatingReferences()) {
    std::ofstream(path) << text;
    return ::testing::AssertionSuccess() << "rewritten: " << path;
  }
  std::ifstream in(path);
  if (!in) return ::testing::AssertionFailure() << "missing reference " << path;
  std::stringstream reference;
  reference << in.rdbuf();
  // Splitting both sides with getline makes a newline after the last line irrelevant: a text with
  // one matches a text without.
  std::istringstream expected(reference.str()), actual(text);
  std::string e, a;
  for (int line = 1;; ++line) {
    // Both streams are read before either result is looked at, which keeps them on the same line
    // number.
    const bool moreExpected = static_cast<bool>(std::getline(expected, e));
    const bool moreActual = static_cast<bool>(std::getline(actual, a));
    if (!moreExpected && !moreActual) return ::testing::AssertionSuccess();
    // A getline that fails can leave the previous line in its string, so the marker replaces it.
    if (!moreExpected) e = "<end>";
    if (!moreActual) a = "<end>";
    if (a != e)
      return ::testing::AssertionFailure()
             << relative << " line " << line << "\n  reference: " << e << "\n  now:       " << a;
  }
}

::testing::AssertionResult MatchesPictureReference(TPixHandle frame, const std::string& relative,
                                                   PictureTolerance tolerance) {
  const Picture actual = FromFrame(frame);
  const std::string path = ReferencePath(relative);
  if (UpdatingReferences()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!WritePng(actual, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewritten: " << path;
  }
  const Picture reference = ReadPng(path);
  if (reference.width == 0) return ::testing::AssertionFailure() << "missing or unreadable reference " << path;
  const std::string stem = std::filesystem::path(relative).stem().string();
  // The loop below uses the frame's size to index both pictures, so unequal sizes must end here.
  if (reference.width != actual.width || reference.height != actual.height) {
    WritePng(actual, OutputPath(stem + "-output.png"));
    return ::testing::AssertionFailure() << relative << " is " << reference.width << "x" << reference.height
                                         << ", the frame " << actual.width << "x" << actual.height;
  }

  Picture difference = reference;
  int64_t strays = 0;
  int32_t worst = 0;
  for (int32_t y = 0; y < actual.height; ++y) {
    for (int32_t x = 0; x < actual.width; ++x) {
      const uint8_t* a = actual.Pixel(x, y);
      const uint8_t* r = reference.Pixel(x, y);
      const int32_t off = LargestChannelDifference(a, r);
      worst = std::max(worst, off);
      auto* d = const_cast<uint8_t*>(difference.Pixel(x, y));
      // A difference equal to the tolerance still passes: with channel 2, differences of 0, 2 and
      // 3 come out grey, yellow and red.
      if (off > tolerance.channel) {
        ++strays;
        d[0] = 0, d[1] = 0, d[2] = 255;
      } else if (off > 0) {
        d[0] = 0, d[1] = 220, d[2] = 255;
      } else {
        // Black becomes 64 and white 64 + 765 / 12 = 127, so the grey stays dim beside the marked
        // pixels.
        const auto grey = static_cast<uint8_t>(64 + (r[0] + r[1] + r[2]) / 12);
        d[0] = d[1] = d[2] = grey;
      }
    }
  }
  if (strays <= tolerance.strayPixels) return ::testing::AssertionSuccess();
  const std::string output = OutputPath(stem + "-output.png");
  const std::string diff = OutputPath(stem + "-diff.png");
  WritePng(actual, output);
  WritePng(difference, diff);
  return ::testing::AssertionFailure() << relative << ": " << strays << " pixels more than " << tolerance.channel
                                       << " off (at most " << tolerance.strayPixels << " may be), worst " << worst
                                       << "\n  frame: " << output << "\n  difference: " << diff;
}

}  // namespace strobane::test
