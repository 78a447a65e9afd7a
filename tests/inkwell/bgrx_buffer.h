// Test memory for canvases: bgrx rows stored top-down or bottom-up, with
// optional padding and a deliberately misaligned start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "inkwell/inkwell.h"

namespace inkwell_test {

enum class RowOrder { kTopDown, kBottomUp };

struct BufferShape {
  int32_t width;
  int32_t height;
  RowOrder order = RowOrder::kBottomUp;
  int32_t padding = 0;   // bytes after each row
  int32_t misalign = 0;  // bytes between an aligned address and row memory
};

struct Bgrx {
  uint8_t blue, green, red, fourth;
  bool operator==(const Bgrx& o) const { return blue == o.blue && green == o.green && red == o.red; }
};

class BgrxBuffer {
 public:
  explicit BgrxBuffer(const BufferShape& shape, uint8_t fill = 0)
      : shape_(shape),
        memoryRowBytes_(4 * shape.width + shape.padding),
        storage_(static_cast<size_t>(memoryRowBytes_) * shape.height + shape.misalign + 16, fill) {}

  int32_t width() const { return shape_.width; }
  int32_t height() const { return shape_.height; }
  int32_t memoryRowBytes() const { return memoryRowBytes_; }

  // Memory row 0 is the lowest address.
  uint8_t* MemoryRow(int32_t row) {
    auto base = reinterpret_cast<uintptr_t>(storage_.data());
    base = (base + 15) / 16 * 16 + shape_.misalign;
    return reinterpret_cast<uint8_t*>(base) + static_cast<ptrdiff_t>(memoryRowBytes_) * row;
  }
  // Picture row 0 is the top of the picture.
  uint8_t* PictureRow(int32_t row) {
    return MemoryRow(shape_.order == RowOrder::kBottomUp ? shape_.height - 1 - row : row);
  }
  // The arguments a canvas gets: the top row and the step to the next one.
  void* FirstRow() { return PictureRow(0); }
  int32_t RowBytes() const { return shape_.order == RowOrder::kBottomUp ? -memoryRowBytes_ : memoryRowBytes_; }

  Bgrx At(int32_t x, int32_t pictureRow) {
    const uint8_t* p = PictureRow(pictureRow) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
  void Set(int32_t x, int32_t pictureRow, Bgrx value) {
    uint8_t* p = PictureRow(pictureRow) + 4 * x;
    p[0] = value.blue;
    p[1] = value.green;
    p[2] = value.red;
    p[3] = value.fourth;
  }
  uint8_t PaddingByte(int32_t memoryRow, int32_t index) { return MemoryRow(memoryRow)[4 * shape_.width + index]; }

 private:
  BufferShape shape_;
  int32_t memoryRowBytes_;
  std::vector<uint8_t> storage_;
};

inline constexpr moxui::inkwell::ColorRGBA kWhite{1, 1, 1, 1};
inline constexpr moxui::inkwell::ColorRGBA kRed{1, 0, 0, 1};
inline constexpr moxui::inkwell::ColorRGBA kGreen{0, 1, 0, 1};
inline constexpr moxui::inkwell::ColorRGBA kBlue{0, 0, 1, 1};
inline constexpr Bgrx kBlackPixel{0, 0, 0, 0};
inline constexpr Bgrx kWhitePixel{255, 255, 255, 0};

}  // namespace inkwell_test
