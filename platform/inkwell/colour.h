// Colour objects of the drawing library: the dialog's swatches show them.
#pragma once
#include <cstdint>

#include "core/ref_counted.h"
#include "inkwell/inkwell.h"

namespace moxui::inkwell {

// Where a colour is to be shown; unmanaged colours ignore it.
struct ColorDestinationProfile {
  enum class Space : int32_t { kDeviceRGB = 0 };
  Space space = Space::kDeviceRGB;
};

class AbstractVisual : public moxcore::utility::RefCountedObject {
 protected:
  ~AbstractVisual() override = default;
};

class AbstractColor : public AbstractVisual {
 public:
  virtual bool IsManaged() const = 0;
  virtual ColorRGBA Convert(const ColorDestinationProfile& destination) const = 0;

 protected:
  ~AbstractColor() override = default;
};

// A colour given in device values, shown as it is on every destination.
class UnManagedColor : public AbstractColor {
 public:
  bool IsManaged() const override { return false; }

 protected:
  ~UnManagedColor() override = default;
};

class UnManagedRGBA : public UnManagedColor {
 public:
  explicit UnManagedRGBA(const ColorRGBA& colour) : colour_(colour) {}
  ColorRGBA Convert(const ColorDestinationProfile& /*destination*/) const override { return colour_; }

 protected:
  ~UnManagedRGBA() override = default;

 private:
  ColorRGBA colour_;
};

}  // namespace moxui::inkwell
