// A head or a tail as one clip: its segments back to back, every frame and
// every sample of it. Bars, black, slate and pop frames are pictures made
// once; leader frames and sound come from the module's clip.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/head_layout.h"
#include "cli/pop_shape.h"
#include "common/clip_session.h"
#include "frames/tpix.h"

namespace strobane_cli {

// The still pictures a layout needs, each 4 bytes a pixel, top row first;
// empty where the layout has no such segment.
struct SegmentPictures {
  std::vector<uint8_t> bars, black, slate;
};

class HeadProgramme {
 public:
  HeadProgramme(std::vector<Segment> segments, SegmentPictures pictures,
                std::shared_ptr<const strobane_host_common::ClipSession> leader);

  int64_t frameCount() const { return frameCount_; }
  int64_t sampleCount() const { return SampleAt(frameCount_); }
  const std::vector<Segment>& segments() const { return segments_; }
  // The first sample of frame 'frame', at the file's sample rate.
  int64_t SampleAt(int64_t frame) const;

  // Whether frame 'frame' shows the very picture of the frame before it
  // (a still segment's frames after its first).
  bool RepeatsFrameBefore(int64_t frame) const;
  // The segment frame 'frame' is in and, for a leader, its frame there.
  const Segment& SegmentOf(int64_t frame) const;
  // Draws frame 'frame' into 'target' (W × H, bgrx, rows bottom-up); a
  // leader's at the time of its field 'field' (0 the earlier, 1 the later).
  void DrawFrame(int64_t frame, TPixHandle target, int field = 0) const;
  // Mono samples [position, position + count), full scale: the writer
  // scales them to the reference level.
  void FillSound(int64_t position, size_t count, float* out) const;

 private:
  void FillSegmentSound(const Segment& segment, int64_t from, size_t count, float* out) const;

  std::vector<Segment> segments_;
  SegmentPictures pictures_;
  std::shared_ptr<const strobane_host_common::ClipSession> leader_;
  int64_t frameCount_ = 0;
  int sampleRate_ = 48000;
  PopCut cut_;  // the leader's blips cut to one frame
  // One second of the tone: a whole number of its cycles, so it repeats.
  std::vector<float> toneSecond_;
};

}  // namespace strobane_cli
