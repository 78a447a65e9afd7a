// The frei0r source "strobane" run by FFmpeg, GStreamer and MLT: its
// frames against the command's stills, with a colour changed through each
// host's own way of setting a frei0r parameter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_runner.h"
#include "editor_hosts.h"
#include "media_reader.h"

namespace adapter_test {
namespace {

using host_test::Picture;
using host_test::ReadMedia;
using host_test::ScratchFolder;

// Frames at 24 fps: head card (0.2 s), plain wipe (1.5 s), the 8 (3.0 s),
// the 4 with its sweep (7.8 s), the tail (10.95 s).
const std::vector<int64_t> kFrames = {4, 36, 72, 187, 262};

// Runs the host; answers the pictures of kFrames in order.
using FrameSource = std::function<std::vector<Picture>(const std::string& folder)>;

// Reads the first frame of each file. A file that yields no picture is left out, so the result can
// be shorter than the list and later pictures move up. The test therefore checks the count before
// it pairs pictures with frames.
std::vector<Picture> Pictures(const std::vector<std::string>& files) {
  std::vector<Picture> pictures;
  for (const std::string& file : files) {
    host_test::Media media = ReadMedia(file, {0});
    if (!media.pictures.empty()) pictures.push_back(media.pictures[0]);
  }
  return pictures;
}

std::vector<Picture> ThroughFfmpeg(const std::string& folder) {
  std::string select;
  for (int64_t f : kFrames) select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(f) + ")";
  // The rate parameter snaps FFmpeg's whole-millisecond times to frame starts.
  const ProgramResult result =
      RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                  "frei0r_src=size=320x180:framerate=24:filter_name=strobane:filter_params=24|0.2/0.4/0.8", "-vf",
                  "select=" + select, "-fps_mode", "passthrough", "-frames:v", std::to_string(kFrames.size()),
                  folder + "/ffmpeg-%d.png"},
                 Editors().frei0r);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> files;
  for (size_t i = 1; i <= kFrames.size(); ++i) files.push_back(folder + "/ffmpeg-" + std::to_string(i) + ".png");
  return Pictures(files);
}

std::vector<Picture> ThroughGstreamer(const std::string& folder) {
  const ProgramResult result = RunProgram(
      {"gst-launch-1.0", "-q", "frei0r-src-strobane", "num-buffers=" + std::to_string(kFrames.back() + 1), "wipe-r=0.2",
       "wipe-g=0.4", "wipe-b=0.8", "!", "video/x-raw,format=RGBA,width=320,height=180,framerate=24/1", "!",
       "videoconvert", "!", "pngenc", "!", "multifilesink", "location=" + folder + "/gst-%03d.png"},
      Editors().frei0r);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> files;
  for (int64_t f : kFrames) {
    char name[32];
    std::snprintf(name, sizeof name, "/gst-%03d.png", static_cast<int>(f));
    files.push_back(folder + name);
  }
  return Pictures(files);
}

// The out point is inclusive, so 263 gives 264 frames. FFV1 in RGB is lossless, which the exact
// comparison needs.
std::vector<Picture> ThroughMelt(const std::string& folder) {
  const std::string profile = WriteProfile(folder + "/profile", 320, 180, 24, 1, 1, 1);
  const std::string out = folder + "/melt.mkv";
  const ProgramResult result =
      RunProgram({"melt", "-quiet", "-profile", profile, "frei0r.strobane", "out=263", "wipe=#3366cc", "-consumer",
                  "avformat:" + out, "real_time=-1", "vcodec=ffv1", "pix_fmt=bgr0"},
                 Editors().frei0r);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return ReadMedia(out, kFrames).pictures;
}

struct HostCase {
  const char* name;
  FrameSource run;
  // GLib locks with futexes of its own, which ThreadSanitizer cannot see,
  // so GStreamer under it reports races all through its own code.
  bool underThreadSanitizer = true;
};

class Frei0rHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(Frei0rHost, FramesMatchTheStills) {
  const HostCase& c = GetParam();
#ifdef __SANITIZE_THREAD__
  if (!c.underThreadSanitizer) GTEST_SKIP() << c.name << " cannot run under ThreadSanitizer";
#endif
  ScratchFolder folder(std::string("frei0r-") + c.name);
  const std::vector<Picture> pictures = c.run(folder.path());
  ASSERT_EQ(pictures.size(), kFrames.size());
  for (size_t i = 0; i < kFrames.size(); ++i) {
    const Picture still = Still(folder.path(), kFrames[i], {"--size", "320x180", "--wipe", "#3366CC"});
    const Difference d = Compare(pictures[i], still);
    EXPECT_EQ(d.maxChannel, 0) << "frame " << kFrames[i] << ": " << d.shareAbove4 * 100 << "% of pixels off";
    SavePicture(pictures[i],
                host_test::KeptOutputFolder() + "/frei0r-" + c.name + "-frame-" + std::to_string(kFrames[i]) + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, Frei0rHost,
                         ::testing::Values(HostCase{"ffmpeg", ThroughFfmpeg},
                                           HostCase{"gstreamer", ThroughGstreamer, false},
                                           HostCase{"melt", ThroughMelt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adapter_test
