/*
 * Writes a file under a temporary name and moves it to its final name at the end. The constructor
 * clears abandoned temporaries, then opens and locks a new one; Write fills it and Commit closes
 * and renames it. The lock is a second descriptor that outlives the writing one, up to the rename
 * or the removal.
 */
#include "cli/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "cli/cli_error.h"
#include "cli/leftover_names.h"
#include "cli/owner_lock.h"

namespace strobane_cli {
namespace {

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

}  // namespace

StagedFile::StagedFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  struct stat existing;
  // Refused at once, since renaming onto a folder would fail only after all the data had been
  // written.
  if (stat(finalPath_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    throw Failure(CannotWrite(finalPath_, EISDIR));
  const size_t slash = finalPath_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : finalPath_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
  RemoveAbandoned(folder, [&base](std::string_view entry) { return IsStagedFileOf(entry, base); });
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath_ = folder + StagedFileName(base, static_cast<unsigned>(random()));
    // 0666 under the umask, as the final file would be made by any tool.
    descriptor_ = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno != EEXIST) throw Failure(CannotWrite(finalPath_, errno));
    // O_EXCL found the name in use, so another random one is tried.
    if (descriptor_ < 0) continue;
    // The same open file: closing the writing descriptor keeps the lock.
    lock_ = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (lock_ >= 0 && LockAsOwner(lock_, temporaryPath_)) return;
    // errno is saved first because the closes may change it. The destructor does not run when a
    // constructor throws, so the descriptors must be closed here.
    const int error = lock_ < 0 ? errno : 0;
    CloseDescriptor();
    if (error != 0) throw Failure(CannotWrite(finalPath_, error));
  }
  throw Failure(CannotWrite(finalPath_, EEXIST));
}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  // Removed while the lock is still held, so the temporary has an owner for as long as its name
  // exists.
  if (!committed_) unlink(temporaryPath_.c_str());
  CloseDescriptor();
}

void StagedFile::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // write may take fewer bytes than offered, so the loop carries on from where it stopped.
    const ssize_t written = write(descriptor_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw Failure(CannotWrite(finalPath_, errno));
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void StagedFile::CloseDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
  if (lock_ >= 0) close(lock_);
  descriptor_ = lock_ = -1;
}

void StagedFile::Commit() {
  // Some file systems report a failed write only at close, so the result is checked before the
  // rename can replace a good file.
  if (descriptor_ >= 0 && close(descriptor_) != 0) {
    // The descriptor is gone even when close fails; -1 keeps the destructor from closing it again.
    descriptor_ = -1;
    throw Failure(CannotWrite(finalPath_, errno));
  }
  descriptor_ = -1;
  if (rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) throw Failure(CannotWrite(finalPath_, errno));
  committed_ = true;
  CloseDescriptor();
}

}  // namespace strobane_cli
