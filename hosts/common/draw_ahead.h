// Pictures drawn ahead of the one asked next, on worker threads, in a
// window of bounded size. Each worker draws with a painter of its own, made
// on its thread. The window holds the next few positions to hand out, for
// one look (whatever besides the position decides a picture); a take
// that follows in order moves it on, a seek or another look drops it, and
// pictures drawn for a dropped window are thrown away when they land.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace strobane_host_common {

struct DrawAheadShape {
  int workers = 1;
  int depth = 4;  // positions drawn ahead of the one last asked
  // Whether the asker draws a picture no worker has taken up (else it
  // waits for a worker to draw it).
  bool askerDraws = false;
  // Whether a painter's failure ends everything, raised at the next take
  // whatever its position (else only the take of that position raises it).
  bool failureEndsAll = false;
  // Whether, once the window has read ahead to the last position and every
  // picture is drawn, each worker trades its painter for a fresh one, so
  // that the work memory the painter kept goes.
  bool freshPaintersAtEnd = false;
};

// The machinery, on pictures and looks of any type; DrawAhead below gives
// them their types.
class DrawAheadCore {
 public:
  struct Drawn {
    virtual ~Drawn() = default;
  };
  using Painter = std::function<std::unique_ptr<Drawn>(const void* look, int64_t position)>;
  using PainterMaker = std::function<Painter()>;
  struct LookKind {
    bool (*same)(const void*, const void*);
    std::shared_ptr<const void> (*keep)(const void*);
  };

  DrawAheadCore(PainterMaker makePainter, LookKind kind, const DrawAheadShape& shape, std::function<void()> onIdle);
  // Stops the workers and joins them; pictures still being drawn are thrown
  // away, and the painters go with this thread.
  ~DrawAheadCore();
  DrawAheadCore(const DrawAheadCore&) = delete;
  DrawAheadCore& operator=(const DrawAheadCore&) = delete;

  void Begin(const void* look, int64_t last);
  std::unique_ptr<Drawn> Take(const void* look, int64_t position, int64_t last,
                              const std::function<void()>& whileWaiting);

 private:
  struct Slot {
    uint64_t serial = 0;
    bool ready = false;
    std::unique_ptr<Drawn> picture;
    std::exception_ptr failure;
  };

  using Lock = std::unique_lock<std::mutex>;
  void ChangeLook(const void* look, std::vector<Slot>& dropped);
  void OpenWindow(Lock& lock);
  int64_t WindowEnd() const;
  bool Claimable() const;
  bool AtEnd() const;
  void WakeWorkers();
  void StartWorkers(Lock& lock);
  void Fail(std::exception_ptr failure);
  void Work(Painter& painter);

  const PainterMaker makePainter_;
  const LookKind kind_;
  const DrawAheadShape shape_;
  const std::function<void()> onIdle_;
  std::mutex mutex_;
  std::condition_variable work_;    // a position to draw, the end reached, or stopping
  std::condition_variable landed_;  // a picture drawn or dropped, or a failure for all
  std::shared_ptr<const void> look_;
  std::map<int64_t, Slot> slots_;  // positions a worker has taken up, by position
  uint64_t nextSerial_ = 1;
  // The window: the positions from next_ (the first not yet handed out in
  // order) on, 'depth' of them up to the last; those from claimNext_ are
  // free for a worker to draw.
  int64_t next_ = 0;
  int64_t claimNext_ = 0;
  int64_t last_ = -1;     // the last position, as the asker gave it
  bool reading_ = false;  // whether the window is open: playback goes on in order
  bool started_ = false;  // whether the threads were started
  int holding_ = 0;       // workers whose painters may hold work memory
  bool stopping_ = false;
  std::exception_ptr fatal_;  // raised at every take from now on
  // The painters outlive their threads: one thread gives back their memory
  // once the others are gone, which the system does far faster than many
  // threads at once.
  std::deque<Painter> painters_;
  std::vector<std::thread> threads_;
};

template <typename Look, typename Picture>
class DrawAhead {
 public:
  // Makes one picture; may throw.
  using Painter = std::function<Picture(const Look& look, int64_t position)>;
  // Called on each worker's thread, when it starts (and at the end, with
  // freshPaintersAtEnd).
  using PainterMaker = std::function<Painter()>;

  // The workers start when the window first opens. With freshPaintersAtEnd
  // the last worker to trade its painter at the end calls 'onIdle'.
  DrawAhead(PainterMaker makePainter, const DrawAheadShape& shape, std::function<void()> onIdle = {})
      : core_(Erased(std::move(makePainter)), {&Same, &Keep}, shape, std::move(onIdle)) {}

  // Opens the window at the first position, before anything is asked.
  // Throws when a worker thread cannot start.
  void Begin(const Look& look, int64_t last) { core_.Begin(&look, last); }

  // The picture for 'position' in 'look', drawn ahead or waited for; none
  // when the asker is to draw it itself. A take that follows the one before
  // in order reads ahead up to 'last'. 'whileWaiting' (if any) is called
  // now and then during a wait, and may throw to end it. Throws what the
  // painter of that picture threw.
  std::optional<Picture> Take(const Look& look, int64_t position, int64_t last,
                              const std::function<void()>& whileWaiting = {}) {
    std::unique_ptr<DrawAheadCore::Drawn> drawn = core_.Take(&look, position, last, whileWaiting);
    if (!drawn) return std::nullopt;
    return std::move(static_cast<Held&>(*drawn).picture);
  }

 private:
  struct Held : DrawAheadCore::Drawn {
    explicit Held(Picture p) : picture(std::move(p)) {}
    Picture picture;
  };

  static bool Same(const void* a, const void* b) {
    return *static_cast<const Look*>(a) == *static_cast<const Look*>(b);
  }
  static std::shared_ptr<const void> Keep(const void* look) {
    return std::make_shared<const Look>(*static_cast<const Look*>(look));
  }
  static DrawAheadCore::PainterMaker Erased(PainterMaker makePainter) {
    return [makePainter = std::move(makePainter)]() -> DrawAheadCore::Painter {
      return [paint = makePainter()](const void* look, int64_t position) -> std::unique_ptr<DrawAheadCore::Drawn> {
        return std::make_unique<Held>(paint(*static_cast<const Look*>(look), position));
      };
    };
  }

  DrawAheadCore core_;
};

}  // namespace strobane_host_common
