#include "mlt/picture_read_ahead.h"

#include <algorithm>

namespace strobane_mlt {
namespace {

bool SameLook(const PictureKey& a, const PictureKey& b) {
  return a.layout == b.layout && a.matrix == b.matrix && strobane_host_common::SameRecipe(a.recipe, b.recipe);
}

bool SameKey(const PictureKey& a, const PictureKey& b) { return a.position == b.position && SameLook(a, b); }

}  // namespace

PictureReadAhead::PictureReadAhead(PainterMaker makePainter, Copier copy, int workers, int depth,
                                   std::function<void()> onIdle)
    : makePainter_(std::move(makePainter)),
      copy_(std::move(copy)),
      workers_(std::max(workers, 0)),
      depth_(std::max(depth, 1)),
      onIdle_(std::move(onIdle)),
      askingPainter_(makePainter_()) {}

PictureReadAhead::~PictureReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

// Slots far from the position asked are of a playback that moved on.
void PictureReadAhead::KeepWindow(int64_t position) {
  bool dropped = false;
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->first < position - depth_ || it->first > position + depth_) {
      it = slots_.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) drawn_.notify_all();
}

void PictureReadAhead::QueueAhead(int64_t position, int64_t last) {
  const int64_t end = std::min(position + depth_, last);
  int added = 0;
  for (int64_t p = position + 1; p <= end; ++p) {
    if (slots_.count(p) != 0) continue;
    Slot& slot = slots_[p];
    slot.serial = nextSerial_++;
    ++added;
  }
  if (added == 0) return;
  queuedThrough_ = end;
  last_ = last;
  atEnd_ = false;
  // The threads start with the first playback, so a producer only ever
  // asked for single frames (thumbnails, seeks) runs none. They all start
  // at once: the first pictures are the costliest to draw (each head image
  // is scaled the first time it shows), and with all threads on them the
  // start of playback waits on the slowest one rather than on their sum.
  if (threads_.empty()) StartWorkers();
  // One worker woken a slot: in playback that is one a frame.
  for (int i = 0; i < added; ++i) queued_.notify_one();
}

// Playback has read ahead to the clip's end and every picture is drawn: the
// workers' frames (a frame, its strokes and scratch bitmaps for each) would
// otherwise wait until the producer goes.
void PictureReadAhead::NoteEndLocked() {
  if (atEnd_ || last_ < 0 || queuedThrough_ != last_) return;
  const bool unfinished = std::any_of(slots_.begin(), slots_.end(),
                                      [](const auto& entry) { return entry.second.state != SlotState::kReady; });
  if (unfinished) return;
  atEnd_ = true;
  queued_.notify_all();
}

void PictureReadAhead::StartWorkers() {
  for (int i = 0; i < workers_; ++i) {
    Painter& painter = painters_.emplace_back();
    threads_.emplace_back([this, &painter] { Work(painter); });
  }
}

// The asking threads share one painter; one that finds it busy (parallel
// rendering) uses a painter of its own for the picture.
Picture PictureReadAhead::PaintHere(const PictureKey& key) {
  std::unique_lock turn(askingTurn_, std::try_to_lock);
  if (turn.owns_lock()) return askingPainter_(key);
  return makePainter_()(key);
}

Picture PictureReadAhead::Take(const PictureKey& key, int64_t last) {
  std::unique_lock lock(mutex_);
  const bool repeat = previous_ && SameKey(*previous_, key);
  previous_ = key;
  std::shared_ptr<const Picture> kept = std::move(repeated_);
  if (repeat) {
    lock.unlock();
    if (!kept) kept = std::make_shared<const Picture>(PaintHere(key));
    Picture picture = copy_(*kept);
    lock.lock();
    if (previous_ && SameKey(*previous_, key)) repeated_ = std::move(kept);
    lock.unlock();
    return picture;
  }
  if (workers_ == 0) {
    lock.unlock();
    return PaintHere(key);
  }
  if (!look_ || !SameLook(*look_, key)) {
    // Other settings, size or format: nothing drawn so far fits.
    slots_.clear();
    drawn_.notify_all();
    look_ = key;
  }
  const bool inOrder = key.position == lastAsked_ + 1;
  lastAsked_ = key.position;
  KeepWindow(key.position);

  auto it = slots_.find(key.position);
  if (it != slots_.end() && it->second.state == SlotState::kQueued) {
    slots_.erase(it);  // no worker has it yet: drawn here instead
    it = slots_.end();
    NoteEndLocked();
  }
  if (it != slots_.end()) {
    if (inOrder) QueueAhead(key.position, last);
    const uint64_t serial = it->second.serial;
    for (;;) {
      it = slots_.find(key.position);
      if (it == slots_.end() || it->second.serial != serial) break;  // dropped meanwhile
      if (it->second.state == SlotState::kReady) {
        Slot slot = std::move(it->second);
        slots_.erase(it);
        lock.unlock();
        if (slot.failure) std::rethrow_exception(slot.failure);
        return std::move(slot.picture);
      }
      drawn_.wait(lock);
    }
  }
  // The workers draw the next ones while this one is drawn here; one that
  // repeats this picture waits in the module's frame cache for its copy.
  // After a wait, another asker may have moved playback on meanwhile.
  if (inOrder && lastAsked_ == key.position && SameLook(*look_, key)) QueueAhead(key.position, last);
  lock.unlock();
  return PaintHere(key);
}

void PictureReadAhead::Work(Painter& painter) {
  painter = makePainter_();
  bool holding = false;  // the painter may keep work memory
  std::unique_lock lock(mutex_);
  for (;;) {
    auto next = slots_.end();
    queued_.wait(lock, [&] {
      next = std::find_if(slots_.begin(), slots_.end(),
                          [](const auto& entry) { return entry.second.state == SlotState::kQueued; });
      return stopping_ || next != slots_.end() || (atEnd_ && holding);
    });
    if (stopping_) return;
    if (next == slots_.end()) {
      // A new painter starts with nothing; the old one's memory goes here,
      // on each worker's own thread, while playback collects the last pictures.
      holding = false;
      lock.unlock();
      painter = makePainter_();
      lock.lock();
      if (--holdingWorkers_ == 0 && atEnd_ && onIdle_) {
        lock.unlock();
        onIdle_();
        lock.lock();
      }
      continue;
    }
    if (!holding) {
      holding = true;
      ++holdingWorkers_;
    }
    next->second.state = SlotState::kDrawing;
    const uint64_t serial = next->second.serial;
    PictureKey key = *look_;
    key.position = next->first;
    lock.unlock();

    Picture picture;
    std::exception_ptr failure;
    try {
      picture = painter(key);
    } catch (...) {
      failure = std::current_exception();
    }

    lock.lock();
    const auto slot = slots_.find(key.position);
    if (slot != slots_.end() && slot->second.serial == serial) {
      slot->second.picture = std::move(picture);
      slot->second.failure = failure;
      slot->second.state = SlotState::kReady;
    }
    NoteEndLocked();
    drawn_.notify_all();
    // A picture nobody waits for any more goes with 'picture', outside the lock.
    lock.unlock();
    picture = Picture{};
    lock.lock();
  }
}

}  // namespace strobane_mlt
