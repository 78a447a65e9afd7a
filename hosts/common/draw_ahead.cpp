#include "common/draw_ahead.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "common/hosting_failure.h"

namespace strobane_host_common {
namespace {

// How often a waiting take hears from its caller (a stop asked for).
constexpr auto kWaitCheckInterval = std::chrono::milliseconds(50);

}  // namespace

DrawAheadCore::DrawAheadCore(PainterMaker makePainter, LookKind kind, const DrawAheadShape& shape,
                             std::function<void()> onIdle)
    : makePainter_(std::move(makePainter)),
      kind_(kind),
      shape_{std::max(shape.workers, 0), std::max(shape.depth, 1), shape.askerDraws, shape.failureEndsAll,
             shape.freshPaintersAtEnd},
      onIdle_(std::move(onIdle)) {}

DrawAheadCore::~DrawAheadCore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void DrawAheadCore::Begin(const void* look, int64_t last) {
  std::vector<Slot> dropped;
  Lock lock(mutex_);
  if (!look_ || !kind_.same(look_.get(), look)) ChangeLook(look, dropped);
  last_ = last;
  next_ = 0;
  claimNext_ = 0;
  OpenWindow(lock);
}

std::unique_ptr<DrawAheadCore::Drawn> DrawAheadCore::Take(const void* look, int64_t position, int64_t last,
                                                          const std::function<void()>& whileWaiting) {
  std::vector<Slot> dropped;  // let go of after the lock
  Lock lock(mutex_);
  if (fatal_) std::rethrow_exception(fatal_);
  last_ = last;
  if (!look_ || !kind_.same(look_.get(), look)) ChangeLook(look, dropped);
  // In order, or a skip forward within the window (frames dropped by a
  // late viewer): the window moves on. A little behind it (an asker of
  // several running in parallel): taken if drawn, else drawn here, and the
  // window stays. Anything else is a seek.
  const bool follows = position == next_ || (reading_ && position > next_ && position <= WindowEnd());
  const bool behind = shape_.askerDraws && position < next_ && position >= next_ - 1 - shape_.depth;
  if (follows) {
    if (position > next_) {
      next_ = position;
      claimNext_ = std::max(claimNext_, position);
    }
    // Pictures far behind are of parallel askers that moved on.
    for (auto it = slots_.begin(); it != slots_.end() && it->first < next_ - shape_.depth;) {
      dropped.push_back(std::move(it->second));
      it = slots_.erase(it);
      landed_.notify_all();
    }
    OpenWindow(lock);
  } else if (!behind) {
    // A seek reads nothing ahead until playback goes on from it, unless
    // the asker does not draw.
    for (auto& entry : slots_) dropped.push_back(std::move(entry.second));
    slots_.clear();
    next_ = position;
    claimNext_ = position;
    reading_ = false;
    landed_.notify_all();
    if (!shape_.askerDraws) OpenWindow(lock);
  }

  uint64_t waitedFor = 0;  // the serial of the slot waited for
  for (;;) {
    if (!dropped.empty()) {
      // Let go of before any wait, so as not to hold more than the window.
      lock.unlock();
      dropped.clear();
      lock.lock();
      continue;
    }
    if (fatal_) std::rethrow_exception(fatal_);
    const auto it = slots_.find(position);
    const bool gone = it == slots_.end() || (waitedFor != 0 && it->second.serial != waitedFor);
    if (!gone && it->second.ready) {
      Slot slot = std::move(it->second);
      slots_.erase(it);
      if (position >= next_) {
        next_ = position + 1;
        WakeWorkers();
      }
      lock.unlock();
      if (slot.failure) std::rethrow_exception(slot.failure);
      return std::move(slot.picture);
    }
    if (gone && shape_.askerDraws) {
      // No worker has it, or it was dropped while waited for: drawn by the
      // asker, and no worker takes it up.
      if (waitedFor == 0 && position == claimNext_) ++claimNext_;
      if (waitedFor == 0 && position >= next_) next_ = position + 1;
      WakeWorkers();
      return nullptr;
    }
    if (!gone) waitedFor = it->second.serial;
    if (!whileWaiting) {
      landed_.wait(lock);
    } else if (landed_.wait_for(lock, kWaitCheckInterval) == std::cv_status::timeout) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
}

// Other settings, size or format: nothing drawn so far fits, and the
// window opens again if the take follows in order.
void DrawAheadCore::ChangeLook(const void* look, std::vector<Slot>& dropped) {
  for (auto& entry : slots_) dropped.push_back(std::move(entry.second));
  slots_.clear();
  look_ = kind_.keep(look);
  claimNext_ = next_;
  reading_ = false;
  landed_.notify_all();
}

void DrawAheadCore::OpenWindow(Lock& lock) {
  reading_ = true;
  // The threads start with the first playback, so that an asker only ever
  // taking single pictures (thumbnails, seeks) runs none. They all start at
  // once: the first pictures are the costliest to draw, and with every
  // thread on them the start waits on the slowest, not on their sum.
  if (!started_) StartWorkers(lock);
  WakeWorkers();
}

int64_t DrawAheadCore::WindowEnd() const { return std::min(next_ + shape_.depth - 1, last_); }

bool DrawAheadCore::Claimable() const { return reading_ && !fatal_ && claimNext_ <= WindowEnd(); }

// Read ahead to the last position and every picture drawn: what the
// workers' painters keep would otherwise wait, unused, until the end.
bool DrawAheadCore::AtEnd() const {
  return shape_.freshPaintersAtEnd && reading_ && last_ >= 0 && claimNext_ > last_ &&
         std::all_of(slots_.begin(), slots_.end(), [](const auto& entry) { return entry.second.ready; });
}

void DrawAheadCore::WakeWorkers() {
  if (AtEnd()) {
    work_.notify_all();
    return;
  }
  // One worker woken a position: in playback that is one a frame.
  const int64_t free = Claimable() ? WindowEnd() - claimNext_ + 1 : 0;
  for (int64_t i = 0; i < std::min<int64_t>(free, shape_.workers); ++i) work_.notify_one();
}

void DrawAheadCore::StartWorkers(Lock& lock) {
  started_ = true;
  for (int i = 0; i < shape_.workers; ++i) {
    Painter& painter = painters_.emplace_back();
    try {
      threads_.emplace_back([this, &painter] { Work(painter); });
    } catch (const std::system_error& error) {
      painters_.pop_back();
      fatal_ =
          std::make_exception_ptr(Failure("cannot start worker thread " + std::to_string(threads_.size() + 1) + " of " +
                                          std::to_string(shape_.workers) + ": " + error.code().message()));
      stopping_ = true;
      work_.notify_all();
      lock.unlock();
      for (std::thread& thread : threads_) thread.join();
      threads_.clear();
      lock.lock();
      std::rethrow_exception(fatal_);
    }
  }
}

void DrawAheadCore::Fail(std::exception_ptr failure) {
  if (!fatal_) fatal_ = std::move(failure);
  work_.notify_all();
  landed_.notify_all();
}

void DrawAheadCore::Work(Painter& painter) {
  try {
    painter = makePainter_();
  } catch (...) {
    std::lock_guard lock(mutex_);
    Fail(std::current_exception());
    return;
  }
  bool holding = false;  // the painter may keep work memory
  Lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || fatal_ || Claimable() || (holding && AtEnd()); });
    if (stopping_ || fatal_) return;
    if (!Claimable()) {
      // A fresh painter starts with nothing; the old one's memory goes
      // here, on each worker's own thread, while the asker collects the
      // last pictures.
      holding = false;
      lock.unlock();
      try {
        painter = makePainter_();
      } catch (...) {
        lock.lock();
        Fail(std::current_exception());
        return;
      }
      lock.lock();
      if (--holding_ == 0 && AtEnd() && onIdle_) {
        lock.unlock();
        onIdle_();
        lock.lock();
      }
      continue;
    }
    if (!holding) {
      holding = true;
      ++holding_;
    }
    const int64_t position = claimNext_++;
    const uint64_t serial = nextSerial_++;
    slots_[position].serial = serial;
    const std::shared_ptr<const void> look = look_;
    lock.unlock();

    std::unique_ptr<Drawn> picture;
    std::exception_ptr failure;
    try {
      picture = painter(look.get(), position);
    } catch (...) {
      failure = std::current_exception();
    }

    lock.lock();
    if (failure && shape_.failureEndsAll) Fail(failure);
    const auto slot = slots_.find(position);
    if (slot != slots_.end() && slot->second.serial == serial) {
      slot->second.picture = std::move(picture);
      slot->second.failure = failure;
      slot->second.ready = true;
      landed_.notify_all();
      if (AtEnd()) work_.notify_all();
    }
    // A picture nobody waits for any more goes outside the lock.
    if (picture) {
      lock.unlock();
      picture.reset();
      lock.lock();
    }
  }
}

}  // namespace strobane_host_common
