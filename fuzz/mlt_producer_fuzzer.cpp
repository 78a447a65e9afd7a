// The MLT producer driven in this process through MLT's own calls, as a
// consumer drives it: a profile of any size, rate, aspect and colorspace
// (zero, negative and huge ones included), the producer's properties as any
// strings, then seeks and frames whose picture and sound are asked in any
// format, size, frequency and channel count. Besides not crashing, what
// comes back is checked: a picture of the size, format and byte count
// asked, sound of the length MLT's own arithmetic gives on every channel,
// refusals (with a logged reason) of sizes no frame can have and of sound no
// frame can hold, and work done wherever the request is an ordinary one.
#include <framework/mlt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "common/frame_limits.h"
#include "frames/tpix.h"
#include "fuzz/edge_values.h"
#include "fuzz/frame_area.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/resident_module.h"
#include "mlt/strobane_producer.h"

namespace {

using strobane_host_common::kLargestFrameSide;

// One run stays short: legal pictures larger than this are made smaller
// (one side may still be the largest legal one), legal sound larger than
// this is asked at a lower frequency; refused sizes are kept as they are.
constexpr int64_t kMostPixels = 96 * 96 * 2;
constexpr uint64_t kMostSoundBytes = 1 << 22;
constexpr int kMostSteps = 40;
constexpr int kMostFrames = 8;
// What MLT's frames hold one picture or one frame's sound in.
constexpr uint64_t kMostFrameBytes = 2147483647;
// The producer bounds the frame cache to eight RGBA frames of the largest
// profile it can draw at.
constexpr uint64_t kMostCacheBudget = 8 * 4 * uint64_t{kLargestFrameSide} * kLargestFrameSide;

// Error lines logged: a refusal must say why.
std::atomic<int> loggedErrors{0};

void CountErrors(void*, int level, const char*, va_list) {
  if (level <= MLT_LOG_ERROR) ++loggedErrors;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "mlt_producer fuzzer: %s\n", what);
  std::abort();
}

void Expect(bool condition, const char* what) {
  if (!condition) Fail(what);
}

struct ProfileClose {
  void operator()(mlt_profile profile) const { mlt_profile_close(profile); }
};
struct ProducerClose {
  void operator()(mlt_producer producer) const { mlt_producer_close(producer); }
};
struct FrameClose {
  void operator()(mlt_frame frame) const { mlt_frame_close(frame); }
};
using Profile = std::unique_ptr<mlt_profile_s, ProfileClose>;
using Producer = std::unique_ptr<mlt_producer_s, ProducerClose>;
using Frame = std::unique_ptr<mlt_frame_s, FrameClose>;

struct Rate {
  int32_t num, den;
};
// Rates the producer must work at; the input may also give any pair.
constexpr Rate kUsualRates[] = {{24, 1},       {25, 1},       {30, 1},  {50, 1},   {60, 1}, {24000, 1001},
                                {30000, 1001}, {60000, 1001}, {120, 1}, {1000, 1}, {1, 1},  {15, 2}};
constexpr int kUsualFrequencies[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};

// What the run knows of the profile it made.
struct ProfileChoice {
  bool usualRate = true;
};

void TakeSize(FuzzInput& input, mlt_profile profile) {
  profile->width = TakeInt(input, 1, 96, kLargestFrameSide);
  profile->height = TakeInt(input, 1, 96, kLargestFrameSide);
  KeepShort(profile->width, profile->height, kMostPixels);
}

bool TakeRate(FuzzInput& input, mlt_profile profile) {
  const uint8_t kind = input.Take<uint8_t>();
  if (kind < 192) {
    const Rate rate = kUsualRates[kind % std::size(kUsualRates)];
    profile->frame_rate_num = rate.num;
    profile->frame_rate_den = rate.den;
    return true;
  }
  profile->frame_rate_num = TakeInt(input, 1, 120000, 1 << 30);
  profile->frame_rate_den = TakeInt(input, 1, 1001, 1 << 30);
  return false;
}

void TakeAspects(FuzzInput& input, mlt_profile profile) {
  profile->sample_aspect_num = TakeInt(input, 1, 64, 1 << 20);
  profile->sample_aspect_den = TakeInt(input, 1, 64, 1 << 20);
  profile->display_aspect_num = TakeInt(input, 1, 16, 1 << 20);
  profile->display_aspect_den = TakeInt(input, 1, 9, 1 << 20);
  constexpr int kColorspaces[] = {601, 709, 0, 240, 2020};
  const uint8_t kind = input.Take<uint8_t>();
  profile->colorspace = kind < 200 ? kColorspaces[kind % std::size(kColorspaces)] : TakeInt(input, 0, 2020, 1 << 20);
  profile->progressive = input.Take<uint8_t>() % 2;
}

