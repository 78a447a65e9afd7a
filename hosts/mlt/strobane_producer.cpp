#include "mlt/strobane_producer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "common/clip_server.h"
#include "common/frame_limits.h"
#include "common/hosting_failure.h"
#include "common/module_location.h"
#include "common/picture_export.h"
#include "common/pixel_aspect.h"
#include "common/tpix_frame.h"
#include "core/large_blocks.h"
#include "frames/tpix.h"
#include "mlt/picture_read_ahead.h"
#include "mlt/producer_parameters.h"
#include "mlt/profile_colours.h"
#include "mlt/sound_layout.h"

namespace strobane_mlt {
namespace {

using strobane_host_common::ClipRecipe;
using strobane_host_common::ClipServer;
using strobane_host_common::ExportLayout;
using strobane_host_common::FrameSize;
using strobane_host_common::LeaderClock;
using strobane_host_common::PixelAspect;
using strobane_host_common::YuvMatrix;

constexpr char kOrderProperty[] = "strobane.order";
constexpr uint64_t kCachedFrames = 2;
constexpr int kDefaultFrequency = 48000;
constexpr int kDefaultChannels = 2;
// Sound does not depend on the picture: one small format serves it at any size.
constexpr FrameSize kSoundClipSize{16, 16};

// The pictures being made at once, by the threads MLT asks from.
struct AskingThreads {
  std::atomic<int> now{0};
  // Whether two have ever asked at once: MLT's consumer renders on threads
  // of its own (real_time below -1).
  std::atomic<bool> several{false};
};

// Counts one asking thread while it lasts.
class AskingTurn {
 public:
  explicit AskingTurn(AskingThreads& threads) : threads_(threads) {
    if (threads_.now.fetch_add(1) > 0) threads_.several = true;
  }
  ~AskingTurn() { threads_.now.fetch_sub(1); }
  AskingTurn(const AskingTurn&) = delete;
  AskingTurn& operator=(const AskingTurn&) = delete;

 private:
  AskingThreads& threads_;
};

struct ProducerState {
  std::shared_ptr<ClipServer> server;
  // Shared with the frames, which may outlive the producer.
  std::shared_ptr<AskingThreads> asking = std::make_shared<AskingThreads>();
  mlt_profile profile;  // the one given at creation, until MLT attaches one
  // Counted once: the system reads it from a file each time it is asked.
  int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::mutex readAheadTurn;
  std::shared_ptr<PictureReadAhead> readAhead;  // made for the 'threads' last asked
};

// What one frame is to show, fixed when MLT asks for the frame, so that the
// picture and the sound can be made later on any thread.
struct FrameOrder {
  std::shared_ptr<ClipServer> server;
  ClipRecipe recipe;  // at the profile's size, rate and sample aspect
  mlt_position position = 0;
  double fps = 24;
  YuvMatrix matrix = YuvMatrix::kBt709;  // the profile's, for YUV pictures
  std::shared_ptr<PictureReadAhead> readAhead;
  std::shared_ptr<AskingThreads> asking;
};

ProducerState* StateOf(mlt_producer producer) { return static_cast<ProducerState*>(producer->child); }

mlt_profile ProfileOf(mlt_producer producer) {
  mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(producer));
  if (profile == nullptr) profile = StateOf(producer)->profile;
  if (profile == nullptr) throw strobane_host_common::Failure("no profile to draw the leader at");
  return profile;
}

ClipRecipe RecipeAt(mlt_producer producer) {
  mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
  const mlt_profile profile = ProfileOf(producer);
  ClipRecipe recipe;
  recipe.format.size = {profile->width, profile->height};
  recipe.format.rate = {profile->frame_rate_num, profile->frame_rate_den};
  recipe.format.aspect =
      strobane_host_common::FitPixelAspect(profile->sample_aspect_num > 0 ? profile->sample_aspect_num : 1,
                                           profile->sample_aspect_den > 0 ? profile->sample_aspect_den : 1);
  recipe.clock = ClockFrom(properties);
  recipe.settings = SettingsFrom(properties, StateOf(producer)->server->DefaultSettings());
  return recipe;
}

// The clip's length follows the profile's rate and the clock.
void UpdateLength(mlt_producer producer) {
  mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
  ClipRecipe recipe = RecipeAt(producer);
  recipe.format.size = kSoundClipSize;
  const int64_t frames = StateOf(producer)->server->Clip(recipe)->description().frameCount;
  mlt_events_block(properties, producer);
  mlt_properties_set_position(properties, "length", static_cast<mlt_position>(frames));
  mlt_properties_set_position(properties, "out", static_cast<mlt_position>(frames - 1));
  mlt_events_unblock(properties, producer);
}

void OnPropertyChanged(mlt_properties, void* listener, mlt_event_data data) {
  const char* name = mlt_event_data_to_string(data);
  if (name == nullptr || std::string_view(name) != kRealSecondsProperty) return;
  try {
    UpdateLength(static_cast<mlt_producer>(listener));
  } catch (const std::exception& error) {
    mlt_log_error(MLT_PRODUCER_SERVICE(static_cast<mlt_producer>(listener)), "%s\n", error.what());
  }
}

struct ImageChoice {
  mlt_image_format format;
  ExportLayout layout;
};

// The format MLT asked for when it can be made directly, else RGBA, which
// every MLT image converter takes.
ImageChoice ChooseImage(mlt_image_format asked, const FrameSize& size) {
  switch (asked) {
    case mlt_image_rgb: return {mlt_image_rgb, ExportLayout::kRgb};
    case mlt_image_yuv422:
      if (size.width % 2 == 0) return {mlt_image_yuv422, ExportLayout::kYuyv};
      break;
    case mlt_image_yuv420p:
      if (size.width % 2 == 0 && size.height % 2 == 0) return {mlt_image_yuv420p, ExportLayout::kI420};
      break;
    case mlt_image_yuv422p16:
      if (size.width % 2 == 0) return {mlt_image_yuv422p16, ExportLayout::kYuv422p16};
      break;
    default: break;
  }
  return {mlt_image_rgba, ExportLayout::kRgba};
}

mlt_image_format MltFormatOf(ExportLayout layout) {
  switch (layout) {
    case ExportLayout::kRgb: return mlt_image_rgb;
    case ExportLayout::kYuyv: return mlt_image_yuv422;
    case ExportLayout::kI420: return mlt_image_yuv420p;
    case ExportLayout::kYuv422p16: return mlt_image_yuv422p16;
    case ExportLayout::kRgba: break;
  }
  return mlt_image_rgba;
}

// What a painter keeps from one picture to the next: the frame the module
// draws into, for as long as the size and pixel aspect stay.
struct PaintScratch {
  std::optional<strobane_host_common::DrawingFrame> frame;

