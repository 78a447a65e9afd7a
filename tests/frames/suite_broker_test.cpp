// The suite broker, the standard-parameters chain and the creator suite.
#include <cstring>

#include "frames_fixture.h"

namespace frames_test {
namespace {

using SuiteBrokerTest = FramesTest;

// Name and version are matched as a pair. Cache at 3 and creator at 6 swap the two valid versions,
// so a broker that checked the version without regard to the name would fail here. The literal
// spellings must be refused too, although the version beside them is a valid one.
TEST_F(SuiteBrokerTest, OffersExactlyTheTwoSuites) {
  struct Case {
    const char* name;
    int32_t version;
    bool offered;
  };
  const Case cases[] = {
      {kTPixCacheSuiteName, 6, true},
      {kTPixCreatorSuiteName, 3, true},
      {kTPixCacheSuiteName, 5, false},
      {kTPixCacheSuiteName, 7, false},
      {kTPixCreatorSuiteName, 2, false},
      {kTPixCreatorSuiteName, 6, false},
      {kTPixCacheSuiteName, 3, false},
      {"Tessaly TPix Cache Suite ", 6, false},
      {"tessaly tpix cache suite", 6, false},
      {"Tessaly TPix Creator Suite", 3, false},
      {"", 6, false},
      {nullptr, 6, false},
  };
  const SuiteBroker* broker = tpixSuiteBroker();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.name ? c.name : "(null)") << " v" << c.version);
    // The non-null start value gives the null check on refused rows its force: an output left
    // alone would still point at c.
    const void* suite = &c;  // must be overwritten either way
    const int32_t result = broker->AcquireSuite(c.name, c.version, &suite);
    if (c.offered) {
      EXPECT_EQ(result, 0);
      EXPECT_NE(suite, nullptr);
    } else {
      EXPECT_EQ(result, kSuiteNotFound);
      EXPECT_EQ(suite, nullptr);
    }
    // Release answers 0 for every row, also for pairs that were just refused and for the null
    // name.
    EXPECT_EQ(broker->ReleaseSuite(c.name, c.version), 0);
  }
  // The pair is a valid one here, so the error can only come from the missing output pointer.
  EXPECT_NE(broker->AcquireSuite(kTPixCacheSuiteName, 6, nullptr), 0);
}

TEST_F(SuiteBrokerTest, SuitesAreTheSameTablesEveryTime) {
  const void* cacheA = nullptr;
  const void* cacheB = nullptr;
  const void* creator = nullptr;
  tpixSuiteBroker()->AcquireSuite(kTPixCacheSuiteName, kTPixCacheSuiteVersion, &cacheA);
  tpixSuiteBroker()->AcquireSuite(kTPixCacheSuiteName, kTPixCacheSuiteVersion, &cacheB);
  tpixSuiteBroker()->AcquireSuite(kTPixCreatorSuiteName, kTPixCreatorSuiteVersion, &creator);
  EXPECT_EQ(cacheA, cacheB);
  EXPECT_NE(cacheA, creator);
  // Position 5 of the cache table is FindFrame, as a plug-in indexes it.
  const auto* slots = static_cast<void* const*>(cacheA);
  // Index 5 is the sixth pointer-sized entry. Adding, removing or moving a member ahead of
  // FindFrame shifts the slot and fails here, as it would break a caller that indexes the table.
  EXPECT_EQ(slots[5], reinterpret_cast<void*>(static_cast<const TPixCacheSuite*>(cacheA)->FindFrame));
}

// Walks the chain the way a plug-in does: raw byte offsets of this build.
TEST_F(SuiteBrokerTest, StdParamsChainLeadsToTheBroker) {
  constexpr size_t kServicesOffset = 8;
  constexpr size_t kUtilitiesOffset = 16;
  // Both values are seven pointer sizes, 7 * 4 and 7 * 8, while the two offsets above are the same
  // for either pointer size.
  constexpr size_t kGetSuiteBrokerOffset = sizeof(void*) == 4 ? 28 : 56;
  const auto* params = reinterpret_cast<const uint8_t*>(tpixHostStdParams());
  ASSERT_NE(params, nullptr);
  const uint8_t* services = nullptr;
  // Each hop copies the pointer's bytes out instead of casting the address, which avoids alignment
  // and aliasing assumptions. The null check after it must come before the next hop reads through
  // the pointer.
  std::memcpy(&services, params + kServicesOffset, sizeof services);
  ASSERT_NE(services, nullptr);
  const uint8_t* utilities = nullptr;
  std::memcpy(&utilities, services + kUtilitiesOffset, sizeof utilities);
  ASSERT_NE(utilities, nullptr);
  const SuiteBroker* (*getSuiteBroker)(void) = nullptr;
  std::memcpy(&getSuiteBroker, utilities + kGetSuiteBrokerOffset, sizeof getSuiteBroker);
  ASSERT_NE(getSuiteBroker, nullptr);
  EXPECT_EQ(getSuiteBroker(), tpixSuiteBroker());
}

