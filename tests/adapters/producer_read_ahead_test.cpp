// The producer driven in this process through MLT's own calls, once with
// read-ahead (threads=4) and once without (threads=1): for any order of
// requests, with properties, sizes and formats changed on the way, every
// image is byte for byte the same.
#include <framework/mlt.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mlt/strobane_producer.h"

namespace adapter_test {
namespace {

// Plays one list of requests through two freshly made producers, one after the other, and compares
// the resulting images step by step. Play creates a producer, then for each step applies the
// property, seeks, fetches a frame and copies its image out. ExpectSameWithReadAhead calls it for
// both thread settings and takes the single-threaded images as the reference. The tests only build
// step lists, largely with InOrder. Both runs borrow the fixture's profile, which has to outlive
// the producers.
constexpr int kWidth = 128;
constexpr int kHeight = 72;

// One request: the property to set first (if any), the position, and the
// size and format asked.
struct Step {
  int position;
  mlt_image_format format = mlt_image_rgba;
  int width = kWidth;
  int height = kHeight;
  const char* property = nullptr;
  const char* value = nullptr;
};

// Format and size start as what the step asked, but MLT can overwrite them through the pointers it
// is given, so they record what came back. The defaulted comparison covers them as well as the
// bytes.
struct Image {
  mlt_image_format format;
  int width, height;
  std::vector<uint8_t> bytes;
  bool operator==(const Image&) const = default;
};

class ProducerReadAhead : public ::testing::Test {
 protected:
  // No repository of modules: the producer is made directly, and needs
  // only MLT's memory pool.
  static void SetUpTestSuite() { mlt_pool_init(); }
  static void TearDownTestSuite() { mlt_pool_close(); }

  void SetUp() override {
    // Which profile MLT picks by default depends on the environment, so size, rate and aspect are
    // overwritten below. 128 x 72 with square pixels is 16:9, which keeps the display aspect
    // consistent.
    profile_ = mlt_profile_init(nullptr);
    ASSERT_NE(profile_, nullptr);
    profile_->width = kWidth;
    profile_->height = kHeight;
    profile_->frame_rate_num = 24;
    profile_->frame_rate_den = 1;
    profile_->sample_aspect_num = 1;
    profile_->sample_aspect_den = 1;
    profile_->display_aspect_num = 16;
    profile_->display_aspect_den = 9;
    profile_->progressive = 1;
  }
  void TearDown() override { mlt_profile_close(profile_); }

  // The images the producer with this 'threads' gives for the steps.
  std::vector<Image> Play(int threads, const std::vector<Step>& steps) {
    mlt_producer producer =
        strobane_mlt::CreateStrobaneProducer(profile_, mlt_service_producer_type, "strobane", nullptr);
    EXPECT_NE(producer, nullptr);
    if (producer == nullptr) return {};
    mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
    mlt_properties_set_data(properties, "_profile", profile_, 0, nullptr, nullptr);
    mlt_properties_set_int(properties, "threads", threads);
    std::vector<Image> images;
    for (const Step& step : steps) {
      if (step.property != nullptr) mlt_properties_set(properties, step.property, step.value);
      mlt_producer_seek(producer, step.position);
      mlt_frame frame = nullptr;
      EXPECT_EQ(mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer), &frame, 0), 0);
      if (frame == nullptr) break;
      Image image{step.format, step.width, step.height, {}};
      uint8_t* data = nullptr;
      EXPECT_EQ(mlt_frame_get_image(frame, &data, &image.format, &image.width, &image.height, 0), 0)
          << "position " << step.position;
      if (data != nullptr)
        image.bytes.assign(data, data + mlt_image_format_size(image.format, image.width, image.height, nullptr));
      images.push_back(std::move(image));
      mlt_frame_close(frame);
    }
    mlt_producer_close(producer);
    return images;
  }

  void ExpectSameWithReadAhead(const std::vector<Step>& steps) {
    const std::vector<Image> alone = Play(1, steps);
    const std::vector<Image> ahead = Play(4, steps);
    ASSERT_EQ(alone.size(), steps.size());
    ASSERT_EQ(ahead.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      // Two failed requests would both have empty bytes and could compare equal, so the reference
      // image must have content.
      ASSERT_FALSE(alone[i].bytes.empty());
      EXPECT_EQ(ahead[i].format, alone[i].format) << "step " << i;
      EXPECT_EQ(ahead[i].width, steps[i].width) << "step " << i;
      EXPECT_TRUE(ahead[i] == alone[i]) << "step " << i << ", position " << steps[i].position;
    }
  }

