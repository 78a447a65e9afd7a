// The one place where an exception inside a selector's work becomes the
// result code the host sees.
#pragma once
#include <cstdint>
#include <exception>
#include <new>

#include "abi/selectors.h"

namespace strobane {

// The work's own answer; resultOutOfMemory when it ran out of memory;
// otherFailure for any other standard exception.
template <class Work>
int32_t ResultOfWork(Work&& work, int32_t otherFailure) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return resultOutOfMemory;
  } catch (const std::exception&) {
    return otherFailure;
  }
}

}  // namespace strobane
