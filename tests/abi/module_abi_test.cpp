// The module as a host sees it: one export, driven with raw byte records
// at the host's own offsets for this build.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "elf_exports.h"
#include "frames/host_suites.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"

namespace {

using EntryFunction = int32_t (*)(int32_t, const HostStdParams*, intptr_t, void*);

constexpr bool k32 = sizeof(void*) == 4;
constexpr size_t kPointer = sizeof(void*);
// Frame request fields: the 32-bit layout, pointers widening the 64-bit one.
constexpr size_t kFrameDestination = 48;
// One pointer, the destination at 48, comes before these fields, so 64-bit moves them by 4 bytes;
// the settings pointer moves the handle by 4 more, from 232 to 240.
constexpr size_t kFrameTimeScale = k32 ? 68 : 72;
constexpr size_t kFrameTime = k32 ? 84 : 88;
constexpr size_t kFrameSettings = k32 ? 92 : 96;
constexpr size_t kFrameHandle = k32 ? 232 : 240;
// The buffer pointer at 12 comes before both, with no padding in 64-bit: 12 + 8 puts the
// parameters at 20, and 20 + 8 puts the settings at 28.
constexpr size_t kAudioParams = k32 ? 16 : 20;
constexpr size_t kAudioSettings = k32 ? 20 : 28;

// Copies bytes because the record offsets need not be aligned, such as the pointer at 198. The
// vector must already reach to the end of the value; nothing here grows it.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}
template <class T>
T Get(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

class ModuleAbiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(STROBANE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    entry_ = reinterpret_cast<EntryFunction>(dlsym(library_, "xImportEntry"));
    ASSERT_NE(entry_, nullptr);
  }
  // Runs even when SetUp failed, hence the null test. The body's locals are gone by now, so once
  // the cache is flushed a count above zero means a frame was kept.
  void TearDown() override {
    tpixCacheFlush();
    EXPECT_EQ(tpixLiveCount(), 0);
    if (library_ != nullptr) dlclose(library_);
  }
  int32_t Call(int32_t selector, intptr_t index, void* record) {
    return entry_(selector, tpixHostStdParams(), index, record);
  }

  void* library_ = nullptr;
  EntryFunction entry_ = nullptr;
};

// The comparison is with the whole list, so one stray visible symbol fails it.
TEST(ModuleExports, OnlyTheEntryFunction) {
  EXPECT_EQ(DefinedDynamicSymbols(STROBANE_MODULE_PATH), std::vector<std::string>{"xImportEntry"});
}

TEST_F(ModuleAbiTest, InitAnswersAndDescribesTheClip) {
  std::vector<uint8_t> init(48, 0);
  EXPECT_EQ(Call(0, 0, init.data()), 400);
  for (size_t offset : {24u, 28u, 32u, 36u, 44u}) EXPECT_EQ(Get<int32_t>(init, offset), 1) << offset;
  EXPECT_EQ(Get<int32_t>(init, 40), 0);

  std::vector<uint8_t> format(8, 0);
  EXPECT_EQ(Call(27, 0, format.data()), 0);
  EXPECT_EQ(0, std::memcmp(format.data() + 4, "bgrx", 4));

  // Filled with 0xFF so that the type code has to come from the call; 0x4C454144 is LEAD, first
  // letter highest. Index 1 is past the only type and gets a different answer.
  std::vector<uint8_t> fileType(556, 0xFF);
  EXPECT_EQ(Call(14, 0, fileType.data()), 0);
  EXPECT_EQ(Get<uint32_t>(fileType, 0), 0x4C454144u);
  EXPECT_EQ(Call(14, 1, fileType.data()), 301);

  std::vector<uint8_t> clip(198 + kPointer, 0);
  Put<int32_t>(clip, 162, 30000);
  Put<int32_t>(clip, 166, 1001);
  Put<float>(clip, 178, 44100.0f);
  EXPECT_EQ(Call(37, 0, clip.data()), 0);
  EXPECT_EQ(Get<int32_t>(clip, 170), 331000);
  // 11 seconds at 44100 samples a second.
  EXPECT_EQ(Get<int64_t>(clip, 186), 485100);
  void* block = Get<void*>(clip, 198);
  ASSERT_NE(block, nullptr);
  // The block that selector 37 left in the record goes back through selector 9.
  EXPECT_EQ(Call(9, 0, block), 0);

  EXPECT_EQ(Call(28, 0, nullptr), 100);
  EXPECT_EQ(Call(2, 0, nullptr), 3);
}

TEST_F(ModuleAbiTest, SettingsThenAFrameAndSilenceThroughRawRecords) {
  std::vector<uint8_t> dialog(2 * kPointer, 0);
  // With a null buffer pointer in the record the call reports the size, 24; the second call, given
  // a buffer of that size, fills in the defaults.
  EXPECT_EQ(Call(38, 0, dialog.data()), 0);
  EXPECT_EQ(Get<int32_t>(dialog, kPointer), 24);
  std::vector<uint8_t> settings(24, 0);
  Put<void*>(dialog, 0, settings.data());
  EXPECT_EQ(Call(38, 0, dialog.data()), 0);
  EXPECT_EQ(settings[20], 1);
  EXPECT_EQ(Get<uint32_t>(settings, 4), 0xDADADAu);

  ASSERT_EQ(Call(0, 0, std::vector<uint8_t>(48).data()), 400);
  const TPixReference frameHolder = NewTPix(64, 48);
  const TPixHandle frame = frameHolder.get();
  std::vector<uint8_t> request(kFrameHandle + kPointer, 0);
  Put<void*>(request, kFrameDestination, tpixGetPixels(frame));
  Put<int32_t>(request, kFrameTimeScale, 30);
  Put<int32_t>(request, kFrameTime, 40);  // second 1, slot 10: wipe colour
  Put<void*>(request, kFrameSettings, settings.data());
  Put<TPixHandle>(request, kFrameHandle, frame);
  EXPECT_EQ(Call(5, 0, request.data()), 0);
  const auto* pixel = static_cast<const uint8_t*>(tpixGetPixels(frame));
  // The default wipe is grey, so these three bytes are equal in whatever order the channels lie.
  EXPECT_EQ(pixel[0], 0xA0);
  EXPECT_EQ(pixel[1], 0xA0);
  EXPECT_EQ(pixel[2], 0xA0);

  // Audio without settings is refused, its buffer untouched.
  std::vector<uint8_t> clip(198 + kPointer, 0);
  Put<int32_t>(clip, 162, 30);
  Put<int32_t>(clip, 166, 1);
  Put<float>(clip, 178, 48000.0f);
  ASSERT_EQ(Call(37, 0, clip.data()), 0);
  // 7 lies outside the sample range of −1 to 1, so it shows whether the refused call wrote the
  // first sample, and later whether the accepted call left a sample out.
  std::vector<float> samples(16, 7.0f);
  float* buffers[1] = {samples.data()};
  std::vector<uint8_t> audio(kAudioSettings + kPointer, 0);
  Put<int64_t>(audio, 0, 0);
  Put<uint32_t>(audio, 8, 16);
  Put<float**>(audio, 12, buffers);
  Put<void*>(audio, kAudioParams, Get<void*>(clip, 198));
  EXPECT_EQ(Call(25, 0, audio.data()), 5);
  EXPECT_EQ(samples[0], 7.0f);
  Put<void*>(audio, kAudioSettings, settings.data());
  EXPECT_EQ(Call(25, 0, audio.data()), 0);
  for (float s : samples) EXPECT_EQ(s, 0.0f);
  // The settings call hands out no block of its own, but the clip's must still go back here.
  EXPECT_EQ(Call(9, 0, Get<void*>(clip, 198)), 0);
}

}  // namespace
