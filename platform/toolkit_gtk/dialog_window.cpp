/*
 * Shows a laid-out dialog view as a GTK window and feeds what the user does back into the view.
 * Construction walks the node tree, makes widgets for the nodes that need one, places them by
 * their frames and ties each to its node through a Link. Clicks, toggles and keys run the view's
 * own code inside Guard; AfterAction then copies the view's state back to the widgets and ends the
 * main loop once the dialog has closed or an action has thrown. The view must be laid out
 * beforehand, because frames are read during construction, and Show belongs before RunUntilClosed.
 */
#include "toolkit_gtk/dialog_window.h"

#include <cmath>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "toolkit_gtk/preview_paint.h"
#include "toolkit_gtk/window_style.h"

namespace moxui::gtkwindow {

// Signal handlers receive a raw pointer to this as their user data, so a Link must keep its
// address and outlive its widget's signals. toggledHandler stays 0 except for check boxes, where
// Refresh needs the id to block the handler.
struct DialogWindow::Link {
  DialogWindow* owner;
  UI_Node* node;
  GtkWidget* widget;
  gulong toggledHandler = 0;
};

namespace {

constexpr double kSwatchEdgeGrey = 90 / 255.0;

// Rounds to the nearest pixel, halves away from zero: 10.4 gives 10 and 10.5 gives 11.
int Pixels(float units) { return static_cast<int>(std::lround(units)); }

// The result is the share of the spare width that goes to the left of the text.
gfloat LabelAlign(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kCenter: return 0.5f;
    case TextAlignment::kRight: return 1.0f;
    default: return 0.0f;
  }
}

// A label never asks for more width than its frame.
GtkWidget* FramedLabel(const std::string& text, gfloat xalign) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  gtk_label_set_xalign(GTK_LABEL(label), xalign);
  gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
  UseLayoutTextMetrics(label);
  return label;
}

// Searches depth first, the node itself before its children, so the first match in tree order
// wins; null when no button has the role.
UI_Button* ButtonWithRole(UI_Node& node, ButtonRole role) {
  if (auto* button = dynamic_cast<UI_Button*>(&node); button != nullptr && button->GetRole() == role) return button;
  for (const auto& child : node.Children()) {
    if (UI_Button* found = ButtonWithRole(*child, role)) return found;
  }
  return nullptr;
}

// Reads the colour from the node at every draw, so queueing a redraw is enough to show a changed
// swatch.
gboolean DrawSwatch(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const auto* swatch = static_cast<const UI_Swatch*>(data);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  const inkwell::ColorRGBA colour = swatch->ShownRGBA();
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, kSwatchEdgeGrey, kSwatchEdgeGrey, kSwatchEdgeGrey);
  cairo_set_line_width(cr, 1);
  // Cairo centres a line on its path, so the half-pixel inset makes the edge fill whole pixels. At
  // width 40 the path runs from 0.5 to 39.5 and the line covers columns 0 and 39 exactly.
  cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
  cairo_stroke(cr);
  return FALSE;
}

gboolean DrawPreview(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const auto* image = static_cast<const UI_StaticImage*>(data);
  // The control asks for its picture each time it is drawn, so the window
  // shows whatever the dialog last rendered.
  const inkwell::ImageP picture = image->RequestImage();
  PaintPicture(cr, picture.get(), gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  return FALSE;
}

}  // namespace

DialogWindow::DialogWindow(UI_DialogViewContainer& dialog) : dialog_(dialog) {
  UI_Dialog& view = dialog_.View();
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // GTK holds its own reference to a toplevel. This second one keeps window_ valid through
  // gtk_widget_destroy until the destructor releases it.
  g_object_ref_sink(window_);
  InstallDialogStyle(gtk_widget_get_screen(GTK_WIDGET(window_)));
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_)), kDialogStyleClass);
  gtk_window_set_title(window_, DisplayText(view.GetTitle()).c_str());
  gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_modal(window_, TRUE);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window_, view.CanResize() ? TRUE : FALSE);

  fixed_ = gtk_fixed_new();
  const UI_Rect& frame = view.Frame();
  gtk_widget_set_size_request(fixed_, Pixels(frame.x + frame.width), Pixels(frame.y + frame.height));
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  // Needs window_ and fixed_ in place: Put adds widgets to fixed_, and an accept button registers
  // itself as the window's default.
  Build(view);

  // The handler runs before the window's own key handling. TRUE stops the key here; FALSE lets GTK
  // pass it on to the focused widget.
  g_signal_connect(window_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer self) {
                     return static_cast<DialogWindow*>(self)->KeyPressed(*event) ? TRUE : FALSE;
                   }),
                   this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                     static_cast<DialogWindow*>(self)->CloseRequested();
                     return TRUE;  // the window goes when the loop ends
                   }),
                   this);
}

