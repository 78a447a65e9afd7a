#include "gdi/gdi_objects.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace gdi {

Bitmap::Bitmap(int32_t width, int32_t height)
    : Object(ObjectKind::kBitmap), width_(width), height_(height), stride_(OneBitStride(width)) {}

uint8_t* Bitmap::WritableBits() {
  if (stock) return nullptr;
  if (!bits_) {
    // Zeroed by writing, not by calloc: calloc's untouched zero pages would
    // each take a copy-on-write fault when the stretch reads a row and then
    // writes it, and every such fault interrupts all the process's cores.
    // A recycled block has its pages already.
    const size_t bytes = byteCount() ? byteCount() : 1;
    bits_ = platform_memory::Block(bytes);
    if (bits_) std::memset(bits_.get(), 0, bytes);
  }
  return bits_.get();
}

struct ObjectTable::Impl {
  std::unordered_map<const void*, std::unique_ptr<Object>> live;
};

ObjectTable::ObjectTable()
    : impl_(std::make_unique<Impl>()), stockBitmap_(1, 1), whiteBrush_(true), blackBrush_(false) {
  stockBitmap_.stock = true;
  whiteBrush_.stock = true;
  blackBrush_.stock = true;
}

ObjectTable& ObjectTable::Instance() {
  // Never destroyed: objects may still be deleted by other libraries'
  // destructors at exit.
  static ObjectTable* table = new ObjectTable;
  return *table;
}

void* ObjectTable::Add(std::unique_ptr<Object> object) {
  void* handle = object.get();
  std::lock_guard<std::mutex> lock(mutex_);
  impl_->live.emplace(handle, std::move(object));
  return handle;
}

Object* ObjectTable::FindLocked(const void* handle) const {
  if (!handle) return nullptr;
  if (handle == &stockBitmap_) return const_cast<Bitmap*>(&stockBitmap_);
  if (handle == &whiteBrush_) return const_cast<Brush*>(&whiteBrush_);
  if (handle == &blackBrush_) return const_cast<Brush*>(&blackBrush_);
  auto found = impl_->live.find(handle);
  return found == impl_->live.end() ? nullptr : found->second.get();
}

size_t ObjectTable::LiveCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return impl_->live.size();
}

void ObjectTable::RemoveLocked(Object* object) { impl_->live.erase(object); }

namespace {

template <typename T>
T* FindOfKind(const void* handle, ObjectKind kind) {
  ObjectTable& table = ObjectTable::Instance();
  std::lock_guard<std::mutex> lock(table.mutex());
  Object* object = table.FindLocked(handle);
  return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

// Countdowns to the creation that fails; 0 when none is due.
std::atomic<uint32_t> gFailDeviceContextIn{0};
std::atomic<uint32_t> gFailBitmapIn{0};

std::atomic<uint32_t>& Countdown(Creation kind) {
  return kind == Creation::kDeviceContext ? gFailDeviceContextIn : gFailBitmapIn;
}

}  // namespace

void FailNthCreation(Creation kind, uint32_t n) { Countdown(kind).store(n); }

bool CreationShouldFail(Creation kind) {
  std::atomic<uint32_t>& countdown = Countdown(kind);
  uint32_t left = countdown.load();
  while (left != 0) {
    if (countdown.compare_exchange_weak(left, left - 1)) return left == 1;
  }
  return false;
}

Bitmap* FindBitmap(const void* handle) { return FindOfKind<Bitmap>(handle, ObjectKind::kBitmap); }
DeviceContext* FindDeviceContext(const void* handle) {
  return FindOfKind<DeviceContext>(handle, ObjectKind::kDeviceContext);
}
Brush* FindBrush(const void* handle) { return FindOfKind<Brush>(handle, ObjectKind::kBrush); }

Bitmap* SelectedBitmap(HDC dc) {
  ObjectTable& table = ObjectTable::Instance();
  std::lock_guard<std::mutex> lock(table.mutex());
  Object* object = table.FindLocked(dc);
  if (!object || object->kind != ObjectKind::kDeviceContext) return nullptr;
  return static_cast<DeviceContext*>(object)->bitmap;
}

}  // namespace gdi
