/*
 * Takes a layout script from stream to dialog: it is read whole, parsed, built into nodes and laid
 * out, then run modally unless only building was asked for. The finished tree stays in view_ for
 * lookups until Destruction drops it or another script replaces it.
 */
#include "toolkit/ui_loom.h"

#include <iterator>
#include <sstream>

#include "toolkit/layout.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

namespace moxloom {

namespace {

constexpr float kLineHeight = 16;
constexpr float kCharacterAdvance = 7;  // when no canvas can measure

std::string ReadAll(std::istream& script) {
  return std::string(std::istreambuf_iterator<char>(script), std::istreambuf_iterator<char>());
}

}  // namespace

UI_Loom::UI_Loom(const std::u16string& baseName, moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent)
    : baseName_(baseName), supplier_(supplier), parent_(parent) {}

UI_Loom::~UI_Loom() { UI_Loom::Destruction(); }

void UI_Loom::BindControls() {}

void UI_Loom::Destruction() { view_.reset(); }

void UI_Loom::InstallPostClosedHandler() {}

boost::shared_array<char> UI_Loom::GetLayoutStream(const std::u16string&) { return {}; }

void UI_Loom::ParseLoomScript(std::istream& script, bool buildOnly) {
  const LoomDocument document = ParseLoomText(ReadAll(script));
  // Only the first layout of the script is used; the parser guarantees there is one.
  CountedRef<moxui::UI_Dialog> view = BuildLoomView(document.layouts.front().view);
  view->SetParentNode(parent_);
  if (supplier_ != nullptr) {
    ComputeLayout(*view, InkwellTextMetrics(*supplier_));
  } else {
    ComputeLayout(*view, FixedTextMetrics(kCharacterAdvance, kLineHeight));
  }
  // Stored before the two hooks run, so GetUINodePtr already finds the new nodes. A script that
  // fails to parse or build throws earlier and leaves the previous view in place.
  view_ = view;
  BindControls();
  InstallPostClosedHandler();
  if (buildOnly) return;
  moxui::UI_DialogViewContainer container(view);
  container.RunModal();
}

CountedRef<moxui::UI_Node> UI_Loom::GetUINodePtr(const std::string& identifier, bool deep) const {
  if (!view_) return {};
  return view_->FindNode(identifier, deep);
}

InkwellTextMetrics::InkwellTextMetrics(moxui::inkwell::SupplierInterface& supplier)
    : canvas_(supplier.NewBufferCanvas(1, 1, 4, moxui::inkwell::kPixelFormatBGRX, &pixel_)) {}

float InkwellTextMetrics::Width(const std::string& utf8, bool bold) const {
  if (utf8.empty()) return 0;
  // Counts bytes, not characters: "Video" is 35 wide.
  if (!canvas_) return kCharacterAdvance * static_cast<float>(utf8.size());
  return canvas_->MeasureText(utf8.c_str(), moxui::kTextPixelSize, bold);
}

float InkwellTextMetrics::LineHeight() const { return kLineHeight; }

}  // namespace moxloom
