/*
 * Opens a rendered file with FFmpeg, takes the stream facts from its headers, then decodes it in a
 * single pass. ReadMedia sends each packet to the decoder of its stream and empties that decoder
 * at once, so pictures and samples arrive in decoded order. A last empty send per decoder brings
 * out the frames it held back. Separate helpers search the samples, compare colours and read a
 * PNG's pixel density through libpng.
 */
#include "media_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <png.h>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace host_test {
namespace {

// These FFmpeg calls take the address of a pointer and null it; the by-value parameter gives them
// a local one to null.
struct InputClose {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;

// Throws when FFmpeg has no decoder for the codec or cannot open it; the unique_ptr frees the
// context on that path too.
CodecPtr OpenDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) throw std::runtime_error("no decoder");
  CodecPtr context(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(context.get(), stream->codecpar);
  // Gives the decoder the unit of packet timestamps, which it needs when it has to adjust them, as
  // when trimming priming samples.
  context->pkt_timebase = stream->time_base;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) throw std::runtime_error("cannot open decoder");
  return context;
}

// Converts at the same size, so only the pixel format changes. The result owns its bytes and stays
// valid after the frame is reused.
Picture ToRgb(const AVFrame* frame) {
  Picture picture;
  picture.width = frame->width;
  picture.height = frame->height;
  picture.rgb.resize(static_cast<size_t>(frame->width) * frame->height * 3);
  std::unique_ptr<SwsContext, SwsFree> scaler(sws_getContext(
      frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
      AV_PIX_FMT_RGB24, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
  // RGB sources such as PNG have no luma and chroma to convert, so they skip the matrix.
  if (!(descriptor->flags & AV_PIX_FMT_FLAG_RGB)) {
    // The matrix the file names; untagged (Y4M), the one its size implies.
    bool bt601 = frame->height <= 576;
    // A recognised tag wins over the size; other tags leave the size's choice. Untagged, 720x576
    // gets BT.601 and 1280x720 gets BT.709.
    if (frame->colorspace == AVCOL_SPC_BT709) bt601 = false;
    if (frame->colorspace == AVCOL_SPC_SMPTE170M || frame->colorspace == AVCOL_SPC_BT470BG) bt601 = true;
    const int* matrix = sws_getCoefficients(bt601 ? SWS_CS_ITU601 : SWS_CS_ITU709);
    // Only an explicit full-range tag counts as full; unspecified range is read as limited. The
    // output is full range (the 1 after the second matrix), with neutral brightness 0 and contrast
    // and saturation of 1.0 in 16.16 fixed point.
    const int fullRange = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    sws_setColorspaceDetails(scaler.get(), matrix, fullRange, matrix, 1, 0, 1 << 16, 1 << 16);
  }
  // Rows are packed without padding, the layout Picture::At relies on.
  uint8_t* out[4] = {picture.rgb.data(), nullptr, nullptr, nullptr};
  const int outStride[4] = {frame->width * 3, 0, 0, 0};
  sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, out, outStride);
  return picture;
}

// Planar audio has one buffer per channel, interleaved audio a single one: in stereo, channel 1 at
// index 3 is element 3 * 2 + 1 = 7.
float SampleAt(const AVFrame* frame, int channel, int index) {
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  // extended_data reaches every planar channel, while data has room for only eight pointers.
  const uint8_t* data = frame->extended_data[planar ? channel : 0];
  const int at = planar ? index : index * frame->ch_layout.nb_channels + channel;
  // The packed name of the format lets one case serve both layouts. Integers scale to -1..1, so a
  // 16-bit 16384 becomes 0.5; floats pass unchanged and may exceed 1.
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(data)[at];
    case AV_SAMPLE_FMT_S32: return static_cast<float>(reinterpret_cast<const int32_t*>(data)[at] / 2147483648.0);
    case AV_SAMPLE_FMT_S16: return static_cast<float>(reinterpret_cast<const int16_t*>(data)[at] / 32768.0);
    default: throw std::runtime_error("unexpected sample format");
  }
}

