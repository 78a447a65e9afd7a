/*
 * Bundles the suites and module handle afresh on each call, while the registry keeps the acquired
 * suite pointers between calls.
 */
#include "entry/frame_services_lookup.h"

#include "entry/module_object.h"
#include "entry/suite_registry.h"

namespace strobane {

FrameServices LookUpFrameServices() {
  FrameServices services;
  services.cache = CacheSuite();
  services.creator = CreatorSuite();
  services.module = ThisModule().GetNativeModule();
  return services;
}

}  // namespace strobane
