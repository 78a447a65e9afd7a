/*
 * Runs each dialog in its own window and modal loop, keeping a stack of the open ones so that a
 * colour chooser gets the innermost as its parent. A hook, when set, is started by the window's
 * first draw and runs from a timer inside that same loop. GTK is initialised before the first
 * driver is handed out, and the C entry point turns exceptions into a result and a message.
 */
#include "toolkit_gtk/window_driver.h"

#include <gtk/gtk.h>

#include "toolkit_gtk/colour_chooser.h"

namespace moxui::gtkwindow {

namespace {

// Long enough after the first draw for the display to hold every pixel.
constexpr guint kShownDelayMs = 150;

struct ShownCall {
  DialogWindow* window;
  std::function<void(DialogWindow&)>* hook;
  bool done = false;
};

}  // namespace

void WindowDialogDriver::RunModal(UI_DialogViewContainer& dialog) {
  DialogWindow window(dialog);
  open_.push_back(&window);
  // Pops on an exception from the loop as well. Being declared after the window it is destroyed
  // first, so the stack drops the pointer before the window goes.
  struct Pop {
    std::vector<DialogWindow*>& open;
    ~Pop() { open.pop_back(); }
  } pop{open_};

  ShownCall shown{&window, &shownHook_};
  gulong drawHandler = 0;
  if (shownHook_) {
    drawHandler = g_signal_connect_after(window.Window(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                           auto* call = static_cast<ShownCall*>(data);
                                           // The signal comes again with every repaint; only the
                                           // first one starts the timer.
                                           if (call->done) return FALSE;
                                           call->done = true;
                                           g_timeout_add(
                                               kShownDelayMs,
                                               +[](gpointer data) {
                                                 auto* call = static_cast<ShownCall*>(data);
                                                 call->window->RunHook(*call->hook);
                                                 return G_SOURCE_REMOVE;
                                               },
                                               call);
                                           // FALSE lets the draw signal carry on to other
                                           // handlers.
                                           return FALSE;
                                         }),
                                         &shown);
  }
  window.Show();
  window.RunUntilClosed();
  if (drawHandler != 0) g_signal_handler_disconnect(window.Window(), drawHandler);
}

std::optional<uint32_t> WindowDialogDriver::PickColour(const std::string& prompt, uint32_t initial) {
  GtkWindow* parent = open_.empty() ? nullptr : open_.back()->Window();
  return ChooseColour(parent, prompt, initial);
}

std::shared_ptr<WindowDialogDriver> OpenWindowDriver() {
  static bool connected = false;
  if (!connected) {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as not set.
    const bool hasDisplay = display != nullptr && *display != '\0';
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    if (!hasDisplay && !hasWayland) throw NoDisplayError("no display to open the setup window on: DISPLAY is not set");
    // The colour chooser keeps its custom colours in the user's settings;
    // without a session bus they cannot be stored, and stay in memory.
    const char* bus = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    const bool busAtHand =
        (bus != nullptr && *bus != '\0') ||
        (runtime != nullptr && g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS));
    // FALSE keeps a backend the user has already chosen. It is set before GTK starts, ahead of any
    // settings being read.
    if (!busAtHand) g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
    if (!gtk_init_check(nullptr, nullptr)) {
      // Without DISPLAY, the check above has ensured that WAYLAND_DISPLAY is set, so the text is
      // not built from a null pointer.
      const std::string named = hasDisplay ? std::string("DISPLAY=") + display
                                           : std::string("DISPLAY is not set, WAYLAND_DISPLAY=") + wayland;
      throw NoDisplayError("cannot open the display for the setup window (" + named + ")");
    }
    // Reached only on success, so a failed attempt is made afresh at the next call.
    connected = true;
  }
  return std::make_shared<WindowDialogDriver>();
}

}  // namespace moxui::gtkwindow

// On failure '*driver' keeps what it held, since the throw comes before the assignment; on success
// 'message' is not touched.
extern "C" bool StrobaneOpenWindowDriver(std::shared_ptr<moxui::DialogDriver>* driver, std::string* message) {
  try {
    *driver = moxui::gtkwindow::OpenWindowDriver();
    return true;
  } catch (const std::exception& error) {
    *message = error.what();
    return false;
  }
}
