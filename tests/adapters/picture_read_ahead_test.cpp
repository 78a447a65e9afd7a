// Pictures drawn ahead on worker threads: whatever the order of the
// requests and whatever changes between them, each picture handed out is
// byte for byte the one drawn for that request alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/clip_server.h"
#include "common/tpix_frame.h"
#include "mlt/picture_read_ahead.h"

namespace adapter_test {
namespace {

using strobane_host_common::ClipRecipe;
using strobane_host_common::ClipServer;
using strobane_host_common::ExportLayout;
using strobane_host_common::YuvMatrix;
using strobane_mlt::Picture;
using strobane_mlt::PictureKey;
using strobane_mlt::PictureReadAhead;

// Small frames keep the sanitizer runs quick; frames 80 to 120 (3.3 s to
// 5 s at 24 fps) carry the sweep, so no two of them are alike.
constexpr strobane_host_common::FrameSize kSize{96, 54};
constexpr int64_t kFirst = 80;
constexpr int64_t kCount = 40;

std::atomic<int> gLivePictures{0};

void ReleaseCounted(void* bytes) {
  --gLivePictures;
  std::free(bytes);
}

// Draws a picture as the producer does, into memory of its own.
Picture Paint(ClipServer& server, const PictureKey& key) {
  const auto clip = server.Clip(key.recipe);
  const TPixReference frame = strobane_host_common::NewTPixFrame(key.recipe.format.size, key.recipe.format.aspect);
  clip->RequestFrame(key.position, frame.get());
  const int stride = key.recipe.format.size.width * strobane_host_common::BytesPerPixel(key.layout);
  const int size = stride * key.recipe.format.size.height;
  Picture picture{{static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))), ReleaseCounted}, size};
  ++gLivePictures;
  if (!strobane_host_common::ExportPicture(frame.get(), key.layout, key.matrix, picture.bytes.get(), stride))
    throw std::runtime_error("no export");
  return picture;
}

std::vector<uint8_t> Bytes(const Picture& picture) { return {picture.bytes.get(), picture.bytes.get() + picture.size}; }

Picture Copy(const Picture& picture) {
  Picture copy{{static_cast<uint8_t*>(std::malloc(static_cast<size_t>(picture.size))), ReleaseCounted}, picture.size};
  ++gLivePictures;
  std::memcpy(copy.bytes.get(), picture.bytes.get(), static_cast<size_t>(picture.size));
  return copy;
}

class ReadAhead : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ClipServer(STROBANE_MODULE_PATH); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  PictureKey Key(int64_t position, uint32_t wipe = 0, ExportLayout layout = ExportLayout::kRgba,
                 YuvMatrix matrix = YuvMatrix::kBt709) const {
    PictureKey key;
    key.matrix = matrix;
    key.recipe.format.size = kSize;
    key.recipe.settings = server_->DefaultSettings();
    if (wipe != 0) key.recipe.settings.wipeColour = wipe;
    key.layout = layout;
    key.position = position;
    return key;
  }

  // The picture drawn for the key alone, with nothing read ahead.
  std::vector<uint8_t> Reference(const PictureKey& key) {
    std::string id = std::to_string(key.position) + "/" + std::to_string(key.recipe.settings.wipeColour) + "/" +
                     std::to_string(static_cast<int>(key.layout)) + "/" + std::to_string(static_cast<int>(key.matrix)) +
                     "/" + std::to_string(key.recipe.settings.backgroundColour);
    auto found = references_.find(id);
    if (found == references_.end()) found = references_.emplace(id, Bytes(Paint(*server_, key))).first;
    return found->second;
  }

  // Workers that note which thread drew which position.
  PictureReadAhead::PainterMaker Recording() {
    return [this] {
      return [this](const PictureKey& key) {
        {
          std::lock_guard lock(paintedMutex_);
          painted_.push_back({key.position, std::this_thread::get_id()});
        }
        return Paint(*server_, key);
      };
    };
  }

  // Asks every key in turn and checks each picture against its reference.
  void ExpectReferences(PictureReadAhead& readAhead, const std::vector<PictureKey>& keys, int64_t last) {
    for (const PictureKey& key : keys) {
      const Picture picture = readAhead.Take(key, last);
      ASSERT_EQ(Bytes(picture), Reference(key))
          << "position " << key.position << ", wipe " << key.recipe.settings.wipeColour;
    }
  }

  // True once threads other than this one have drawn every one of the
  // positions (given a generous time on a loaded machine).
  bool WaitUntilDrawnElsewhere(const std::set<int64_t>& wanted) {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard lock(paintedMutex_);
        std::set<int64_t> drawn;
        for (const auto& entry : painted_)
          if (entry.second != std::this_thread::get_id()) drawn.insert(entry.first);
        if (std::includes(drawn.begin(), drawn.end(), wanted.begin(), wanted.end())) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  int PaintedElsewhere() {
    std::lock_guard lock(paintedMutex_);
    return static_cast<int>(std::count_if(painted_.begin(), painted_.end(), [](const auto& entry) {
      return entry.second != std::this_thread::get_id();
    }));
  }

  static ClipServer* server_;
  std::map<std::string, std::vector<uint8_t>> references_;
  std::mutex paintedMutex_;
  std::vector<std::pair<int64_t, std::thread::id>> painted_;
};

