#include "cli/container_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "cli/cli_error.h"
#include "cli/descriptor_avio.h"
#include "cli/dnx_profile.h"
#include "cli/encoder_pool.h"
#include "cli/mxf_flavour.h"
#include "cli/output_file.h"
#include "cli/output_path_rule.h"
#include "cli/picture_converter.h"
#include "cli/sound_shape.h"
#include "cli/sound_tracks.h"

namespace strobane_cli {
namespace {

using Options = std::vector<std::pair<const char*, const char*>>;

// FFmpeg's encoders take at most this many threads (prores_ks refuses more).
constexpr int kMaxEncoderThreads = 64;

struct Recipe {
  const char* muxer;
  const char* label;         // for messages
  const char* videoEncoder;  // null: no picture
  AVPixelFormat pixelFormat;
  Options videoOptions;
  const char* audioEncoder;  // null: no sound
  AVSampleFormat sampleFormat;
  int bitsPerSample;  // 0: the encoder's own
  Options muxerOptions;
  const char* soundLabel = nullptr;  // for messages
  int profile = FF_PROFILE_UNKNOWN;  // for encoders that take it from the context
  int64_t bitRate = 0;               // 0: the encoder's own or the options'
};

// MPEG-2 4:2:2 at a constant 50 Mb/s, the quantiser and DC precision
// these deliveries expect.
#define STROBANE_MPEG2_50                                                                                             \
  {"b", "50000000"}, {"minrate", "50000000"}, {"maxrate", "50000000"}, {"intra_vlc", "1"}, {"non_linear_quant", "1"}, \
      {"qmin", "1"}, {"qmax", "28"}, {                                                                                \
    "dc", "2"                                                                                                         \
  }

Recipe MxfRecipe(MxfFlavour flavour) {
  if (flavour == MxfFlavour::kD10)
    return {"mxf_d10",
            "IMX/D-10 in .mxf",
            "mpeg2video",
            AV_PIX_FMT_YUV422P,
            // Intra only, each frame the same size: the D-10 frame (its
            // rate and buffer are the frame rate's, see NewVideoEncoder).
            {STROBANE_MPEG2_50,
             {"g", "1"},
             {"rc_max_vbv_use", "1"},
             {"rc_min_vbv_use", "1"},
             {"flags", "+low_delay"},
             {"level", "5"}},
            "pcm_s24le",
            AV_SAMPLE_FMT_S32,
            24,
            {},
            "24-bit PCM in IMX/D-10 .mxf",
            FF_PROFILE_MPEG2_422};
  return {"mxf",
          "XDCAM HD422 in .mxf",
          "mpeg2video",
          AV_PIX_FMT_YUV422P,
          // Long GOP: 12 frames, two B-frames between.
          {STROBANE_MPEG2_50,
           {"g", "12"},
           {"bf", "2"},
           {"sc_threshold", "1000000000"},
           {"bufsize", "17825792"},
           {"rc_init_occupancy", "17825792"},
           {"level", "2"}},
          "pcm_s24le",
          AV_SAMPLE_FMT_S32,
          24,
          {},
          "24-bit PCM in XDCAM HD422 .mxf",
          FF_PROFILE_MPEG2_422};
}
#undef STROBANE_MPEG2_50

// DNxHD or DNxHR HQX, 10-bit 4:2:2, with 24-bit PCM; .mxf one mono track a channel.
Recipe DnxRecipe(OutputKind kind, const LeaderFormat& format, FieldOrder fields) {
  const DnxProfile profile = ChooseDnxProfile(format.size, format.rate, fields);
  const bool mxf = kind == OutputKind::kMxf;
  Recipe recipe{mxf ? "mxf" : "mov",
                nullptr,
                kDnxhdEncoder,
                AV_PIX_FMT_YUV422P10LE,
                {{"profile", profile.dnxhr ? "dnxhr_hqx" : "dnxhd"}},
                "pcm_s24le",
                AV_SAMPLE_FMT_S32,
                24,
                {},
                mxf ? "24-bit PCM in .mxf" : "24-bit PCM in .mov"};
  recipe.bitRate = profile.bitRateKey;
  recipe.label = mxf ? (profile.dnxhr ? "DNxHR HQX in .mxf" : "DNxHD in .mxf")
                     : (profile.dnxhr ? "DNxHR HQX in .mov" : "DNxHD in .mov");
  return recipe;
}

Recipe RecipeFor(OutputKind kind, const std::string& proresEncoder, const LeaderFormat& format,
                 std::optional<VideoCodec> codec, FieldOrder fields) {
  if (CodecFor(kind, codec) == VideoCodec::kDnxhd) return DnxRecipe(kind, format, fields);
  switch (kind) {
    case OutputKind::kMxf: return MxfRecipe(ChooseMxfFlavour(format.size, format.rate));
    case OutputKind::kMov:
      if (proresEncoder == kProresKs)
        return {"mov",
                "ProRes 422 HQ in .mov",
                kProresKs,
                AV_PIX_FMT_YUV422P10LE,
                {{"profile", "hq"}},
                "pcm_s24le",
                AV_SAMPLE_FMT_S32,
                24,
                {},
                "24-bit PCM in .mov"};
      return {"mov",
              "ProRes 422 HQ in .mov",
              kProres,
              AV_PIX_FMT_YUV422P10LE,
              {},
              "pcm_s24le",
              AV_SAMPLE_FMT_S32,
              24,
              {},
              "24-bit PCM in .mov",
              FF_PROFILE_PRORES_HQ};
    case OutputKind::kMp4:
      return {"mp4", "H.264 in .mp4",    "libx264", AV_PIX_FMT_YUV420P,           {{"preset", "medium"}, {"crf", "18"}},
              "aac", AV_SAMPLE_FMT_FLTP, 0,         {{"movflags", "+faststart"}}, "AAC in .mp4"};
    case OutputKind::kMkv:
      return {"matroska",
              "FFV1 in .mkv",
              "ffv1",
              AV_PIX_FMT_BGR0,
              {{"level", "3"}, {"slicecrc", "1"}},
              "flac",
              AV_SAMPLE_FMT_S32,
              24,
              {},
              "FLAC in .mkv"};
    case OutputKind::kWav:
      return {
          "wav", ".wav", nullptr, AV_PIX_FMT_NONE, {}, "pcm_s24le", AV_SAMPLE_FMT_S32, 24, {}, "24-bit PCM in .wav"};
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout:
    case OutputKind::kPngSequence:
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout:
    case OutputKind::kNull:
    case OutputKind::kNullConvert: break;
  }
  throw Failure("no container for this output");
}

class Dictionary {
 public:
  explicit Dictionary(const Options& options) {
    for (const auto& [key, value] : options) av_dict_set(&entries_, key, value, 0);
  }
  ~Dictionary() { av_dict_free(&entries_); }
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  AVDictionary** get() { return &entries_; }