// Channel 0's samples, and every channel's peak magnitude.
void AppendSamples(const AVFrame* frame, AudioFacts& facts) {
  const int channels = frame->ch_layout.nb_channels;
  // Only ever grows, so the peaks of earlier frames are kept.
  if (facts.channelPeaks.size() < static_cast<size_t>(channels)) facts.channelPeaks.resize(channels, 0.0);
  for (int i = 0; i < frame->nb_samples; ++i) {
    facts.samples.push_back(SampleAt(frame, 0, i));
    for (int ch = 0; ch < channels; ++ch)
      facts.channelPeaks[ch] = std::max(facts.channelPeaks[ch], std::fabs(static_cast<double>(SampleAt(frame, ch, i))));
  }
}

}  // namespace

// x and y must lie inside the picture. In one 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 3
// = 27.
Rgb Picture::At(int x, int y) const {
  const size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// A missing stream leaves its facts at their defaults. An index in keepFrames past the last frame
// leaves an empty Picture, and a repeated index gets a copy in each place.
Media ReadMedia(const std::string& path, const std::vector<int64_t>& keepFrames) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("cannot open " + path);
  // Ownership starts only after success, because a failed avformat_open_input frees the context
  // itself.
  std::unique_ptr<AVFormatContext, InputClose> input(raw);
  avformat_find_stream_info(input.get(), nullptr);
  Media media;
  media.pictures.resize(keepFrames.size());
  const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int audioIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  CodecPtr video, audio;
  if (videoIndex >= 0) {
    const AVStream* stream = input->streams[videoIndex];
    video = OpenDecoder(stream);
    VideoFacts& facts = media.video;
    facts.present = true;
    facts.codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format))
                            ? av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format))
                            : "";
    facts.profile = stream->codecpar->profile;
    facts.width = stream->codecpar->width;
    facts.height = stream->codecpar->height;
    // The container's ratio comes first; a zero numerator means it is unset, and the codec's is
    // used.
    const AVRational sar =
        stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio : stream->codecpar->sample_aspect_ratio;
    facts.aspectNum = sar.num;
    facts.aspectDen = sar.den;
    // A stream with no start time reports 0, which keeps it apart from the -1 of an absent stream.
    // A start of 2 in a 1/25 time base gives 0.08 s.
    facts.startSeconds = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time * av_q2d(stream->time_base);
    const AVCodecParameters* par = stream->codecpar;
    facts.colourSpace = av_color_space_name(par->color_space) ? av_color_space_name(par->color_space) : "";
    facts.primaries =
        av_color_primaries_name(par->color_primaries) ? av_color_primaries_name(par->color_primaries) : "";
    facts.transfer = av_color_transfer_name(par->color_trc) ? av_color_transfer_name(par->color_trc) : "";
    facts.colourRange = av_color_range_name(par->color_range) ? av_color_range_name(par->color_range) : "";
    facts.fieldOrder = par->field_order;
    if (const AVDictionaryEntry* tc = av_dict_get(stream->metadata, "timecode", nullptr, 0)) facts.timecode = tc->value;
    // The timecode track is a stream of its own, so all streams are searched; with several, the
    // last that names a timecode is kept.
    for (unsigned i = 0; i < input->nb_streams; ++i)
      if (input->streams[i]->codecpar->codec_tag == MKTAG('t', 'm', 'c', 'd')) {
        facts.timecodeTrack = true;
        if (const AVDictionaryEntry* tc = av_dict_get(input->streams[i]->metadata, "timecode", nullptr, 0))
          facts.trackTimecode = tc->value;
      }
    facts.rateNum = stream->avg_frame_rate.num;
    facts.rateDen = stream->avg_frame_rate.den;
  }
  if (audioIndex >= 0) {
    const AVStream* stream = input->streams[audioIndex];
    audio = OpenDecoder(stream);
    AudioFacts& facts = media.audio;
    facts.present = true;
    facts.codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.startSeconds = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time * av_q2d(stream->time_base);
    facts.sampleRate = stream->codecpar->sample_rate;
    facts.channels = stream->codecpar->ch_layout.nb_channels;
    char layout[64] = {};
    // An unspecified order would be described as a bare channel count, so the name stays empty
    // instead.
    if (stream->codecpar->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_describe(&stream->codecpar->ch_layout, layout, sizeof layout);
    facts.channelLayout = layout;
    facts.bitsPerSample = stream->codecpar->bits_per_raw_sample ? stream->codecpar->bits_per_raw_sample
                                                                : stream->codecpar->bits_per_coded_sample;
  }
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  int64_t lastPts = AV_NOPTS_VALUE;
  int64_t lastDuration = 0;
  // Takes frames until the decoder has no more to give. It runs after every send, since a decoder
  // with output still waiting may refuse the next packet.
  auto drain = [&](AVCodecContext* codec, bool isVideo) {
    while (avcodec_receive_frame(codec, frame.get()) == 0) {
      if (isVideo) {
        const int64_t index = media.video.frames++;
        for (size_t i = 0; i < keepFrames.size(); ++i)
          if (keepFrames[i] == index) media.pictures[i] = ToRgb(frame.get());
        // Keeps the latest timestamp and its duration together, so a frame without a timestamp, or
        // with an earlier one, cannot move the end back.
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE &&
            (lastPts == AV_NOPTS_VALUE || frame->best_effort_timestamp > lastPts)) {
          lastPts = frame->best_effort_timestamp;
          lastDuration = frame->pkt_duration;
        }
      } else {
        AppendSamples(frame.get(), media.audio);
      }
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (video && packet->stream_index == videoIndex) {
      avcodec_send_packet(video.get(), packet.get());
      drain(video.get(), true);
    } else if (audio && packet->stream_index == audioIndex) {
      avcodec_send_packet(audio.get(), packet.get());
      drain(audio.get(), false);
    }
    // Releases the packet whether or not its stream was decoded, before the next read reuses it.
    av_packet_unref(packet.get());
  }
  if (video) {
    // A null packet starts the flush. Without it, frames held for reordering would be missing from
    // the count and from the end time.
    avcodec_send_packet(video.get(), nullptr);
    drain(video.get(), true);
    if (lastPts != AV_NOPTS_VALUE) {
      const AVStream* stream = input->streams[videoIndex];
      // With a 1/12800 time base, a last pts of 12288 and a duration of 512 give 0.96 + 0.04 = 1
      // second. Without a duration, one period of the average rate stands in. The sum counts from
      // timestamp zero, not from the stream's start.
      const double frameSeconds =
          lastDuration > 0 ? lastDuration * av_q2d(stream->time_base) : av_q2d(av_inv_q(stream->avg_frame_rate));
      media.video.seconds = lastPts * av_q2d(stream->time_base) + frameSeconds;
    }
  }
  if (audio) {
    avcodec_send_packet(audio.get(), nullptr);
    drain(audio.get(), false);
  }
  return media;
}