TEST_F(SuiteBrokerTest, RawBufferHoldsTheBytesAndIsNotCleared) {
  const TPixCreatorSuite& creator = CreatorSuite();
  // The sizes sit around the 4-byte pixel and the 16-byte row step: 15 and 16 bytes both need 4
  // pixels, 17 needs 5 and so a row of at least 32 bytes.
  for (const uint32_t bytes : {1u, 4u, 15u, 16u, 17u, 4u * 480u * 720u}) {
    SCOPED_TRACE(bytes);
    TPixHandle raw = nullptr;
    ASSERT_EQ(creator.CreateRawBuffer(&raw, 2, kRawBufferFormat, 1, 1, 1, 1, bytes), 0);
    // Taking ownership before the checks means that a failed ASSERT below still gives the buffer
    // back.
    Frame owned(raw);
    ASSERT_NE(raw->pixels, nullptr);
    // One row of ceil(bytes / 4) pixels: the record itself bounds the memory.
    EXPECT_EQ(raw->bounds.right - raw->bounds.left, static_cast<int32_t>((bytes + 3) / 4));
    EXPECT_EQ(raw->bounds.bottom - raw->bounds.top, 1);
    EXPECT_GE(static_cast<uint32_t>(raw->rowbytes), bytes);
    EXPECT_EQ(raw->rowbytes % 16, 0);
    const auto* data = static_cast<const uint8_t*>(raw->pixels);
    // Unlike CreateFrame, this path leaves a recognisable fill in new memory, so code that counts
    // on zeros shows up. ASSERT stops at the first wrong byte, which matters with over a million
    // of them.
    for (uint32_t i = 0; i < bytes; ++i) ASSERT_EQ(data[i], 0xA5) << "byte " << i;
    std::memset(raw->pixels, 0, bytes);  // the whole area is writable
  }
  // One count for each size in the list; nothing is live because each pass dropped its own buffer.
  EXPECT_EQ(Counters().rawBuffers, 6);
  EXPECT_EQ(tpixLiveCount(), 0);
}

TEST_F(SuiteBrokerTest, RawBufferTooLargeFailsWithNullHandle) {
  TPixHandle raw = nullptr;
  // Rounding this size up in 32 bits would wrap: 0xFFFFFFFF + 3 is 2, and 2 / 4 gives a row of no
  // pixels. The request has to fail instead of yielding a tiny buffer.
  EXPECT_NE(CreatorSuite().CreateRawBuffer(&raw, 2, kRawBufferFormat, 1, 1, 1, 1, 0xFFFFFFFFu), 0);
  EXPECT_EQ(raw, nullptr);
  EXPECT_NE(CreatorSuite().CreateRawBuffer(nullptr, 2, kRawBufferFormat, 1, 1, 1, 1, 16), 0);
  EXPECT_EQ(tpixLiveCount(), 0);
}

TEST_F(SuiteBrokerTest, CreateFrameAndCloneFrame) {
  const TPixCreatorSuite& creator = CreatorSuite();
  const TRect bounds{2, 3, 9, 8};
  TPixHandle created = nullptr;
  ASSERT_EQ(creator.CreateFrame(&created, &bounds, TPIX_ASPECT(10, 11)), 0);
  Frame frame(created);
  EXPECT_EQ(frame->bounds.right, 9);
  EXPECT_EQ(tpixGetPixelAspectRatio(created), TPIX_ASPECT(10, 11));
  EXPECT_EQ(static_cast<const uint8_t*>(created->pixels)[0], 0) << "frames start zeroed";
  const TRect spot{4, 4, 5, 5};
  // The spot is given in bounds coordinates. Column 4 - 2 = 2 and row 4 - 3 = 1 make it picture
  // pixel (2, 1), which is looked up in the clone below.
  tpixFillRect(created, &spot, 0x00FF00);

  TPixHandle cloned = nullptr;
  ASSERT_EQ(creator.CloneFrame(created, &cloned), 0);
  Frame clone(cloned);
  EXPECT_NE(cloned, created);
  EXPECT_EQ(cloned->bounds.left, 2);
  EXPECT_EQ(cloned->bounds.bottom, 8);
  EXPECT_EQ(tpixGetPixelAspectRatio(cloned), TPIX_ASPECT(10, 11));
  // Five rows are 8 - 3. Whole rows are compared, so the clone must share the row length and the
  // padding bytes as well as the pixels.
  EXPECT_EQ(std::memcmp(cloned->pixels, created->pixels, static_cast<size_t>(created->rowbytes) * 5), 0);
  EXPECT_EQ(PixelBytes(cloned, 2, 1)[1], 0xFF);

  const TRect negative{0, 0, -1, 1};
  // A live handle as start value shows that failure clears the output. Nothing is lost by that,
  // since frame still owns the reference.
  TPixHandle none = created;
  EXPECT_NE(creator.CreateFrame(&none, &negative, TPIX_SQUARE_PIXELS), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(creator.CloneFrame(nullptr, &none), 0);
  // Only the frame and its clone remain; the two failed calls must not leave a buffer behind.
  EXPECT_EQ(tpixLiveCount(), 2);
}

}  // namespace
}  // namespace frames_test
