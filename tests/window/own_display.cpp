/*
 * Runs Xvfb as a child process and reads the display number it picked through a pipe, then points
 * DISPLAY at that server for this process and its later children. The constructor forks, waits in
 * ReadDisplayNumber and sets the environment; the destructor stops the child and reaps it. A
 * failure before the number arrives leaves its reason in error_ and the environment as it was.
 */
#include "window/own_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace window_test {

namespace {

// A loaded machine can take a while to bring a server up.
constexpr int kStartSeconds = 60;

// The display number Xvfb writes to its -displayfd, up to the newline.
std::string ReadDisplayNumber(int fd, std::string& error) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // Waits in slices of 200 ms, so the deadline is checked again even when nothing arrives.
    if (poll(&ready, 1, 200) <= 0) continue;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) {
      error = "Xvfb ended before it reported a display";
      return {};
    }
    if (c == '\n') return number;
    number.push_back(c);
  }
  error = "Xvfb reported no display within " + std::to_string(kStartSeconds) + " s";
  return {};
}

}  // namespace

OwnDisplay::OwnDisplay() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe for Xvfb";
    return;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Dies with the test program, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would follow, so the child checks for
    // itself.
    if (getppid() != parent) _exit(1);
    dup2(fds[1], 3);  // dup2 clears close-on-exec on the copy
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While this copy stayed open, the read end would see no end of file when Xvfb exits.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error_ = "cannot start Xvfb";
    return;
  }
  const std::string number = ReadDisplayNumber(fds[0], error_);
  close(fds[0]);
  if (number.empty()) {
    if (error_.empty()) error_ = "Xvfb reported an empty display number";
    return;
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("XAUTHORITY");
  unsetenv("WAYLAND_DISPLAY");
}

OwnDisplay::~OwnDisplay() {
  // Without a child pid_ is -1, and kill(-1) would signal every process it may.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace window_test
