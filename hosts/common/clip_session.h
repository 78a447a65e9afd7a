// One clip, driven through the entry function as an editing host does:
// init, pixel format, file type, settings, clip description; then frame and
// audio requests from any thread; the clip data goes back on destruction.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "abi/host_records.h"
#include "abi/leader_settings.h"
#include "common/leader_format.h"
#include "common/leader_timing.h"
#include "common/module_library.h"

namespace strobane_host_common {

struct ClipDescription {
  uint32_t fileType = 0;
  uint32_t pixelFormat = 0;
  int32_t duration = 0;       // in time-scale units
  int64_t frameCount = 0;     // frames that start within the duration
  int64_t audioDuration = 0;  // samples at the clip's sample rate
};

class ClipSession {
 public:
  // 'stored' is the record the host keeps with the clip (zeros for a new
  // clip); 'amend' changes the settings after the module has filled them.
  // The clip is described at the rates 'clock' makes of the format's.
  // Throws Failure when the module answers unlike the leader module.
  ClipSession(EntryFunction entry, const LeaderFormat& format, LeaderClock clock, const LeaderSettings& stored,
              const std::function<void(LeaderSettings&)>& amend);
  ClipSession(const ClipSession&) = delete;
  ClipSession& operator=(const ClipSession&) = delete;

  const ClipDescription& description() const { return description_; }
  const LeaderSettings& settings() const { return settings_; }
  const LeaderFormat& format() const { return format_; }
  const LeaderTiming& timing() const { return timing_; }

  // Frame k of the clip at the timing's clip rate, into 'frame' (a W × H
  // TPix frame).
  void RequestFrame(int64_t index, TPixHandle frame) const;
  // Any time as an exact fraction of a second.
  void RequestFrameAt(const ExactTime& time, TPixHandle frame) const;
  // 'count' mono samples from 'position'.
  void RequestAudio(int64_t position, uint32_t count, float* samples) const;

 private:
  int32_t Call(int32_t selector, intptr_t index, void* record) const;
  void Initialise();
  void PrepareSettings(const LeaderSettings& stored, const std::function<void(LeaderSettings&)>& amend);
  void Describe();

  EntryFunction entry_;
  LeaderFormat format_;
  LeaderTiming timing_;
  LeaderSettings settings_{};
  ClipDescription description_;
  // Hands the clip data back with selector 9, on every path.
  struct ClipDataReturn {
    EntryFunction entry;
    void operator()(CueBlipParams* data) const;
  };
  std::unique_ptr<CueBlipParams, ClipDataReturn> clipData_;
};

// "LEAD", "bgrx": a four-character code as text, in the order the bytes
// spell it (pixel formats) or most significant first (file types).
std::string FourCharCodeText(uint32_t code, bool memoryOrder);

}  // namespace strobane_host_common
