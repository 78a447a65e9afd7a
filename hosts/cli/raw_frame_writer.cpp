/*
 * Provides the outputs that need no encoder: frames copied out as plain bytes, and outputs that
 * drop what they are given. Each writer hands out preparers through NewPreparer; a preparer turns
 * a drawn frame into a PreparedPicture, which then comes back to the writer in WritePicture. Raw
 * pictures travel as bytes, while the converting null output sends pool pictures and leaves the
 * bytes empty.
 */
#include "cli/raw_frame_writer.h"

#include <cstring>

#include "cli/byte_stream_writer.h"
#include "cli/picture_converter.h"
#include "cli/value_parsers.h"

namespace strobane_cli {
namespace {

// The visible pixels only, without padding. The width is widened before the product is used for
// sizes, so 1920 gives 7680, and 1080 such rows give 8294400 bytes.
size_t RowBytes(const FrameSize& size) { return 4 * static_cast<size_t>(size.width); }

// The module's rows run bottom-up and may be padded: copied top row first.
class RawPreparer : public PicturePreparer {
 public:
  explicit RawPreparer(const FrameSize& size) : size_(size) {}
  PreparedPicture Prepare(TPixHandle frame) override {
    PreparedPicture prepared;
    const size_t row = RowBytes(size_);
    prepared.bytes.resize(row * static_cast<size_t>(size_.height));
    const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
    const ptrdiff_t rowbytes = tpixGetRowbytes(frame);
    // Output row 0 comes from the highest row in memory: at height 1080, y = 0 reads row 1079 and
    // y = 1079 reads row 0. The source steps by rowbytes and the copy by row, which leaves the
    // padding out.
    for (int32_t y = 0; y < size_.height; ++y)
      std::memcpy(prepared.bytes.data() + row * static_cast<size_t>(y), bottom + rowbytes * (size_.height - 1 - y),
                  row);
    // The bytes are the picture's own, so the frame's buffer can be drawn into again once this
    // returns.
    return prepared;
  }

 private:
  FrameSize size_;
};

class RawFrameWriter : public ByteStreamWriter {
 public:
  RawFrameWriter(const OutputTarget& target, const LeaderFormat& format)
      : ByteStreamWriter(target), size_(format.size) {}
  std::unique_ptr<PicturePreparer> NewPreparer() const override { return std::make_unique<RawPreparer>(size_); }

 private:
  FrameSize size_;
};

class NothingPreparer : public PicturePreparer {
 public:
  PreparedPicture Prepare(TPixHandle) override { return {}; }
};

class ConvertThenDropPreparer : public PicturePreparer {
 public:
  // The preparers of one writer share its pool, each holding a reference to it.
  ConvertThenDropPreparer(const FrameSize& size, const PixelAspect& aspect, std::shared_ptr<PicturePool> pool)
      : converter_(size, aspect, PictureLayoutFor(AV_PIX_FMT_YUV422P10LE, size), std::move(pool)) {}
  PreparedPicture Prepare(TPixHandle frame) override { return {converter_.Convert(frame), {}}; }

 private:
  PictureConverter converter_;
};

class NullWriter : public MediaWriter {
 public:
  NullWriter(const OutputTarget& target, const LeaderFormat& format)
      : convert_(target.kind == OutputKind::kNullConvert), format_(format) {
    // The writer's thread drops the pictures, so the pool is the writer's.
    if (convert_) pictures_ = std::make_shared<PicturePool>(format.size, AV_PIX_FMT_YUV422P10LE);
  }
  bool wantsPictures() const override { return true; }
  bool wantsSound() const override { return false; }
  // Without conversion a repeat would save no work, so the plain null output doesn't ask for
  // repeats to be found.
  bool reusesRepeats() const override { return convert_; }
  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    if (convert_) return std::make_unique<ConvertThenDropPreparer>(format_.size, format_.aspect, pictures_);
    return std::make_unique<NothingPreparer>();
  }
  // The picture is taken by value, so it is released when the call ends.
  void WritePicture(int64_t, PreparedPicture) override {}
  void WriteSound(const float*, size_t) override {}
  // There is nothing to commit, but the callback must still run: the caller makes its last
  // interrupt check and closes its progress report there.
  void Finish(const std::function<void()>& beforeCommit) override { beforeCommit(); }

 private:
  bool convert_;
  LeaderFormat format_;
  // Empty unless the frames are converted.
  std::shared_ptr<PicturePool> pictures_;
};

}  // namespace

std::unique_ptr<MediaWriter> OpenRawFrameWriter(const OutputTarget& target, const LeaderFormat& format) {
  return std::make_unique<RawFrameWriter>(target, format);
}

std::unique_ptr<MediaWriter> OpenNullWriter(const OutputTarget& target, const LeaderFormat& format) {
  return std::make_unique<NullWriter>(target, format);
}

std::string RawFramesDescription(const LeaderFormat& format) {
  const size_t bytes = RowBytes(format.size) * static_cast<size_t>(format.size.height);
  return "raw frames: bgr0 " + std::to_string(format.size.width) + "x" + std::to_string(format.size.height) + " at " +
         RateText(format.rate) + " fps, " + std::to_string(bytes) + " bytes each, top row first";
}

}  // namespace strobane_cli
