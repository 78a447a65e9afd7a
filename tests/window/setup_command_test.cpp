// `strobane setup` and `strobane render --dialog` in a real window on the
// test's X display, operated with real input events.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "window/setup_layout.h"
#include "window/x_session.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using Record = std::vector<uint8_t>;

constexpr const char* kDialogTitle = "Strobane Setup";
constexpr const char* kWipePrompt = "Select a Wipe Color:";
// The last byte of the 24-byte record; it becomes 1 when the "cueblipall" box is ticked.
constexpr size_t kCueBlipAllByte = 23;
// Expected from a cancelled dialog under both setup and render, apart from 0 for success and 1 for
// a window that cannot open.
constexpr int kExitCancelled = 3;

// A file that cannot be opened gives an empty record, so the tests check the size before they
// index into it.
Record ReadRecord(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Record(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts line ends, not pieces of text: "a\nb" counts 1, and a message without its final newline
// counts 0.
size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

// Gives each test a folder of its own and a way to click controls in another process's window.
// view_ is the same dialog laid out in this process and supplies the positions inside the window;
// origin_ is where the real window sits. ClickControl adds the two, so OpenedWindow has to run
// first.
class SetupWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique to this run: other runs of these tests may share the folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests hold a slash, as in "WritesNothingAndSaysSoOnOneLine/Escape";
    // left in, it would name a parent folder that does not exist and mkdtemp would fail.
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    std::string pattern = (fs::path(::testing::TempDir()) / ("setup-window-" + name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    view_ = LaidOutSetupDialog();
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(const std::string& name) const { return folder_ / name; }

  // The module's defaults, written by a run without any window.
  Record DefaultRecord() {
    // Starts no dialog, so the defaults can be read before a window is up.
    const ToolResult info = RunTool({STROBANE_COMMAND, "info", "--save-settings", File("start.rec").string()});
    EXPECT_EQ(info.exitCode, 0);
    return ReadRecord(File("start.rec"));
  }

  // Opens the window and waits for it; 0 when it never appeared.
  unsigned long OpenedWindow() {
    const unsigned long window = WaitForWindow(kDialogTitle);
    if (window != 0) origin_ = WindowOrigin(window);
    return window;
  }

  void ClickControl(const std::string& identifier) {
    const moxui::UI_Rect r = FrameOf(*view_, identifier);
    // The check box's square or the middle of anything else.
    const bool box = identifier.rfind("cueblip", 0) == 0;
    // The prefix test catches all three cue blip boxes. A box whose frame starts at x 20 is
    // clicked at 27, however long its label is.
    const int x = origin_.x + static_cast<int>(box ? r.x + 7 : r.x + r.width / 2);
    const int y = origin_.y + static_cast<int>(r.y + r.height / 2);
    Click(x, y);
  }

  // The wipe swatch, the chooser titled with its prompt, a typed colour
  // and Enter.
  void ChooseWipe(const std::string& hex) {
    ClickControl("wipeSwatch");
    const unsigned long chooser = WaitForWindow(kWipePrompt);
    ASSERT_NE(chooser, 0u) << "no colour chooser titled '" << kWipePrompt << "'";
    Focus(chooser);
    // Selects the colour already in the field, so that the typed text replaces it instead of
    // joining it.
    Keys({"ctrl+a"});
    Type(hex);
    Keys({"Return"});
    // The chooser has to be gone before the caller goes on, or the next keys could still land in
    // it.
    ASSERT_TRUE(WaitForNoWindow(kWipePrompt)) << "the chooser stayed open";
  }

  fs::path folder_;
  moxui::CountedRef<moxui::UI_Dialog> view_;
  ScreenPoint origin_{0, 0};
};

// Ticks one box, picks #3366CC as the wipe colour and accepts with Enter. The colour goes to bytes
// 0 to 2 as 33 66 CC and the tick to byte 23; the other twenty bytes must come through from
// start.rec unchanged.
TEST_F(SetupWindow, OkSavesExactlyTheBytesTheUserChanged) {
  const Record start = DefaultRecord();
  ASSERT_EQ(start.size(), 24u);
  Process setup({STROBANE_COMMAND, "setup", "--settings", File("start.rec").string(), "--save-settings",
                 File("out.rec").string()});
  const unsigned long window = OpenedWindow();
  ASSERT_NE(window, 0u) << "no window titled '" << kDialogTitle << "': " << setup.Err();
  ClickControl("cueblipall");
  ChooseWipe("#3366CC");
  // Keys go to the window with the focus, which was last given to the chooser.
  Focus(window);
  Keys({"Return"});
  ASSERT_EQ(setup.Wait(), 0) << setup.Err();

  const Record saved = ReadRecord(File("out.rec"));
  ASSERT_EQ(saved.size(), 24u);
  Record expected = start;
  expected[0] = 0x33;
  expected[1] = 0x66;
  expected[2] = 0xCC;
  expected[3] = 0x00;
  expected[kCueBlipAllByte] = 1;
  EXPECT_EQ(saved, expected);
  // Equality with the expected record would also hold if a default already had the new value. This
  // set shows that these four bytes really differ from the start, and that byte 3 was 0 before as
  // well.
  std::set<size_t> changed;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] != start[i]) changed.insert(i);
  }
  EXPECT_EQ(changed, (std::set<size_t>{0, 1, 2, kCueBlipAllByte}));
}