  TPixHandle FrameFor(const FrameSize& size, const PixelAspect& aspect) {
    if (!frame || !(frame->size() == size) || !(frame->aspect() == aspect)) {
      frame.reset();
      frame.emplace(size, aspect);
    }
    return frame->Next();
  }
};

// One picture drawn by the module and converted, in MLT's memory pool.
Picture PaintPicture(ClipServer& server, const PictureKey& key, PaintScratch& scratch) {
  const FrameSize& size = key.recipe.format.size;
  const auto clip = server.Clip(key.recipe);
  const TPixHandle drawn = scratch.FrameFor(size, key.recipe.format.aspect);
  clip->RequestFrame(key.position, drawn);
  const int bytes = mlt_image_format_size(MltFormatOf(key.layout), size.width, size.height, nullptr);
  Picture picture{{static_cast<uint8_t*>(mlt_pool_alloc(bytes)), mlt_pool_release}, bytes};
  if (!picture.bytes) throw strobane_host_common::Failure("no memory for a picture");
  const int stride = size.width * strobane_host_common::BytesPerPixel(key.layout);
  if (!strobane_host_common::ExportPicture(drawn, key.layout, key.matrix, picture.bytes.get(), stride))
    throw strobane_host_common::Failure("the picture could not be converted");
  return picture;
}

// The module keeps its masks and its repeated frames in the platform's
// frame cache: two frames of the profile's size hold what a playback finds
// again (eight played no faster and held 50 MiB more at 1080p), where the
// platform's default would let a long playback fill a gigabyte. Producers of several profiles in one process share the
// cache, so the largest profile sets it. A profile of a size no picture can
// have sets nothing: its pictures are refused, and its bound (a width of
// 2^31 asks terabytes) would lift the one every other producer keeps.
void BoundFrameCache(mlt_profile profile) {
  if (profile == nullptr || strobane_host_common::FrameSizeProblem({profile->width, profile->height})) return;
  static std::atomic<uint64_t> largest{0};
  const uint64_t wanted =
      kCachedFrames * 4 * static_cast<uint64_t>(profile->width) * static_cast<uint64_t>(profile->height);
  uint64_t seen = largest.load();
  while (wanted > seen && !largest.compare_exchange_weak(seen, wanted)) {
  }
  tpixCacheSetBudget(std::max(wanted, seen));
}

Picture CopyPicture(const Picture& picture) {
  Picture copy{{static_cast<uint8_t*>(mlt_pool_alloc(picture.size)), mlt_pool_release}, picture.size};
  if (!copy.bytes) throw strobane_host_common::Failure("no memory for a picture");
  std::memcpy(copy.bytes.get(), picture.bytes.get(), static_cast<size_t>(picture.size));
  return copy;
}

std::shared_ptr<PictureReadAhead> ReadAheadFor(ProducerState& state, int workers) {
  std::lock_guard lock(state.readAheadTurn);
  if (!state.readAhead || state.readAhead->workers() != workers) {
    // One picture ahead a worker: more held no export faster (a 1080p
    // ProRes export took the same time with half the pictures held) and
    // kept one MLT pool block a picture.
    state.readAhead = std::make_shared<PictureReadAhead>(
        [server = state.server] {
          return [server, scratch = std::make_shared<PaintScratch>()](const PictureKey& key) {
            return PaintPicture(*server, key, *scratch);
          };
        },
        // At the clip's end the workers' frames go back to the system rather
        // than wait, unused, in the platform's free list.
        CopyPicture, workers, workers, platform_memory::TrimBlocks);
  }
  return state.readAhead;
}

FrameOrder* OrderOf(mlt_frame frame) {
  return static_cast<FrameOrder*>(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), kOrderProperty, nullptr));
}

