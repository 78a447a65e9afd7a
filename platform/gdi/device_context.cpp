// Memory device contexts, object selection and deletion, object queries.
#include <cstring>
#include <new>

#include "gdi/gdi_objects.h"
#include "gdi/win32.h"

using gdi::Bitmap;
using gdi::Brush;
using gdi::DeviceContext;
using gdi::Object;
using gdi::ObjectKind;
using gdi::ObjectTable;

extern "C" {

// The reference is only checked, never copied from. That check comes before the failure countdown,
// so a call with a bad reference does not use up a count.
HDC WINAPI CreateCompatibleDC(HDC reference) {
  if (reference && !gdi::FindDeviceContext(reference)) return nullptr;
  if (gdi::CreationShouldFail(gdi::Creation::kDeviceContext)) return nullptr;
  ObjectTable& table = ObjectTable::Instance();
  try {
    // Starting with the stock objects means the bitmap and brush pointers are never null, which
    // lets SelectObject and DeleteDC use them unchecked.
    auto dc = std::make_unique<DeviceContext>(table.stockBitmap(), table.whiteBrush());
    return static_cast<HDC>(table.Add(std::move(dc)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Lookup and removal happen under one lock, so another thread cannot delete the context in
// between.
BOOL WINAPI DeleteDC(HDC dc) {
  ObjectTable& table = ObjectTable::Instance();
  std::lock_guard<std::mutex> lock(table.mutex());
  Object* object = table.FindLocked(dc);
  if (!object || object->kind != ObjectKind::kDeviceContext) return FALSE;
  auto* context = static_cast<DeviceContext*>(object);
  // The bitmap outlives the context and may be selected elsewhere afterwards.
  if (context->bitmap->selectedInto == context) context->bitmap->selectedInto = nullptr;
  // This destroys the context, so the bitmap's link has to be cleared first. A leftover link would
  // dangle and keep the bitmap from being selected or deleted again.
  table.RemoveLocked(context);
  return TRUE;
}

// Returns the object that was replaced, so the caller can select it back later. A null result
// leaves the context as it was. FindLocked is used here because FindBitmap and its siblings take
// the same non-recursive mutex.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ handle) {
  ObjectTable& table = ObjectTable::Instance();
  std::lock_guard<std::mutex> lock(table.mutex());
  Object* dcObject = table.FindLocked(dc);
  Object* object = table.FindLocked(handle);
  if (!dcObject || dcObject->kind != ObjectKind::kDeviceContext || !object) return nullptr;
  auto* context = static_cast<DeviceContext*>(dcObject);
  // Brushes keep no link to a context, so one brush can be selected into several at once.
  if (object->kind == ObjectKind::kBrush) {
    Brush* previous = context->brush;
    context->brush = static_cast<Brush*>(object);
    return previous;
  }
  if (object->kind != ObjectKind::kBitmap) return nullptr;
  auto* bitmap = static_cast<Bitmap*>(object);
  Bitmap* previous = context->bitmap;
  // This has to come before the ownership test, which would refuse a bitmap already selected into
  // this very context.
  if (bitmap == previous) return previous;
  // A bitmap belongs to one device context at a time; the stock one to all.
  if (!bitmap->stock && bitmap->selectedInto) return nullptr;
  if (previous->selectedInto == context) previous->selectedInto = nullptr;
  if (!bitmap->stock) bitmap->selectedInto = context;
  context->bitmap = bitmap;
  return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  ObjectTable& table = ObjectTable::Instance();
  std::lock_guard<std::mutex> lock(table.mutex());
  Object* object = table.FindLocked(handle);
  // Contexts must go through DeleteDC, which also releases their bitmap.
  if (!object || object->kind == ObjectKind::kDeviceContext) return FALSE;
  if (object->stock) return TRUE;
  // As in GDI, an object still selected into a device context stays alive.
  if (object->kind == ObjectKind::kBitmap && static_cast<Bitmap*>(object)->selectedInto) return FALSE;
  table.RemoveLocked(object);
  return TRUE;
}

// A null buffer asks for the size needed, and a buffer that is too short gets nothing rather than
// a partial structure. Handles that are not bitmaps give 0.
int WINAPI GetObjectW(HANDLE handle, int bufferSize, LPVOID buffer) {
  Bitmap* bitmap = gdi::FindBitmap(handle);
  if (!bitmap) return 0;
  if (!buffer) return static_cast<int>(sizeof(BITMAP));
  if (bufferSize < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info{};
  info.bmType = 0;
  info.bmWidth = bitmap->width();
  info.bmHeight = bitmap->height();
  info.bmWidthBytes = bitmap->stride();
  info.bmPlanes = 1;
  info.bmBitsPixel = 1;
  info.bmBits = nullptr;
  // Copying bytes puts no alignment demand on the caller's buffer.
  std::memcpy(buffer, &info, sizeof info);
  return static_cast<int>(sizeof info);
}

HGDIOBJ WINAPI GetStockObject(int which) {
  ObjectTable& table = ObjectTable::Instance();
  switch (which) {
    case WHITE_BRUSH: return table.whiteBrush();
    case BLACK_BRUSH: return table.blackBrush();
    default: return nullptr;
  }
}

}  // extern "C"
