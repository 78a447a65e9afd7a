// One frei0r source instance: the leader at the instance's size, square
// pixels, drawn at the time the host passes in.
#pragma once
#include <frei0r.h>

#include <memory>
#include <mutex>

#include "abi/leader_settings.h"
#include "common/clip_server.h"
#include "common/tpix_frame.h"

namespace strobane_frei0r {

class LeaderSource {
 public:
  // 'millisecondHost': the host passes times in milliseconds (FFmpeg does).
  // Throws Failure when the module cannot be loaded.
  LeaderSource(const std::string& modulePath, unsigned width, unsigned height, bool millisecondHost);

  void SetParameter(int index, const void* value);
  void GetParameter(int index, void* value) const;
  // RGBA8888 into 'out' (width × height words); opaque black outside the
  // leader's 11 seconds or when the module fails.
  void Draw(double seconds, uint32_t* out);

 private:
  strobane_host_common::ClipServer server_;
  strobane_host_common::FrameSize size_;
  strobane_host_common::DrawingFrame frame_;
  mutable std::mutex mutex_;  // hosts may share an instance between threads
  LeaderSettings settings_{};
  double rate_ = 0;
  bool millisecondHost_;
};

}  // namespace strobane_frei0r
