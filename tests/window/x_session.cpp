/*
 * Drives programs on an X display from a test: starts one as a child, finds its window by title,
 * sends it keys and clicks, and collects its exit code and error output. Input and window lookups
 * go through RunTool, which runs xdotool and reads its standard output over a pipe; the close
 * request talks to Xlib directly. Waiting means polling against a steady_clock deadline with short
 * sleeps between tries. The id WaitForWindow returns is what the focus, origin and close calls
 * take.
 */
#include "window/x_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/Xlib.h>

namespace window_test {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for 'pid' until the deadline; kills it then.
int Reap(pid_t pid, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
    // gives 137.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The pointers borrow the strings' storage, so 'argv' must outlive the result; exec needs the
// closing null.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// mkstemp fills in the X's in place and creates the file. Only the name is kept, and Process's
// child later opens it without O_CREAT.
std::string TempPath(const char* stem) {
  std::string path = std::string(::testing::TempDir()) + stem + "XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

// ASSERT_EQ returns from this helper only: the failure is recorded, but the calling test runs on.
void Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ToolResult result = RunTool(argv);
  ASSERT_EQ(result.exitCode, 0) << "xdotool " << args.front() << " failed";
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& argv, int seconds) {
  ToolResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> args = Argv(argv);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process; 127 is the
    // shell's code for a command it could not find.
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return result;
  }
  // A blocking read would keep the loop from reaching waitpid and the deadline while the child is
  // silent.
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  char buffer[4096];
  int status = 0;
  while (true) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<size_t>(n));
      continue;
    }
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
      }
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(pipeFds[0]);
  return result;
}

unsigned long WaitForWindow(const std::string& title, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < deadline) {
    // xdotool takes the name as a regular expression; the anchors keep "Leader" from matching
    // "Leader 2".
    const ToolResult found = RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, 5);
    std::istringstream ids(found.out);
    unsigned long window = 0;
    if (found.exitCode == 0 && ids >> window) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

bool WaitForNoWindow(const std::string& title, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < deadline) {
    const ToolResult found = RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, 5);
    if (found.exitCode != 0 || found.out.empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

ScreenPoint WindowOrigin(unsigned long window) {
  const ToolResult geometry = RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  // Stays (-1, -1) when xdotool prints no X= and Y= lines.
  ScreenPoint origin{-1, -1};
  std::istringstream lines(geometry.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("X=", 0) == 0) origin.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) origin.y = std::stoi(line.substr(2));
  }
  return origin;
}

void Click(int x, int y) {
  // From elsewhere, so that a window opened under a resting pointer sees it arrive.
  Xdotool({"mousemove", "--sync", "0", "0", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

void Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "30"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdotool(args);
}

void Type(const std::string& text) { Xdotool({"type", "--delay", "20", text}); }

void Focus(unsigned long window) { Xdotool({"windowfocus", "--sync", std::to_string(window)}); }

void SendCloseRequest(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display";
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server delivers the event to the client that created the
  // window, which then decides itself how to close.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& unset,
                 const std::vector<std::string>& set)
    : errPath_(TempPath("window-test-err")) {
  pid_ = fork();
  if (pid_ == 0) {
    for (const std::string& name : unset) unsetenv(name.c_str());
    // putenv keeps the pointer itself, so the entry must stay alive until execv. Changes made
    // after fork touch the child alone.
    for (const std::string& entry : set) putenv(const_cast<char*>(entry.c_str()));
    const int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> args = Argv(argv);
    execv(args[0], args.data());
    _exit(127);
  }
}

Process::~Process() {
  // The test matters: kill(-1, ...) would signal every process this user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::remove(errPath_.c_str());
}

int Process::Wait(int seconds) {
  if (pid_ <= 0) return -1;
  const int code = Reap(pid_, seconds);
  // Reap has finished with the child either way. Forgetting the pid keeps the destructor from
  // killing a process that has since been given the same number, and makes a second Wait return
  // -1.
  pid_ = -1;
  return code;
}

std::string Process::Err() const {
  std::ifstream in(errPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace window_test
