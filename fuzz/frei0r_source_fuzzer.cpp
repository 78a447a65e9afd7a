// The frei0r source through its exported functions, as FFmpeg, GStreamer
// and MLT call them (and, for a host that counts in milliseconds, through
// the instance itself): any size, refused ones included, any parameter
// values (NaN, infinities, negative and huge numbers), and updates at any
// time. Besides not crashing, what comes back is checked: sizes refused
// exactly when no frame can have them, every parameter read back as the
// source keeps it, every picture opaque, and black for times that are no
// number.
extern "C" {
#include <frei0r.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "frei0r/leader_source.h"
#include "frei0r/source_parameters.h"
#include "fuzz/edge_values.h"
#include "fuzz/frame_area.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/resident_module.h"

namespace {

using strobane_frei0r::kSourceParameterCount;
using strobane_frei0r::kSourceParameters;
using strobane_frei0r::LeaderSource;

// Legal pictures larger than this are made smaller, so that a run stays short.
constexpr int64_t kMostPixels = 96 * 96 * 2;
constexpr int kMostSteps = 48;
constexpr int kMostUpdates = 10;
constexpr uint32_t kUnwritten = 0x00ABCDEFu;  // transparent: no picture of the source's
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "frei0r_source fuzzer: %s\n", what);
  std::abort();
}

