#include "cli/y4m_writer.h"

#include <cstring>
#include <string>
#include <vector>

#include "cli/byte_stream_writer.h"
#include "cli/cli_error.h"
#include "cli/picture_converter.h"
#include "common/yuv_conversion.h"

namespace strobane_cli {
namespace {

constexpr char kFrameMark[] = "FRAME\n";

// Converted on the worker threads straight into the frame's bytes, behind
// the frame mark (the frame's rows run bottom-up: read from the top row back).
class Y4mPreparer : public PicturePreparer {
 public:
  Y4mPreparer(const FrameSize& size, FieldOrder fields, std::shared_ptr<ByteBufferPool> buffers)
      : size_(size),
        conversion_(size.width, size.height, PictureLayoutFor(AV_PIX_FMT_YUV420P, size).matrix, YuvLayout::k420Bits8,
                    fields),
        buffers_(std::move(buffers)) {}

  PreparedPicture Prepare(TPixHandle frame) override {
    const size_t luma = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
    PreparedPicture prepared;
    prepared.bytes = buffers_->Take(sizeof kFrameMark - 1 + luma + luma / 2);
    uint8_t* out = prepared.bytes.data();
    std::memcpy(out, kFrameMark, sizeof kFrameMark - 1);
    out += sizeof kFrameMark - 1;
    const YuvPlanes planes{{out, out + luma, out + luma + luma / 4}, {size_.width, size_.width / 2, size_.width / 2}};
    const int rowbytes = tpixGetRowbytes(frame);
    const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
    conversion_.Convert(bottom + static_cast<ptrdiff_t>(size_.height - 1) * rowbytes, -rowbytes, planes);
    return prepared;
  }

 private:
  FrameSize size_;
  ScanConversion conversion_;
  std::shared_ptr<ByteBufferPool> buffers_;
};

class Y4mWriter : public ByteStreamWriter {
 public:
  Y4mWriter(const OutputTarget& target, const LeaderFormat& format, FieldOrder fields)
      : ByteStreamWriter(target), format_(format), fields_(fields) {
    const std::string header = Y4mHeader(format, fields);
    WriteBytes(header.data(), header.size());
  }
  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    return std::make_unique<Y4mPreparer>(format_.size, fields_, buffers());
  }
  // Converting a frame costs less than the digest that would tell it from
  // the frame before.
  bool reusesRepeats() const override { return false; }

 private:
  LeaderFormat format_;
  FieldOrder fields_;
};

char ScanLetter(FieldOrder fields) {
  switch (fields) {
    case FieldOrder::kTopFirst: return 't';
    case FieldOrder::kBottomFirst: return 'b';
    case FieldOrder::kProgressive: break;
  }
  return 'p';
}

}  // namespace

std::string Y4mHeader(const LeaderFormat& format, FieldOrder fields) {
  // Chroma is the mean of each 2 × 2 block: sited at its centre ("420jpeg").
  std::string header = "YUV4MPEG2 W" + std::to_string(format.size.width) + " H" + std::to_string(format.size.height) +
                       " F" + std::to_string(format.rate.timeScale) + ":" + std::to_string(format.rate.sampleSize) +
                       " I" + ScanLetter(fields) + " A" + std::to_string(format.aspect.num) + ":" +
                       std::to_string(format.aspect.den) + " C420jpeg";
  // Optional: readers that know it take limited range from it; without it
  // they assume what the stream is anyway.
  const std::string range = " XCOLORRANGE=LIMITED";
  if (header.size() + range.size() + 1 < kY4mHeaderLimit) header += range;
  return header + "\n";
}

std::unique_ptr<MediaWriter> OpenY4mWriter(const OutputTarget& target, const LeaderFormat& format, FieldOrder fields) {
  // Before the output is staged, so that a refusal leaves nothing behind.
  const std::string size = std::to_string(format.size.width) + "x" + std::to_string(format.size.height);
  if (format.size.width % 2 != 0 || format.size.height % 2 != 0)
    throw UsageError("size " + size + ": Y4M (4:2:0) needs an even width and height");
  // Each field has its own chroma rows.
  if (IsInterlaced(fields) && format.size.height % 4 != 0)
    throw UsageError("size " + size + ": interlaced Y4M (4:2:0) needs a height divisible by 4");
  return std::make_unique<Y4mWriter>(target, format, fields);
}

}  // namespace strobane_cli
