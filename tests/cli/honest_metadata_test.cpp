// What a QC report reads of a file's provenance: the vendor code in the
// ProRes frames, the encoder tag of the container, and a .mov rate the
// container cannot store refused before any work.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "command_runner.h"
#include "tool_output.h"

namespace host_test {
namespace {

// A ProRes frame: its size, "icpf", the header's size and version, then the vendor.
std::string VendorOf(const std::string& packet) { return packet.size() < 16 ? "" : packet.substr(12, 4); }

// extra is appended to a common render command, and vendor is the four characters expected in the
// frame.
struct VendorCase {
  const char* name;
  std::vector<std::string> extra;
  const char* vendor;
};

class ProresVendor : public ::testing::TestWithParam<VendorCase> {};

TEST_P(ProresVendor, FramesCarryTheCodeAsked) {
  const VendorCase& c = GetParam();
  ScratchFolder folder(std::string("vendor-") + c.name);
  const std::string out = folder.File("a.mov");
  std::vector<std::string> args = {"render", out, "--size", "64x48", "--rate", "12"};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string packet = FirstVideoPacket(out);
  // This must stop the test on a short packet: substr throws when its start lies past the end, and
  // VendorOf answers with an empty string below 16 bytes.
  ASSERT_GE(packet.size(), 16u);
  // The vendor's offset means something only in a ProRes frame, so the marker at bytes 4 to 7 is
  // checked before bytes 12 to 15 are compared.
  EXPECT_EQ(packet.substr(4, 4), "icpf");
  EXPECT_EQ(VendorOf(packet), c.vendor);
}

// The two encoders write different codes when none is asked for; a code given with --prores-vendor
// must replace either default.
INSTANTIATE_TEST_SUITE_P(
    Encoders, ProresVendor,
    ::testing::Values(VendorCase{"default", {}, "fmpg"},
                      VendorCase{"ks_default", {"--prores-encoder", "prores_ks"}, "Lavc"},
                      VendorCase{"asked", {"--prores-vendor", "apl0"}, "apl0"},
                      VendorCase{"ks_asked", {"--prores-encoder", "prores_ks", "--prores-vendor", "apl0"}, "apl0"}),
    [](const auto& info) { return std::string(info.param.name); });

// "ap l" has four characters, so length alone does not decide. An empty code is refused too, not
// taken as no code given. The output folder does not exist, yet the message must be about the
// code.
TEST(ProresVendor, RefusesACodeNotFourCharacters) {
  for (const char* bad : {"apl", "apl00", "ap l", ""}) {
    const CommandResult result = RunStrobane({"render", "/nonexistent/a.mov", "--prores-vendor", bad});
    EXPECT_EQ(result.exitCode, 2) << bad;
    EXPECT_NE(result.err.find("bad vendor code"), std::string::npos) << result.err;
  }
}

// encoders lists video first, then audio. name is separate from output because a googletest name
// may not contain the dot of "a.mov".
struct EncoderTagCase {
  const char* output;
  const char* key;  // as ffprobe names the container's tag
  const char* encoders;
  const char* name;
};

class EncoderTag : public ::testing::TestWithParam<EncoderTagCase> {};

TEST_P(EncoderTag, NamesStrobaneItsVersionAndTheEncoders) {
  const EncoderTagCase& c = GetParam();
  ScratchFolder folder("encoder-tag");
  const std::string out = folder.File(c.output);
  const CommandResult result = RunStrobane({"render", out, "--size", "64x48", "--rate", "12"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // nw=1 leaves out the section wrappers, so the output is plain key=value lines for ProbeValue to
  // search.
  const std::string probe =
      ToolOutput("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", out});
  // STROBANE_VERSION has to be a quoted string, since it is joined to the literals around it. The
  // whole value is compared, so extra text in the tag fails.
  EXPECT_EQ(ProbeValue(probe, c.key), std::string("Strobane " STROBANE_VERSION ", ") + c.encoders) << probe;
}

INSTANTIATE_TEST_SUITE_P(Containers, EncoderTag,
                         ::testing::Values(EncoderTagCase{"a.mov", "TAG:encoder", "prores, pcm_s24le", "mov"},
                                           EncoderTagCase{"a.mp4", "TAG:encoder", "libx264, aac", "mp4"},
                                           EncoderTagCase{"a.mkv", "TAG:ENCODER", "ffv1, flac", "mkv"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit is tested from both sides: 256 is refused and 255 renders.
TEST(MovRate, RefusedBeforeAnyFrameNamingTheLimit) {
  ScratchFolder folder("mov-rate");
  const std::string out = folder.File("a.mov");
  const auto start = std::chrono::steady_clock::now();
  // A large raster at this rate is slow to render, which gives the time limit below its meaning.
  const CommandResult result = RunStrobane({"render", out, "--size", "1920x1080", "--rate", "256"});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("rate 256: .mov stores at most 255 frames a second"), std::string::npos) << result.err;
  EXPECT_LT(seconds, 2.0) << "refused before the work";
  EXPECT_FALSE(std::filesystem::exists(out));
  // This run writes to the same path, so it has to follow the check that no file exists.
  const CommandResult edge = RunStrobane({"render", out, "--size", "64x48", "--rate", "255"});
  EXPECT_EQ(edge.exitCode, 0) << edge.err;
}

}  // namespace
}  // namespace host_test