ClipServer* ReadAhead::server_ = nullptr;

// A coloured background, where the two matrices give different codes on
// every frame (the leader's own greys have the same codes in both).
PictureKey Coloured(PictureKey key) {
  key.recipe.settings.backgroundColour = 0xCC6633;
  return key;
}

std::vector<PictureKey> Positions(const std::vector<int64_t>& positions, const PictureKey& base) {
  std::vector<PictureKey> keys;
  for (int64_t p : positions) {
    PictureKey key = base;
    key.position = p;
    keys.push_back(key);
  }
  return keys;
}

std::vector<int64_t> Range(int64_t first, int64_t count) {
  std::vector<int64_t> positions(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) positions[static_cast<size_t>(i)] = first + i;
  return positions;
}

TEST_F(ReadAhead, TheFramesDifferFromOneAnother) {
  // Else a picture of the wrong position could pass for the right one.
  for (int64_t p = kFirst; p + 1 < kFirst + kCount; ++p) ASSERT_NE(Reference(Key(p)), Reference(Key(p + 1))) << p;
  ASSERT_NE(Reference(Key(kFirst)), Reference(Key(kFirst, 0x3366CC)));
  ASSERT_NE(Reference(Coloured(Key(kFirst, 0, ExportLayout::kYuyv, YuvMatrix::kBt709))),
            Reference(Coloured(Key(kFirst, 0, ExportLayout::kYuyv, YuvMatrix::kBt601))));
}

TEST_F(ReadAhead, InOrderTheWorkersDrawAhead) {
  const int64_t last = kFirst + kCount - 1;
  PictureReadAhead readAhead(Recording(), Copy, 3, 3);
  ExpectReferences(readAhead, Positions({kFirst, kFirst + 1}, Key(0)), last);
  // Nothing more asked: the workers draw the next three on their own.
  EXPECT_TRUE(WaitUntilDrawnElsewhere({kFirst + 2, kFirst + 3, kFirst + 4}));
  ExpectReferences(readAhead, Positions(Range(kFirst + 2, kCount - 2), Key(0)), last);
  std::lock_guard lock(paintedMutex_);
  std::set<int64_t> positions;
  for (const auto& entry : painted_) positions.insert(entry.first);
  EXPECT_EQ(positions.size(), painted_.size()) << "a picture drawn twice";
  EXPECT_EQ(painted_.size(), static_cast<size_t>(kCount)) << "nothing drawn that was not asked, nor past the last";
}

TEST_F(ReadAhead, EveryOrderGivesTheSamePictures) {
  std::vector<int64_t> reversed = Range(kFirst, kCount);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<int64_t> shuffled = Range(kFirst, kCount);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(13));
  // Runs of playback broken by seeks forward, back, and onto the frame
  // just asked.
  const std::vector<int64_t> seeks = {80, 81, 82, 83, 90, 91, 92, 84, 85, 85, 86, 100, 101, 102, 103, 104, 81, 82, 119};
  for (const auto& order : {reversed, shuffled, seeks}) {
    PictureReadAhead readAhead(Recording(), Copy, 4, 4);
    ExpectReferences(readAhead, Positions(order, Key(0)), kFirst + kCount - 1);
  }
}