DialogWindow::~DialogWindow() {
  if (loop_ != nullptr) g_main_loop_unref(loop_);
  // Destroying the window disconnects the handlers while the links they point to still exist, as
  // members are freed after this body. Settle comes last so that the window's removal is processed
  // before the destructor returns.
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(window_);
  Settle();
}

// Widgets are not nested like the nodes: they all go into one GtkFixed, as frames are relative to
// the view. Parents come first, so a group box is drawn beneath its contents. Nodes without a
// widget, such as rows and columns, still have their children visited.
void DialogWindow::Build(UI_Node& node) {
  if (GtkWidget* widget = MakeWidget(node)) Put(node, widget);
  for (const auto& child : node.Children()) Build(*child);
}

// The first cast that succeeds decides the widget, so a more derived node type has to be tested
// before its base. The order of the focusOrder_ entries made here is the Tab order.
GtkWidget* DialogWindow::MakeWidget(UI_Node& node) {
  if (auto* group = dynamic_cast<UI_GroupBox*>(&node)) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    const std::string header = DisplayText(group->GetName());
    if (!header.empty()) gtk_frame_set_label_widget(GTK_FRAME(frame), FramedLabel(header, 0));
    gtk_frame_set_label_align(GTK_FRAME(frame), 0.02f, 0.5f);
    return frame;
  }
  if (auto* text = dynamic_cast<UI_StaticText*>(&node)) {
    return FramedLabel(DisplayText(text->GetText()), LabelAlign(text->GetTextAlignment()));
  }
  if (auto* swatch = dynamic_cast<UI_Swatch*>(&node)) {
    GtkWidget* button = gtk_button_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(button), "swatch");
    GtkWidget* colour = gtk_drawing_area_new();
    // The draw handler casts the void pointer straight back to UI_Swatch, so exactly that pointer
    // type must be passed, not a UI_Node pointer.
    g_signal_connect(colour, "draw", G_CALLBACK(DrawSwatch), swatch);
    gtk_container_add(GTK_CONTAINER(button), colour);
    focusOrder_.push_back(button);
    return button;
  }
  if (auto* box = dynamic_cast<UI_Checkbox*>(&node)) {
    GtkWidget* check = gtk_check_button_new();
    gtk_container_add(GTK_CONTAINER(check), FramedLabel(DisplayText(box->GetText()), 0));
    focusOrder_.push_back(check);
    return check;
  }
  if (auto* image = dynamic_cast<UI_StaticImage*>(&node)) {
    GtkWidget* area = gtk_drawing_area_new();
    g_signal_connect(area, "draw", G_CALLBACK(DrawPreview), image);
    return area;
  }
  if (auto* button = dynamic_cast<UI_Button*>(&node)) {
    GtkWidget* widget = gtk_button_new();
    gtk_container_add(GTK_CONTAINER(widget), FramedLabel(DisplayText(button->GetTitle()), 0.5f));
    if (button->GetRole() == ButtonRole::kAccept) {
      gtk_style_context_add_class(gtk_widget_get_style_context(widget), "suggested-action");
      // GTK accepts a widget as the window's default only once it can be a default, so this
      // precedes the next call.
      gtk_widget_set_can_default(widget, TRUE);
      gtk_window_set_default(window_, widget);
    }
    focusOrder_.push_back(widget);
    return widget;
  }
  return nullptr;
}

