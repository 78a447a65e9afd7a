/*
 * Answers, for any frame or sample of the whole head, what is seen and heard there, by finding its
 * segment and handing over to the still pictures, the tone, the pop or the leader clip. The
 * constructor prepares everything and the methods here are const, since worker threads call
 * DrawFrame while the calling thread fills sound.
 */
#include "cli/head_programme.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cli/cli_error.h"
#include "cli/field_order.h"

namespace strobane_cli {

HeadProgramme::HeadProgramme(std::vector<Segment> segments, SegmentPictures pictures,
                             std::shared_ptr<const strobane_host_common::ClipSession> leader)
    : segments_(std::move(segments)), pictures_(std::move(pictures)), leader_(std::move(leader)) {
  if (segments_.empty()) throw Failure("a head needs a segment");
  // Holds because PlaceSegments lays the segments back to back from frame 0.
  frameCount_ = segments_.back().firstFrame + segments_.back().frameCount;
  const LeaderTiming& timing = leader_->timing();
  sampleRate_ = timing.fileSampleRate;
  cut_ = OneFramePopCut(timing);
  if (std::any_of(segments_.begin(), segments_.end(), [](const Segment& s) { return s.kind == SegmentKind::kBars; })) {
    toneSecond_.resize(static_cast<size_t>(sampleRate_));
    // One second of tone, repeated for as long as the bars last. The ends join smoothly as long as
    // the pitch is a whole number of hertz.
    for (int i = 0; i < sampleRate_; ++i) toneSecond_[i] = ToneSample(i, kPopHertz, sampleRate_);
  }
}

int64_t HeadProgramme::SampleAt(int64_t frame) const {
  // The leader's own mapping: in timecode seconds the clip's rates are the
  // file's × 1001/1000, so the frame's first sample is the same.
  return SamplesBeforeFrame(leader_->timing(), frame);
}

const Segment& HeadProgramme::SegmentOf(int64_t frame) const {
  const Segment* segment = SegmentAt(segments_, frame);
  if (segment == nullptr) throw Failure("frame " + std::to_string(frame) + " is past the head's end");
  return *segment;
}

bool HeadProgramme::RepeatsFrameBefore(int64_t frame) const {
  const Segment& segment = SegmentOf(frame);
  return segment.kind != SegmentKind::kLeader && frame > segment.firstFrame;
}

// 'field' matters only to the leader, which is asked for frames counted from its own start; the
// other segments look the same in both fields.
void HeadProgramme::DrawFrame(int64_t frame, TPixHandle target, int field) const {
  const Segment& segment = SegmentOf(frame);
  if (segment.kind == SegmentKind::kLeader)
    return leader_->RequestFrameAt(FieldTime(leader_->timing().clipRate, frame - segment.firstFrame, field), target);
  const std::vector<uint8_t>& picture = segment.kind == SegmentKind::kBars    ? pictures_.bars
                                        : segment.kind == SegmentKind::kSlate ? pictures_.slate
                                                                              : pictures_.black;
  const FrameSize& size = leader_->format().size;
  const size_t row = 4 * static_cast<size_t>(size.width);
  // A picture that was never supplied is an empty vector, and is refused here before the copy
  // could read past its end.
  if (picture.size() != row * size.height)
    throw Failure("no picture for the " + std::string(SegmentName(segment.kind)));
  auto* bottom = static_cast<uint8_t*>(tpixGetPixels(target));
  const ptrdiff_t rowbytes = tpixGetRowbytes(target);
  // The stored pictures run from the top row down and the target from the bottom up: with 1080
  // rows, y = 0 lands in memory row 1079.
  for (int y = 0; y < size.height; ++y)
    std::memcpy(bottom + rowbytes * (size.height - 1 - y), picture.data() + row * y, row);
}

void HeadProgramme::FillSegmentSound(const Segment& segment, int64_t from, size_t count, float* out) const {
  const int64_t start = SampleAt(segment.firstFrame);
  const int64_t offset = from - start;
  switch (segment.kind) {
    case SegmentKind::kBars:
      // Taken from the segment's start, so the tone runs on unbroken from one call to the next.
      for (size_t i = 0; i < count; ++i) out[i] = toneSecond_[(offset + static_cast<int64_t>(i)) % sampleRate_];
      return;
    case SegmentKind::kPop: {
      const int64_t length = SampleAt(segment.firstFrame + 1) - start;
      for (size_t i = 0; i < count; ++i) out[i] = PopSample(offset + static_cast<int64_t>(i), length, sampleRate_);
      return;
    }
    case SegmentKind::kLeader: {
      // The clip's sound, its blips cut to one frame; nothing past its end.
      const int64_t available =
          std::clamp<int64_t>(leader_->description().audioDuration - offset, 0, static_cast<int64_t>(count));
      // With 1000 samples of the clip left and 2000 wanted, 1000 are requested and the rest filled
      // with silence.
      if (available > 0) {
        leader_->RequestAudio(offset, static_cast<uint32_t>(available), out);
        CutBlipsToPop(out, static_cast<size_t>(available), offset, cut_);
      }
      std::fill(out + available, out + count, 0.0f);
      return;
    }
    case SegmentKind::kBlack:
    case SegmentKind::kSlate: std::fill(out, out + count, 0.0f); return;
  }
}

// Splits the range at segment borders: 4800 samples from 95000, with a border at 96000, are 1000
// from the first segment and 3800 from the next, written at out + 1000. Anything past the last
// segment leaves 'out' as it was.
void HeadProgramme::FillSound(int64_t position, size_t count, float* out) const {
  const int64_t end = position + static_cast<int64_t>(count);
  for (const Segment& segment : segments_) {
    const int64_t from = std::max(position, SampleAt(segment.firstFrame));
    const int64_t to = std::min(end, SampleAt(segment.firstFrame + segment.frameCount));
    if (from < to) FillSegmentSound(segment, from, static_cast<size_t>(to - from), out + (from - position));
  }
}

}  // namespace strobane_cli