int GetImage(mlt_frame frame, uint8_t** buffer, mlt_image_format* format, int* width, int* height, int) {
  const FrameOrder* order = OrderOf(frame);
  if (order == nullptr) return 1;
  const AskingTurn turn(*order->asking);
  try {
    const strobane_host_common::LeaderFormat& project = order->recipe.format;
    // A consumer that previews at another size gets the picture drawn at
    // that size, with the pixel aspect that keeps its shape.
    const FrameSize size{*width > 0 ? *width : project.size.width, *height > 0 ? *height : project.size.height};
    if (const auto problem = strobane_host_common::FrameSizeProblem(size))
      throw strobane_host_common::Failure(*problem);
    // A profile of a size no picture can have has no shape to keep.
    if (const auto problem = strobane_host_common::FrameSizeProblem(project.size))
      throw strobane_host_common::Failure("the profile's " + *problem);
    PictureKey key;
    key.recipe = order->recipe;
    key.recipe.format.size = size;
    key.recipe.format.aspect = strobane_host_common::AspectAtSize(project.size, project.aspect, size);
    const ImageChoice choice = ChooseImage(*format, size);
    key.layout = choice.layout;
    key.matrix = order->matrix;
    const mlt_position last = static_cast<mlt_position>(order->server->Clip(key.recipe)->description().frameCount - 1);
    key.position = std::clamp<mlt_position>(order->position, 0, last);
    Picture picture = order->readAhead->Take(key, last);
    uint8_t* image = picture.bytes.release();
    mlt_frame_set_image(frame, image, picture.size, mlt_pool_release);
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_properties_set_int(properties, "format", choice.format);
    mlt_properties_set_int(properties, "width", size.width);
    mlt_properties_set_int(properties, "height", size.height);
    mlt_properties_set_double(properties, "aspect_ratio",
                              static_cast<double>(key.recipe.format.aspect.num) / key.recipe.format.aspect.den);
    if (choice.layout != ExportLayout::kRgba && choice.layout != ExportLayout::kRgb) {
      // Drawn with the profile's matrix: MLT's consumer only repacks it.
      mlt_properties_set_int(properties, "colorspace", ColorspaceTag(key.matrix));
      mlt_properties_set_int(properties, "full_range", 0);
    }
    *buffer = image;
    *format = choice.format;
    *width = size.width;
    *height = size.height;
    return 0;
  } catch (const std::exception& error) {
    mlt_log_error(nullptr, "[strobane] %s\n", error.what());
    return 1;
  }
}

int GetAudio(mlt_frame frame, void** buffer, mlt_audio_format* format, int* frequency, int* channels, int* samples) {
  const FrameOrder* order = OrderOf(frame);
  if (order == nullptr) return 1;
  try {
    const int rate = *frequency > 0 ? *frequency : kDefaultFrequency;
    const int count = *channels > 0 ? *channels : kDefaultChannels;
    const mlt_audio_format layout = *format == mlt_audio_none ? kDefaultSoundFormat : *format;
    // Samples a frame and where the frame's first sample sits, as MLT
    // counts them, so consecutive frames join without a gap.
    const float fps = static_cast<float>(order->fps);
    const int length = mlt_audio_calculate_frame_samples(fps, rate, order->position);
    const int64_t start = mlt_audio_calculate_samples_to_position(fps, rate, order->position);
    // Checked before any sound is made: a very slow rate at a high sample
    // rate asks gigabytes for one frame.
    const std::optional<int> bytes = SoundBytes(layout, length, count);
    if (!bytes) {
      throw strobane_host_common::Failure("one frame's sound (" + std::to_string(length) + " samples of " +
                                          std::to_string(count) + " channels) is more than a frame can hold");
    }

    ClipRecipe recipe = order->recipe;
    recipe.format.size = kSoundClipSize;
    recipe.format.aspect = {1, 1};
    recipe.format.sampleRate = rate;
    const auto clip = order->server->Clip(recipe);
    std::vector<float> mono(static_cast<size_t>(std::max(length, 0)), 0.0f);
    if (length > 0) clip->RequestAudio(start, static_cast<uint32_t>(length), mono.data());

    void* sound = mlt_pool_alloc(*bytes);
    if (sound == nullptr)
      throw strobane_host_common::Failure("no memory for " + std::to_string(*bytes) + " bytes of sound");
    LayOutSound(mono, layout, count, sound);
    mlt_frame_set_audio(frame, sound, layout, *bytes, mlt_pool_release);
    *buffer = sound;
    *format = layout;
    *frequency = rate;
    *channels = count;
    *samples = length;
    return 0;
  } catch (const std::exception& error) {
    mlt_log_error(nullptr, "[strobane] %s\n", error.what());
    return 1;
  }
}

