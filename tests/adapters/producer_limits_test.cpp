// The producer asked for more than it can give, in this process through
// MLT's own calls: an error MLT logs, saying what is wrong, and no crash of
// the editor's process (MLT then gives a test card or silence of its own).
#include <framework/mlt.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "mlt/strobane_producer.h"

namespace adapter_test {
namespace {

// What the producer logs while a test runs.
std::mutex logMutex;
std::string logged;

void KeepLog(void*, int level, const char* format, va_list args) {
  if (level > MLT_LOG_ERROR) return;
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  std::lock_guard<std::mutex> lock(logMutex);
  logged += line;
}

struct LimitCase {
  const char* name;
  int width, height, rateNum, rateDen;
  bool sound;  // asks sound, else a picture
  int frequency;
  const char* message;
};

class ProducerLimits : public ::testing::TestWithParam<LimitCase> {
 protected:
  static void SetUpTestSuite() {
    mlt_pool_init();
    mlt_log_set_callback(KeepLog);
  }
  static void TearDownTestSuite() { mlt_pool_close(); }
};

TEST_P(ProducerLimits, AreRefusedWithAMessage) {
  const LimitCase& c = GetParam();
  mlt_profile profile = mlt_profile_init(nullptr);
  profile->width = c.width;
  profile->height = c.height;
  profile->frame_rate_num = c.rateNum;
  profile->frame_rate_den = c.rateDen;
  profile->sample_aspect_num = profile->sample_aspect_den = 1;
  profile->display_aspect_num = 16;
  profile->display_aspect_den = 9;
  profile->progressive = 1;
  mlt_producer producer = strobane_mlt::CreateStrobaneProducer(profile, mlt_service_producer_type, "strobane", nullptr);
  ASSERT_NE(producer, nullptr);
  mlt_properties_set_data(MLT_PRODUCER_PROPERTIES(producer), "_profile", profile, 0, nullptr, nullptr);
  mlt_properties_set_int(MLT_PRODUCER_PROPERTIES(producer), "threads", 1);
  {
    std::lock_guard<std::mutex> lock(logMutex);
    logged.clear();
  }
  mlt_frame frame = nullptr;
  ASSERT_EQ(mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer), &frame, 0), 0);
  ASSERT_NE(frame, nullptr);
  if (c.sound) {
    void* sound = nullptr;
    mlt_audio_format format = mlt_audio_float;
    int frequency = c.frequency, channels = 2, samples = 0;
    mlt_frame_get_audio(frame, &sound, &format, &frequency, &channels, &samples);
  } else {
    uint8_t* image = nullptr;
    mlt_image_format format = mlt_image_rgba;
    int width = 0, height = 0;
    mlt_frame_get_image(frame, &image, &format, &width, &height, 0);
  }
  {
    std::lock_guard<std::mutex> lock(logMutex);
    EXPECT_NE(logged.find(c.message), std::string::npos) << "logged: " << logged;
  }
  mlt_frame_close(frame);
  mlt_producer_close(producer);
  mlt_profile_close(profile);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProducerLimits,
                         ::testing::Values(
                             // A thousandth of a frame a second at 384 kHz: 384 million samples a
                             // frame, 3 GB of stereo float.
                             LimitCase{"sound_of_one_frame", 64, 36, 1, 1000, true, 384000,
                                       "is more than a frame can hold"},
                             LimitCase{"negative_height", 64, -5, 24, 1, false, 0, "height -5 is not a size"},
                             LimitCase{"zero_width", 0, 36, 24, 1, false, 0, "width 0 is not a size"},
                             LimitCase{"wide", 65536, 1, 24, 1, false, 0, "width 65536 is more than 16384"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adapter_test
