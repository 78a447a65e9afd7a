/*
 * Writes a Y4M stream, 4:2:0 at 8 bits, to a staged file or standard output. Y4mPreparer converts
 * a frame and packs its mark and three planes into one block of bytes; Y4mWriter writes the stream
 * header once on opening, then one such block per frame. The blocks carry no index, so
 * WritePicture must be called in frame order. A staged file is committed in Finish, after
 * beforeCommit returns.
 */
#include "host/y4m_writer.h"

#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "host/cli_error.h"
#include "host/output_pipe.h"
#include "host/picture_converter.h"
#include "host/staged_file.h"

namespace strobane_cli {
namespace {

constexpr char kFrameMark[] = "FRAME\n";

// Converted on the worker threads, packed with the frame mark ahead of it.
class Y4mPreparer : public PicturePreparer {
 public:
  Y4mPreparer(const FrameSize& size, const PixelAspect& aspect)
      : size_(size), converter_(size, aspect, PictureLayoutFor(AV_PIX_FMT_YUV420P, size)) {}

  PreparedPicture Prepare(TPixHandle frame) override {
    const AvFramePtr picture = converter_.Convert(frame);
    const size_t luma = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
    PreparedPicture prepared;
    // sizeof counts the terminating zero, which is left out. A 1920x1080 frame takes 6 + 2073600 +
    // 1036800 = 3110406 bytes.
    prepared.bytes.resize(sizeof kFrameMark - 1 + luma + luma / 2);
    uint8_t* out = prepared.bytes.data();
    std::memcpy(out, kFrameMark, sizeof kFrameMark - 1);
    out += sizeof kFrameMark - 1;
    for (int plane = 0; plane < 3; ++plane) {
      // Halving loses nothing, as Y4mWriter refuses odd sizes.
      const int width = plane == 0 ? size_.width : size_.width / 2;
      const int height = plane == 0 ? size_.height : size_.height / 2;
      for (int y = 0; y < height; ++y) {
        // Row by row, since linesize may include padding that the stream must not contain.
        std::memcpy(out, picture->data[plane] + static_cast<ptrdiff_t>(picture->linesize[plane]) * y,
                    static_cast<size_t>(width));
        out += width;
      }
    }
    return prepared;
  }

 private:
  FrameSize size_;
  PictureConverter converter_;
};

class Y4mWriter : public MediaWriter {
 public:
  Y4mWriter(const OutputTarget& target, const LeaderFormat& format) : target_(target), format_(format) {
    // Tested before the file is staged or a byte is written.
    if (format.size.width % 2 != 0 || format.size.height % 2 != 0)
      throw UsageError("size " + std::to_string(format.size.width) + "x" + std::to_string(format.size.height) +
                       ": Y4M (4:2:0) needs an even width and height");
    if (target.kind == OutputKind::kY4mFile) {
      staged_.emplace(target.path);
      descriptor_ = staged_->descriptor();
    } else {
      EnlargePipe(descriptor_);
    }
    const std::string header = Y4mHeader(format);
    WriteFully(descriptor_, header.data(), header.size(), Name());
  }

  bool wantsPictures() const override { return true; }
  bool wantsSound() const override { return false; }
  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    return std::make_unique<Y4mPreparer>(format_.size, format_.aspect);
  }
  // A repeat is the frame before it again, mark and planes.
  void WritePicture(int64_t, PreparedPicture picture) override {
    // A repeat comes with empty bytes, so last_ has to stay as it is; the first picture must
    // therefore be a real one.
    if (!picture.repeat) last_ = std::move(picture.bytes);
    WriteFully(descriptor_, last_.data(), last_.size(), Name());
  }
  void WriteSound(const float*, size_t) override {}
  void Finish(const std::function<void()>& beforeCommit) override {
    // If this throws, the staged file is not committed.
    beforeCommit();
    if (staged_) staged_->Commit();
  }

 private:
  std::string Name() const { return target_.path.empty() ? "standard output" : "'" + target_.path + "'"; }

  OutputTarget target_;
  LeaderFormat format_;
  std::optional<StagedFile> staged_;
  // Standard output unless the constructor stages a file, whose descriptor then comes from
  // staged_.
  int descriptor_ = STDOUT_FILENO;
  std::vector<uint8_t> last_;
};

}  // namespace

// The rate goes out as an exact ratio, not a rounded number: timeScale 30000 with sampleSize 1001
// gives F30000:1001.
std::string Y4mHeader(const LeaderFormat& format) {
  // Chroma is the mean of each 2 × 2 block: sited at its centre ("420jpeg").
  std::string header = "YUV4MPEG2 W" + std::to_string(format.size.width) + " H" + std::to_string(format.size.height) +
                       " F" + std::to_string(format.rate.timeScale) + ":" + std::to_string(format.rate.sampleSize) +
                       " Ip A" + std::to_string(format.aspect.num) + ":" + std::to_string(format.aspect.den) +
                       " C420jpeg";
  // Optional: readers that know it take limited range from it; without it
  // they assume what the stream is anyway.
  const std::string range = " XCOLORRANGE=LIMITED";
  // The tag's 20 characters and the newline count towards the limit: a header of n characters gets
  // the tag only while n + 21 is below kY4mHeaderLimit.
  if (header.size() + range.size() + 1 < kY4mHeaderLimit) header += range;
  return header + "\n";
}

std::unique_ptr<MediaWriter> OpenY4mWriter(const OutputTarget& target, const LeaderFormat& format) {
  return std::make_unique<Y4mWriter>(target, format);
}

}  // namespace strobane_cli
