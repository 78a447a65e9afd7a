#include "entry/suite_registry.h"

#include <atomic>
#include <functional>
#include <map>
#include <utility>

#include "abi/selectors.h"
#include "core/recursive_mutex.h"

namespace strobane {

namespace {

// Orders by the name constant's identity (std::less gives pointers a total
// order), then by version.
struct SuiteKeyOrder {
  bool operator()(const std::pair<const char*, int32_t>& a, const std::pair<const char*, int32_t>& b) const {
    if (a.first != b.first) return std::less<const char*>()(a.first, b.first);
    return a.second < b.second;
  }
};

// The module's only shared mutable state, set up when the library loads.
struct SuiteRegistry {
  moxcore::threads::RecursiveMutex mutex;
  int32_t registrations = 0;
  const SuiteBroker* broker = nullptr;
  // Keyed by the identity of the name constant, then the version.
  std::map<std::pair<const char*, int32_t>, const void*, SuiteKeyOrder> suites;
};

SuiteRegistry gRegistry;
std::atomic<const TPixCacheSuite*> gCacheSuite{nullptr};
std::atomic<const TPixCreatorSuite*> gCreatorSuite{nullptr};

const char kCacheSuiteName[] = kTPixCacheSuiteName;
const char kCreatorSuiteName[] = kTPixCreatorSuiteName;

template <class Suite>
const Suite* CachedSuite(std::atomic<const Suite*>& cached, const char* name, int32_t version) {
  if (const Suite* suite = cached.load(std::memory_order_acquire)) return suite;
  const void* acquired = nullptr;
  if (AcquireCachedSuite(name, version, &acquired) != resultOK) acquired = nullptr;
  const Suite* suite = static_cast<const Suite*>(acquired);
  cached.store(suite, std::memory_order_release);
  return suite;
}

}  // namespace

const SuiteBroker* GetSuiteBroker(const HostStdParams* hostParams) {
  if (hostParams == nullptr || hostParams->services == nullptr) return nullptr;
  const HostUtilityFunctions* utilities = hostParams->services->utilities;
  if (utilities == nullptr || utilities->GetSuiteBroker == nullptr) return nullptr;
  return utilities->GetSuiteBroker();
}

void RegisterSuiteBroker(const SuiteBroker* broker) {
  moxcore::threads::RecursiveMutex::ScopedLock lock(gRegistry.mutex);
  if (gRegistry.registrations++ == 0 || gRegistry.broker == nullptr) gRegistry.broker = broker;
}

int32_t AcquireCachedSuite(const char* name, int32_t version, const void** suite) {
  moxcore::threads::RecursiveMutex::ScopedLock lock(gRegistry.mutex);
  if (gRegistry.broker == nullptr) return resultNoSuiteBroker;
  const auto key = std::make_pair(name, version);
  if (auto found = gRegistry.suites.find(key); found != gRegistry.suites.end()) {
    *suite = found->second;
    return resultOK;
  }
  const int32_t result = gRegistry.broker->AcquireSuite(name, version, suite);
  // Entered even after a failure: a suite that cannot be had is not asked for again.
  gRegistry.suites[key] = *suite;
  return result;
}

const TPixCacheSuite* CacheSuite() { return CachedSuite(gCacheSuite, kCacheSuiteName, kTPixCacheSuiteVersion); }

const TPixCreatorSuite* CreatorSuite() {
  return CachedSuite(gCreatorSuite, kCreatorSuiteName, kTPixCreatorSuiteVersion);
}

}  // namespace strobane
