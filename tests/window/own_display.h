// An X server of the test program's own. Xvfb chooses a free display
// number itself and reports it when it accepts connections, so parallel
// runs never race for a number, and the server dies with this process
// even when the program is killed.
#pragma once
#include <sys/types.h>

#include <string>

namespace window_test {

class OwnDisplay {
 public:
  // Starts Xvfb and points DISPLAY at it; error() says why when it could not.
  OwnDisplay();
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace window_test