Profile TakeProfile(FuzzInput& input, ProfileChoice& choice) {
  // Built field by field, as a consumer's own profile would be: no file is read.
  Profile profile(static_cast<mlt_profile>(std::calloc(1, sizeof(mlt_profile_s))));
  if (!profile) Fail("no memory for a profile");
  TakeSize(input, profile.get());
  choice.usualRate = TakeRate(input, profile.get());
  TakeAspects(input, profile.get());
  return profile;
}

// A property value as an editor or an MLT XML file may spell it.
std::string TakeText(FuzzInput& input) {
  const uint8_t kind = input.Take<uint8_t>();
  const uint32_t word = input.Take<uint32_t>();
  char text[24];
  switch (kind % 8) {
    case 0: std::snprintf(text, sizeof text, "#%06X", word & 0xFFFFFF); break;
    case 1: std::snprintf(text, sizeof text, "#%08x", word); break;
    case 2: std::snprintf(text, sizeof text, "0x%08X", word); break;
    case 3: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(word)); break;
    case 4: std::snprintf(text, sizeof text, "%u", word % 3); break;
    case 5: text[0] = '\0'; break;
    default: {
      // Any bytes up to the first NUL: names, garbage, half a number.
      const size_t length = word % (sizeof text);
      input.TakeBytes(text, length);
      text[length] = '\0';
      break;
    }
  }
  return text;
}

// Read-ahead workers are few and rare: each one a run starts draws
// pictures no one asks for.
std::string TakeThreads(FuzzInput& input) {
  const uint8_t kind = input.Take<uint8_t>();
  if (kind < 224) return "1";
  if (kind < 248) return std::to_string(2 + kind % 3);
  return kind % 2 ? "0" : "-7";  // one a core, up to eight
}

constexpr const char* kTextProperties[] = {"wipe",          "background",   "line",
                                           "target",        "numeral",      "cue_blip_on_out",
                                           "cue_blip_on_2", "cue_blip_all", "real_seconds"};

void SetProperty(FuzzInput& input, mlt_producer producer) {
  mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
  const uint8_t which = input.Take<uint8_t>() % (std::size(kTextProperties) + 3);
  if (which < std::size(kTextProperties)) {
    const char* name = kTextProperties[which];
    if (input.Take<uint8_t>() % 16 == 0)
      mlt_properties_clear(properties, name);
    else
      mlt_properties_set(properties, name, TakeText(input).c_str());
  } else if (which == std::size(kTextProperties)) {
    mlt_properties_set(properties, "threads", TakeThreads(input).c_str());
  } else if (which == std::size(kTextProperties) + 1) {
    mlt_producer_set_in_and_out(producer, TakeInt(input, 0, 300, 1 << 30), TakeInt(input, 0, 300, 1 << 30));
  } else {
    // In or out as raw numbers, past what MLT's own call would allow.
    mlt_properties_set_position(properties, input.Take<uint8_t>() % 2 ? "in" : "out", TakeInt(input, 0, 300, 1 << 30));
  }
}

// A picture as MLT asks for it, and what must come back.
struct ImageAsk {
  mlt_image_format format;
  int width, height;  // 0: the profile's
};

// Sound as MLT asks for it.
struct AudioAsk {
  mlt_audio_format format;
  int frequency, channels;  // 0 or less: the producer's defaults
};

struct FrameAsk {
  std::optional<ImageAsk> image;
  std::optional<AudioAsk> audio;
  bool audioFirst = false;
};

// What the frame was made with, for what its picture and sound must be.
struct FrameFacts {
  int32_t profileWidth, profileHeight;
  bool usualRate;
  float fps;
  mlt_position clipFrame;
};

