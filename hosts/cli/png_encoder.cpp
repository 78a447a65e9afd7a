#include "cli/png_encoder.h"

#include <cstring>

extern "C" {
#include <libavutil/crc.h>
}

#include "cli/cli_error.h"
#include "cli/container_writer.h"

namespace strobane_cli {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type, CRC

uint32_t ReadBig32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void PutBig32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A pHYs chunk: pixels per unit across, pixels per unit down, unit unknown.
// A pixel's width over its height is then down / across.
std::vector<uint8_t> PhysicalChunk(const PixelAspect& aspect) {
  std::vector<uint8_t> chunk(kChunkOverhead + 9);
  PutBig32(chunk.data(), 9);
  std::memcpy(chunk.data() + 4, "pHYs", 4);
  PutBig32(chunk.data() + 8, static_cast<uint32_t>(aspect.den));
  PutBig32(chunk.data() + 12, static_cast<uint32_t>(aspect.num));
  chunk[16] = 0;
  const AVCRC* table = av_crc_get_table(AV_CRC_32_IEEE_LE);
  PutBig32(chunk.data() + 17, av_crc(table, UINT32_MAX, chunk.data() + 4, 13) ^ UINT32_MAX);
  return chunk;
}

}  // namespace

void SetPixelAspectChunk(std::vector<uint8_t>& png, const PixelAspect& aspect) {
  // Every chunk but the first (IHDR) may be a pHYs to replace; a new one
  // goes right after IHDR, ahead of the picture data as the format requires.
  std::vector<uint8_t> chunk = PhysicalChunk(aspect);
  size_t at = kSignatureSize;
  size_t insertAt = 0;
  while (at + kChunkOverhead <= png.size()) {
    const size_t size = kChunkOverhead + ReadBig32(png.data() + at);
    if (size > png.size() - at) break;
    if (std::memcmp(png.data() + at + 4, "IHDR", 4) == 0) insertAt = at + size;
    if (std::memcmp(png.data() + at + 4, "pHYs", 4) == 0) {
      png.erase(png.begin() + static_cast<ptrdiff_t>(at), png.begin() + static_cast<ptrdiff_t>(at + size));
      png.insert(png.begin() + static_cast<ptrdiff_t>(at), chunk.begin(), chunk.end());
      return;
    }
    at += size;
  }
  if (insertAt == 0) throw Failure("the png encoder wrote no picture header");
  png.insert(png.begin() + static_cast<ptrdiff_t>(insertAt), chunk.begin(), chunk.end());
}

PngEncoder::PngEncoder(const FrameSize& size, const PixelAspect& aspect)
    : aspect_(aspect), converter_(size, aspect, PictureLayout{AV_PIX_FMT_RGB24}), packet_(av_packet_alloc()) {
  const AVCodec* codec = RequireEncoder("png", "PNG pictures");
  codec_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = codec_.get();
  c->width = size.width;
  c->height = size.height;
  c->pix_fmt = AV_PIX_FMT_RGB24;
  c->time_base = {1, 1};
  c->thread_count = 1;  // each worker has an encoder of its own
  if (const int error = avcodec_open2(c, codec, nullptr); error < 0)
    throw Failure("cannot start the png encoder: " + AvErrorText(error));
}

std::vector<uint8_t> PngEncoder::Encode(TPixHandle frame) {
  AvFramePtr picture = converter_.Convert(frame);
  if (const int error = avcodec_send_frame(codec_.get(), picture.get()); error < 0)
    throw Failure("the png encoder failed: " + AvErrorText(error));
  if (const int error = avcodec_receive_packet(codec_.get(), packet_.get()); error < 0)
    throw Failure("the png encoder failed: " + AvErrorText(error));
  std::vector<uint8_t> bytes(packet_->data, packet_->data + packet_->size);
  av_packet_unref(packet_.get());
  // FFmpeg's encoder writes the aspect's terms into pHYs the other way
  // round from the PNG format (and libpng), so the chunk is written here.
  SetPixelAspectChunk(bytes, aspect_);
  return bytes;
}

}  // namespace strobane_cli
