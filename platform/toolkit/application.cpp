#include "toolkit/application.h"

namespace Brindle {

namespace {

// The host window's own node: it holds no controls of its own.
class HostFrameNode : public moxui::UI_Node {
 public:
  const char* KindName() const override { return "host_frame"; }
};

}  // namespace

MainFrame::MainFrame() : node_(moxui::CountedRef<moxui::UI_Node>::Adopt(new HostFrameNode())) {
  node_->SetIdentifier("hostFrame");
}

Application& Application::Instance() {
  static Application application;
  return application;
}

}  // namespace Brindle
