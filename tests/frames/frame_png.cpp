// PNG output of frames, for a person to look at.
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frames_fixture.h"

namespace frames_test {

std::string WriteFramePng(TPixHandle frame, const char* fileName) {
  const char* folder = std::getenv("STROBANE_TEST_OUTPUT");
  const std::filesystem::path dir = folder != nullptr ? folder : "/tmp/strobane-test-output";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / fileName).string();

  const int width = frame->bounds.right - frame->bounds.left;
  const int height = frame->bounds.bottom - frame->bounds.top;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Cairo's RGB24 is blue, green, red, unused in little-endian memory, as a
  // frame pixel is; only the row order flips.
  for (int y = 0; y < height; ++y) std::memcpy(data + stride * y, PixelBytes(frame, 0, y), 4 * width);
  cairo_surface_mark_dirty(image);
  const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written ? path : std::string();
}

}  // namespace frames_test
