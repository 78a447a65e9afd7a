// moxcore::threads::RecursiveMutex: a mutex the owning thread may lock again.
#pragma once
#include <mutex>

namespace moxcore::threads {

class RecursiveMutex {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

  class ScopedLock {
   public:
    explicit ScopedLock(RecursiveMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { mutex_.Unlock(); }

   private:
    RecursiveMutex& mutex_;
  };

 private:
  std::recursive_mutex mutex_;
};

}  // namespace moxcore::threads