FrameAsk TakeAsk(FuzzInput& input) {
  FrameAsk ask;
  const uint8_t what = input.Take<uint8_t>();
  if (what & 1) {
    ImageAsk image;
    image.format = static_cast<mlt_image_format>(input.Take<uint8_t>() % (mlt_image_invalid + 2));
    const bool profileSize = input.Take<uint8_t>() % 2 == 0;
    image.width = profileSize ? 0 : TakeInt(input, 1, 96, kLargestFrameSide);
    image.height = profileSize ? 0 : TakeInt(input, 1, 96, kLargestFrameSide);
    ask.image = image;
  }
  if (what & 2) {
    AudioAsk audio;
    audio.format = static_cast<mlt_audio_format>(input.Take<uint8_t>() % (mlt_audio_u8 + 2));
    const uint8_t kind = input.Take<uint8_t>();
    audio.frequency = kind < 160 ? kUsualFrequencies[kind % std::size(kUsualFrequencies)]
                                 : TakeInt(input, 1, 384000, std::numeric_limits<int32_t>::max() - 1);
    audio.channels = TakeInt(input, 1, 8, 1 << 16);
    ask.audio = audio;
  }
  ask.audioFirst = what & 4;
  return ask;
}

bool AskedFormatMade(mlt_image_format asked, mlt_image_format made, int width, int height) {
  switch (asked) {
    case mlt_image_rgb: return made == mlt_image_rgb;
    case mlt_image_yuv422: return made == (width % 2 == 0 ? mlt_image_yuv422 : mlt_image_rgba);
    case mlt_image_yuv420p: return made == (width % 2 == 0 && height % 2 == 0 ? mlt_image_yuv420p : mlt_image_rgba);
    case mlt_image_yuv422p16: return made == (width % 2 == 0 ? mlt_image_yuv422p16 : mlt_image_rgba);
    default: return made == mlt_image_rgba;
  }
}

// Opaque RGBA, limited-range YUV.
void CheckPixels(mlt_image_format format, const uint8_t* image, int width, int height) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (format == mlt_image_rgba) {
    for (size_t i = 0; i < pixels; ++i) Expect(image[4 * i + 3] == 255, "an RGBA picture is not opaque");
  } else if (format == mlt_image_yuv422) {
    for (size_t i = 0; i < 2 * pixels; i += 2) {
      Expect(image[i] >= 16 && image[i] <= 235, "a 4:2:2 luma byte is out of limited range");
      Expect(image[i + 1] >= 16 && image[i + 1] <= 240, "a 4:2:2 chroma byte is out of limited range");
    }
  } else if (format == mlt_image_yuv420p) {
    for (size_t i = 0; i < pixels; ++i) Expect(image[i] >= 16 && image[i] <= 235, "a 4:2:0 luma byte is out of range");
    for (size_t i = pixels; i < pixels + pixels / 2; ++i)
      Expect(image[i] >= 16 && image[i] <= 240, "a 4:2:0 chroma byte is out of range");
  } else if (format == mlt_image_yuv422p16) {
    // Ten-bit codes at the top of little-endian words: the Y plane, then U and V.
    for (size_t i = 0; i < 2 * pixels; ++i) {
      const int word = image[2 * i] | image[2 * i + 1] << 8;
      Expect(word % 64 == 0, "a 16-bit 4:2:2 word holds more than ten bits");
      Expect(word >= 64 * 64 && word <= (i < pixels ? 940 : 960) * 64, "a 16-bit 4:2:2 code is out of limited range");
    }
  }
}

void AskImage(mlt_frame frame, ImageAsk ask, const FrameFacts& facts) {
  // The producer draws at the size asked; a side of 0 or less is the profile's.
  int32_t width = ask.width > 0 ? ask.width : facts.profileWidth;
  int32_t height = ask.height > 0 ? ask.height : facts.profileHeight;
  if (LegalFrameSize(width, height) && int64_t{width} * height > kMostPixels) {
    KeepShort(width, height, kMostPixels);
    ask.width = width;
    ask.height = height;
  }
  // A picture of a profile of a refused size has no shape to keep, at any size.
  const bool refused = !LegalFrameSize(width, height) || !LegalFrameSize(facts.profileWidth, facts.profileHeight);
  const int errorsBefore = loggedErrors.load();
  mlt_image_format format = ask.format;
  int givenWidth = ask.width, givenHeight = ask.height;
  uint8_t* image = nullptr;
  bool drawn;
  if (ask.width < 0 || ask.height < 0 || ask.width > kLargestFrameSide || ask.height > kLargestFrameSide) {
    // MLT would answer a refusal with a test picture of the size asked,
    // which for these sizes it cannot make: the producer is asked directly.
    const mlt_get_image getImage = mlt_frame_pop_get_image(frame);
    Expect(getImage != nullptr, "a frame without the producer's picture");
    drawn = getImage(frame, &image, &format, &givenWidth, &givenHeight, 0) == 0;
    if (!drawn) Expect(image == nullptr, "a refused picture with bytes");
  } else {
    Expect(mlt_frame_get_image(frame, &image, &format, &givenWidth, &givenHeight, 0) == 0, "MLT gave no picture");
    // A refused picture is replaced by MLT's own test picture.
    drawn = mlt_properties_get_int(MLT_FRAME_PROPERTIES(frame), "test_image") == 0;
  }
  if (refused) Expect(!drawn, "a picture of a refused size");
  if (!drawn) {
    Expect(loggedErrors.load() > errorsBefore, "a picture refused without a reason");
    Expect(!facts.usualRate || refused, "a picture of a usual size and rate was refused");
    return;
  }
  Expect(image != nullptr, "a picture without bytes");
  Expect(givenWidth == width && givenHeight == height, "a picture of another size than asked");
  Expect(AskedFormatMade(ask.format, format, width, height), "a picture in another format than asked");
  int bytes = 0;
  Expect(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), "image", &bytes) == image, "the frame holds no picture");
  Expect(bytes == mlt_image_format_size(format, width, height, nullptr), "a picture of another byte count");
  CheckPixels(format, image, width, height);
}

