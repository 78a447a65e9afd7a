// One frei0r source instance: the leader at the instance's size, square
// pixels, drawn at the time the host passes in. While the host asks the
// frames of a steady rate in order, worker threads draw the next few.
#pragma once
#include <frei0r.h>

#include <memory>
#include <mutex>
#include <optional>

#include "abi/leader_settings.h"
#include "common/clip_server.h"
#include "common/draw_ahead.h"
#include "common/tpix_frame.h"
#include "frei0r/host_cadence.h"
#include "frei0r/picture_pool.h"

namespace strobane_frei0r {

class LeaderSource {
 public:
  // 'millisecondHost': the host passes times in milliseconds (FFmpeg does).
  // 'workers': threads drawing ahead, 0 for none (every frame is drawn
  // when asked). Throws Failure when the module cannot be loaded.
  LeaderSource(const std::string& modulePath, unsigned width, unsigned height, bool millisecondHost, int workers = 0);

  void SetParameter(int index, const void* value);
  void GetParameter(int index, void* value) const;
  // RGBA8888 into 'out' (width × height words); opaque black outside the
  // leader's 11 seconds or when the module fails.
  void Draw(double seconds, uint32_t* out);
  // How many frames so far were drawn ahead.
  int64_t FramesDrawnAhead() const;

 private:
  struct Picture {
    PicturePool::Buffer pixels;
    int64_t units = 0;  // the time it shows
  };
  // Everything besides the frame's index that decides its picture.
  struct Look {
    strobane_host_common::ClipRecipe recipe;
    SnapRate snap;
    Cadence cadence;
    bool operator==(const Look& other) const;
  };
  using Window = strobane_host_common::DrawAhead<Look, Picture>;

  void DrawInto(strobane_host_common::DrawingFrame& frame, const strobane_host_common::ClipRecipe& recipe,
                int64_t units, uint32_t* out);
  bool TakeDrawn(const strobane_host_common::ClipRecipe& recipe, const SnapRate& snap, int64_t units, uint32_t* out);
  int64_t LastIndex(const Look& look);

  strobane_host_common::ClipServer server_;
  strobane_host_common::FrameSize size_;
  strobane_host_common::DrawingFrame frame_;
  mutable std::mutex mutex_;  // hosts may share an instance between threads
  LeaderSettings settings_{};
  double rate_ = 0;
  bool millisecondHost_;
  std::optional<Cadence> cadence_;  // the rate the host last asked frames at
  int64_t previousUnits_ = -1;      // the time last asked
  int64_t nextIndex_ = -1;          // the frame after the one last taken from the window
  int64_t drawnAhead_ = 0;
  std::unique_ptr<PicturePool> pool_;
  std::unique_ptr<Window> window_;  // last: its workers stop before the rest goes
};

}  // namespace strobane_frei0r
