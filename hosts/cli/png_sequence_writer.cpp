#include "cli/png_sequence_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/leftover_names.h"
#include "cli/owner_lock.h"
#include "cli/png_encoder.h"
#include "cli/sequence_files.h"
#include "cli/sequence_lock.h"
#include "cli/sequence_names.h"

namespace strobane_cli {
namespace {

class PngPreparer : public PicturePreparer {
 public:
  PngPreparer(const FrameSize& size, const PixelAspect& aspect) : encoder_(size, aspect) {}
  PreparedPicture Prepare(TPixHandle frame) override { return {nullptr, encoder_.Encode(frame)}; }

 private:
  PngEncoder encoder_;
};

// A hidden folder beside the frames that holds the new ones until all are
// written; removed with whatever is still in it. It is locked as this
// render's own, and making one first removes those of the pattern left by
// renders that are gone.
class StagingFolder {
 public:
  StagingFolder(const NumberPattern& pattern, const std::string& shown) {
    const std::string folder = PatternFolder(pattern);
    const std::string tag = SequenceTag(pattern);
    RemoveAbandoned(folder, [&tag](std::string_view entry) { return IsStagingFolderOf(entry, tag); });
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = folder + StagingFolderTemplate(tag);
      if (mkdtemp(path.data()) == nullptr) throw Failure("cannot write '" + shown + "': " + std::strerror(errno));
      lock_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock_ >= 0 && LockAsOwner(lock_, path)) {
        path_ = path;
        return;
      }
      if (lock_ < 0) throw Failure("cannot write '" + shown + "': " + std::strerror(errno));
      close(lock_);
      lock_ = -1;
    }
    throw Failure("cannot write '" + shown + "'");
  }
  ~StagingFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    close(lock_);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  std::string File(int64_t index) const { return path_ + "/" + std::to_string(index) + ".png"; }

 private:
  std::string path_;
  int lock_ = -1;
};

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& shown) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure("cannot write '" + shown + "': " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error = errno;
      close(fd);
      throw Failure("cannot write '" + shown + "': " + std::strerror(error));
    }
    done += static_cast<size_t>(written);
  }
  if (close(fd) != 0) throw Failure("cannot write '" + shown + "': " + std::strerror(errno));
}

// The sequence is written whole or not at all: every frame goes to the
// staging folder, and only once all are there do they replace the files
// under their names. Until then an earlier sequence stays as it was.
class PngSequenceWriter : public MediaWriter {
 public:
  PngSequenceWriter(const OutputTarget& target, const LeaderFormat& format)
      : target_(target), format_(format), lock_(target.pattern, target.path) {
    // Fails here, before any drawing, when the folder cannot take the files.
    staging_.emplace(target_.pattern, target_.path);
    PngEncoder check(format.size, format.aspect);
  }

  bool wantsPictures() const override { return true; }
  bool wantsSound() const override { return false; }
  std::unique_ptr<PicturePreparer> NewPreparer() const override {
    return std::make_unique<PngPreparer>(format_.size, format_.aspect);
  }

  void WritePicture(int64_t index, PreparedPicture picture) override {
    if (!picture.repeat) last_ = std::move(picture.bytes);
    WriteWholeFile(staging_->File(index), last_, target_.pattern.FrameName(index));
    written_ = index + 1;
  }

  void WriteSound(const float*, size_t) override {}

  void Finish(const std::function<void()>& beforeCommit) override {
    beforeCommit();
    for (int64_t index = 0; index < written_; ++index) {
      const std::string name = target_.pattern.FrameName(index);
      if (rename(staging_->File(index).c_str(), name.c_str()) != 0)
        throw Failure("cannot write '" + name + "': " + std::strerror(errno));
    }
    // The sequence replaces the earlier one whole: its frames beyond the new
    // ones (or before a later --start-number) go.
    for (const std::string& name : StaleFrames(target_.pattern, written_))
      if (unlink(name.c_str()) != 0 && errno != ENOENT)
        throw Failure("cannot remove '" + name + "' of the earlier sequence: " + std::strerror(errno));
  }

 private:
  OutputTarget target_;
  LeaderFormat format_;
  SequenceLock lock_;  // before the staging folder, released after it is gone
  std::optional<StagingFolder> staging_;
  int64_t written_ = 0;
  std::vector<uint8_t> last_;  // the file of the last frame that was not a repeat
};

}  // namespace

std::unique_ptr<MediaWriter> OpenPngSequenceWriter(const OutputTarget& target, const LeaderFormat& format) {
  return std::make_unique<PngSequenceWriter>(target, format);
}

}  // namespace strobane_cli
