// Every test leaves no device context or bitmap alive: a listener names the
// test that leaked, and the run fails at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_test_hooks.h"

namespace {

std::vector<std::string>& Leakers() {
  static std::vector<std::string> names;
  return names;
}

class LeakListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = GdiTestLiveObjectCount(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (GdiTestLiveObjectCount() != before_) {
      Leakers().push_back(std::string(test.test_suite_name()) + "." + test.name());
    }
  }
  DWORD before_ = 0;
};

class NoLeakedObjects : public ::testing::Environment {
  void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new LeakListener); }
  void TearDown() override {
    for (const std::string& name : Leakers()) ADD_FAILURE() << name << " left GDI objects alive";
    EXPECT_EQ(GdiTestLiveObjectCount(), 0u);
  }
};

[[maybe_unused]] ::testing::Environment* const kNoLeakedObjects =
    ::testing::AddGlobalTestEnvironment(new NoLeakedObjects);

}  // namespace
