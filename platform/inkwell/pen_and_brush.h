// Pens and solid brushes: plain values behind counted references.
#pragma once
#include "core/ref_counted.h"
#include "inkwell/inkwell.h"

namespace moxui::inkwell {

// Has no setters, so holders that share one pen cannot change it under each other.
class SolidPen final : public PenInterface, public moxcore::utility::RefCountedObject {
 public:
  SolidPen(const ColorRGBA& colour, float width) : colour_(colour), width_(width) {}
  float Width() const override { return width_; }
  ColorRGBA Colour() const override { return colour_; }

 private:
  // Private, so a pen cannot be a local variable or be deleted by its users; its life follows the
  // reference count.
  ~SolidPen() override = default;
  ColorRGBA colour_;
  float width_;
};

class SolidBrush final : public BrushInterface, public moxcore::utility::RefCountedObject {
 public:
  explicit SolidBrush(const ColorRGBA& colour) : colour_(colour) {}
  ColorRGBA Colour() const override { return colour_; }

 private:
  // Private for the same reason as the pen's.
  ~SolidBrush() override = default;
  ColorRGBA colour_;
};

}  // namespace moxui::inkwell
