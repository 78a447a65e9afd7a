// The frei0r plug-in interface of the source "strobane".
// The header declares the interface without C linkage; hosts look it up by
// its C names.
extern "C" {
#include <frei0r.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <thread>

#include "common/frame_limits.h"
#include "common/module_location.h"
#include "frei0r/leader_source.h"
#include "frei0r/source_parameters.h"

#define STROBANE_FREI0R_EXPORT extern "C" __attribute__((visibility("default")))

using strobane_frei0r::kSourceParameterCount;
using strobane_frei0r::kSourceParameters;
using strobane_frei0r::LeaderSource;

STROBANE_FREI0R_EXPORT int f0r_init() { return 1; }

STROBANE_FREI0R_EXPORT void f0r_deinit() {}

STROBANE_FREI0R_EXPORT void f0r_get_plugin_info(f0r_plugin_info_t* info) {
  info->name = "strobane";
  info->author = "Strobane";
  info->plugin_type = F0R_PLUGIN_TYPE_SOURCE;
  info->color_model = F0R_COLOR_MODEL_RGBA8888;
  info->frei0r_version = FREI0R_MAJOR_VERSION;
  info->major_version = 8;
  info->minor_version = 0;
  info->num_params = kSourceParameterCount;
  info->explanation = "11-second countdown film leader with head cards, sound-start marks and a cue mark";
}

STROBANE_FREI0R_EXPORT void f0r_get_param_info(f0r_param_info_t* info, int index) {
  if (index < 0 || index >= kSourceParameterCount) return;
  info->name = kSourceParameters[index].name;
  info->type = kSourceParameters[index].type;
  info->explanation = kSourceParameters[index].explanation;
}

namespace {

// FFmpeg's frei0r wrapper (in libavfilter) passes the time in whole
// milliseconds where frei0r says seconds; GStreamer and MLT pass seconds.
bool CalledByFfmpeg(const void* caller) {
  Dl_info info{};
  if (dladdr(caller, &info) == 0 || info.dli_fname == nullptr) return false;
  std::string_view file(info.dli_fname);
  if (const size_t slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return file.starts_with("libavfilter.so") || file == "ffmpeg" || file == "ffplay";
}

// Threads drawing ahead: STROBANE_FREI0R_THREADS if set (0 or 1: none, every
// frame drawn in the host's thread), else up to kDefaultWorkers. frei0r
// parameters come after the instance is made, and hosts set them by place.
constexpr int kDefaultWorkers = 4;
constexpr int kMostWorkers = 32;

int ReadAheadWorkers() {
  if (const char* asked = std::getenv("STROBANE_FREI0R_THREADS"); asked != nullptr && *asked != '\0') {
    const int threads = std::atoi(asked);
    return threads > 1 ? std::min(threads, kMostWorkers) : 0;
  }
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kDefaultWorkers);
}

}  // namespace

STROBANE_FREI0R_EXPORT f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
  // A size the module cannot draw is refused here, not drawn black later.
  if (width > static_cast<unsigned>(strobane_host_common::kLargestFrameSide) ||
      height > static_cast<unsigned>(strobane_host_common::kLargestFrameSide) ||
      strobane_host_common::FrameSizeProblem({static_cast<int32_t>(width), static_cast<int32_t>(height)}))
    return nullptr;
  const void* caller = __builtin_return_address(0);
  try {
    return new LeaderSource(strobane_host_common::ModulePathBeside(reinterpret_cast<const void*>(&f0r_construct)),
                            width, height, CalledByFfmpeg(caller), ReadAheadWorkers());
  } catch (const std::exception&) {
    return nullptr;
  }
}

STROBANE_FREI0R_EXPORT void f0r_destruct(f0r_instance_t instance) { delete static_cast<LeaderSource*>(instance); }

STROBANE_FREI0R_EXPORT void f0r_set_param_value(f0r_instance_t instance, f0r_param_t value, int index) {
  if (instance != nullptr) static_cast<LeaderSource*>(instance)->SetParameter(index, value);
}

STROBANE_FREI0R_EXPORT void f0r_get_param_value(f0r_instance_t instance, f0r_param_t value, int index) {
  if (instance != nullptr) static_cast<const LeaderSource*>(instance)->GetParameter(index, value);
}

STROBANE_FREI0R_EXPORT void f0r_update(f0r_instance_t instance, double time, const uint32_t*, uint32_t* out) {
  if (instance != nullptr && out != nullptr) static_cast<LeaderSource*>(instance)->Draw(time, out);
}

STROBANE_FREI0R_EXPORT void f0r_update2(f0r_instance_t instance, double time, const uint32_t*, const uint32_t*,
                                        const uint32_t*, uint32_t* out) {
  f0r_update(instance, time, nullptr, out);
}
