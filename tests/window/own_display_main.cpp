// The window test programs' main: the tests run on a display of their own.
#include <gtest/gtest.h>

#include <cstdio>

#include "window/own_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const window_test::OwnDisplay display;
  if (!display.error().empty()) {
    std::fprintf(stderr, "window tests: %s\n", display.error().c_str());
    return 1;
  }
  return RUN_ALL_TESTS();
}
