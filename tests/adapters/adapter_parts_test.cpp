// The adapters' own computations: sound laid out in MLT's formats, the
// producer's properties read as settings, the matrix of the profile, the
// metadata file's defaults, and frei0r times taken to frame starts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frei0r/leader_source.h"
#include "frei0r/source_parameters.h"
#include "mlt/producer_parameters.h"
#include "mlt/profile_colours.h"
#include "mlt/sound_layout.h"

namespace adapter_test {
namespace {

// Mono samples −1, −0.5, 0, 0.25, 1 on three channels.
const std::vector<float> kMono = {-1.0f, -0.5f, 0.0f, 0.25f, 1.0f};

// One output format: 'planar' says whether whole channels follow one another or samples are
// interleaved, and so where the test looks a value up.
struct SoundCase {
  const char* name;
  mlt_audio_format format;
  bool planar;
  std::vector<double> expected;  // for kMono, as the format's numbers
};

class SoundLayout : public ::testing::TestWithParam<SoundCase> {};

// Widens each value to double, which holds 16-bit, 32-bit and float numbers exactly, so that one
// kind of expected list serves the integer and float formats.
template <typename T>
std::vector<double> Read(const std::vector<uint8_t>& bytes) {
  std::vector<double> values(bytes.size() / sizeof(T));
  for (size_t i = 0; i < values.size(); ++i) {
    T v;
    std::memcpy(&v, bytes.data() + i * sizeof(T), sizeof(T));
    values[i] = static_cast<double>(v);
  }
  return values;
}

TEST_P(SoundLayout, EveryChannelCarriesTheMonoTrack) {
  const SoundCase& c = GetParam();
  const int channels = 3;
  const int bytes = strobane_mlt::SoundBytes(c.format, static_cast<int>(kMono.size()), channels).value();
  std::vector<uint8_t> out(static_cast<size_t>(bytes) + 8, 0xAB);
  strobane_mlt::LayOutSound(kMono, c.format, channels, out.data());
  for (size_t i = static_cast<size_t>(bytes); i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB) << "written past the end";
  out.resize(static_cast<size_t>(bytes));
  std::vector<double> values;
  switch (c.format) {
    case mlt_audio_s16: values = Read<int16_t>(out); break;
    case mlt_audio_u8: values = Read<uint8_t>(out); break;
    case mlt_audio_s32:
    case mlt_audio_s32le: values = Read<int32_t>(out); break;
    default: values = Read<float>(out); break;
  }
  ASSERT_EQ(values.size(), kMono.size() * channels);
  for (size_t s = 0; s < kMono.size(); ++s)
    for (int ch = 0; ch < channels; ++ch) {
      const size_t at = c.planar ? ch * kMono.size() + s : s * channels + ch;
      EXPECT_EQ(values[at], c.expected[s]) << "sample " << s << " channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SoundLayout,
    ::testing::Values(SoundCase{"s16", mlt_audio_s16, false, {-32767, -16384, 0, 8192, 32767}},
                      SoundCase{"s32le", mlt_audio_s32le, false, {-2147483647, -1073741824, 0, 536870912, 2147483647}},
                      SoundCase{"f32le", mlt_audio_f32le, false, {-1, -0.5, 0, 0.25, 1}},
                      SoundCase{"u8", mlt_audio_u8, false, {1, 64, 128, 160, 255}},
                      SoundCase{
                          "s32_planar", mlt_audio_s32, true, {-2147483647, -1073741824, 0, 536870912, 2147483647}},
                      SoundCase{"float_planar", mlt_audio_float, true, {-1, -0.5, 0, 0.25, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields not set here stay zero through the empty initialiser, among them cueBlipAtAllSeconds.
LeaderSettings Defaults() {
  LeaderSettings s{};
  s.wipeColour = kDefaultWipeColour;
  s.backgroundColour = kDefaultBackgroundColour;
  s.lineColour = kDefaultLineColour;
  s.targetColour = kDefaultTargetColour;
  s.numeralColour = kDefaultNumeralColour;
  s.initialised = 1;
  s.cueBlipOnOut = 1;
  s.cueBlipOn2 = 1;
  return s;
}

// MLT colour strings in their usual spellings become colour words (red in
// byte 0); empty values keep the default.
TEST(ProducerProperties, ColoursSwitchesAndClock) {
  mlt_properties properties = mlt_properties_new();
  strobane_mlt::SetDefaultProperties(properties, Defaults());
  LeaderSettings read = strobane_mlt::SettingsFrom(properties, Defaults());
  const LeaderSettings defaults = Defaults();
  EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0) << "the default properties stand for the defaults";
  EXPECT_STREQ(mlt_properties_get(properties, "wipe"), "#A0A0A0");

  mlt_properties_set(properties, "wipe", "#3366cc");          // #rrggbb
  mlt_properties_set(properties, "background", "#ff102030");  // #aarrggbb
  mlt_properties_set(properties, "line", "0x405060ff");       // 0xrrggbbaa
  mlt_properties_set(properties, "target", "");
  mlt_properties_set(properties, "cue_blip_all", "1");
  mlt_properties_set(properties, "cue_blip_on_out", "0");
  read = strobane_mlt::SettingsFrom(properties, Defaults());
  EXPECT_EQ(read.wipeColour, 0xCC6633u);
  EXPECT_EQ(read.backgroundColour, 0x302010u);
  EXPECT_EQ(read.lineColour, 0x605040u);
  EXPECT_EQ(read.targetColour, kDefaultTargetColour);
  EXPECT_EQ(read.cueBlipAtAllSeconds, 1);
  EXPECT_EQ(read.cueBlipOnOut, 0);
  EXPECT_EQ(read.cueBlipOn2, 1);
  EXPECT_EQ(strobane_mlt::ClockFrom(properties), strobane_host_common::LeaderClock::kTimecode);
  mlt_properties_set(properties, "real_seconds", "1");
  EXPECT_EQ(strobane_mlt::ClockFrom(properties), strobane_host_common::LeaderClock::kRealTime);
  mlt_properties_close(properties);
}

// threads: 0 (the default) and nonsense are one a core up to eight, 1 is
// no worker at all, more are capped.
TEST(ProducerProperties, ThreadsAskedForReadAhead) {
  struct Case {
    const char* value;  // null: the property not set
    int cores;
    int workers;
  };
  const Case cases[] = {{nullptr, 15, 8}, {"0", 6, 6},  {"0", 1, 0},
                        {"1", 15, 0},     {"2", 15, 2}, {"15", 15, 15},
                        {"4", 1, 4},      {"-3", 4, 4}, {"1000", 15, strobane_mlt::kMostThreads}};
  for (const Case& c : cases) {
    mlt_properties properties = mlt_properties_new();
    if (c.value != nullptr) mlt_properties_set(properties, "threads", c.value);
    EXPECT_EQ(strobane_mlt::ReadAheadWorkers(properties, c.cores), c.workers)
        << (c.value ? c.value : "unset") << " with " << c.cores << " cores";
    mlt_properties_close(properties);
  }
}

// Once MLT's consumer draws on threads of its own, the default draws nothing
// ahead; a number asked is kept.
TEST(ProducerProperties, ThreadsUnderAConsumerDrawingOnThreads) {
  struct Case {
    const char* value;  // null: the property not set
    int workers;
  };
  const Case cases[] = {{nullptr, 0}, {"0", 0}, {"-3", 0}, {"1", 0}, {"4", 4}};
  for (const Case& c : cases) {
    mlt_properties properties = mlt_properties_new();
    if (c.value != nullptr) mlt_properties_set(properties, "threads", c.value);
    EXPECT_EQ(strobane_mlt::ReadAheadWorkers(properties, 15, true), c.workers) << (c.value ? c.value : "unset");
    mlt_properties_close(properties);
  }
}

// The profile's colorspace decides the matrix, and the frame says which it
// was; a profile naming neither 601 nor 709 gets the one of its size.
TEST(ProducerColours, TheProfilesMatrixAndItsTag) {
  using strobane_host_common::YuvMatrix;
  struct Case {
    int colorspace, height;
    YuvMatrix matrix;
    int tag;
  };
  const Case cases[] = {{709, 720, YuvMatrix::kBt709, 709},  {601, 480, YuvMatrix::kBt601, 601},
                        {709, 480, YuvMatrix::kBt709, 709},  {601, 1080, YuvMatrix::kBt601, 601},
                        {0, 576, YuvMatrix::kBt601, 601},    {0, 578, YuvMatrix::kBt709, 709},
                        {240, 1080, YuvMatrix::kBt709, 709}, {2020, 2160, YuvMatrix::kBt709, 709}};
  for (const Case& c : cases) {
    mlt_profile_s profile{};
    profile.colorspace = c.colorspace;
    profile.height = c.height;
    profile.width = 16 * c.height / 9;
    const YuvMatrix matrix = strobane_mlt::MatrixOfProfile(profile);
    EXPECT_EQ(matrix, c.matrix) << "colorspace " << c.colorspace << ", " << c.height << " lines";
    EXPECT_EQ(strobane_mlt::ColorspaceTag(matrix), c.tag) << "colorspace " << c.colorspace;
  }
}

// The file editors read shows every property with the module's default.
TEST(ProducerMetadata, NamesEveryPropertyWithItsDefault) {
  mlt_properties metadata = mlt_properties_parse_yaml(STROBANE_MLT_METADATA);
  ASSERT_NE(metadata, nullptr);
  EXPECT_STREQ(mlt_properties_get(metadata, "identifier"), "strobane");
  EXPECT_STREQ(mlt_properties_get(metadata, "type"), "producer");
  // Belongs to 'metadata', so it is not closed on its own.
  mlt_properties parameters = static_cast<mlt_properties>(mlt_properties_get_data(metadata, "parameters", nullptr));
  ASSERT_NE(parameters, nullptr);
  mlt_properties defaults = mlt_properties_new();
  strobane_mlt::SetDefaultProperties(defaults, Defaults());
  // Equal counts, together with finding each listed name among the defaults, catch a property
  // missing from the file as well as one too many.
  ASSERT_EQ(mlt_properties_count(parameters), mlt_properties_count(defaults));
  for (int i = 0; i < mlt_properties_count(parameters); ++i) {
    mlt_properties p = static_cast<mlt_properties>(mlt_properties_get_data_at(parameters, i, nullptr));
    const char* id = mlt_properties_get(p, "identifier");
    ASSERT_NE(id, nullptr);
    ASSERT_NE(mlt_properties_get(defaults, id), nullptr) << id << " is not a property of the producer";
    // Compared as text, so 1 and 1.0 would count as different.
    EXPECT_STREQ(mlt_properties_get(p, "default"), mlt_properties_get(defaults, id)) << id;
    EXPECT_STREQ(mlt_properties_get(p, "mutable"), "yes") << id;
  }
  mlt_properties_close(defaults);
  mlt_properties_close(metadata);
}

struct TimeCase {
  double seconds;
  double rate;
  int64_t units;  // of 1/120000 s
};

class Frei0rTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Frei0rTime, SnapsToTheRatesFrameStarts) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(strobane_frei0r::SourceTimeUnits(c.seconds, strobane_frei0r::SnapRateOf(c.rate)), c.units);
}

INSTANTIATE_TEST_SUITE_P(Times, Frei0rTime,
                         ::testing::Values(TimeCase{7.0 + 19.0 / 24, 0, 935000},  // exact seconds, no rate
                                           TimeCase{7.792, 0, 935040},            // a rounded time, as given
                                           TimeCase{7.792, 24, 935000},           // frame 187 at 24
                                           TimeCase{9.009, 29.97, 1081080},       // frame 270 at 30000/1001
                                           TimeCase{9.009, 30000.0 / 1001, 1081080},
                                           TimeCase{0.042, 23.976, 5005},  // frame 1 at 24000/1001
                                           TimeCase{7.8, 25, 936000}, TimeCase{-0.01, 24, 0}, TimeCase{NAN, 24, -1},
                                           TimeCase{1e12, 24, 3600LL * 120000},
                                           // Faster rates snap as the fastest, 1000 frames a second.
                                           TimeCase{7.8003, 5000, 936000}, TimeCase{7.8003, 1e19, 936000},
                                           TimeCase{7.8003, 1e300, 936000}));

// One frame buffer serves every update, and the module keeps drawn frames
// in the host's frame cache: a frame seen again (a seek back in an editor)
// is the same picture.
TEST(Frei0rSource, AFrameSeenAgainIsTheSamePicture) {
  strobane_frei0r::LeaderSource source(STROBANE_MODULE_PATH, 64, 36, false);
  std::vector<uint32_t> first(64 * 36), between(64 * 36), again(64 * 36);
  source.Draw(1.5, first.data());    // the plain wipe: a frame the cache keeps
  source.Draw(3.0, between.data());  // the 8
  source.Draw(1.5, again.data());
  // Shows that the draw in between really changed the picture; without it the next check would
  // also pass on a source that draws one picture for all times.
  EXPECT_NE(first, between);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first[0], 0xFFA0A0A0u) << "opaque default wipe";
}

// The plug-in as a frei0r host loads it: a size the module cannot draw is
// refused when the instance is made, rather than drawn black.
TEST(Frei0rSource, SizesItCannotDrawAreRefusedAtConstruction) {
  void* plugin = dlopen(STROBANE_FREI0R_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  using Construct = f0r_instance_t (*)(unsigned int, unsigned int);
  using Destruct = void (*)(f0r_instance_t);
  const auto construct = reinterpret_cast<Construct>(dlsym(plugin, "f0r_construct"));
  const auto destruct = reinterpret_cast<Destruct>(dlsym(plugin, "f0r_destruct"));
  ASSERT_NE(construct, nullptr);
  ASSERT_NE(destruct, nullptr);
  const struct {
    unsigned width, height;
    bool made;
  } cases[] = {{64, 36, true},    {16384, 1, true}, {65536, 1, false},
               {1, 16385, false}, {0, 36, false},   {4294967295u, 2, false}};
  for (const auto& c : cases) {
    f0r_instance_t instance = construct(c.width, c.height);
    EXPECT_EQ(instance != nullptr, c.made) << c.width << "x" << c.height;
    if (instance != nullptr) destruct(instance);
  }
  dlclose(plugin);
}

TEST(Frei0rSource, ParametersReadBackAndBlackOutsideTheLeader) {
  strobane_frei0r::LeaderSource source(STROBANE_MODULE_PATH, 16, 16, false);
  const f0r_param_color_t wipe{0.2f, 0.4f, 0.8f};
  // Channels run from 0 to 1: 0.2, 0.4 and 0.8 times 255 are 0x33, 0x66 and 0xCC, which the word
  // holds with red lowest.
  source.SetParameter(1, &wipe);
  f0r_param_color_t read{};
  source.GetParameter(1, &read);
  EXPECT_EQ(strobane_frei0r::ColourWordOf(read), 0xCC6633u);
  const double on = 1.0;
  // Switches travel as doubles, with 1.0 for on.
  source.SetParameter(8, &on);
  double all = 0;
  source.GetParameter(8, &all);
  EXPECT_EQ(all, 1.0) << "cue_blip_all";
  std::vector<uint32_t> out(16 * 16);
  source.Draw(1.5, out.data());
  EXPECT_EQ(out[0], 0xFFCC6633u) << "bytes 0x33, 0x66, 0xCC, 0xFF: RGBA";
  // The leader lasts 11 s, so its end already counts as outside, as does a time before zero; the
  // black keeps full alpha.
  for (double t : {11.0, 60.0, -0.5}) {
    source.Draw(t, out.data());
    EXPECT_EQ(out[0], 0xFF000000u) << "black at " << t << " s";
  }
}

}  // namespace
}  // namespace adapter_test
