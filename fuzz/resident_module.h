// The module kept loaded for the fuzzer's whole life. libFuzzer reads the
// module's coverage counters where the module is mapped; a host that
// unloads the module when its last clip goes (as the adapters do between
// inputs) would leave it reading unmapped memory.
#pragma once
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

inline void KeepModuleLoaded(const char* path) {
  // Never closed: the one reference that outlives every host's own.
  if (dlopen(path, RTLD_NOW | RTLD_LOCAL) == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", dlerror());
    std::abort();
  }
}