uint64_t BytesPerSample(mlt_audio_format format) {
  switch (format) {
    case mlt_audio_s16: return 2;
    case mlt_audio_u8: return 1;
    default: return 4;  // the 32-bit formats, and float for any other
  }
}

bool Planar(mlt_audio_format format) {
  return format != mlt_audio_s16 && format != mlt_audio_s32le && format != mlt_audio_f32le && format != mlt_audio_u8;
}

// The one track on every channel; float samples within full scale.
void CheckSound(mlt_audio_format format, const uint8_t* sound, int samples, int channels) {
  const size_t size = BytesPerSample(format);
  for (int i = 0; i < samples; ++i) {
    const size_t first = Planar(format) ? i * size : i * size * channels;
    for (int c = 1; c < channels; ++c) {
      const size_t at = Planar(format) ? (static_cast<size_t>(c) * samples + i) * size : first + c * size;
      Expect(std::memcmp(sound + first, sound + at, size) == 0, "channels of the sound differ");
    }
    if (format == mlt_audio_float || format == mlt_audio_f32le || format > mlt_audio_u8) {
      float value;
      std::memcpy(&value, sound + first, sizeof value);
      Expect(std::isfinite(value) && std::fabs(value) <= 1.0f, "a float sample beyond full scale");
    }
  }
}

void AskAudio(mlt_frame frame, AudioAsk ask, const FrameFacts& facts) {
  const mlt_audio_format layout = ask.format == mlt_audio_none ? mlt_audio_float : ask.format;
  const auto expected = [&](int& frequency, int& channels, int& samples) {
    frequency = ask.frequency > 0 ? ask.frequency : 48000;
    channels = ask.channels > 0 ? ask.channels : 2;
    samples = mlt_audio_calculate_frame_samples(facts.fps, frequency, facts.clipFrame);
    return BytesPerSample(layout) * static_cast<uint64_t>(std::max(samples, 0)) * static_cast<uint64_t>(channels);
  };
  int frequency, channels, samples;
  uint64_t bytes = expected(frequency, channels, samples);
  if (bytes > kMostSoundBytes && bytes <= kMostFrameBytes) {
    // Legal but slow: fewer channels, then a frequency that gives a few
    // thousand samples a frame.
    ask.channels = std::min(channels, 8);
    if (expected(frequency, channels, samples) > kMostSoundBytes)
      ask.frequency = static_cast<int>(std::clamp(static_cast<double>(facts.fps) * 4096.0, 1.0, 1e6));
    bytes = expected(frequency, channels, samples);
    if (bytes > kMostSoundBytes) return;
  }
  // MLT's count is negative only for positions far out; no sound fits either.
  const bool refused = samples < 0 || bytes > kMostFrameBytes;
  const bool usual = facts.usualRate && std::find(std::begin(kUsualFrequencies), std::end(kUsualFrequencies),
                                                  frequency) != std::end(kUsualFrequencies);
  const int errorsBefore = loggedErrors.load();
  void* sound = nullptr;
  mlt_audio_format format = ask.format;
  int givenFrequency = ask.frequency, givenChannels = ask.channels, givenSamples = 0;
  mlt_frame_get_audio(frame, &sound, &format, &givenFrequency, &givenChannels, &givenSamples);
  if (refused) Expect(sound == nullptr, "sound more than a frame can hold");
  if (sound == nullptr) {
    Expect(loggedErrors.load() > errorsBefore, "sound refused without a reason");
    Expect(!usual || refused, "sound at a usual rate and frequency was refused");
    return;
  }
  Expect(format == layout, "sound in another format than asked");
  Expect(givenFrequency == frequency && givenChannels == channels, "sound at another frequency or channel count");
  Expect(givenSamples == samples, "sound of another length than MLT counts for the frame");
  int size = 0;
  Expect(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), "audio", &size) == sound, "the frame holds no sound");
  Expect(static_cast<uint64_t>(size) == bytes, "sound of another byte count");
  CheckSound(layout, static_cast<const uint8_t*>(sound), samples, channels);
}

