// Every writer checks for a stop after its final flush and before its output
// takes its name: a stop then leaves nothing, neither output nor temporary.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "cli/cli_error.h"
#include "cli/container_writer.h"
#include "cli/png_sequence_writer.h"
#include "cli/raw_frame_writer.h"
#include "cli/y4m_writer.h"
#include "common/tpix_frame.h"

namespace strobane_cli {
namespace {

namespace fs = std::filesystem;

// Runs seven output names through the writers, each name twice in a freshly emptied folder. Open
// picks the writer from the kind ClassifyOutput found, and WriteAndFinish feeds it before calling
// Finish. The first pass throws from the callback given to Finish and expects an empty folder; the
// second lets the callback return and expects the output. Each writer sits in a block of its own,
// so it is destroyed before the folder is looked at.
std::unique_ptr<MediaWriter> Open(const OutputTarget& target, const LeaderFormat& format) {
  switch (target.kind) {
    case OutputKind::kPngSequence: return OpenPngSequenceWriter(target, format);
    case OutputKind::kRawFile: return OpenRawFrameWriter(target, format);
    case OutputKind::kY4mFile: return OpenY4mWriter(target, format);
    default: return OpenContainerWriter(target, format, 1);
  }
}

// Three frames and their sound, then Finish with the given check.
void WriteAndFinish(MediaWriter& writer, const LeaderFormat& format, const std::function<void()>& beforeCommit) {
  const TPixReference frame = NewTPixFrame(format.size, format.aspect);
  // The preparer stays null for a writer that wants no pictures; the same question guards its use
  // in the loop.
  const std::unique_ptr<PicturePreparer> preparer = writer.wantsPictures() ? writer.NewPreparer() : nullptr;
  const std::vector<float> sound(2000, 0.25f);
  for (int64_t index = 0; index < 3; ++index) {
    if (writer.wantsPictures()) writer.WritePicture(index, preparer->Prepare(frame.get()));
    if (writer.wantsSound()) writer.WriteSound(sound.data(), sound.size());
  }
  writer.Finish(beforeCommit);
}

TEST(WriterCommit, AStopAfterTheFlushLeavesNothing) {
  const fs::path folder = fs::temp_directory_path() / ("strobane-commit-" + std::to_string(getpid()));
  LeaderFormat format;
  format.size = {64, 36};
  for (const char* name : {"a.mov", "a.mp4", "a.mkv", "a.wav", "a.y4m", "a.bgrx", "%04d.png"}) {
    // The second pass of the name before has left its output here, which would fail the check for
    // an empty folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / name).string();
    const OutputTarget target = ClassifyOutput(path);
    {
      const std::unique_ptr<MediaWriter> writer = Open(target, format);
      EXPECT_THROW(WriteAndFinish(*writer, format, [] { throw Interrupted(SIGTERM); }), Interrupted) << name;
    }
    // The streamed message is evaluated only when the check fails, so there is then an entry for
    // the iterator to point at.
    EXPECT_TRUE(fs::is_empty(folder)) << name << ": " << fs::directory_iterator(folder)->path();
    {
      const std::unique_ptr<MediaWriter> writer = Open(target, format);
      WriteAndFinish(*writer, format, [] {});
    }
    // Pictures are numbered 0 to 2, so FrameName(2) is the last of the sequence; the other kinds
    // write to the path itself.
    const std::string written = target.kind == OutputKind::kPngSequence ? target.pattern.FrameName(2) : path;
    EXPECT_TRUE(fs::exists(written)) << name << ": without a stop the output is there";
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace strobane_cli
