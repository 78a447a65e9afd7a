// Real input on the test's X display: the xdotool command for keys, clicks
// and window lookups, Xlib for the close request a window manager sends.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace window_test {

struct ToolResult {
  int exitCode = -1;  // -1: did not finish in time (and was killed)
  std::string out;
};

// Runs a program without a shell; waits at most 'seconds'.
ToolResult RunTool(const std::vector<std::string>& argv, int seconds = 20);

// The window with exactly that title, once it is mapped; 0 when none
// appeared within 'seconds'.
unsigned long WaitForWindow(const std::string& title, int seconds = 90);
// True once no window with that title is left.
bool WaitForNoWindow(const std::string& title, int seconds = 90);

struct ScreenPoint {
  int x;
  int y;
};
// The window's top-left corner on the screen.
ScreenPoint WindowOrigin(unsigned long window);

// xdotool steps; each fails the running test when xdotool does.
void Click(int x, int y);
void Keys(const std::vector<std::string>& keys);
void Type(const std::string& text);
// Keyboard focus to the window, as a window manager gives it on a click.
void Focus(unsigned long window);

// What a window manager sends when the user clicks the close box.
void SendCloseRequest(unsigned long window);

// A child process with its own standard error, killed if still running
// when this goes.
class Process {
 public:
  // 'unset' names environment variables the child does not get; 'set'
  // holds NAME=VALUE entries it gets besides.
  explicit Process(const std::vector<std::string>& argv, const std::vector<std::string>& unset = {},
                   const std::vector<std::string>& set = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // The exit code, or -1 when it did not end within 'seconds' (then killed).
  int Wait(int seconds = 90);
  std::string Err() const;

 private:
  pid_t pid_ = -1;
  std::string errPath_;
};

}  // namespace window_test
