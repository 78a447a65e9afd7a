// The outputs checked by MediaConch, as a delivery house checks them: its
// Matroska implementation checks on .mkv, and house policies (kept in
// policies/) that state what an MXF delivery requires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"
#include "tool_output.h"

namespace host_test {
namespace {

// MediaConch keeps a database in its home: one in the scratch folder.
std::string MediaConch(const ScratchFolder& folder, const std::vector<std::string>& args) {
  // env sets HOME for this one command and leaves the test's own environment alone.
  std::vector<std::string> all = {"HOME=" + folder.path(), "mediaconch"};
  all.insert(all.end(), args.begin(), args.end());
  return ToolOutput("env", all);
}

// Counts only matches that open a line, so the same words further along a line are left out.
size_t Count(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    if (at == 0 || text[at - 1] == '\n') ++count;
  return count;
}

// The name becomes both the test's suffix and part of its scratch folder, so it must be unique and
// hold only letters, digits and underscores.
struct PolicyCase {
  const char* name;
  std::vector<std::string> args;
  const char* policy;
  const char* failedRule;  // null: the file passes
};

class HousePolicy : public ::testing::TestWithParam<PolicyCase> {};

// Renders an MXF with the case's options, then has MediaConch judge it by the case's policy.
TEST_P(HousePolicy, MxfAsTheHouseRequires) {
  const PolicyCase& c = GetParam();
  ScratchFolder folder(std::string("mediaconch-") + c.name);
  const std::string out = folder.File("a.mxf");
  std::vector<std::string> args = {"render", out};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const std::string report =
      MediaConch(folder, {"--Policy=" + std::string(STROBANE_TEST_POLICIES) + "/" + c.policy, out});
  // Checked first, so that a tool that gave no output is not mistaken for a wrong verdict.
  ASSERT_FALSE(report.empty()) << "mediaconch did not run";
  if (c.failedRule == nullptr) {
    EXPECT_EQ(report.rfind("pass! ", 0), 0u) << report;
  } else {
    EXPECT_EQ(report.rfind("fail! ", 0), 0u) << report;
    // The named rule must be among the failures; a file that fails for some other reason alone
    // does not satisfy the case.
    EXPECT_NE(report.find(std::string("[fail:") + c.failedRule + "]"), std::string::npos) << report;
  }
}

// Each policy is met by one case and broken by another: eight channels at 25 pass the 1080p25
// XDCAM policy, two channels miss its sound track rule, and the progressive render fails the
// interlaced policy.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, HousePolicy,
    ::testing::Values(
        PolicyCase{"xdcam", {"--rate", "25", "--channels", "8"}, "xdcam_hd422_1080p25.xml", nullptr},
        PolicyCase{
            "xdcam_two_tracks", {"--rate", "25", "--channels", "2"}, "xdcam_hd422_1080p25.xml", "eight sound tracks"},
        PolicyCase{"xdcam_1080i", {"--size", "1080i50", "--tracks", "8x1"}, "xdcam_hd422_1080i25.xml", nullptr},
        PolicyCase{"xdcam_progressive", {"--rate", "25", "--channels", "8"}, "xdcam_hd422_1080i25.xml", "interlaced"},
        PolicyCase{"dnxhd", {"--rate", "25", "--codec", "dnxhd", "--channels", "4"}, "dnxhd_185x_1080p25.xml", nullptr},
        PolicyCase{"dnxhd_2997", {"--rate", "29.97", "--codec", "dnxhd"}, "dnxhd_185x_1080p25.xml", "DNxHD 185x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two sound tracks, one stereo and one of two mono tracks, would be a guess from the option alone,
// so the test rests on the reports: the default one must open with a pass, the text one gives the
// single checks.
TEST(MediaConch, MkvPassesTheMatroskaImplementationChecks) {
  ScratchFolder folder("mediaconch-mkv");
  const std::string out = folder.File("a.mkv");
  const CommandResult result = RunStrobane({"render", out, "--size", "640x360", "--tracks", "1x2,2x1"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(MediaConch(folder, {out}).rfind("pass! ", 0), 0u);
  const std::string report = MediaConch(folder, {"--Format=text", out});
  EXPECT_NE(report.find("MediaConch EBML Implementation Checker"), std::string::npos) << report;
  // The floor on passes gives the zero failures below their meaning: a report with no check lines
  // would also count no failures.
  EXPECT_GT(Count(report, "pass -- "), 100u) << report;
  EXPECT_EQ(Count(report, "fail -- "), 0u) << report;
}

}  // namespace
}  // namespace host_test
