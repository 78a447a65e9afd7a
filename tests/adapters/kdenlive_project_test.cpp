// Kdenlive's path without Kdenlive: a project as Kdenlive saves one holding
// the shipped clip on its timeline (the clip in the bin, a copy on V1 with
// its sound hidden and one on A1 with its picture hidden, each track a
// tractor of two playlists, the tracks joined by Kdenlive's own mix and
// blend over a black track), rendered headless by melt, as Kdenlive's
// render does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_runner.h"
#include "editor_hosts.h"
#include "media_reader.h"

namespace adapter_test {
namespace {

using host_test::FirstAbove;
using host_test::Media;
using host_test::ReadMedia;
using host_test::ScratchFolder;

constexpr int kGap = 25;      // the clip starts a second into the timeline
// MLT's in and out points are both inclusive, so the clip's out is 274, and a timeline of 25 + 275
// frames ends at 299.
constexpr int kLength = 275;  // 11 s at 25 fps
// Joined from adjacent literals at compile time, so the macro must expand to a string literal. The
// clip is itself an MLT document, hence the "xml" service wherever this path is the resource.
constexpr const char* kClip = STROBANE_SOURCE_DIR "/docs/clips/leader-atsc_720p_25.mlt";

// A timeline copy of bin clip 2: Kdenlive's '<id>_video' or '<id>_audio'.
std::string ClipCopy(const std::string& id, bool video) {
  std::ostringstream x;
  // MLT hands "set." properties on to the frames, where a test_ flag of 1 marks that part as
  // having no real content. The video copy thus carries test_audio 1 and test_image 0, and the
  // audio copy the reverse.
  x << "  <producer id=\"" << id << "\" in=\"0\" out=\"" << kLength - 1 << "\">\n"
    << "    <property name=\"length\">" << kLength << "</property>\n"
    << "    <property name=\"eof\">pause</property>\n"
    << "    <property name=\"resource\">" << kClip << "</property>\n"
    << "    <property name=\"mlt_service\">xml</property>\n"
    << "    <property name=\"kdenlive:id\">2</property>\n"
    << "    <property name=\"kdenlive:clip_type\">0</property>\n"
    << "    <property name=\"set.test_audio\">" << (video ? 1 : 0) << "</property>\n"
    << "    <property name=\"set.test_image\">" << (video ? 0 : 1) << "</property>\n"
    << "  </producer>\n";
  return x.str();
}

// One of Kdenlive's tracks: a tractor of two playlists, the clip after a
// blank on the first.
std::string Track(int n, const std::string& clip, bool audio) {
  // Two ids a track keep them unique across the project: track 0 has playlist0 and playlist1,
  // track 1 has playlist2 and playlist3.
  const std::string a = "playlist" + std::to_string(2 * n), b = "playlist" + std::to_string(2 * n + 1);
  // Names what the track suppresses, not what it plays: the sound track hides "video".
  const char* hide = audio ? "video" : "audio";
  std::ostringstream x;
  x << "  <playlist id=\"" << a << "\">\n";
  if (audio) x << "    <property name=\"kdenlive:audio_track\">1</property>\n";
  // The blank pushes the clip's frame 0 to timeline frame 25. The entry's in and out count from
  // the clip's own start, so they stay 0 and 274.
  x << "    <blank length=\"" << kGap << "\"/>\n"
    << "    <entry producer=\"" << clip << "\" in=\"0\" out=\"" << kLength - 1 << "\">\n"
    << "      <property name=\"kdenlive:id\">2</property>\n"
    << "    </entry>\n"
    << "  </playlist>\n"
    << "  <playlist id=\"" << b << "\">\n";
  if (audio) x << "    <property name=\"kdenlive:audio_track\">1</property>\n";
  // The second playlist closes without an entry. The tractor still lists it as a track, and spans
  // gap and clip together, frames 0 to 299.
  x << "  </playlist>\n"
    << "  <tractor id=\"tractor" << n << "\" in=\"0\" out=\"" << kGap + kLength - 1 << "\">\n";
  if (audio) x << "    <property name=\"kdenlive:audio_track\">1</property>\n";
  x << "    <property name=\"kdenlive:trackheight\">67</property>\n"
    << "    <track hide=\"" << hide << "\" producer=\"" << a << "\"/>\n"
    << "    <track hide=\"" << hide << "\" producer=\"" << b << "\"/>\n"
    << "  </tractor>\n";
  return x.str();
}

std::string Project() {
  const int out = kGap + kLength - 1;
  std::ostringstream x;
  // Order matters in this document: elements refer by id to ones defined before them, and melt
  // plays the last producer defined, so tractor2 must come after the bin. The transitions count
  // tractor2's tracks from 0: black is 0, the sound track 1 and the picture track 2. So mix joins
  // 1 onto 0 and qtblend 2 onto 0; reordering the tracks means changing a_track and b_track too.
  x << "<?xml version='1.0' encoding='utf-8'?>\n"
    << "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\" title=\"leader on the timeline\">\n"
    << "  <profile description=\"HD 720p 25 fps\" width=\"1280\" height=\"720\" progressive=\"1\""
       " sample_aspect_num=\"1\" sample_aspect_den=\"1\" display_aspect_num=\"16\" display_aspect_den=\"9\""
       " frame_rate_num=\"25\" frame_rate_den=\"1\" colorspace=\"709\"/>\n"
    << "  <producer id=\"producer0\" in=\"0\" out=\"" << out << "\">\n"
    << "    <property name=\"length\">2147483647</property>\n"
    << "    <property name=\"eof\">continue</property>\n"
    << "    <property name=\"resource\">black</property>\n"
    << "    <property name=\"aspect_ratio\">1</property>\n"
    << "    <property name=\"mlt_service\">color</property>\n"
    << "    <property name=\"kdenlive:playlistid\">black_track</property>\n"
    << "    <property name=\"mlt_image_format\">rgba</property>\n"
    << "    <property name=\"set.test_audio\">0</property>\n"
    << "  </producer>\n"
    << ClipCopy("2_audio", false) << Track(0, "2_audio", true) << ClipCopy("2_video", true)
    << Track(1, "2_video", false) << "  <producer id=\"producer2\" in=\"0\" out=\"" << kLength - 1 << "\">\n"
    << "    <property name=\"resource\">" << kClip << "</property>\n"
    << "    <property name=\"mlt_service\">xml</property>\n"
    << "    <property name=\"kdenlive:id\">2</property>\n"
    << "  </producer>\n"
    << "  <playlist id=\"main_bin\">\n"
    << "    <property name=\"kdenlive:docproperties.version\">1.1</property>\n"
    << "    <property name=\"xml_retain\">1</property>\n"
    << "    <entry producer=\"producer2\" in=\"0\" out=\"" << kLength - 1 << "\"/>\n"
    << "  </playlist>\n"
    << "  <tractor id=\"tractor2\" global_feed=\"1\" in=\"0\" out=\"" << out << "\">\n"
    << "    <track producer=\"producer0\"/>\n"
    << "    <track producer=\"tractor0\"/>\n"
    << "    <track producer=\"tractor1\"/>\n"
    << "    <transition id=\"transition0\">\n"
    << "      <property name=\"a_track\">0</property>\n"
    << "      <property name=\"b_track\">1</property>\n"
    << "      <property name=\"mlt_service\">mix</property>\n"
    << "      <property name=\"kdenlive_id\">mix</property>\n"
    << "      <property name=\"internal_added\">237</property>\n"
    << "      <property name=\"always_active\">1</property>\n"
    << "      <property name=\"accepts_blanks\">1</property>\n"
    << "      <property name=\"sum\">1</property>\n"
    << "    </transition>\n"
    << "    <transition id=\"transition1\">\n"
    << "      <property name=\"a_track\">0</property>\n"
    << "      <property name=\"b_track\">2</property>\n"
    << "      <property name=\"version\">0.1</property>\n"
    << "      <property name=\"mlt_service\">qtblend</property>\n"
    << "      <property name=\"kdenlive_id\">qtblend</property>\n"
    << "      <property name=\"internal_added\">237</property>\n"
    << "      <property name=\"always_active\">1</property>\n"
    << "    </transition>\n"
    << "  </tractor>\n"
    << "</mlt>\n";
  return x.str();
}

TEST(KdenliveProject, RendersTheLeadersFramesAndItsBlipOnTheTimeline) {
  ScratchFolder folder("kdenlive-project");
  const std::string project = folder.File("leader.kdenlive");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before melt opens it.
  std::ofstream(project) << Project();

  // Frames of the timeline: black before the clip, the wipe, the 4 and the 2.
  const int64_t wipe = 3 * 25 / 2, four = 195, two = 9 * 25;
  const std::string out = folder.File("rendered.mkv");
  // FFV1 and float PCM lose nothing, which lets pictures be compared exactly. A negative real_time
  // keeps melt from dropping frames to hold the pace.
  const ProgramResult result =
      RunProgram({"melt", "-quiet", project, "-consumer", "avformat:" + out, "real_time=-1", "vcodec=ffv1",
                  "pix_fmt=bgr0", "acodec=pcm_f32le", "frequency=48000", "channels=2"},
                 Editors().mlt);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The order of this list fixes the indexes used below: picture 0 is the last black frame, 24,
  // and 1 to 3 are the wipe, the 4 and the 2.
  const Media media = ReadMedia(out, {kGap - 1, kGap + wipe, kGap + four, kGap + two});
  EXPECT_EQ(media.video.frames, kGap + kLength);
  ASSERT_EQ(media.pictures.size(), 4u);
  // Starts false for a picture without pixels, which the loop would otherwise pass as black.
  bool black = !media.pictures[0].rgb.empty();
  for (const uint8_t channel : media.pictures[0].rgb) black = black && channel == 0;
  EXPECT_TRUE(black) << "the black track before the clip";
  const std::vector<std::string> options = {"--size", "1280x720", "--rate", "25"};
  // Starts past the black picture; the loop must name its frames in the order they were read.
  int i = 1;
  for (const int64_t frame : {wipe, four, two}) {
    const Difference d = Compare(media.pictures[i++], Still(folder.path(), frame, options));
    EXPECT_EQ(d.maxChannel, 0) << "leader frame " << frame << " at timeline frame " << kGap + frame;
  }
  // Picture 2 is the 4, at 25 + 195 = 220, the number in the file name.
  SavePicture(media.pictures[2], host_test::KeptOutputFolder() + "/kdenlive-project-frame-220.png");

  // The blip on the 2 from A1 alone: a second late, sample for sample the
  // command's at the module's full scale.
  const host_test::CommandResult wav =
      host_test::RunStrobane({"render", folder.File("leader.wav"), "--rate", "25", "--level", "0", "--quiet"});
  ASSERT_EQ(wav.exitCode, 0) << wav.err;
  const Media sound = ReadMedia(folder.File("leader.wav"));
  const int64_t blip = FirstAbove(sound.audio.samples, 0.0f);
  // The 2 begins at 9 s, 9 * 48000 = 432000. The blip's first sample is zero, so the first one
  // above zero is the next.
  EXPECT_EQ(blip, 432000 + 1) << "the command's blip on the 2";
  // The gap of 25 frames at 25 fps is one second, 48000 samples, so the blip is expected at
  // 480001.
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 48000 + blip);
  // Guards the loop below, whose highest index into the rendered sound is 48000 + 433999.
  ASSERT_GE(media.audio.samples.size(), static_cast<size_t>(48000 + 434000));
  double worst = 0;
  // These 2000 samples, about 42 ms from the start of the 2, cover slightly more than one frame of
  // 1920.
  for (int64_t k = 432000; k < 434000; ++k)
    worst = std::max(worst, std::abs(double{media.audio.samples[48000 + k]} - sound.audio.samples[k]));
  // The sound has passed through the clip, its track and the mix, so a difference below a
  // thousandth of full scale is accepted.
  EXPECT_LT(worst, 1e-3) << "the blip at the clip's level";
  // 300 * 48000 / 25 = 576000: the sound lasts as long as the picture. The count is one value per
  // moment, although the file has two channels.
  EXPECT_EQ(static_cast<int64_t>(media.audio.samples.size()), (kGap + kLength) * 48000 / 25);
}

}  // namespace
}  // namespace adapter_test
