// The module's registry of host suites, with a broker that counts its calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "frames/tpix_holders.h"

using namespace strobane;

namespace {

std::atomic<int> gAcquireCalls{0};
const TPixCacheSuite kFakeCache = {};
const TPixCreatorSuite* const kNoCreator = nullptr;

// Offers the cache suite only; the creator suite fails with a garbage output
// that the registry must still record rather than ask again.
int32_t FakeAcquire(const char* name, int32_t version, const void** suite) {
  ++gAcquireCalls;
  if (std::strcmp(name, kTPixCacheSuiteName) == 0 && version == kTPixCacheSuiteVersion) {
    *suite = &kFakeCache;
    return 0;
  }
  *suite = kNoCreator;
  return kSuiteNotFound;
}

int32_t FakeRelease(const char*, int32_t) { return 0; }

const SuiteBroker kFakeBroker = {FakeAcquire, FakeRelease};

// A later broker that would answer with another table: it must never be asked.
std::atomic<int> gSecondBrokerCalls{0};
const TPixCacheSuite kOtherCache = {};
int32_t SecondAcquire(const char*, int32_t, const void** suite) {
  ++gSecondBrokerCalls;
  *suite = &kOtherCache;
  return 0;
}
const SuiteBroker kSecondBroker = {SecondAcquire, FakeRelease};

const char kCacheName[] = kTPixCacheSuiteName;

// Without a broker there is no frame cache: frames are drawn every time and
// nothing is stored. (Runs before the test below, which registers brokers.)
TEST(SuiteRegistry, WithoutABrokerFramesAreDrawnUncached) {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  tpixResetCounters();
  for (int32_t time : {0, 0, 90}) {
    const TPixReference frame = NewTPix(96, 64);
    ASSERT_NE(frame, nullptr);
    FrameRequest request{};
    request.destination = tpixGetPixels(frame.get());
    request.timeScale = 30;
    request.frameTime = time;
    request.settings = &settings;
    request.frame = frame.get();
    EXPECT_EQ(DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request), resultOK) << time;
  }
  TPixCounters counters{};
  tpixGetCounters(&counters);
  EXPECT_EQ(counters.fills, 3) << "every request draws";
  EXPECT_EQ(counters.cacheFinds, 0);
  EXPECT_EQ(counters.cacheAdds, 0);
  EXPECT_EQ(counters.copies, 0);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  EXPECT_EQ(tpixLiveCount(), 0);
  EXPECT_EQ(gAcquireCalls.load(), 0);
}

// One test walks the registry's life in order: the registry cannot be reset.
TEST(SuiteRegistry, LifeFromNoBrokerToCachedSuites) {
  const void* suite = &kFakeCache;
  EXPECT_EQ(AcquireCachedSuite(kCacheName, 6, &suite), resultNoSuiteBroker);
  EXPECT_EQ(CacheSuite(), nullptr);
  EXPECT_EQ(CreatorSuite(), nullptr);
  EXPECT_EQ(gAcquireCalls.load(), 0);

  // A null broker counts as a registration but is not held: the next
  // registration is taken although the count is no longer 0.
  RegisterSuiteBroker(nullptr);
  EXPECT_EQ(AcquireCachedSuite(kCacheName, 6, &suite), resultNoSuiteBroker);
  RegisterSuiteBroker(&kFakeBroker);
  RegisterSuiteBroker(&kSecondBroker);  // the first broker held stays

  EXPECT_EQ(CacheSuite(), &kFakeCache);
  EXPECT_EQ(gAcquireCalls.load(), 1);
  EXPECT_EQ(gSecondBrokerCalls.load(), 0);
  EXPECT_EQ(CacheSuite(), &kFakeCache);  // from the cached pointer
  EXPECT_EQ(gAcquireCalls.load(), 1);

  // The map is keyed by the name constant's identity: another constant with
  // the same text asks the broker once, then the map answers it.
  suite = nullptr;
  EXPECT_EQ(AcquireCachedSuite(kCacheName, 6, &suite), resultOK);
  EXPECT_EQ(suite, &kFakeCache);
  EXPECT_EQ(gAcquireCalls.load(), 2);
  suite = nullptr;
  EXPECT_EQ(AcquireCachedSuite(kCacheName, 6, &suite), resultOK);
  EXPECT_EQ(suite, &kFakeCache);
  EXPECT_EQ(gAcquireCalls.load(), 2);

  // A failed acquisition is answered with the broker's code once, then never
  // retried with the broker.
  EXPECT_EQ(CreatorSuite(), nullptr);
  const int afterFailure = gAcquireCalls.load();
  EXPECT_EQ(CreatorSuite(), nullptr);
  EXPECT_EQ(gAcquireCalls.load(), afterFailure);

  // Another version is another entry.
  suite = &kFakeCache;
  EXPECT_EQ(AcquireCachedSuite(kCacheName, 5, &suite), kSuiteNotFound);
  EXPECT_EQ(suite, nullptr);
}

TEST(SuiteRegistry, ChainFromStandardParametersReachesTheBroker) {
  EXPECT_EQ(GetSuiteBroker(nullptr), nullptr);
  const HostStdParams noServices = {};
  EXPECT_EQ(GetSuiteBroker(&noServices), nullptr);
  EXPECT_EQ(GetSuiteBroker(tpixHostStdParams()), tpixSuiteBroker());
}

TEST(SuiteRegistry, ConcurrentReadersSeeOneSuite) {
  RegisterSuiteBroker(&kFakeBroker);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        if (CacheSuite() != &kFakeCache) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