void DialogWindow::Put(UI_Node& node, GtkWidget* widget) {
  const UI_Rect& f = node.Frame();
  const int x = Pixels(f.x);
  const int y = Pixels(f.y);
  // The size is the difference of the rounded edges, so that neighbouring frames meet without
  // gaps. With x 10.4 and width 20.3 the edges round to 10 and 31, giving 21; rounding the width
  // alone would give 20 and leave a pixel open before a neighbour starting at 30.7.
  gtk_widget_set_size_request(widget, Pixels(f.x + f.width) - x, Pixels(f.y + f.height) - y);
  gtk_fixed_put(GTK_FIXED(fixed_), widget, x, y);
  auto link = std::make_unique<Link>(Link{this, &node, widget});
  // Check boxes listen to "toggled" because their handler needs the new state; testing them first
  // keeps them from also getting the "clicked" handler.
  if (auto* box = dynamic_cast<UI_Checkbox*>(&node)) {
    link->toggledHandler = g_signal_connect(widget, "toggled", G_CALLBACK(+[](GtkToggleButton* toggle, gpointer data) {
                                              auto* l = static_cast<Link*>(data);
                                              l->owner->Toggled(*static_cast<UI_Checkbox*>(l->node), toggle);
                                            }),
                                            link.get());
    (void)box;
  } else if (auto* control = dynamic_cast<UI_ControlView*>(&node)) {
    g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                       auto* l = static_cast<Link*>(data);
                       l->owner->Operated(*static_cast<UI_ControlView*>(l->node));
                     }),
                     link.get());
    (void)control;
  }
  // Moving the unique_ptr leaves the Link where it is, so the pointer given to the signal stays
  // valid, also when the vector grows.
  links_.push_back(std::move(link));
}

void DialogWindow::Show() {
  // MakeWidget leaves check boxes unset; this gives them their initial values before the window
  // appears.
  Refresh();
  gtk_widget_show_all(GTK_WIDGET(window_));
  if (!focusOrder_.empty()) gtk_widget_grab_focus(focusOrder_.front());
  gtk_window_present(window_);
}

void DialogWindow::RunUntilClosed() {
  // A dialog that is already closed must not enter the loop, since nothing might be left to quit
  // it.
  if (!dialog_.IsClosed()) {
    if (loop_ == nullptr) loop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop_);
  }
  // The exchange clears failure_, so a later run does not raise the same exception again.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Updates every linked check box, swatch and image, since operating one control may change others.
void DialogWindow::Refresh() {
  for (const auto& link : links_) {
    if (auto* box = dynamic_cast<UI_Checkbox*>(link->node)) {
      GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(link->widget);
      // gtk_toggle_button_set_active emits "toggled" on a change. Unblocked, that would reach
      // Toggled as if the user had clicked, and operate the box again.
      g_signal_handler_block(toggle, link->toggledHandler);
      gtk_toggle_button_set_inconsistent(toggle, box->GetValue() == kCheckboxMixed);
      gtk_toggle_button_set_active(toggle, box->GetValue() == kCheckboxChecked);
      g_signal_handler_unblock(toggle, link->toggledHandler);
    } else if (dynamic_cast<UI_Swatch*>(link->node) != nullptr ||
               dynamic_cast<UI_StaticImage*>(link->node) != nullptr) {
      gtk_widget_queue_draw(link->widget);
    }
  }
}

void DialogWindow::Settle() {
  // Waits until the display server has handled the requests sent so far, so that the events they
  // cause can be drained below.
  gdk_display_sync(gdk_display_get_default());
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

std::vector<Placement> DialogWindow::Placements() const {
  std::vector<Placement> placements;
  for (const auto& link : links_) {
    int x = 0;
    int y = 0;
    // Stores nothing when the widget is not realised; x and y then stay 0.
    gtk_widget_translate_coordinates(link->widget, GTK_WIDGET(window_), 0, 0, &x, &y);
    placements.push_back({link->node,
                          link->node->KindName(),
                          link->node->GetIdentifier(),
                          link->node->Frame(),
                          {static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(gtk_widget_get_allocated_width(link->widget)),
                           static_cast<float>(gtk_widget_get_allocated_height(link->widget))}});
  }
  return placements;
}

DialogPicture DialogWindow::Screenshot() const {
  DialogPicture picture;
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  // Before the window is realised there is nothing to capture, and the caller gets an empty 0 by 0
  // picture.
  if (window == nullptr) return picture;
  const int width = gdk_window_get_width(window);
  const int height = gdk_window_get_height(window);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
  if (pixbuf == nullptr) return picture;
  picture.width = gdk_pixbuf_get_width(pixbuf);
  picture.height = gdk_pixbuf_get_height(pixbuf);
  picture.pixels.assign(static_cast<size_t>(picture.RowBytes()) * picture.height, 0);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // Source rows may be padded, so they are stepped by the stride: 5 pixels of 3 bytes fill 15
  // bytes, yet the next row may start at byte 16.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const guchar* from = rows + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* to = picture.pixels.data() + static_cast<size_t>(y) * picture.RowBytes() + 4 * static_cast<size_t>(x);
      // The pixbuf stores red, green, blue; DialogPicture wants blue first, so bytes 0 and 2 swap.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 0xFF;
    }
  }
  g_object_unref(pixbuf);
  return picture;
}

