// What the host-side library throws when the module cannot be loaded, will
// not describe a clip, or refuses a frame or a block of sound.
#pragma once
#include <stdexcept>

namespace strobane_host_common {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace strobane_host_common
