#include "cli/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// ".NAME.01234567.part" is 15 bytes longer than NAME: a long name is cut so
// that the temporary's stays within the 255 bytes a file name may have.
constexpr size_t kLongestBase = 255 - 15;

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

}  // namespace

StagedFile::StagedFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  struct stat existing;
  if (stat(finalPath_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    throw Failure(CannotWrite(finalPath_, EISDIR));
  const size_t slash = finalPath_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : finalPath_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
    temporaryPath_ = folder + "." + base.substr(0, kLongestBase) + "." + tag + ".part";
    // 0666 under the umask, as the final file would be made by any tool.
    descriptor_ = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return;
    if (errno != EEXIST) throw Failure(CannotWrite(finalPath_, errno));
  }
  throw Failure(CannotWrite(finalPath_, EEXIST));
}

StagedFile::~StagedFile() {
  CloseDescriptor();
  if (!committed_) unlink(temporaryPath_.c_str());
}

void StagedFile::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(descriptor_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw Failure(CannotWrite(finalPath_, errno));
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void StagedFile::CloseDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}

void StagedFile::Commit() {
  if (descriptor_ >= 0 && close(descriptor_) != 0) {
    descriptor_ = -1;
    throw Failure(CannotWrite(finalPath_, errno));
  }
  descriptor_ = -1;
  if (rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) throw Failure(CannotWrite(finalPath_, errno));
  committed_ = true;
}

}  // namespace strobane_cli
