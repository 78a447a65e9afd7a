// A destination of the rendered leader. Pictures are prepared on the worker
// threads (each worker holds its own preparer) and written in frame order on
// one thread; sound is written on that thread as it falls due.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cli/av_handles.h"
#include "frames/tpix.h"

namespace strobane_cli {

// A picture ready for the writer: a converted picture, encoded bytes or an
// encoder's packet; or a repeat, the same picture as the frame before, for
// which nothing was prepared and the writer reuses what it made of that frame.
struct PreparedPicture {
  AvFramePtr picture;
  std::vector<uint8_t> bytes;
  bool repeat = false;
  AvPacketPtr packet{};
};

class PicturePreparer {
 public:
  virtual ~PicturePreparer() = default;
  virtual PreparedPicture Prepare(TPixHandle frame) = 0;
};

class MediaWriter {
 public:
  virtual ~MediaWriter() = default;  // without Finish: nothing is left under the output name
  virtual bool wantsPictures() const = 0;
  virtual bool wantsSound() const = 0;
  virtual std::unique_ptr<PicturePreparer> NewPreparer() const = 0;
  // Whether repeated frames are worth finding (preparing them costs more
  // than telling them apart).
  virtual bool reusesRepeats() const { return true; }
  virtual void WritePicture(int64_t index, PreparedPicture picture) = 0;
  virtual void WriteSound(const float* samples, size_t count) = 0;
  // Flushes and closes, calls 'beforeCommit' (which throws to abandon the
  // output: then nothing is left under its name), and only then puts the
  // output under its name.
  virtual void Finish(const std::function<void()>& beforeCommit) = 0;
};

}  // namespace strobane_cli
