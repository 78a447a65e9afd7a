// Brindle::Application: the host application object. The dialog's parent is
// found in two steps: the application's main frame, then that frame's node.
#pragma once
#include "toolkit/ui_node.h"

namespace Brindle {

class MainFrame {
 public:
  // The node that parents the host's dialogs; kept alive by the frame.
  moxui::CountedRef<moxui::UI_Node> GetDialogParentNode() const { return node_; }

 private:
  friend class Application;
  MainFrame();
  moxui::CountedRef<moxui::UI_Node> node_;
};

class Application {
 public:
  static Application& Instance();
  MainFrame* GetMainFrame() { return &frame_; }

 private:
  Application() = default;
  MainFrame frame_;
};

}  // namespace Brindle
