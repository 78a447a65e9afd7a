// The GDI stand-in's objects behind the handles (internal to platform/gdi):
// one-bit bitmaps with lazily allocated bits, memory device contexts and the
// two stock brushes, and the table of live handles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/large_blocks.h"
#include "gdi/win32.h"

namespace gdi {

enum class ObjectKind { kBitmap, kBrush, kDeviceContext };

struct Object {
  explicit Object(ObjectKind k) : kind(k) {}
  virtual ~Object() = default;
  const ObjectKind kind;
  bool stock = false;  // never deleted, never written
};

class DeviceContext;

// Rows padded to 16 bits, top row first, most significant bit leftmost.
class Bitmap : public Object {
 public:
  Bitmap(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  size_t byteCount() const { return static_cast<size_t>(stride_) * static_cast<size_t>(height_); }

  // Null until the first write: an untouched bitmap reads as all 0.
  const uint8_t* bits() const { return bits_.get(); }
  // Allocates zeroed bits on first use; null when that fails or the bitmap
  // is a stock object.
  uint8_t* WritableBits();

  DeviceContext* selectedInto = nullptr;  // guarded by the object table's mutex

 private:
  int32_t width_;
  int32_t height_;
  int32_t stride_;
  platform_memory::Block bits_;
};

// Row bytes of a one-bit bitmap: whole 16-bit words.
inline int32_t OneBitStride(int32_t width) { return static_cast<int32_t>(((int64_t{width} + 15) / 16) * 2); }

struct Brush : Object {
  explicit Brush(bool whiteInk) : Object(ObjectKind::kBrush), white(whiteInk) {}
  const bool white;
};

class DeviceContext : public Object {
 public:
  DeviceContext(Bitmap* defaultBitmap, Brush* defaultBrush)
      : Object(ObjectKind::kDeviceContext), bitmap(defaultBitmap), brush(defaultBrush) {}
  Bitmap* bitmap;  // guarded by the object table's mutex
  Brush* brush;
};

// Every live handle, with the stock objects. Handles are the objects'
// addresses; anything not in the table is refused.
class ObjectTable {
 public:
  static ObjectTable& Instance();

  std::mutex& mutex() { return mutex_; }

  void* Add(std::unique_ptr<Object> object);
  size_t LiveCount() const;
  // Callers hold mutex().
  Object* FindLocked(const void* handle) const;
  void RemoveLocked(Object* object);

  Bitmap* stockBitmap() { return &stockBitmap_; }
  Brush* whiteBrush() { return &whiteBrush_; }
  Brush* blackBrush() { return &blackBrush_; }

 private:
  ObjectTable();
  struct Impl;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
  Bitmap stockBitmap_;
  Brush whiteBrush_;
  Brush blackBrush_;
};

// Failures on demand for tests: the n-th creation from now on fails once.
enum class Creation { kDeviceContext, kBitmap };
void FailNthCreation(Creation kind, uint32_t n);
bool CreationShouldFail(Creation kind);

// Looked up under the table's mutex; null for an unknown handle or another
// kind of object.
Bitmap* FindBitmap(const void* handle);
DeviceContext* FindDeviceContext(const void* handle);
Brush* FindBrush(const void* handle);
// The bitmap selected into a device context, or null.
Bitmap* SelectedBitmap(HDC dc);

}  // namespace gdi
