// xImportEntry with arbitrary record bytes for every selector that takes a
// record. The fields a host fills with pointers get real objects (or null,
// as the input chooses); every other byte of the record, the index, the
// settings record, the frame's size and pixel aspect come from the input.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "frames/host_suites.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"
#include "fuzz/fuzz_input.h"

extern "C" int32_t xImportEntry(int32_t selector, const HostStdParams* hostParams, intptr_t index, void* record);

namespace {

constexpr int32_t kSelectors[] = {selInit,           selGetFrame,    selGetFileType, selGetAudio,
                                  selGetPixelFormat, selGetClipInfo, selSetupDialog};
// Small frames and blocks keep one run short. A frame may still be very
// wide (then it is low), since the drawing width follows width x aspect.
constexpr int32_t kMaxWidth = 40000;
constexpr int32_t kMaxHeight = 96;
constexpr int32_t kMaxArea = 96 * 96 * 2;
constexpr uint32_t kMaxSamples = 1 << 14;

enum Present : uint8_t { kSettings = 1, kDestination = 2, kFrame = 4, kBuffers = 8, kClipData = 16, kNullRecord = 32 };

int32_t Call(int32_t selector, intptr_t index, void* record) {
  return xImportEntry(selector, tpixHostStdParams(), index, record);
}

template <class Record>
Record RecordFrom(FuzzInput& input) {
  return input.Take<Record>();
}

void GetFrame(FuzzInput& input, uint8_t present, intptr_t index, LeaderSettings* settings) {
  const int32_t width = 1 + input.Take<uint16_t>() % kMaxWidth;
  int32_t height = 1 + input.Take<uint8_t>() % kMaxHeight;
  if (width * height > kMaxArea) height = std::max(1, kMaxArea / width);
  const uint32_t aspect = input.Take<uint32_t>();
  const TPixReference frame = NewTPix(width, height);
  if (!frame) return;
  tpixSetPixelAspectRatio(frame.get(), aspect);
  auto request = RecordFrom<FrameRequest>(input);
  request.destination = present & kDestination ? tpixGetPixels(frame.get()) : nullptr;
  request.frame = present & kFrame ? frame.get() : nullptr;
  request.settings = settings;
  Call(selGetFrame, index, &request);
}

CueBlipParams* DescribeClip(FuzzInput& input, intptr_t index) {
  auto clip = RecordFrom<ClipInfoRecord>(input);
  clip.clipData = nullptr;
  if (Call(selGetClipInfo, index, &clip) != resultOK) return nullptr;
  return clip.clipData;
}

void GetAudio(FuzzInput& input, uint8_t present, intptr_t index, LeaderSettings* settings) {
  CueBlipParams* params = DescribeClip(input, 0);
  auto request = RecordFrom<AudioBlockRequest>(input);
  // The host's buffer always holds the samples it asks for.
  request.sampleCount %= kMaxSamples + 1;
  std::vector<float> samples(request.sampleCount + 1);
  float* buffers[1] = {samples.data()};
  request.buffers = present & kBuffers ? buffers : nullptr;
  request.params = present & kClipData ? params : nullptr;
  request.settings = settings;
  Call(selGetAudio, index, &request);
  if (params != nullptr) Call(selDisposeClipData, 0, params);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitRecord init{};
  Call(selInit, 0, &init);
  tpixCacheSetBudget(8 << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t selector = kSelectors[input.Take<uint8_t>() % std::size(kSelectors)];
  const uint8_t present = input.Take<uint8_t>();
  const auto index = static_cast<intptr_t>(input.Take<int64_t>());
  auto settingsRecord = input.Take<LeaderSettings>();
  LeaderSettings* settings = present & kSettings ? &settingsRecord : nullptr;

  if (present & kNullRecord) {
    Call(selector, index, nullptr);
  } else {
    switch (selector) {
      case selGetFrame: GetFrame(input, present, index, settings); break;
      case selGetAudio: GetAudio(input, present, index, settings); break;
      case selGetClipInfo:
        if (CueBlipParams* params = DescribeClip(input, index)) Call(selDisposeClipData, 0, params);
        break;
      case selSetupDialog: {
        auto record = RecordFrom<SettingsDialogRecord>(input);
        record.settings = settings;
        Call(selSetupDialog, index, &record);
        break;
      }
      case selInit: {
        auto record = RecordFrom<InitRecord>(input);
        Call(selInit, index, &record);
        break;
      }
      case selGetFileType: {
        auto record = RecordFrom<FileTypeRecord>(input);
        Call(selGetFileType, index, &record);
        break;
      }
      case selGetPixelFormat: {
        auto record = RecordFrom<PixelFormatRecord>(input);
        Call(selGetPixelFormat, index, &record);
        break;
      }
    }
  }
  // Each input starts from an empty cache, and no frame buffer outlives it.
  tpixCacheFlush();
  if (tpixLiveCount() != 0) std::abort();
  return 0;
}