TEST_F(ReadAhead, ChangesInTheMiddleOfPlaybackAreNeverServedOldPictures) {
  // Playback in order, then the same positions with another colour, then
  // another layout, then the first look again: what was drawn ahead for the
  // look before must not be handed out.
  std::vector<PictureKey> keys = Positions(Range(kFirst, 10), Key(0));
  for (const PictureKey& key : Positions(Range(kFirst + 10, 10), Key(0, 0x3366CC))) keys.push_back(key);
  for (const PictureKey& key : Positions(Range(kFirst + 20, 10), Key(0, 0x3366CC, ExportLayout::kYuyv)))
    keys.push_back(key);
  for (const PictureKey& key : Positions(Range(kFirst + 30, 10), Key(0))) keys.push_back(key);
  // And a change on every frame, played in order: the colour, then the matrix.
  for (int64_t p = kFirst; p < kFirst + 10; ++p) keys.push_back(Key(p, p % 2 == 0 ? 0x3366CC : 0));
  for (int64_t p = kFirst; p < kFirst + 10; ++p)
    keys.push_back(Coloured(Key(p, 0, ExportLayout::kYuyv, p % 2 == 0 ? YuvMatrix::kBt601 : YuvMatrix::kBt709)));
  PictureReadAhead readAhead(Recording(), Copy, 4, 6);
  ExpectReferences(readAhead, keys, kFirst + kCount - 1);
}

TEST_F(ReadAhead, ParallelAskersGetTheirOwnPictures) {
  // Several threads asking at once, as MLT's parallel rendering does.
  PictureReadAhead readAhead(Recording(), Copy, 3, 3);
  std::vector<std::vector<uint8_t>> got(static_cast<size_t>(kCount));
  std::atomic<int64_t> next{0};
  std::vector<std::thread> askers;
  for (int t = 0; t < 4; ++t)
    askers.emplace_back([&] {
      for (int64_t i; (i = next++) < kCount;)
        got[static_cast<size_t>(i)] = Bytes(readAhead.Take(Key(kFirst + i), kFirst + kCount - 1));
    });
  for (std::thread& asker : askers) asker.join();
  for (int64_t i = 0; i < kCount; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], Reference(Key(kFirst + i))) << kFirst + i;
}

TEST_F(ReadAhead, MemoryStaysWithinAFewPictures) {
  const int workers = 3;
  const int depth = 4;
  std::atomic<int> most{0};
  const int before = gLivePictures;
  {
    PictureReadAhead readAhead(
        [&] {
          return [&](const PictureKey& key) {
            Picture picture = Paint(*server_, key);
            int live = gLivePictures - before;
            for (int seen = most; live > seen && !most.compare_exchange_weak(seen, live);) {
            }
            return picture;
          };
        },
        Copy, workers, depth);
    for (int64_t p = kFirst; p < kFirst + kCount; ++p) readAhead.Take(Key(p), kFirst + kCount - 1);
    // Destroyed while the workers may still be drawing.
  }
  EXPECT_EQ(gLivePictures, before) << "every picture drawn ahead is given back";
  // The window either side of the position asked, what the workers hold
  // and the one being handed out.
  EXPECT_LE(most, 2 * depth + 1 + workers + 1);
}

// Work memory that counts itself, as the producer's drawing frame would.
class CountedScratch {
 public:
  explicit CountedScratch(std::atomic<int>& live) : live_(live) { ++live_; }
  ~CountedScratch() { --live_; }
  CountedScratch(const CountedScratch&) = delete;
  CountedScratch& operator=(const CountedScratch&) = delete;

 private:
  std::atomic<int>& live_;
};