 private:
  AVDictionary* entries_ = nullptr;
};

class ConvertingPreparer : public PicturePreparer {
 public:
  ConvertingPreparer(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout,
                     std::shared_ptr<PicturePool> pool)
      : converter_(size, aspect, layout, std::move(pool)) {}
  PreparedPicture Prepare(TPixHandle frame) override { return {converter_.Convert(frame), {}}; }

 private:
  PictureConverter converter_;
};

// Converts each frame on the worker's thread and encodes it there with an
// encoder from the shared pool: for encoders whose every packet stands
// alone, so that what waits for the writer is packets, not pictures.
class EncodingPreparer : public PicturePreparer {
 public:
  EncodingPreparer(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout,
                   std::shared_ptr<PicturePool> pool, std::shared_ptr<EncoderPool> encoders)
      : converter_(size, aspect, layout, std::move(pool)), encoders_(std::move(encoders)) {}

  PreparedPicture Prepare(TPixHandle frame) override {
    const AvFramePtr picture = converter_.Convert(frame);
    PreparedPicture prepared;
    prepared.packet.reset(av_packet_alloc());
    if (!prepared.packet) throw Failure("out of memory");
    EncoderPool::Lease encoder = encoders_->Take();
    picture->pts = encoder.NextTime();
    if (const int error = avcodec_send_frame(encoder.get(), picture.get()); error < 0)
      throw EncoderFailure(encoder.get(), error);
    if (const int error = avcodec_receive_packet(encoder.get(), prepared.packet.get()); error < 0)
      throw EncoderFailure(encoder.get(), error);
    return prepared;
  }

