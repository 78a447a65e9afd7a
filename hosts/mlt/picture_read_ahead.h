// Pictures drawn ahead of playback: while frames are asked in order, worker
// threads of the producer's own draw and convert the next few, so the
// thread that asks only collects them. A picture is handed out only for the
// exact key it was drawn for; anything else is drawn when asked.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "common/clip_server.h"
#include "common/draw_ahead.h"
#include "common/picture_export.h"

namespace strobane_mlt {

// A converted picture owning its bytes.
struct Picture {
  std::unique_ptr<uint8_t, void (*)(void*)> bytes{nullptr, nullptr};
  int size = 0;
};

// Everything that decides a picture's bytes.
struct PictureKey {
  strobane_host_common::ClipRecipe recipe;  // at the size drawn
  strobane_host_common::ExportLayout layout = strobane_host_common::ExportLayout::kRgba;
  strobane_host_common::YuvMatrix matrix = strobane_host_common::YuvMatrix::kBt709;  // of a YUV layout
  int64_t position = 0;                                                              // within the clip
};

class PictureReadAhead {
 public:
  // Makes one picture; may throw. Each thread has a painter of its own, so
  // it may keep its work memory from one picture to the next.
  using Painter = std::function<Picture(const PictureKey&)>;
  using PainterMaker = std::function<Painter()>;
  // A copy of a picture in memory of its own.
  using Copier = std::function<Picture(const Picture&)>;

  // 'workers' threads, started when playback first reads ahead, draw at
  // most 'depth' positions ahead; with no workers every picture is drawn
  // when asked. Once playback has read ahead to the clip's last position
  // and nothing is left to draw, the workers let go of their painters' work
  // memory and the last of them calls 'onIdle'.
  PictureReadAhead(PainterMaker makePainter, Copier copy, int workers, int depth, std::function<void()> onIdle = {});
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

  // The picture for 'key': the one drawn ahead, or drawn now. A request
  // that follows the previous one in order (or asks the first position
  // first, or skips ahead within what is drawn ahead) draws ahead up to
  // 'last', the clip's last position; so does one that follows in order
  // with other settings, size or format, for those. One a little behind
  // (parallel askers) takes what was drawn and moves nothing.
  // A request for the same key as the one just before it (a paused viewer,
  // a render asking on past the last frame) is drawn once and then copied.
  // Throws what the painter threw.
  Picture Take(const PictureKey& key, int64_t last);

  int workers() const { return workers_; }

 private:
  // What besides the position decides a picture.
  struct Look {
    PictureKey key;  // its position aside
    bool operator==(const Look& other) const;
  };
  using Window = strobane_host_common::DrawAhead<Look, Picture>;

  Picture PaintHere(const PictureKey& key);

  const PainterMaker makePainter_;
  const Copier copy_;
  const int workers_;
  std::mutex repeatTurn_;
  std::optional<PictureKey> previous_;       // the key asked last
  std::shared_ptr<const Picture> repeated_;  // drawn for 'previous_' when it was asked again
  std::mutex askingTurn_;                    // the painter of the threads that ask
  Painter askingPainter_;
  Window window_;  // last: its workers stop before the rest goes
};

}  // namespace strobane_mlt
