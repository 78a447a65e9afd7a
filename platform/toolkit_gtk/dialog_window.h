// One dialog view as a native GTK window: a widget for each control at the
// frame the layout engine gave its node, keyboard focus in the script's
// order, Enter for OK, Escape and the close box for Cancel.
#pragma once
#include <gtk/gtk.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/dialog_painter.h"
#include "toolkit/dialog_view.h"

namespace moxui::gtkwindow {

// Where a node's widget sits in the window, next to the node's frame.
struct Placement {
  const UI_Node* node;
  std::string kind;        // the node's kind name
  std::string identifier;  // may be empty
  UI_Rect layout;          // the frame from the layout engine
  UI_Rect window;          // the widget's allocation, in window coordinates
};

class DialogWindow {
 public:
  explicit DialogWindow(UI_DialogViewContainer& dialog);
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;
  // Destroys the window and lets the display see it go.
  ~DialogWindow();

  GtkWindow* Window() const { return window_; }
  UI_DialogViewContainer& Dialog() const { return dialog_; }

  // Shows the window with keyboard focus on the first control.
  void Show();
  // Runs until the dialog has closed; what a handler raised is raised here.
  void RunUntilClosed();

  // Runs 'look' inside the loop with the window settled; the loop ends
  // when it closed the dialog or failed.
  void RunHook(const std::function<void(DialogWindow&)>& look);

  // Shows what the nodes hold now: colours, check states, the preview.
  void Refresh();
  // Handles what is pending on the display, then draws what is due.
  void Settle();

  // Every node that has a widget, in the script's order.
  std::vector<Placement> Placements() const;
  // The window's pixels as the display holds them.
  DialogPicture Screenshot() const;
  // The controls that take keyboard focus, in order.
  std::vector<GtkWidget*> FocusOrder() const { return focusOrder_; }
  GtkWidget* WidgetFor(const std::string& identifier) const;
  // The window's identifier on an X display; 0 elsewhere or before it shows.
  unsigned long NativeWindowId() const;

  // ---- what the widgets' signals do ----
  void Operated(UI_ControlView& control);
  void Toggled(UI_Checkbox& box, GtkToggleButton* widget);
  bool KeyPressed(const GdkEventKey& event);
  void CloseRequested();

 private:
  struct Link;
  void Build(UI_Node& node);
  GtkWidget* MakeWidget(UI_Node& node);
  void Put(UI_Node& node, GtkWidget* widget);
  void MoveFocus(int step);
  void Cancel();
  void Accept();
  // After every user action: the window follows the nodes, and the loop
  // ends once the dialog has closed.
  void AfterAction();
  void Guard(const std::function<void()>& action);

  UI_DialogViewContainer& dialog_;
  GtkWindow* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::vector<std::unique_ptr<Link>> links_;
  std::vector<GtkWidget*> focusOrder_;
  std::exception_ptr failure_;
};

}  // namespace moxui::gtkwindow