 private:
  static Failure EncoderFailure(const AVCodecContext* encoder, int error) {
    return Failure(std::string("the ") + encoder->codec->name + " encoder failed: " + AvErrorText(error));
  }

  PictureConverter converter_;
  std::shared_ptr<EncoderPool> encoders_;
};

class ContainerWriter : public MediaWriter {
 public:
  ContainerWriter(const OutputTarget& target, const LeaderFormat& format, int threads, const WriterOptions& options)
      : target_(target),
        format_(format),
        options_(options),
        recipe_(RecipeFor(target.kind, options.proresEncoder, format, options.codec, options.fields)) {
    const AVCodec* videoCodec = recipe_.videoEncoder ? RequireEncoder(recipe_.videoEncoder, recipe_.label) : nullptr;
    const AVCodec* audioCodec = recipe_.audioEncoder ? RequireEncoder(recipe_.audioEncoder, recipe_.label) : nullptr;
    if (videoCodec != nullptr) CheckSize();
    if (videoCodec != nullptr) pictures_ = std::make_shared<PicturePool>(format.size, recipe_.pixelFormat);

    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, recipe_.muxer, nullptr) < 0 || output == nullptr)
      throw Failure(std::string("this FFmpeg has no ") + recipe_.muxer + " writer");
    output_.reset(output);
    packet_.reset(av_packet_alloc());
    // Every ProRes and DNx packet stands alone: each worker encodes its own
    // frames, and a repeated frame's packet is the packet of the frame it repeats.
    encodeOnWorkers_ =
        videoCodec != nullptr && (videoCodec->id == AV_CODEC_ID_PRORES || videoCodec->id == AV_CODEC_ID_DNXHD);
    if (videoCodec != nullptr) OpenVideo(videoCodec, encodeOnWorkers_ ? 1 : threads);
    if (encodeOnWorkers_)
      encoders_ = std::make_shared<EncoderPool>(
          threads, [this, videoCodec] { return NewVideoEncoder(videoCodec, options_.sliceThreads, true); });
    lastPacket_.reset(av_packet_alloc());
    if (audioCodec != nullptr) {
      const bool monoTracks = target.kind == OutputKind::kMxf && std::string(recipe_.muxer) == "mxf";
      const std::vector<int> tracks = TracksFor(target.kind, monoTracks, options.sound.channels, options.tracks);
      for (size_t i = 0; i < tracks.size(); ++i) OpenAudio(audioCodec, tracks[i], i + 1, tracks.size());
    }
    // D-10's sound element has four or eight channels; those not asked for stay silent.
    if (std::string(recipe_.muxer) == "mxf_d10")
      recipe_.muxerOptions.emplace_back("d10_channelcount", options.sound.channels <= 4 ? "4" : "8");
    OpenOutput();
  }

  ~ContainerWriter() override {
    // The streamed output's context is ours to free, not the muxer's.
    if (streamIo_ && output_) output_->pb = nullptr;
  }