  // The images of frames 0 to count - 1 made in order and then drawn on
  // 'threads' threads at once, each its share in order, as MLT's consumer
  // does with real_time below -1; the producer's threads property left at
  // its default.
  std::vector<Image> PlayOnThreads(int count, int threads) {
    mlt_producer producer =
        strobane_mlt::CreateStrobaneProducer(profile_, mlt_service_producer_type, "strobane", nullptr);
    EXPECT_NE(producer, nullptr);
    if (producer == nullptr) return {};
    mlt_properties_set_data(MLT_PRODUCER_PROPERTIES(producer), "_profile", profile_, 0, nullptr, nullptr);
    std::vector<Image> images(static_cast<size_t>(count));
    // Two rounds: frames made after the producer has seen its pictures
    // asked at once are drawn on as well as those made before.
    for (int round = 0; round < 2; ++round) {
      std::vector<mlt_frame> frames;
      for (int p = 0; p < count; ++p) {
        mlt_producer_seek(producer, p);
        mlt_frame frame = nullptr;
        EXPECT_EQ(mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer), &frame, 0), 0);
        frames.push_back(frame);
      }
      std::vector<std::thread> drawing;
      for (int t = 0; t < threads; ++t) {
        drawing.emplace_back([&, t] {
          for (int p = t; p < count; p += threads) {
            if (frames[p] == nullptr) continue;
            Image image{mlt_image_rgba, kWidth, kHeight, {}};
            uint8_t* data = nullptr;
            if (mlt_frame_get_image(frames[p], &data, &image.format, &image.width, &image.height, 0) == 0 &&
                data != nullptr)
              image.bytes.assign(data, data + mlt_image_format_size(image.format, image.width, image.height, nullptr));
            if (round == 0)
              images[p] = std::move(image);
            else if (!(images[p] == image))
              images[p].bytes.clear();  // unlike the same frame's first round
          }
        });
      }
      for (std::thread& thread : drawing) thread.join();
      for (mlt_frame frame : frames) mlt_frame_close(frame);
    }
    mlt_producer_close(producer);
    return images;
  }

  mlt_profile profile_ = nullptr;
};

std::vector<Step> InOrder(int first, int count, mlt_image_format format = mlt_image_rgba) {
  std::vector<Step> steps;
  for (int p = first; p < first + count; ++p) steps.push_back({p, format});
  return steps;
}

TEST_F(ProducerReadAhead, PlaybackFromTheStartAndPastTheEnd) {
  std::vector<Step> steps = InOrder(0, 30);
  // Positions 255 to 266: the last frame is 263, so the final three requests lie past the end.
  for (const Step& s : InOrder(255, 12)) steps.push_back(s);  // 264 frames: the last ones, then past the end
  ExpectSameWithReadAhead(steps);
}

TEST_F(ProducerReadAhead, ReversedAndRandomSeeks) {
  std::vector<Step> steps;
  for (int p = 120; p >= 90; --p) steps.push_back({p});
  // Jumps mixed with short forward runs such as 200 to 203, a repeated 151, and both ends of the
  // clip, 263 and 0.
  for (int p : {200, 7, 201, 202, 203, 150, 151, 151, 152, 40, 41, 42, 43, 44, 10, 263, 0, 1, 2}) steps.push_back({p});
  ExpectSameWithReadAhead(steps);
}

TEST_F(ProducerReadAhead, PropertySizeAndFormatChangedDuringPlayback) {
  std::vector<Step> steps = InOrder(100, 6);
  steps.push_back({106, mlt_image_rgba, kWidth, kHeight, "wipe", "#3366cc"});
  for (const Step& s : InOrder(107, 6)) steps.push_back(s);
  steps.push_back({113, mlt_image_rgba, kWidth, kHeight, "cue_blip_on_2", "0"});  // changes no picture
  steps.push_back({114, mlt_image_rgba, kWidth, kHeight, "background", "#ffffff"});
  for (const Step& s : InOrder(115, 5, mlt_image_yuv422)) steps.push_back(s);
  for (const Step& s : InOrder(120, 5, mlt_image_rgb)) steps.push_back(s);
  for (int p = 125; p < 130; ++p) steps.push_back({p, mlt_image_rgba, 64, 36});  // a preview size
  steps.push_back({130, mlt_image_rgba, kWidth, kHeight, "wipe", ""});           // back to the default
  for (const Step& s : InOrder(131, 5)) steps.push_back(s);
  steps.push_back({136, mlt_image_rgba, kWidth, kHeight, "real_seconds", "1"});
  for (const Step& s : InOrder(137, 5)) steps.push_back(s);
  ExpectSameWithReadAhead(steps);
}

TEST_F(ProducerReadAhead, TheThreadsPropertyChangedDuringPlayback) {
  std::vector<Step> steps = InOrder(60, 8);
  // Both runs get this step, so the thread settings go 4, 1, 3 in one and 1, 1, 3 in the other.
  steps.push_back({68, mlt_image_rgba, kWidth, kHeight, "threads", "1"});
  for (const Step& s : InOrder(69, 4)) steps.push_back(s);
  steps.push_back({73, mlt_image_rgba, kWidth, kHeight, "threads", "3"});
  for (const Step& s : InOrder(74, 8)) steps.push_back(s);
  ExpectSameWithReadAhead(steps);
}

// MLT's consumer drawing frames on several threads at once, with the
// producer's default threads: each picture is the one drawn alone.
TEST_F(ProducerReadAhead, PicturesAskedFromSeveralThreadsAtOnce) {
  const std::vector<Image> alone = Play(1, InOrder(0, 40));
  const std::vector<Image> together = PlayOnThreads(40, 4);
  ASSERT_EQ(alone.size(), together.size());
  for (size_t i = 0; i < alone.size(); ++i) {
    ASSERT_FALSE(together[i].bytes.empty()) << "position " << i;
    EXPECT_TRUE(together[i] == alone[i]) << "position " << i;
  }
}

}  // namespace
}  // namespace adapter_test