TEST_F(ReadAhead, AtTheClipsEndTheWorkersLetGoOfTheirMemory) {
  const int64_t last = kFirst + kCount - 1;
  std::atomic<int> scratches{0};
  std::atomic<int> made{0};
  std::atomic<int> idleCalls{0};
  PictureReadAhead readAhead(
      [&] {
        // Made with the first picture a painter draws, and kept.
        return [&, scratch = std::make_shared<std::unique_ptr<CountedScratch>>()](const PictureKey& key) {
          if (!*scratch) {
            *scratch = std::make_unique<CountedScratch>(scratches);
            ++made;
          }
          return Paint(*server_, key);
        };
      },
      Copy, 3, 3, [&] { ++idleCalls; });
  const auto idleReaches = [&](int calls) {
    for (int i = 0; i < 2000 && idleCalls < calls; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return idleCalls == calls;
  };
  // One playback of every position. After the second (which queues the
  // next ones) it waits until a worker has drawn: on a busy machine the
  // asker could otherwise draw them all itself, and no worker would hold
  // anything to let go of.
  const auto playBack = [&] {
    int byAsker = 0;  // work memory made once the asker has drawn the first position
    for (int64_t p = kFirst; p <= last; ++p) {
      ASSERT_EQ(Bytes(readAhead.Take(Key(p), last)), Reference(Key(p))) << "position " << p;
      if (p == kFirst) byAsker = made;
      if (p == kFirst + 1) {
        for (int i = 0; i < 2000 && made == byAsker; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(made, byAsker) << "no worker drew";
      }
    }
  };

  playBack();
  ASSERT_TRUE(idleReaches(1)) << "the workers kept their memory after the clip's end";
  EXPECT_EQ(scratches, 1) << "the asker's painter (it drew the first position) is the only one left holding";

  // Played again: the workers draw ahead with new work memory, and let go of it again at the end.
  playBack();
  ASSERT_TRUE(idleReaches(2));
  EXPECT_EQ(scratches, 1);
}

TEST_F(ReadAhead, AWorkersFailureReachesTheAskerOfThatPicture) {
  PictureReadAhead readAhead(
      [&] {
        return [&](const PictureKey& key) {
          if (key.position == kFirst + 5) throw std::runtime_error("no picture at this one");
          return Paint(*server_, key);
        };
      },
      Copy, 2, 3);
  for (int64_t p = kFirst; p < kFirst + 12; ++p) {
    if (p == kFirst + 5) {
      EXPECT_THROW(readAhead.Take(Key(p), kFirst + kCount - 1), std::runtime_error);
    } else {
      const Picture picture = readAhead.Take(Key(p), kFirst + kCount - 1);
      EXPECT_EQ(Bytes(picture), Reference(Key(p))) << p;
    }
  }
}

TEST_F(ReadAhead, PlaybackFromTheStartReadsAheadAtOnce) {
  PictureReadAhead readAhead(Recording(), Copy, 2, 2);
  ExpectReferences(readAhead, Positions({0}, Key(0)), kFirst + kCount - 1);
  EXPECT_TRUE(WaitUntilDrawnElsewhere({1, 2}));
  ExpectReferences(readAhead, Positions({1, 2, 3}, Key(0)), kFirst + kCount - 1);
}

TEST_F(ReadAhead, ASeekReadsNothingAhead) {
  PictureReadAhead readAhead(Recording(), Copy, 2, 2);
  ExpectReferences(readAhead, Positions({kFirst + 10, kFirst + 3, kFirst + 20}, Key(0)), kFirst + kCount - 1);
  EXPECT_EQ(PaintedElsewhere(), 0);
  std::lock_guard lock(paintedMutex_);
  EXPECT_EQ(painted_.size(), 3u);
}

TEST_F(ReadAhead, TheSameKeyAskedAgainIsDrawnOnce) {
  // A render asking on past the last frame, a paused viewer: the last
  // frame again and again, then playback going on.
  const int64_t last = kFirst + 5;
  for (int workers : {0, 2}) {
    {
      std::lock_guard lock(paintedMutex_);
      painted_.clear();
    }
    PictureReadAhead readAhead(Recording(), Copy, workers, 2);
    ExpectReferences(readAhead, Positions({kFirst + 3, kFirst + 4, last, last, last, last}, Key(0)), last);
    {
      std::lock_guard lock(paintedMutex_);
      EXPECT_EQ(std::count_if(painted_.begin(), painted_.end(), [&](const auto& entry) { return entry.first == last; }),
                2)
          << "the last frame drawn when first asked and once more for its repeats, with " << workers << " workers";
    }
    ExpectReferences(readAhead, Positions({kFirst + 2, kFirst + 2, kFirst + 3}, Key(0)), last);
    // The same position with other settings is no repeat.
    ExpectReferences(readAhead, {Key(kFirst + 3, 0x3366CC)}, last);
  }
}

TEST_F(ReadAhead, WithoutWorkersEveryPictureIsDrawnByTheAsker) {
  PictureReadAhead readAhead(Recording(), Copy, 0, 4);
  ExpectReferences(readAhead, Positions(Range(kFirst, 8), Key(0)), kFirst + kCount - 1);
  EXPECT_EQ(PaintedElsewhere(), 0);
  EXPECT_EQ(painted_.size(), 8u);
}

}  // namespace
}  // namespace adapter_test