void Answer(mlt_frame frame, const FrameAsk& ask, const FrameFacts& facts) {
  if (ask.audioFirst && ask.audio) AskAudio(frame, *ask.audio, facts);
  if (ask.image) AskImage(frame, *ask.image, facts);
  if (!ask.audioFirst && ask.audio) AskAudio(frame, *ask.audio, facts);
}

// A frame answered once the producer is closed, as a consumer's queue may.
struct KeptFrame {
  Frame frame;
  FrameAsk ask;
  FrameFacts facts;
};

class Run {
 public:
  Run(Profile profile, const ProfileChoice& choice, Producer producer)
      : profile_(std::move(profile)), usualRate_(choice.usualRate), producer_(std::move(producer)) {}

  void Step(FuzzInput& input) {
    switch (input.Take<uint8_t>() % 8) {
      case 0: mlt_producer_seek(producer_.get(), TakeInt(input, 0, 300, 1 << 30)); break;
      case 1:
      case 2: SetProperty(input, producer_.get()); break;
      case 3: ChangeProfile(input); break;
      default: AskFrame(input); break;
    }
  }

  bool Done() const { return frames_ >= kMostFrames; }

  // The producer closed first, then the kept frame asked.
  void Finish() {
    producer_.reset();
    if (kept_) Answer(kept_->frame.get(), kept_->ask, kept_->facts);
    kept_.reset();
  }

 private:
  // A consumer that changes its profile under a running producer.
  void ChangeProfile(FuzzInput& input) {
    switch (input.Take<uint8_t>() % 3) {
      case 0: TakeSize(input, profile_.get()); break;
      case 1: usualRate_ = TakeRate(input, profile_.get()) && usualRate_; break;
      default: TakeAspects(input, profile_.get()); break;
    }
  }

  void AskFrame(FuzzInput& input) {
    ++frames_;
    FrameFacts facts{profile_->width, profile_->height, usualRate_,
                     static_cast<float>(mlt_producer_get_fps(producer_.get())), mlt_producer_frame(producer_.get())};
    mlt_frame made = nullptr;
    Expect(mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer_.get()), &made, 0) == 0 && made != nullptr,
           "the producer made no frame");
    Frame frame(made);
    const FrameAsk ask = TakeAsk(input);
    if (input.Take<uint8_t>() % 16 == 15)
      kept_ = KeptFrame{std::move(frame), ask, facts};
    else
      Answer(frame.get(), ask, facts);
  }

  Profile profile_;
  bool usualRate_;  // the profile's rate has only been usual ones
  Producer producer_;
  std::optional<KeptFrame> kept_;
  int frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KeepModuleLoaded(STROBANE_MODULE_PATH);
  mlt_pool_init();
  mlt_log_set_callback(CountErrors);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t setup = input.Take<uint8_t>();
  if (setup == 0xFF) {
    // No profile at all: refused.
    Expect(strobane_mlt::CreateStrobaneProducer(nullptr, mlt_service_producer_type, "strobane", nullptr) == nullptr,
           "a producer without a profile");
    return 0;
  }
  ProfileChoice choice;
  Profile profile = TakeProfile(input, choice);
  Producer producer(
      strobane_mlt::CreateStrobaneProducer(profile.get(), mlt_service_producer_type, "strobane", nullptr));
  Expect(tpixCacheGetBudget() <= kMostCacheBudget, "a frame cache larger than any profile needs");
  if (!producer) {
    Expect(!choice.usualRate, "no producer at a usual rate");
    return 0;
  }
  mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer.get());
  // Mostly attached as MLT attaches it; else the one given at creation serves.
  if (setup % 8 != 0) mlt_properties_set_data(properties, "_profile", profile.get(), 0, nullptr, nullptr);
  mlt_properties_set(properties, "threads", TakeThreads(input).c_str());

  Run run(std::move(profile), choice, std::move(producer));
  for (int step = 0; step < kMostSteps && !run.Done(); ++step) run.Step(input);
  run.Finish();
  return 0;
}
