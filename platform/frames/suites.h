// The host's two suites, as the broker hands them out.
#pragma once
#include "frames/host_suites.h"

namespace tpix {

const TPixCacheSuite* CacheSuite();
const TPixCreatorSuite* CreatorSuite();

}  // namespace tpix
