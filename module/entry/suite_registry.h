// The module's registry of suites acquired from the host's broker.
#pragma once
#include <cstdint>

#include "frames/host_suites.h"

namespace strobane {

// The broker at the end of the standard-parameters chain, or null.
const SuiteBroker* GetSuiteBroker(const HostStdParams* hostParams);

// Counts registrations; holds the first broker.
void RegisterSuiteBroker(const SuiteBroker* broker);

// resultNoSuiteBroker without a broker; otherwise the cached pointer or the
// broker's answer, whose output is cached even after a failure.
int32_t AcquireCachedSuite(const char* name, int32_t version, const void** suite);

// Null when the suite cannot be had.
const TPixCacheSuite* CacheSuite();
const TPixCreatorSuite* CreatorSuite();

}  // namespace strobane
