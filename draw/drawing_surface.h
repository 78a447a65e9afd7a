// One frame's binding of a host frame buffer to a drawing canvas, with the
// one-bit scratch canvas at four times the frame size that artwork scales onto.
#pragma once
#include <cstdint>

#include "frames/host_suites.h"
#include "frames/tpix.h"
#include "gdi/win32.h"
#include "inkwell/inkwell.h"

struct FramePlan;
struct LeaderSettings;

// The drawing width stays within [0, 2^23]: past that the drawing library's
// fixed-point coordinates cannot hold the layers' geometry.
constexpr int32_t kMaxDrawingWidth = 1 << 23;

struct DrawingSurface {
  HDC deviceContext = nullptr;
  HBITMAP scratchBitmap = nullptr;  // 4W x 4H, one bit a pixel
  HGDIOBJ previousObject = nullptr;
  int32_t drawingWidth = 0;  // W': width corrected for the pixel aspect
  int32_t pixelWidth = 0;    // W
  int32_t height = 0;        // H
  TPixHandle frame = nullptr;  // locked while the surface lives
  moxui::inkwell::SupplierInterface* supplier = nullptr;  // owned
  moxui::inkwell::CanvasInterface* canvas = nullptr;      // one reference
};

// Builds a surface over the frame and releases it on every path out of the
// scope that holds it: unlock, GDI objects, canvas reference, supplier.
class ScopedDrawingSurface {
 public:
  explicit ScopedDrawingSurface(TPixHandle frame);
  ScopedDrawingSurface(const ScopedDrawingSurface&) = delete;
  ScopedDrawingSurface& operator=(const ScopedDrawingSurface&) = delete;
  ~ScopedDrawingSurface();

  // Device context, scratch bitmap, frame, supplier and canvas all present.
  bool complete() const;
  const DrawingSurface& surface() const { return surface_; }

 private:
  void Build(TPixHandle frame);
  void Release();
  DrawingSurface surface_;
};

// Draws the plan into the frame: 0, resultDrawFailed when the surface cannot
// be built, or the numeral or artwork step's own code.
int32_t DrawFrame(const HostStdParams* hostParams, const FramePlan& plan,
                  const LeaderSettings& settings, TPixHandle frame);

// Settings colour word (red in byte 0) as drawing colour, each byte / 255.
moxui::inkwell::ColorRGBA ColourFromWord(uint32_t colour);
