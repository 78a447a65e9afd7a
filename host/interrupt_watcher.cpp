/*
 * Blocks SIGINT, SIGTERM and SIGHUP, collects them on a thread and throws the first one wherever
 * the working code polls.
 */
#include "host/interrupt_watcher.h"

#include <pthread.h>
#include <time.h>

#include "host/cli_error.h"

namespace strobane_cli {

InterruptWatcher::InterruptWatcher() {
  sigemptyset(&watched_);
  sigaddset(&watched_, SIGINT);
  sigaddset(&watched_, SIGTERM);
  sigaddset(&watched_, SIGHUP);
  // Must precede the thread, which inherits this mask; an unblocked signal would take its default
  // action.
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
  waiter_ = std::thread([this] {
    const timespec interval{0, 100'000'000};
    while (!stopping_.load()) {
      // Waits at most 100 ms, so the destructor's join is short.
      const int caught = sigtimedwait(&watched_, nullptr, &interval);
      if (caught > 0 && signal_.load() == 0) signal_.store(caught);
    }
  });
}

InterruptWatcher::~InterruptWatcher() {
  stopping_.store(true);
  waiter_.join();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void InterruptWatcher::ThrowIfInterrupted() const {
  if (const int caught = signal_.load(); caught != 0) throw Interrupted(caught);
}

}  // namespace strobane_cli