// A negative 'from' starts at 0, and one past the end finds nothing. A sample equal to the
// threshold does not count.
int64_t FirstAbove(const std::vector<float>& samples, float threshold, int64_t from) {
  for (size_t i = static_cast<size_t>(std::max<int64_t>(from, 0)); i < samples.size(); ++i)
    if (std::fabs(samples[i]) > threshold) return static_cast<int64_t>(i);
  return -1;
}

int64_t LastAbove(const std::vector<float>& samples, float threshold) {
  // Tests before decrementing, so the body sees size - 1 down to 0 and an empty vector skips it.
  for (size_t i = samples.size(); i-- > 0;)
    if (std::fabs(samples[i]) > threshold) return static_cast<int64_t>(i);
  return -1;
}

// Each channel is held to the tolerance by itself, and a difference equal to it still passes.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// 0xFF8000 gives 255, 128, 0; bits above the low 24 are ignored.
Rgb FromHex(uint32_t rgb) {
  return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
}

PngPhysical ReadPngPhysical(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngPhysical physical;
  // libpng reports an error by jumping back here with a nonzero value, so this must be set before
  // the calls that read the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng cannot read " + path);
  }
  // An ancillary chunk with a bad CRC is an error, not silently dropped.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_init_io(png, file.get());
  // Reads up to the image data, which pHYs must precede, so no pixels are decoded.
  png_read_info(png, info);
  png_uint_32 across = 0, down = 0;
  int unit = -1;
  // Without the chunk the defaults stay. The aspect is down over across: 2000 across and 1000 down
  // make pixels half as wide as high.
  if (png_get_pHYs(png, info, &across, &down, &unit) & PNG_INFO_pHYs) {
    physical = {true, across, down, unit, png_get_pixel_aspect_ratio(png, info)};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return physical;
}

}  // namespace host_test
