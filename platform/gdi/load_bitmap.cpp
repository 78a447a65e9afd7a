// LoadBitmapA from the module's own bitmap resources.
#include <new>

#include "gdi/bmp_decode.h"
#include "gdi/gdi_objects.h"
#include "gdi/resource_registry.h"
#include "gdi/win32.h"

namespace {
constexpr WORD kBitmapType = 2;
}  // namespace

extern "C" {

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  if (!instance) return nullptr;  // no system bitmaps in this stand-in
  // Building the key, decoding and adding to the table can each run out of memory; the caller sees
  // null for all of them.
  try {
    auto nameKey = gdi::KeyFromNarrow(name);
    if (!nameKey) return nullptr;
    gdi::ResourceKey typeKey;
    typeKey.isId = true;
    typeKey.id = kBitmapType;
    auto found =
        gdi::ResourceRegistry::Instance().Find(instance, typeKey, *nameKey, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!found) return nullptr;
    // Decoding copies the pixels, so the bitmap stays valid after the module unregisters its
    // resources. This path does not count towards the creation failures that tests can arm.
    std::unique_ptr<gdi::Bitmap> bitmap = gdi::DecodeOneBitBmp(found->data, found->size);
    if (!bitmap) return nullptr;
    return static_cast<HBITMAP>(gdi::ObjectTable::Instance().Add(std::move(bitmap)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // extern "C"
