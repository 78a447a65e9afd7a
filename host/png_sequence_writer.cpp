/*
 * Writes each frame to a numbered file of its own, from PNG bytes that the preparers have already
 * encoded. WritePicture stages, writes and commits one file, then notes its name; Finish just
 * marks the run complete, and the destructor unlinks the noted files if that mark is missing.
 * Calls must come in frame order, because a repeat carries no bytes and reuses those of the
 * picture before it.
 */
#include "host/png_sequence_writer.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "host/png_encoder.h"
#include "host/staged_file.h"

namespace strobane_cli {
namespace {

class PngPreparer : public PicturePreparer {
 public:
  PngPreparer(const FrameSize& size, const PixelAspect& aspect) : encoder_(size, aspect) {}
  PreparedPicture Prepare(TPixHandle frame) override { return {nullptr, encoder_.Encode(frame)}; }

 private:
  PngEncoder encoder_;
};

class PngSequenceWriter : public MediaWriter {
 public:
  PngSequenceWriter(const OutputTarget& target, const LeaderFormat& format) : target_(target), format_(format) {
    // Fails here, before any drawing, when the folder cannot take the files.
    StagedFile probe(target_.pattern.FrameName(0));
    // Built only to find out now whether a PNG encoder opens for this size; the workers get theirs
    // from NewPreparer.
    PngEncoder check(format.size, format.aspect);
  }

  ~PngSequenceWriter() override {
    if (finished_) return;
    for (const std::string& name : written_) unlink(name.c_str());
  }

  bool wantsPictures() const override { return true; }
  bool wantsSound() const override { return false; }
  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    return std::make_unique<PngPreparer>(format_.size, format_.aspect);
  }

  void WritePicture(int64_t index, PreparedPicture picture) override {
    StagedFile file(target_.pattern.FrameName(index));
    if (!picture.repeat) last_ = std::move(picture.bytes);
    file.Write(last_.data(), last_.size());
    file.Commit();
    // Noted after Commit, so the destructor removes just the files that reached their final name.
    written_.push_back(file.finalPath());
  }

  void WriteSound(const float*, size_t) override {}
  void Finish() override { finished_ = true; }

 private:
  OutputTarget target_;
  LeaderFormat format_;
  std::vector<std::string> written_;
  std::vector<uint8_t> last_;  // the file of the last frame that was not a repeat
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<MediaWriter> OpenPngSequenceWriter(const OutputTarget& target, const LeaderFormat& format) {
  return std::make_unique<PngSequenceWriter>(target, format);
}

}  // namespace strobane_cli