struct CancelCase {
  const char* name;
  bool closeBox;  // else Escape
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class SetupCancelled : public SetupWindow, public ::testing::WithParamInterface<CancelCase> {};

// Runs once with Escape and once with the close box; both must end with the same exit code, the
// same single line and an empty folder.
TEST_P(SetupCancelled, WritesNothingAndSaysSoOnOneLine) {
  Process setup({STROBANE_COMMAND, "setup", "--save-settings", File("out.rec").string()});
  const unsigned long window = OpenedWindow();
  ASSERT_NE(window, 0u);
  // A change first, so that a cancelled run has something not to write.
  ClickControl("cueblipall");
  if (GetParam().closeBox) {
    // The close request is addressed to the window itself, while Escape needs the focus to arrive
    // there.
    SendCloseRequest(window);
  } else {
    Focus(window);
    Keys({"Escape"});
  }
  EXPECT_EQ(setup.Wait(), kExitCancelled);
  EXPECT_FALSE(fs::exists(File("out.rec")));
  const std::string err = setup.Err();
  EXPECT_EQ(LineCount(err), 1u) << err;
  EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
  EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
  // Directory iterators compare equal here when both are at the end, so this holds for an empty
  // folder.
  EXPECT_EQ(fs::directory_iterator(folder_), fs::directory_iterator()) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupCancelled,
                         ::testing::Values(CancelCase{"Escape", false}, CancelCase{"CloseBox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tick made in the dialog must show up in the record the render saves, which proves that the
// accepted settings reach the run and not just the window.
TEST_F(SetupWindow, RenderWithTheDialogUsesWhatOkAccepted) {
  Process render({STROBANE_COMMAND, "render", File("blips.wav").string(), "--quiet", "--dialog", "--save-settings",
                  File("used.rec").string()});
  ASSERT_NE(OpenedWindow(), 0u);
  ClickControl("cueblipall");
  ClickControl("okButton");
  ASSERT_EQ(render.Wait(120), 0) << render.Err();
  EXPECT_GT(fs::file_size(File("blips.wav")), 0u);
  const Record used = ReadRecord(File("used.rec"));
  ASSERT_EQ(used.size(), 24u);
  EXPECT_EQ(used[kCueBlipAllByte], 1);
}

// The folder must stay empty, so the output file may not even be created before the dialog is
// accepted.
TEST_F(SetupWindow, RenderWithTheDialogCancelledRendersNothing) {
  Process render({STROBANE_COMMAND, "render", File("leader.wav").string(), "--quiet", "--dialog"});
  ASSERT_NE(OpenedWindow(), 0u);
  ClickControl("cancelButton");
  EXPECT_EQ(render.Wait(), kExitCancelled);
  EXPECT_NE(render.Err().find("nothing rendered"), std::string::npos) << render.Err();
  EXPECT_EQ(fs::directory_iterator(folder_), fs::directory_iterator()) << "something was rendered";
}

// Without a display, or with one that cannot be opened, the window cannot
// open: one line naming DISPLAY, no hang, nothing written.
TEST_F(SetupWindow, WithoutADisplayTheErrorNamesDisplay) {
  struct Environment {
    const char* name;
    std::vector<std::string> unset;
    std::vector<std::string> set;
  };
  // The test program's own DISPLAY names a working server, so each entry removes or replaces it
  // for the child.
  const Environment environments[] = {
      {"none", {"DISPLAY", "WAYLAND_DISPLAY"}, {}},
      {"unreachable", {"WAYLAND_DISPLAY"}, {"DISPLAY=:4999"}},
      {"unreachable Wayland", {"DISPLAY"}, {"WAYLAND_DISPLAY=strobane-test-no-such-display"}},
  };
  const std::array<std::vector<std::string>, 2> commands = {{
      {STROBANE_COMMAND, "setup", "--save-settings", File("out.rec").string()},
      {STROBANE_COMMAND, "render", File("leader.wav").string(), "--dialog"},
  }};
  for (const Environment& environment : environments) {
    for (const auto& command : commands) {
      Process run(command, environment.unset, environment.set);
      EXPECT_EQ(run.Wait(), 1) << environment.name << ", " << command[1];
      const std::string err = run.Err();
      EXPECT_EQ(LineCount(err), 1u) << err;
      // A match at position 0 means the line begins with the program's name.
      EXPECT_EQ(err.rfind("strobane: ", 0), 0u) << err;
      EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
    }
  }
  // Checked once after all six runs, three environments times two commands.
  EXPECT_EQ(fs::directory_iterator(folder_), fs::directory_iterator());
}

// The loader's own account of what it loaded: runs without the dialog never
// load the window toolkit; the dialog loads it at run time.
TEST_F(SetupWindow, OnlyTheDialogLoadsTheWindowToolkit) {
  struct Run {
    std::vector<std::string> command;
    bool loadsToolkit;
  };
  const Run runs[] = {
      {{STROBANE_COMMAND, "info"}, false},
      {{STROBANE_COMMAND, "render", File("batch.wav").string(), "--quiet"}, false},
      {{STROBANE_COMMAND, "setup", "--save-settings", File("out.rec").string()}, true},
  };
  for (const Run& run : runs) {
    // LD_DEBUG=files makes the dynamic loader list the libraries it handles on standard error,
    // which is why Err() is searched here and its lines are not counted.
    Process process(run.command, {}, {"LD_DEBUG=files"});
    // The setup run waits for its user, so it must be cancelled before Wait can see it end.
    if (run.loadsToolkit) {
      ASSERT_NE(OpenedWindow(), 0u);
      ClickControl("cancelButton");
    }
    const int code = process.Wait(120);
    EXPECT_EQ(code, run.loadsToolkit ? kExitCancelled : 0) << run.command[1];
    const std::string loaded = process.Err();
    // Guards the next check: with a silent loader, the runs that expect no toolkit would pass
    // without proving anything.
    EXPECT_NE(loaded.find("libstrobane.so"), std::string::npos) << "the loader said nothing of the module";
    EXPECT_EQ(loaded.find("libgtk-3.so") != std::string::npos, run.loadsToolkit) << run.command[1];
  }
}

}  // namespace
}  // namespace window_test
