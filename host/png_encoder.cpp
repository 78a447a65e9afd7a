/*
 * Encodes one frame at a time to PNG: the converter makes an RGB24 picture, the codec turns it
 * into a packet, and Encode returns a copy of the packet's bytes. The codec context and the packet
 * are reused from call to call, so an encoder serves one thread at a time.
 */
#include "host/png_encoder.h"

#include "host/cli_error.h"
#include "host/container_writer.h"

namespace strobane_cli {

PngEncoder::PngEncoder(const FrameSize& size, const PixelAspect& aspect)
    : converter_(size, aspect, PictureLayout{AV_PIX_FMT_RGB24}), packet_(av_packet_alloc()) {
  const AVCodec* codec = RequireEncoder("png", "PNG pictures");
  codec_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = codec_.get();
  c->width = size.width;
  c->height = size.height;
  c->pix_fmt = AV_PIX_FMT_RGB24;
  c->time_base = {1, 1};
  c->sample_aspect_ratio = {aspect.num, aspect.den};
  c->thread_count = 1;  // each worker has an encoder of its own
  if (const int error = avcodec_open2(c, codec, nullptr); error < 0)
    throw Failure("cannot start the png encoder: " + AvErrorText(error));
}

std::vector<uint8_t> PngEncoder::Encode(TPixHandle frame) {
  AvFramePtr picture = converter_.Convert(frame);
  if (const int error = avcodec_send_frame(codec_.get(), picture.get()); error < 0)
    throw Failure("the png encoder failed: " + AvErrorText(error));
  // With one codec thread each picture sent yields its packet at once; frame threading would hold
  // it back and make this call fail with EAGAIN.
  if (const int error = avcodec_receive_packet(codec_.get(), packet_.get()); error < 0)
    throw Failure("the png encoder failed: " + AvErrorText(error));
  std::vector<uint8_t> bytes(packet_->data, packet_->data + packet_->size);
  av_packet_unref(packet_.get());
  return bytes;
}

}  // namespace strobane_cli
