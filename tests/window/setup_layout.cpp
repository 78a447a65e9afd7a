/*
 * Reads the setup dialog's script from the source tree, parses it, builds its nodes and lays them
 * out, so that a frame can then be looked up by identifier.
 */
#include "window/setup_layout.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "toolkit/layout.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"
#include "toolkit/ui_loom.h"

namespace window_test {

moxui::CountedRef<moxui::UI_Dialog> LaidOutSetupDialog() {
  std::ifstream in(std::string(STROBANE_SOURCE_DIR) + "/module/resources/LeaderSetup.loom");
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves the text empty, which the parser reports as a script
  // without a layout.
  const moxloom::LoomDocument document = moxloom::ParseLoomText(text.str());
  moxui::CountedRef<moxui::UI_Dialog> view = moxloom::BuildLoomView(document.layouts.front().view);
  const std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  moxloom::ComputeLayout(*view, moxloom::InkwellTextMetrics(*supplier));
  return view;
}

moxui::UI_Rect FrameOf(const moxui::UI_Dialog& view, const std::string& identifier) {
  // The cast is there because the lookup is not a const method; the view itself is only read.
  const auto node = const_cast<moxui::UI_Dialog&>(view).FindNode(identifier, true);
  if (!node) throw std::invalid_argument("no node '" + identifier + "' in the setup dialog");
  return node->Frame();
}

}  // namespace window_test