GtkWidget* DialogWindow::WidgetFor(const std::string& identifier) const {
  for (const auto& link : links_) {
    if (link->node->GetIdentifier() == identifier) return link->widget;
  }
  return nullptr;
}

unsigned long DialogWindow::NativeWindowId() const {
#ifdef GDK_WINDOWING_X11
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (window != nullptr && GDK_IS_X11_WINDOW(window)) return GDK_WINDOW_XID(window);
#endif
  return 0;
}

void DialogWindow::Guard(const std::function<void()>& action) {
  // Nothing may unwind through the toolkit's C code: a failure ends the
  // loop and is raised again once it has returned.
  try {
    action();
  } catch (...) {
    // The first failure is kept; later ones are dropped.
    if (!failure_) failure_ = std::current_exception();
    if (loop_ != nullptr) g_main_loop_quit(loop_);
  }
}

void DialogWindow::RunHook(const std::function<void(DialogWindow&)>& look) {
  // Pending layout and drawing finish first, so that the hook sees the window as a user would.
  Settle();
  Guard([&] { look(*this); });
  AfterAction();
}

void DialogWindow::Operated(UI_ControlView& control) {
  Guard([&] { control.Operate(); });
  AfterAction();
}

void DialogWindow::Toggled(UI_Checkbox& box, GtkToggleButton* widget) {
  // GTK has already flipped the state when "toggled" arrives. Refresh shows a mixed box as
  // inactive, so a click on it reads as active here and checks it.
  const bool active = gtk_toggle_button_get_active(widget);
  // The user's click settles a mixed box.
  gtk_toggle_button_set_inconsistent(widget, FALSE);
  Guard([&] { box.OperateTo(active ? kCheckboxChecked : kCheckboxUnchecked); });
  AfterAction();
}

bool DialogWindow::KeyPressed(const GdkEventKey& event) {
  // Drops lock keys and mouse buttons from the state, so Enter with Num Lock on still counts as
  // unmodified.
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
      if (modifiers != 0) return false;
      // A focused Cancel button is pressed as it stands; everywhere else
      // Enter is OK.
      GtkWidget* focus = gtk_window_get_focus(window_);
      UI_Button* cancel = ButtonWithRole(dialog_.View(), ButtonRole::kCancel);
      if (cancel != nullptr && focus != nullptr && focus == WidgetFor(cancel->GetIdentifier())) {
        Cancel();
      } else {
        Accept();
      }
      return true;
    }
    case GDK_KEY_Escape:
      if (modifiers != 0) return false;
      Cancel();
      return true;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
      if ((modifiers & ~GDK_SHIFT_MASK) != 0) return false;
      // Shift+Tab may arrive as ISO_Left_Tab or as Tab with Shift held; both step backwards.
      MoveFocus(event.keyval == GDK_KEY_ISO_Left_Tab || (modifiers & GDK_SHIFT_MASK) ? -1 : 1);
      return true;
    default: return false;
  }
}

void DialogWindow::MoveFocus(int step) {
  if (focusOrder_.empty()) return;
  const int count = static_cast<int>(focusOrder_.size());
  GtkWidget* focus = gtk_window_get_focus(window_);
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (focusOrder_[i] == focus) at = i;
  }
  // Wraps at both ends; count is added because % can be negative. With 4 widgets, stepping back
  // from 0 gives (-1 + 4) % 4 = 3. When the focus is on none of them, it enters at the first or
  // the last, by direction.
  const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
  gtk_widget_grab_focus(focusOrder_[next]);
}

void DialogWindow::CloseRequested() { Cancel(); }

void DialogWindow::Cancel() {
  Guard([&] {
    // The button's own operation runs first, so Escape and the close box act like a click on it.
    // The next line closes the dialog when there is no such button or it left the dialog open.
    if (UI_Button* cancel = ButtonWithRole(dialog_.View(), ButtonRole::kCancel)) cancel->Operate();
    if (!dialog_.IsClosed()) dialog_.CloseWithResponse(UI_DialogViewContainer::kResponseCancelled);
  });
  AfterAction();
}

void DialogWindow::Accept() {
  Guard([&] { dialog_.Accept(); });
  AfterAction();
}

void DialogWindow::AfterAction() {
  Refresh();
  // Before the first run there is no loop to quit; RunUntilClosed checks for a closed dialog
  // itself.
  if ((dialog_.IsClosed() || failure_) && loop_ != nullptr) g_main_loop_quit(loop_);
}

}  // namespace moxui::gtkwindow
