// Catches SIGINT, SIGTERM and SIGHUP while a render runs, so that the render
// can stop cleanly and discard its staged output instead of dying mid-file.
// The signals are blocked in this thread (and so in every thread started
// after it) and read from a signalfd on a thread of the watcher's own.
#pragma once
#include <signal.h>

#include <atomic>
#include <thread>

namespace strobane_cli {

class InterruptWatcher {
 public:
  InterruptWatcher();
  ~InterruptWatcher();  // restores the signal mask
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

  // Throws Interrupted once a signal has come.
  void ThrowIfInterrupted() const;

 private:
  sigset_t watched_;
  sigset_t previous_;
  int signals_ = -1;  // signalfd of the watched set
  int wake_ = -1;     // eventfd that ends the waiter
  std::atomic<int> signal_{0};
  std::thread waiter_;
};

}  // namespace strobane_cli