  bool wantsPictures() const override { return video_ != nullptr; }
  bool wantsSound() const override { return !tracks_.empty(); }

  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    if (encodeOnWorkers_)
      return std::make_unique<EncodingPreparer>(format_.size, format_.aspect, Layout(), pictures_, encoders_);
    return std::make_unique<ConvertingPreparer>(format_.size, format_.aspect, Layout(), pictures_);
  }

  void WritePicture(int64_t index, PreparedPicture prepared) override {
    if (encodeOnWorkers_) {
      if (!prepared.repeat) {
        av_packet_unref(lastPacket_.get());
        av_packet_move_ref(lastPacket_.get(), prepared.packet.get());
      }
      return WriteCopy(index);
    }
    if (prepared.repeat) {
      // Encoded again from the very same picture, for encoders whose
      // frames depend on the frames before.
      AvFramePtr again(av_frame_clone(lastPicture_.get()));
      if (!again) throw Failure("out of memory");
      again->pts = index;
      return Send(video_.get(), videoStream_, again.get());
    }
    prepared.picture->pts = index;
    lastPicture_.reset(av_frame_clone(prepared.picture.get()));
    if (!lastPicture_) throw Failure("out of memory");
    Send(video_.get(), videoStream_, prepared.picture.get());
  }

  void WriteSound(const float* samples, size_t count) override {
    if (tracks_.empty()) return;
    pending_.insert(pending_.end(), samples, samples + count);
    size_t used = 0;
    while (pending_.size() - used >= audioChunk_) {
      SendSound(pending_.data() + used, static_cast<int>(audioChunk_));
      used += audioChunk_;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(used));
  }

  void Finish(const std::function<void()>& beforeCommit) override {
    if (!tracks_.empty() && !pending_.empty()) SendSound(pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
    if (video_ && !encodeOnWorkers_) Send(video_.get(), videoStream_, nullptr);
    for (SoundTrack& track : tracks_) Send(track.encoder.get(), track.stream, nullptr);
    if (const int error = av_write_trailer(output_.get()); error < 0) throw WriteFailure(error);
    if (streamIo_) {
      if (const int error = streamIo_->Flush(); error < 0) throw WriteFailure(error);
    } else if (const int error = avio_closep(&output_->pb); error < 0) {
      throw WriteFailure(error);
    }
    beforeCommit();
    if (file_) file_->Commit();
  }

 private:
  Failure WriteFailure(int error) const {
    return Failure("cannot write '" + (target_.path.empty() ? std::string("standard output") : target_.path) +
                   "': " + AvErrorText(error));
  }

  PictureLayout Layout() const {
    PictureLayout layout = PictureLayoutFor(recipe_.pixelFormat, format_.size);
    // ProRes names BT.601's matrix only by its 525-line code; 625-line
    // pictures keep their own primaries.
    const bool prores = std::string(recipe_.videoEncoder) == kProres || std::string(recipe_.videoEncoder) == kProresKs;
    if (prores && layout.space == AVCOL_SPC_BT470BG) layout.space = AVCOL_SPC_SMPTE170M;
    layout.fields = options_.fields;
    return layout;
  }

  void CheckSize() const {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(recipe_.pixelFormat);
    const int across = 1 << descriptor->log2_chroma_w;
    const int down = 1 << descriptor->log2_chroma_h;
    const std::string size = std::to_string(format_.size.width) + "x" + std::to_string(format_.size.height);
    if (format_.size.width % across != 0 || format_.size.height % down != 0)
      throw UsageError("size " + size + ": " + recipe_.label + " needs " +
                       (down > 1 ? "an even width and height" : "an even width"));
    // Each field of a 4:2:0 picture has its own chroma rows.
    if (IsInterlaced(options_.fields) && format_.size.height % (2 * down) != 0)
      throw UsageError("size " + size + ": interlaced " + recipe_.label + " needs a height divisible by " +
                       std::to_string(2 * down));
  }

  // An encoder for the pictures, opened with the recipe's options.
  // 'slicesOnly': threads within each picture, never across pictures, so
  // that a picture's packet comes out as soon as it went in.
  AvCodecContextPtr NewVideoEncoder(const AVCodec* codec, int threads, bool slicesOnly = false) const {
    AvCodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder) throw Failure("out of memory");
    AVCodecContext* c = encoder.get();
    c->width = format_.size.width;
    c->height = format_.size.height;
    c->pix_fmt = recipe_.pixelFormat;
    c->time_base = {format_.rate.sampleSize, format_.rate.timeScale};
    c->framerate = {format_.rate.timeScale, format_.rate.sampleSize};
    c->sample_aspect_ratio = {format_.aspect.num, format_.aspect.den};
    c->thread_count = std::min(threads, kMaxEncoderThreads);
    if (slicesOnly) c->thread_type = FF_THREAD_SLICE;
    c->profile = recipe_.profile;
    if (recipe_.bitRate > 0) c->bit_rate = recipe_.bitRate;
    TagColours(c, Layout());
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Options videoOptions = recipe_.videoOptions;
    if (codec->id == AV_CODEC_ID_PRORES && !options_.proresVendor.empty())
      videoOptions.emplace_back("vendor", options_.proresVendor.c_str());
    // x264 takes the field order from its own parameters, not the pictures'.
    if (codec->id == AV_CODEC_ID_H264 && IsInterlaced(options_.fields))
      videoOptions.emplace_back("x264-params", options_.fields == FieldOrder::kTopFirst ? "tff=1" : "bff=1");
    // A D-10 frame is the writer's frame size exactly, at every rate.
    const bool d10 = std::string(recipe_.muxer) == "mxf_d10";
    const D10EncoderRates rates = D10RatesFor(format_.rate);
    const std::string d10Rate = std::to_string(rates.bitRate);
    const std::string d10Buffer = std::to_string(rates.bufferBits);
    if (d10)
      for (const char* key : {"b", "minrate", "maxrate"}) videoOptions.emplace_back(key, d10Rate.c_str());
    if (d10)
      for (const char* key : {"bufsize", "rc_init_occupancy"}) videoOptions.emplace_back(key, d10Buffer.c_str());
    // MPEG-2 carries the timecode in each group of pictures too.
    if (codec->id == AV_CODEC_ID_MPEG2VIDEO && !options_.timecode.empty())
      videoOptions.emplace_back("gop_timecode", options_.timecode.c_str());
    Dictionary options(videoOptions);
    if (const int error = avcodec_open2(c, codec, options.get()); error < 0)
      throw Failure(std::string("cannot start the ") + codec->name + " encoder: " + AvErrorText(error));
    // An option the encoder did not take would leave the file silently off its recipe.
    if (const AVDictionaryEntry* left = av_dict_get(*options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX))
      throw Failure(std::string("the ") + codec->name + " encoder takes no option " + left->key);
    return encoder;
  }

  // With encoding on the workers, this one only describes the stream.
  void OpenVideo(const AVCodec* codec, int threads) {
    video_ = NewVideoEncoder(codec, threads);
    AVCodecContext* c = video_.get();
    videoStream_ = NewStream(c);
    videoStream_->sample_aspect_ratio = c->sample_aspect_ratio;
    videoStream_->avg_frame_rate = c->framerate;
    // The D-10 writer sizes its frames from the declared rate.
    if (std::string(recipe_.muxer) == "mxf_d10") videoStream_->codecpar->bit_rate = kD10BitRate;
    // A timecode track in .mov and .mp4, the TIMECODE tag in .mkv.
    if (!options_.timecode.empty()) av_dict_set(&videoStream_->metadata, "timecode", options_.timecode.c_str(), 0);
  }

  // Encoders with a list of sample rates take only those.
  void CheckSampleRate(const AVCodec* codec) const {
    if (codec->supported_samplerates == nullptr) return;
    std::vector<int> rates;
    for (const int* rate = codec->supported_samplerates; *rate != 0; ++rate) {
      if (*rate == format_.sampleRate) return;
      rates.push_back(*rate);
    }
    std::sort(rates.begin(), rates.end());
    std::string list;
    for (size_t i = 0; i < rates.size(); ++i)
      list += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + std::to_string(rates[i]);
    throw UsageError("sample rate " + std::to_string(format_.sampleRate) + ": " + recipe_.soundLabel + " takes " +
                     list + " Hz");
  }

  // Track 'number' of 'count', of 'channels' channels.
  void OpenAudio(const AVCodec* codec, int channels, size_t number, size_t count) {
    CheckSampleRate(codec);
    // AAC names layouts of 1 to 6 and 8 channels; 7 would go out without one.
    if (codec->id == AV_CODEC_ID_AAC && channels == 7)
      throw UsageError("7 channels: " + std::string(recipe_.soundLabel) +
                       " carries 1 to 6 or 8 channels with their layout, not 7");
    SoundTrack track;
    track.encoder.reset(avcodec_alloc_context3(codec));
    if (!track.encoder) throw Failure("out of memory");
    track.shape = options_.sound;
    track.shape.channels = channels;
    AVCodecContext* c = track.encoder.get();
    c->sample_fmt = recipe_.sampleFormat;
    c->sample_rate = format_.sampleRate;
    c->time_base = {1, format_.sampleRate};
    av_channel_layout_default(&c->ch_layout, channels);
    if (recipe_.bitsPerSample) c->bits_per_raw_sample = recipe_.bitsPerSample;
    if (codec->id == AV_CODEC_ID_AAC) c->bit_rate = 192000;
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int error = avcodec_open2(c, codec, nullptr); error < 0)
      throw Failure(std::string("cannot start the ") + codec->name + " encoder: " + AvErrorText(error));
    // Encoders with a fixed frame size take exactly that many samples a frame.
    audioChunk_ = c->frame_size > 0 ? static_cast<size_t>(c->frame_size) : 4096;
    track.stream = NewStream(c);
    // Discrete tracks named by their place and layout ("mono", "stereo").
    if (count > 1) {
      const std::string label = "Sound " + std::to_string(number) + " (" + ChannelLayoutName(channels) + ")";
      av_dict_set(&track.stream->metadata, "title", label.c_str(), 0);
      av_dict_set(&track.stream->metadata, "handler_name", label.c_str(), 0);
    }
    tracks_.push_back(std::move(track));
  }

  AVStream* NewStream(AVCodecContext* c) {
    AVStream* stream = avformat_new_stream(output_.get(), nullptr);
    if (stream == nullptr) throw Failure("out of memory");
    stream->time_base = c->time_base;
    if (avcodec_parameters_from_context(stream->codecpar, c) < 0) throw Failure("out of memory");
    return stream;
  }

  void OpenOutput() {
    file_.emplace(target_.path, CanStream(target_.kind), OutputWhat(target_.kind));
    if (file_->streamed()) return OpenStreamedOutput();
    // The user's name is opened as a file, never read as an FFmpeg protocol URL.
    const std::string url = "file:" + file_->stagedPath();
    // Muxers that rewrite their file at the end (mp4 with faststart) reopen it by this name.
    av_freep(&output_->url);
    output_->url = av_strdup(url.c_str());
    if (const int error = avio_open2(&output_->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr); error < 0)
      throw WriteFailure(error);
    WriteHeader(recipe_.muxerOptions);
  }

  // The muxer names itself as the encoder when it starts; the tag is ours
  // to replace before the header goes out.
  void WriteHeader(const Options& muxerOptions) {
    Dictionary options(muxerOptions);
    if (const int error = avformat_init_output(output_.get(), options.get()); error < 0) throw WriteFailure(error);
    std::string tag = "Strobane " STROBANE_VERSION;
    if (recipe_.videoEncoder) tag += std::string(", ") + video_->codec->name;
    if (!tracks_.empty()) tag += std::string(", ") + tracks_.front().encoder->codec->name;
    av_dict_set(&output_->metadata, "encoder", tag.c_str(), 0);
    // What .mp4 and Matroska's writing application read.
    av_dict_set(&output_->metadata, "encoding_tool", tag.c_str(), 0);
    if (const int error = avformat_write_header(output_.get(), nullptr); error < 0) throw WriteFailure(error);
  }

  // Into a FIFO or a device: FFmpeg writes it through the descriptor, in
  // order; .mp4 goes out fragmented, its index ahead of each part.
  void OpenStreamedOutput() {
    streamIo_ = std::make_unique<DescriptorAvio>(file_->descriptor());
    output_->pb = streamIo_->get();
    output_->flags |= AVFMT_FLAG_CUSTOM_IO;
    Options muxerOptions = recipe_.muxerOptions;
    for (auto& [key, value] : muxerOptions)
      if (std::string(key) == "movflags") value = "+frag_keyframe+empty_moov+default_base_moof";
    WriteHeader(muxerOptions);
  }

  // The same mono samples into every track, each in its own layout.
  void SendSound(const float* samples, int count) {
    for (SoundTrack& track : tracks_) {
      AVCodecContext* c = track.encoder.get();
      AvFramePtr frame(av_frame_alloc());
      if (!frame) throw Failure("out of memory");
      frame->nb_samples = count;
      frame->format = c->sample_fmt;
      frame->sample_rate = c->sample_rate;
      av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
      if (av_frame_get_buffer(frame.get(), 0) < 0) throw Failure("out of memory");
      StoreShapedSamples(samples, count, track.shape, c->sample_fmt, frame->extended_data);
      frame->pts = samplesSent_;
      Send(c, track.stream, frame.get());
    }
    samplesSent_ += count;
  }

  // The last packet the workers made, under the time of frame 'pts'.
  void WriteCopy(int64_t pts) {
    AvPacketPtr copy(av_packet_clone(lastPacket_.get()));
    if (!copy) throw Failure("out of memory");
    copy->pts = copy->dts = pts;
    WritePacket(video_.get(), videoStream_, copy.get());
  }

  void WritePacket(AVCodecContext* codec, AVStream* stream, AVPacket* packet) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if (const int error = av_interleaved_write_frame(output_.get(), packet); error < 0) throw WriteFailure(error);
  }

  // One frame in (null: flush), every packet that comes out written.
  void Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (const int error = avcodec_send_frame(codec, frame); error < 0)
      throw Failure(std::string("the ") + codec->codec->name + " encoder failed: " + AvErrorText(error));
    while (true) {
      const int result = avcodec_receive_packet(codec, packet_.get());
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
      if (result < 0)
        throw Failure(std::string("the ") + codec->codec->name + " encoder failed: " + AvErrorText(result));
      WritePacket(codec, stream, packet_.get());
    }
  }

  OutputTarget target_;
  LeaderFormat format_;
  WriterOptions options_;
  Recipe recipe_;
  // Before the encoder: its threads release pictures until it is freed.
  std::shared_ptr<PicturePool> pictures_;
  std::shared_ptr<EncoderPool> encoders_;  // encoding on the workers: theirs to share
  // Declared first, so the temporary goes after the output has closed it.
  std::optional<OutputFile> file_;
  std::unique_ptr<DescriptorAvio> streamIo_;  // streamed: FFmpeg's way to the descriptor
  AvOutputContextPtr output_;
  AvPacketPtr packet_;
  AvCodecContextPtr video_;
  struct SoundTrack {
    AvCodecContextPtr encoder;
    AVStream* stream = nullptr;
    SoundShape shape;  // this track's channels
  };
  std::vector<SoundTrack> tracks_;
  AVStream* videoStream_ = nullptr;
  bool encodeOnWorkers_ = false;
  AvPacketPtr lastPacket_;  // encoding on the workers: the last frame's packet
  AvFramePtr lastPicture_;  // else: the last frame's picture
  std::vector<float> pending_;
  size_t audioChunk_ = 4096;
  int64_t samplesSent_ = 0;
};

}  // namespace

const AVCodec* RequireEncoder(const char* name, const char* purpose) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) throw Failure(std::string("this FFmpeg has no ") + name + " encoder, needed for " + purpose);
  return codec;
}

std::unique_ptr<MediaWriter> OpenContainerWriter(const OutputTarget& target, const LeaderFormat& format, int threads,
                                                 const WriterOptions& options) {
  return std::make_unique<ContainerWriter>(target, format, threads, options);
}

}  // namespace strobane_cli
