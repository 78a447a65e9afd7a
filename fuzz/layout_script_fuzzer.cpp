// The layout-script engine on arbitrary text: parse, build the first
// layout's view, lay it out and, where the picture is small enough to be
// quick or too large to be painted at all, paint it.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "inkwell/inkwell.h"
#include "toolkit/dialog_painter.h"
#include "toolkit/layout.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

namespace {

constexpr float kQuickSide = 1024;

bool WorthPainting(const moxui::UI_Rect& frame) {
  const float right = frame.x + frame.width;
  const float bottom = frame.y + frame.height;
  const bool quick = right <= kQuickSide && bottom <= kQuickSide;
  const bool unpaintable = !std::isfinite(right) || !std::isfinite(bottom) || right > 1e6f || bottom > 1e6f;
  return quick || unpaintable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const moxloom::LoomDocument document = moxloom::ParseLoomText(text);
    const auto view = moxloom::BuildLoomView(document.layouts.front().view);
    moxloom::ComputeLayout(*view, moxloom::FixedTextMetrics(7, 16));
    if (WorthPainting(view->Frame())) moxui::PaintDialog(*view, *supplier);
  } catch (const moxloom::LoomScriptError&) {
    // A faulty script is refused with its line and column.
  } catch (const std::length_error&) {
    // A view too large for a picture is refused by the painter.
  }
  return 0;
}
