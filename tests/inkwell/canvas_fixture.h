// A supplier, a buffer and a canvas over it, with small drawing helpers.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "inkwell/bgrx_buffer.h"
#include "inkwell/inkwell.h"

namespace inkwell_test {

using moxui::inkwell::CanvasInterface;
using moxui::inkwell::ColorRGBA;
using moxui::inkwell::Rect;
using moxui::inkwell::SharedPImpl;
using moxui::inkwell::SupplierInterface;

// Gives a test a supplier and, once Bind has run, a canvas that draws into the memory of a
// BgrxBuffer, whose pixels the test reads back through buffer(). Bind has to come first: until
// then buffer_ and canvas_ are empty, and FillRect, canvas() and buffer() dereference them.
class CanvasFixture : public ::testing::Test {
 protected:
  CanvasFixture() : supplier_(moxui::inkwell::NewOSSupplier()) {}

  // Binds a new buffer of that shape, cleared to black.
  CanvasInterface* Bind(const BufferShape& shape) {
    buffer_ = std::make_unique<BgrxBuffer>(shape);
    canvas_.reset(supplier_->NewBufferCanvas(shape.width, shape.height, buffer_->RowBytes(),
                                             moxui::inkwell::kPixelFormatBGRX, buffer_->FirstRow()));
    return canvas_.get();
  }

  void FillRect(const Rect& r, const ColorRGBA& colour) {
    moxui::inkwell::PathP path(*supplier_);
    path->AddRect(r);
    moxui::inkwell::BrushP brush(*supplier_, colour);
    canvas_->FillPath(brush.get(), path.get(), 1);
  }

  SupplierInterface& supplier() { return *supplier_; }
  CanvasInterface& canvas() { return *canvas_.get(); }
  BgrxBuffer& buffer() { return *buffer_; }

 private:
  // Members are destroyed in reverse order, so the canvas goes before the buffer whose rows it was
  // given, and both before the supplier.
  std::unique_ptr<SupplierInterface> supplier_;
  std::unique_ptr<BgrxBuffer> buffer_;
  SharedPImpl<CanvasInterface> canvas_;
};

}  // namespace inkwell_test
