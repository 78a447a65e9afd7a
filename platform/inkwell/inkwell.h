// moxui::inkwell: the host's 2D drawing library, over Cairo.
// Objects from a supplier come with one reference for the caller.
#pragma once
#include <cstdint>

#include "core/ref_counted.h"

namespace moxui::inkwell {

using moxcore::utility::RefCountedInterface;

struct ColorRGBA {
  float red;
  float green;
  float blue;
  float alpha;
};

struct Point {
  float x;
  float y;
};

struct Rect {
  float left;
  float top;
  float right;
  float bottom;
};

// Nine floats row by row, applied to row vectors (translation in row 3).
struct Matrix {
  float m[9];
};

// Four bytes a pixel: blue, green, red, fourth byte.
constexpr int32_t kPixelFormatBGRX = 7;

class PathInterface : public virtual RefCountedInterface {
 public:
  virtual void MoveTo(Point p) = 0;
  virtual void LineTo(Point p) = 0;
  // Degrees; a sweep of 360 adds a whole circle.
  virtual void AddArc(Point centre, float radius, float startDegrees, float sweepDegrees) = 0;
  virtual void Close() = 0;
  virtual void AddRect(const Rect& r) = 0;
};

class PenInterface : public virtual RefCountedInterface {
 public:
  virtual float Width() const = 0;
  virtual ColorRGBA Colour() const = 0;
};

class BrushInterface : public virtual RefCountedInterface {
 public:
  virtual ColorRGBA Colour() const = 0;
};

// An image over pixels that someone else keeps alive.
class ImageInterface : public virtual RefCountedInterface {
 public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual int32_t RowBytes() const = 0;
  virtual int32_t PixelFormat() const = 0;
  virtual const void* FirstRow() const = 0;
};

enum class TextAlign : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };

class CanvasInterface : public virtual RefCountedInterface {
 public:
  // Mode 1: non-zero winding. Every call is in memory when it returns.
  virtual void FillPath(const BrushInterface* brush, const PathInterface* path, int32_t mode) = 0;
  virtual void StrokePath(const PenInterface* pen, const PathInterface* path) = 0;
  virtual void SetTransform(const Matrix& matrix) = 0;
  virtual void SetCanvasFlag(bool flag) = 0;  // antialiasing on
  // For painting user interfaces.
  virtual void DrawImage(const ImageInterface* image, const Rect& destination) = 0;
  virtual void DrawText(const char* utf8, Point origin, float pixelSize, const ColorRGBA& colour, TextAlign align,
                        bool bold) = 0;  // origin: left/centre/right of the baseline
  virtual float MeasureText(const char* utf8, float pixelSize, bool bold) = 0;
};

class SupplierInterface {
 public:
  virtual ~SupplierInterface() = default;
  // Draws straight into caller-owned memory; rowBytes may be negative.
  // Null when the arguments cannot make a canvas.
  virtual CanvasInterface* NewBufferCanvas(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                           void* firstRow) = 0;
  virtual PenInterface* NewPen(const ColorRGBA& colour, float width) = 0;
  virtual BrushInterface* NewBrush(const ColorRGBA& colour) = 0;
  virtual ImageInterface* NewBufferImage(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                         const void* firstRow, RefCountedInterface* owner) = 0;
  virtual PathInterface* NewPath() = 0;
};

// A new supplier, owned and deleted by the caller.
SupplierInterface* NewOSSupplier();

// Keeps one reference until destroyed or reassigned.
template <class T>
class SharedPImpl {
 public:
  SharedPImpl() = default;
  explicit SharedPImpl(T* adopted) : object_(adopted) {}
  SharedPImpl(const SharedPImpl& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  SharedPImpl& operator=(const SharedPImpl& other) {
    if (other.object_) other.object_->AddRef();
    reset();
    object_ = other.object_;
    return *this;
  }
  ~SharedPImpl() { reset(); }
  void reset(T* adopted = nullptr) {
    T* old = object_;
    object_ = adopted;
    if (old) old->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

class PathP : public SharedPImpl<PathInterface> {
 public:
  explicit PathP(SupplierInterface& supplier) : SharedPImpl(supplier.NewPath()) {}
};

class PenP : public SharedPImpl<PenInterface> {
 public:
  PenP(SupplierInterface& supplier, const ColorRGBA& colour, float width)
      : SharedPImpl(supplier.NewPen(colour, width)) {}
};

class BrushP : public SharedPImpl<BrushInterface> {
 public:
  BrushP(SupplierInterface& supplier, const ColorRGBA& colour) : SharedPImpl(supplier.NewBrush(colour)) {}
};

class ImageP : public SharedPImpl<ImageInterface> {
 public:
  ImageP() = default;
  explicit ImageP(ImageInterface* adopted) : SharedPImpl(adopted) {}
};

// An ImageP that starts empty.
class BufferImageP : public ImageP {
 public:
  BufferImageP() = default;
};

}  // namespace moxui::inkwell
