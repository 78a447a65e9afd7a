#include "cli/interrupt_watcher.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_error.h"

namespace strobane_cli {

InterruptWatcher::InterruptWatcher() {
  sigemptyset(&watched_);
  sigaddset(&watched_, SIGINT);
  sigaddset(&watched_, SIGTERM);
  sigaddset(&watched_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
  signals_ = signalfd(-1, &watched_, SFD_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC);
  if (signals_ < 0 || wake_ < 0) {
    if (signals_ >= 0) close(signals_);
    if (wake_ >= 0) close(wake_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    throw Failure("cannot watch for interrupts");
  }
  // Waits for a signal or for the destructor's wake-up, never for a timeout,
  // so the command exits as soon as its work is done.
  waiter_ = std::thread([this] {
    pollfd sources[2] = {{signals_, POLLIN, 0}, {wake_, POLLIN, 0}};
    while (true) {
      if (poll(sources, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (sources[1].revents != 0) return;
      signalfd_siginfo info{};
      if (read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info) && signal_.load() == 0)
        signal_.store(static_cast<int>(info.ssi_signo));
    }
  });
}

InterruptWatcher::~InterruptWatcher() {
  const uint64_t one = 1;
  if (write(wake_, &one, sizeof one) < 0) {
    // An eventfd write fails only when its counter is full, and it is read by no one.
  }
  waiter_.join();
  close(signals_);
  close(wake_);
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void InterruptWatcher::ThrowIfInterrupted() const {
  if (const int caught = signal_.load(); caught != 0) throw Interrupted(caught);
}

}  // namespace strobane_cli
