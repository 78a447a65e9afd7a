#include "cli/frame_scheduler.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

constexpr auto kStopPollInterval = std::chrono::milliseconds(50);

class OrderedRun {
 public:
  OrderedRun(const ScheduleShape& shape, const ProducerFactory& makeProducer) : shape_(shape) {
    workers_.reserve(static_cast<size_t>(shape.threads));
    try {
      for (int i = 0; i < shape.threads; ++i) workers_.emplace_back([this, &makeProducer] { Work(makeProducer); });
    } catch (const std::system_error& error) {
      // The destructor does not run for a half-made run: join here.
      StopAndJoin();
      throw Failure("cannot start worker thread " + std::to_string(workers_.size() + 1) + " of " +
                    std::to_string(shape.threads) + ": " + error.code().message());
    }
  }

  // Stops and joins the workers on every path out of the run.
  ~OrderedRun() { StopAndJoin(); }

  void StopAndJoin() {
    Stop();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }

  // The next frame in order; polls 'checkStop' while it waits.
  PreparedPicture Take(int64_t index, const StopCheck& checkStop) {
    checkStop();
    std::unique_lock lock(mutex_);
    while (true) {
      if (error_) std::rethrow_exception(error_);
      if (auto found = ready_.find(index); found != ready_.end()) {
        PreparedPicture picture = std::move(found->second);
        ready_.erase(found);
        nextTaken_ = index + 1;
        changed_.notify_all();
        return picture;
      }
      const bool arrived =
          changed_.wait_for(lock, kStopPollInterval, [&] { return error_ || ready_.count(index) > 0; });
      if (!arrived) {
        lock.unlock();
        checkStop();
        lock.lock();
      }
    }
  }

 private:
  void Work(const ProducerFactory& makeProducer) {
    try {
      const FrameProducer produce = makeProducer();
      while (true) {
        int64_t index;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] {
            return stopping_ || nextClaim_ >= shape_.frameCount || nextClaim_ < nextTaken_ + shape_.window;
          });
          if (stopping_ || nextClaim_ >= shape_.frameCount) return;
          index = nextClaim_++;
        }
        PreparedPicture picture = produce(index);
        std::lock_guard lock(mutex_);
        ready_.emplace(index, std::move(picture));
        changed_.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      stopping_ = true;
      changed_.notify_all();
    }
  }

  ScheduleShape shape_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int64_t, PreparedPicture> ready_;
  int64_t nextClaim_ = 0;
  int64_t nextTaken_ = 0;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;  // last: started after the state above exists
};

}  // namespace

void RunFramesInOrder(const ScheduleShape& shape, const ProducerFactory& makeProducer, const FrameConsumer& consume,
                      const StopCheck& checkStop) {
  OrderedRun run(shape, makeProducer);
  for (int64_t index = 0; index < shape.frameCount; ++index) consume(index, run.Take(index, checkStop));
}

}  // namespace strobane_cli