void DeleteOrder(void* order) { delete static_cast<FrameOrder*>(order); }

int GetFrame(mlt_producer producer, mlt_frame_ptr result, int) {
  mlt_frame frame = mlt_frame_init(MLT_PRODUCER_SERVICE(producer));
  *result = frame;
  if (frame == nullptr) return 1;
  const mlt_position position = mlt_producer_position(producer);
  mlt_frame_set_position(frame, position);
  try {
    auto order = std::make_unique<FrameOrder>();
    order->server = StateOf(producer)->server;
    order->recipe = RecipeAt(producer);
    // The clip's own frame: the position counts from the producer's in point.
    order->position = mlt_producer_frame(producer);
    order->fps = mlt_producer_get_fps(producer);
    order->matrix = MatrixOfProfile(*ProfileOf(producer));
    ProducerState& state = *StateOf(producer);
    // Under a consumer rendering on several threads the workers drew no
    // faster (a 1080p ProRes export at real_time=-15 took 0.99x the time
    // without them) and their frames and pictures held 140 MiB more.
    order->readAhead =
        ReadAheadFor(state, ReadAheadWorkers(MLT_PRODUCER_PROPERTIES(producer), state.cores, state.asking->several));
    order->asking = state.asking;
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_properties_set_int(properties, "progressive", 1);
    mlt_properties_set_int(properties, "width", order->recipe.format.size.width);
    mlt_properties_set_int(properties, "height", order->recipe.format.size.height);
    mlt_frame_set_aspect_ratio(frame,
                               static_cast<double>(order->recipe.format.aspect.num) / order->recipe.format.aspect.den);
    mlt_properties_set_data(properties, kOrderProperty, order.release(), 0, DeleteOrder, nullptr);
    mlt_frame_push_get_image(frame, GetImage);
    mlt_frame_push_audio(frame, reinterpret_cast<void*>(GetAudio));
  } catch (const std::exception& error) {
    mlt_log_error(MLT_PRODUCER_SERVICE(producer), "%s\n", error.what());
  }
  mlt_producer_prepare_next(producer);
  return 0;
}

void CloseProducer(mlt_producer producer) {
  delete StateOf(producer);
  producer->close = nullptr;
  mlt_producer_close(producer);
  std::free(producer);
}

}  // namespace

mlt_producer CreateStrobaneProducer(mlt_profile profile, mlt_service_type, const char*, const void*) {
  auto state = std::make_unique<ProducerState>();
  state->profile = profile;
  BoundFrameCache(profile);
  try {
    state->server = std::make_shared<ClipServer>(
        strobane_host_common::ModulePathBeside(reinterpret_cast<const void*>(&CreateStrobaneProducer)));
  } catch (const std::exception& error) {
    mlt_log_error(nullptr, "[strobane] %s\n", error.what());
    return nullptr;
  }
  auto* producer = static_cast<mlt_producer>(std::calloc(1, sizeof(struct mlt_producer_s)));
  if (producer == nullptr || mlt_producer_init(producer, state.get()) != 0) {
    std::free(producer);
    return nullptr;
  }
  producer->get_frame = GetFrame;
  producer->close = reinterpret_cast<mlt_destructor>(CloseProducer);
  ProducerState* held = state.release();
  mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
  mlt_properties_set(properties, "resource", "strobane");
  mlt_properties_set_int(properties, "seekable", 1);
  mlt_properties_set_int(properties, "meta.media.progressive", 1);
  SetDefaultProperties(properties, held->server->DefaultSettings());
  try {
    UpdateLength(producer);
  } catch (const std::exception& error) {
    mlt_log_error(MLT_PRODUCER_SERVICE(producer), "%s\n", error.what());
    mlt_producer_close(producer);
    return nullptr;
  }
  mlt_events_listen(properties, producer, "property-changed", OnPropertyChanged);
  return producer;
}

}  // namespace strobane_mlt
