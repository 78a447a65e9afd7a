// Win32-style declarations of the GDI, USER and module-resource calls the
// module makes, with Win32's names, types and signatures. The platform
// library implements them on one-bit bitmaps.
#pragma once
#include <cstdint>

#if defined(__i386__)
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define STROBANE_WIN32_API __attribute__((visibility("default")))

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;  // 32 bits on every build, as on Windows
typedef unsigned int UINT;
typedef int32_t BOOL;
typedef uintptr_t ULONG_PTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* HANDLE;

// Any GDI object; a bitmap or brush handle converts to it without a cast.
typedef void* HGDIOBJ;

struct OpaqueDeviceContext;
struct OpaqueBitmap;
struct OpaqueBrush;
struct OpaqueModule;
struct OpaqueResourceInfo;
struct OpaqueResourceData;
typedef OpaqueDeviceContext* HDC;
typedef OpaqueBitmap* HBITMAP;
typedef OpaqueBrush* HBRUSH;
typedef OpaqueModule* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef OpaqueResourceInfo* HRSRC;
typedef OpaqueResourceData* HGLOBAL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// A resource id in the place of a name or type: a value up to 0xFFFF.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

// Resource types, wide as the resource functions take them.
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_RCDATA MAKEINTRESOURCEW(10)

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(primary, sub) (static_cast<WORD>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))

#define SRCCOPY static_cast<DWORD>(0x00CC0020)

#define WHITE_BRUSH 0
#define BLACK_BRUSH 4

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

extern "C" {

// Device contexts and objects. A memory device context starts with a 1 x 1
// stock bitmap and the white brush selected.
STROBANE_WIN32_API HDC WINAPI CreateCompatibleDC(HDC reference);
STROBANE_WIN32_API BOOL WINAPI DeleteDC(HDC dc);
STROBANE_WIN32_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
STROBANE_WIN32_API BOOL WINAPI DeleteObject(HGDIOBJ object);
STROBANE_WIN32_API int WINAPI GetObjectW(HANDLE object, int bufferSize, LPVOID buffer);
STROBANE_WIN32_API HGDIOBJ WINAPI GetStockObject(int which);

// Bitmaps: one plane of one bit a pixel only; rows padded to 16 bits, top row
// first, most significant bit leftmost, 1 = white.
STROBANE_WIN32_API HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
STROBANE_WIN32_API LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG byteCount, LPVOID bits);
STROBANE_WIN32_API int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
STROBANE_WIN32_API BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                                          int sourceY, int sourceWidth, int sourceHeight, DWORD rasterOperation);
STROBANE_WIN32_API HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name);

// Modules and their resources.
STROBANE_WIN32_API BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module);
STROBANE_WIN32_API HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
STROBANE_WIN32_API HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
STROBANE_WIN32_API HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
STROBANE_WIN32_API LPVOID WINAPI LockResource(HGLOBAL data);
STROBANE_WIN32_API DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);

}  // extern "C"
