// From a colour change in the setup dialog to the new preview: the swatch's
// handler stores the colour and renders the preview frame through the
// ordinary frame path; the picture is then painted as the window paints it.
// The chooser answers at once: its time is the user's.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

#include "abi/host_records.h"
#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "toolkit/controls.h"
#include "toolkit/dialog_driver.h"
#include "toolkit/dialog_view.h"
#include "toolkit_gtk/preview_paint.h"
#include "toolkit_gtk/window_driver.h"

using namespace strobane;

namespace {

// Each pick gives a colour unlike the one before.
uint32_t NextColour(uint32_t& counter) { return 0x102030u + (++counter % 2) * 0x406080u; }

int32_t RunSetupDialog() {
  RegisterSuiteBroker(tpixSuiteBroker());
  LeaderSettings settings;
  FillDefaultSettings(settings);
  SettingsDialogRecord record{};
  record.settings = &settings;
  return DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, &record);
}

// Operates the wipe swatch once per iteration and paints the new preview
// into a surface of the preview's size, as the window's draw does.
class PaintingDriver : public moxui::DialogDriver {
 public:
  explicit PaintingDriver(benchmark::State& state) : state_(state) {}

  void RunModal(moxui::UI_DialogViewContainer& dialog) override {
    const auto node = dialog.View().FindNode("previewimage", true);
    auto* preview = dynamic_cast<moxui::UI_StaticImage*>(node.get());
    if (preview == nullptr) {
      state_.SkipWithError("no preview in the dialog");
      return;
    }
    const int width = static_cast<int>(preview->Frame().width);
    const int height = static_cast<int>(preview->Frame().height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state_) {
      dialog.Operate("wipeSwatch");
      const moxui::inkwell::ImageP picture = preview->RequestImage();
      moxui::gtkwindow::PaintPicture(cr, picture.get(), width, height);
      cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state_.counters["width"] = width;
    state_.counters["height"] = height;
    dialog.Accept();
  }

  std::optional<uint32_t> PickColour(const std::string&, uint32_t) override { return NextColour(counter_); }

 private:
  benchmark::State& state_;
  uint32_t counter_ = 0;
};

void BM_PreviewAfterColourChange(benchmark::State& state) {
  const moxui::ScopedDialogDriver installed(std::make_shared<PaintingDriver>(state));
  if (RunSetupDialog() != resultOK) state.SkipWithError("the dialog did not close with OK");
}
BENCHMARK(BM_PreviewAfterColourChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real window: a click on the wipe swatch until the preview has been
// drawn anew in the window and the display has it.
class InstantPickWindowDriver : public moxui::gtkwindow::WindowDialogDriver {
 public:
  std::optional<uint32_t> PickColour(const std::string&, uint32_t) override { return NextColour(counter_); }

 private:
  uint32_t counter_ = 0;
};

void BM_PreviewAfterColourChangeInWindow(benchmark::State& state) {
  std::shared_ptr<InstantPickWindowDriver> driver;
  try {
    moxui::gtkwindow::OpenWindowDriver();
    driver = std::make_shared<InstantPickWindowDriver>();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  driver->SetShownHook([&state](moxui::gtkwindow::DialogWindow& window) {
    GtkWidget* swatch = window.WidgetFor("wipeSwatch");
    GtkWidget* preview = window.WidgetFor("previewimage");
    bool drawn = false;
    const gulong handler = g_signal_connect_after(preview, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                                    *static_cast<bool*>(data) = true;
                                                    return FALSE;
                                                  }),
                                                  &drawn);
    for (auto _ : state) {
      drawn = false;
      gtk_button_clicked(GTK_BUTTON(swatch));
      while (!drawn) gtk_main_iteration_do(TRUE);
      gdk_display_sync(gdk_display_get_default());
    }
    g_signal_handler_disconnect(preview, handler);
    window.Dialog().Accept();
  });
  const moxui::ScopedDialogDriver installed(driver);
  if (RunSetupDialog() != resultOK) state.SkipWithError("the dialog did not close with OK");
}
BENCHMARK(BM_PreviewAfterColourChangeInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
