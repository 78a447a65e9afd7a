// The host's suite broker and the standard-parameters chain leading to it.
#include <cstddef>
#include <cstring>

#include "frames/suites.h"

// Answers suite requests by name and version with constant tables, and links kStdParams through
// kServices and kUtilities to GetSuiteBroker, which returns kBroker. The asserts pin the offsets
// at which a plug-in follows that chain, so a layout change stops the build. The broker keeps no
// state between calls, so acquiring and releasing need no pairing here.
static_assert(offsetof(HostStdParams, services) == 8);
static_assert(offsetof(HostServices, utilities) == 16);
static_assert(offsetof(HostUtilityFunctions, GetSuiteBroker) == 7 * sizeof(void*));

namespace tpix {
namespace {

// The version must match exactly: cache suite version 5 is refused although 6 is offered.
bool Offers(const char* name, int32_t version, const char* offeredName, int32_t offeredVersion) {
  return version == offeredVersion && std::strcmp(name, offeredName) == 0;
}

int32_t AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (suite == nullptr) return kTPixBadArgument;
  *suite = nullptr;
  // Caught before Offers, because strcmp must not be given null.
  if (name == nullptr) return kSuiteNotFound;
  if (Offers(name, version, kTPixCacheSuiteName, kTPixCacheSuiteVersion)) {
    *suite = CacheSuite();
  } else if (Offers(name, version, kTPixCreatorSuiteName, kTPixCreatorSuiteVersion)) {
    *suite = CreatorSuite();
  } else {
    return kSuiteNotFound;
  }
  return 0;
}

// Suites are static tables: nothing to give back.
int32_t ReleaseSuite(const char*, int32_t) { return 0; }

constexpr SuiteBroker kBroker = {AcquireSuite, ReleaseSuite};

const SuiteBroker* GetSuiteBroker() { return &kBroker; }

constexpr HostUtilityFunctions kUtilities = {{}, GetSuiteBroker};
constexpr HostServices kServices = {{}, &kUtilities};
constexpr int32_t kInterfaceVersion = 1;
constexpr HostStdParams kStdParams = {kInterfaceVersion, 0, &kServices};

}  // namespace
}  // namespace tpix

extern "C" {

const HostStdParams* tpixHostStdParams(void) { return &tpix::kStdParams; }
const SuiteBroker* tpixSuiteBroker(void) { return &tpix::kBroker; }

}  // extern "C"