void Expect(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// The instance as a host holds it: made by f0r_construct and ended by
// f0r_destruct, or (for a host that passes milliseconds) made directly.
struct InstanceEnd {
  void operator()(void* instance) const { f0r_destruct(instance); }
};
using Instance = std::unique_ptr<void, InstanceEnd>;

// A parameter as the source must give it back after it was set.
union Kept {
  double number;  // the rate, as given; a switch, 0 or 1
  f0r_param_color_t colour;
};

uint8_t ColourByte(float component) {
  if (std::isnan(component)) return 0;
  return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

class Run {
 public:
  Run(Instance instance, unsigned width, unsigned height, bool milliseconds)
      : instance_(std::move(instance)), pixels_(static_cast<size_t>(width) * height), milliseconds_(milliseconds) {
    // The defaults, as a host shows them before it sets any.
    for (int index = 0; index < kSourceParameterCount; ++index)
      f0r_get_param_value(instance_.get(), &kept_[index], index);
  }

  bool Done() const { return updates_ >= kMostUpdates; }

  void Step(FuzzInput& input) {
    switch (input.Take<uint8_t>() % 6) {
      case 0:
      case 1: SetParameter(input); break;
      case 2: CheckParameter(TakeIndex(input)); break;
      default: Update(input); break;
    }
  }

  void CheckEveryParameter() {
    for (int index = 0; index < kSourceParameterCount; ++index) CheckParameter(index);
  }

 private:
  static int TakeIndex(FuzzInput& input) {
    return TakeInt(input, 0, kSourceParameterCount - 1, kSourceParameterCount - 1);
  }

  void SetParameter(FuzzInput& input) {
    const int index = TakeIndex(input);
    const bool known = index >= 0 && index < kSourceParameterCount;
    const int type = known ? kSourceParameters[index].type : input.Take<uint8_t>() % 3;
    if (input.Take<uint8_t>() % 32 == 31) {
      f0r_set_param_value(instance_.get(), nullptr, index);  // nothing to set: ignored
      return;
    }
    if (type == F0R_PARAM_COLOR) {
      f0r_param_color_t colour;
      colour.r = TakeFloat(input, -0.25f, 1.25f);
      colour.g = TakeFloat(input, -0.25f, 1.25f);
      colour.b = TakeFloat(input, -0.25f, 1.25f);
      f0r_set_param_value(instance_.get(), &colour, index);
      if (known)
        kept_[index].colour = {ColourByte(colour.r) / 255.0f, ColourByte(colour.g) / 255.0f,
                               ColourByte(colour.b) / 255.0f};
    } else {
      // The rate up to a few hundred frames a second, a switch about 0.5.
      f0r_param_double value = type == F0R_PARAM_DOUBLE ? TakeDouble(input, 0.0, 240.0) : TakeDouble(input, -0.5, 1.5);
      f0r_set_param_value(instance_.get(), &value, index);
      if (known) kept_[index].number = type == F0R_PARAM_DOUBLE ? value : (value >= 0.5 ? 1.0 : 0.0);
    }
    CheckParameter(index);
  }

  void CheckParameter(int index) const {
    Kept given;
    std::memset(&given, 0x5A, sizeof given);
    const Kept untouched = given;
    f0r_get_param_value(instance_.get(), &given, index);
    if (index < 0 || index >= kSourceParameterCount) {
      Expect(std::memcmp(&given, &untouched, sizeof given) == 0, "a parameter that does not exist was written");
      return;
    }
    if (kSourceParameters[index].type == F0R_PARAM_COLOR) {
      const f0r_param_color_t& a = given.colour;
      const f0r_param_color_t& b = kept_[index].colour;
      Expect(a.r == b.r && a.g == b.g && a.b == b.b, "a colour read back otherwise than it was set");
    } else {
      // Bit for bit: a NaN rate stays the NaN given.
      Expect(std::memcmp(&given.number, &kept_[index].number, sizeof(double)) == 0,
             "a number read back otherwise than it was set");
    }
  }

  void Update(FuzzInput& input) {
    ++updates_;
    const double scale = milliseconds_ ? 1000.0 : 1.0;
    const double time = TakeDouble(input, -1.0 * scale, 12.0 * scale);
    const uint8_t how = input.Take<uint8_t>();
    std::vector<uint32_t> out(pixels_, kUnwritten);
    std::vector<uint32_t> in(pixels_, kUnwritten);  // a source reads no input
    if (how % 2)
      f0r_update(instance_.get(), time, in.data(), out.data());
    else
      f0r_update2(instance_.get(), time, nullptr, nullptr, nullptr, out.data());
    for (const uint32_t pixel : out) Expect(pixel >> 24 == 0xFF, "a pixel left transparent or unwritten");
    if (!std::isfinite(time))
      for (const uint32_t pixel : out) Expect(pixel == kOpaqueBlack, "a picture at a time that is no number");
    if (how % 8 == 2) {
      // The same time again gives the same picture.
      std::vector<uint32_t> again(pixels_, kUnwritten);
      f0r_update(instance_.get(), time, nullptr, again.data());
      Expect(again == out, "two pictures at one time differ");
    }
    f0r_update(instance_.get(), time, nullptr, nullptr);  // nowhere to draw: ignored
  }

  Instance instance_;
  size_t pixels_;
  bool milliseconds_;
  Kept kept_[kSourceParameterCount];
  int updates_ = 0;
};

void CheckPluginInfo() {
  f0r_plugin_info_t info{};
  f0r_get_plugin_info(&info);
  Expect(info.plugin_type == F0R_PLUGIN_TYPE_SOURCE && info.color_model == F0R_COLOR_MODEL_RGBA8888,
         "not an RGBA source");
  Expect(info.num_params == kSourceParameterCount, "another number of parameters");
}

void CheckParamInfo(int index) {
  f0r_param_info_t info{};
  info.type = -1;
  f0r_get_param_info(&info, index);
  if (index < 0 || index >= kSourceParameterCount)
    Expect(info.name == nullptr && info.type == -1, "a parameter that does not exist was described");
  else
    Expect(info.name != nullptr && info.explanation != nullptr && info.type == kSourceParameters[index].type,
           "a parameter described otherwise than it is");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KeepModuleLoaded(STROBANE_MODULE_PATH);
  if (f0r_init() != 1) Fail("the source did not start");
  CheckPluginInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t setup = input.Take<uint8_t>();
  CheckParamInfo(TakeInt(input, 0, kSourceParameterCount - 1, kSourceParameterCount));
  // Hosts pass unsigned sizes: a negative one arrives as a huge one.
  auto width = static_cast<unsigned>(TakeInt(input, 1, 96, strobane_host_common::kLargestFrameSide));
  auto height = static_cast<unsigned>(TakeInt(input, 1, 96, strobane_host_common::kLargestFrameSide));
  KeepShort(width, height, kMostPixels);
  const bool legal = LegalFrameSize(width, height);

  Instance instance;
  const bool milliseconds = setup % 8 == 0 && legal;
  if (milliseconds) {
    instance.reset(new LeaderSource(STROBANE_MODULE_PATH, width, height, true));
  } else {
    instance.reset(f0r_construct(width, height));
    Expect((instance != nullptr) == legal, legal ? "a legal size was refused" : "a refused size was made");
    if (!instance) return 0;
  }
  Run run(std::move(instance), width, height, milliseconds);
  for (int step = 0; step < kMostSteps && !run.Done(); ++step) run.Step(input);
  run.CheckEveryParameter();
  // Calls without an instance are ignored.
  f0r_set_param_value(nullptr, nullptr, 0);
  f0r_update(nullptr, 0.0, nullptr, nullptr);
  return 0;
}
