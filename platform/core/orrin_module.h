// The host's module object: the plug-in's own instance handle.
#pragma once
#include "gdi/win32.h"

namespace Orrin {

class Module {
 public:
  static Module* Create(HINSTANCE instance);  // caller owns the result
  HINSTANCE GetNativeModule() const { return instance_; }

 private:
  explicit Module(HINSTANCE instance) : instance_(instance) {}
  HINSTANCE instance_;
};

}  // namespace Orrin
