// An image over bgrx rows that the caller keeps alive; an owner, when one is
// given, is kept referenced for as long as the image lives.
#pragma once
#include "core/ref_counted.h"
#include "inkwell/inkwell.h"
#include "inkwell/pixel_rows.h"

namespace moxui::inkwell {

class BufferImage final : public ImageInterface, public moxcore::utility::RefCountedObject {
 public:
  BufferImage(const PixelRows& rows, RefCountedInterface* owner)
      : rows_(rows), owner_(moxcore::utility::CountedRef<RefCountedInterface>::Share(owner)) {}
  int32_t Width() const override { return rows_.width; }
  int32_t Height() const override { return rows_.height; }
  int32_t RowBytes() const override { return rows_.rowBytes; }
  int32_t PixelFormat() const override { return kPixelFormatBGRX; }
  const void* FirstRow() const override { return rows_.firstRow; }

 private:
  ~BufferImage() override = default;
  PixelRows rows_;
  moxcore::utility::CountedRef<RefCountedInterface> owner_;
};

}  // namespace moxui::inkwell
