/*
 * Resolves an output name to the path that is really written, judges it, and then either stages a
 * file or opens a stream. OutputFile runs these steps in its constructor and holds one of the two,
 * a staged file or a descriptor, for Write to use. Commit must be called for a staged file to take
 * its final name.
 */
#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "cli/cli_error.h"
#include "cli/output_pipe.h"

namespace strobane_cli {
namespace {

constexpr int kMostLinks = 40;  // as the system follows them
constexpr auto kReaderWait = std::chrono::seconds(1);

// Keeps the trailing slash, so a name can be appended directly; a path without a slash gives an
// empty folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string CannotWrite(const std::string& name, int error) {
  return "cannot write '" + name + "': " + std::strerror(error);
}

// A link whose target is not made yet: its name, followed link by link.
ResolvedPath FollowDanglingLinks(std::string path) {
  // The hop limit ends a circle of links, which would otherwise be followed for ever.
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return {PathKind::kAbsent, path};
    if (!S_ISLNK(info.st_mode)) return {PathKindOf(info.st_mode), path};
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return {PathKind::kAbsent, path};
    const std::string next(target, static_cast<size_t>(length));
    // A relative target counts from the link's own folder: "a/link" pointing to "../b/x" becomes
    // "a/../b/x".
    path = next.front() == '/' ? next : FolderOf(path) + next;
  }
  return {PathKind::kAbsent, path};
}

}  // namespace

// lstat looks at the name itself and stat at what it leads to. A link for which stat fails is
// followed by hand, to find where the new file would be made.
ResolvedPath ResolvePath(const std::string& name) {
  struct stat followed {
  }, own{};
  const bool link = lstat(name.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  if (stat(name.c_str(), &followed) != 0)
    return link ? FollowDanglingLinks(name) : ResolvedPath{PathKind::kAbsent, name};
  const PathKind kind = PathKindOf(followed.st_mode);
  // A FIFO or a device is opened by the name itself (it may be a link the
  // system makes up, such as /dev/stdout); a file is replaced where it is.
  if (!link || kind != PathKind::kRegular) return {kind, name};
  char* real = realpath(name.c_str(), nullptr);
  if (real == nullptr) return {kind, name};
  ResolvedPath resolved{kind, real};
  std::free(real);
  return resolved;
}

ResolvedPath CheckOutputPath(const std::string& name, bool streamable, const std::string& what) {
  const ResolvedPath resolved = ResolvePath(name);
  if (JudgeOutputPath(resolved.kind, streamable) == PathAction::kRefuse)
    throw Failure(RefusalText(name, resolved.kind, what));
  // Replacing through a link stages the new file in the target's folder, so that folder must allow
  // writing and searching; testing it here fails before any work is done.
  if (resolved.path != name && JudgeOutputPath(resolved.kind, streamable) == PathAction::kReplace) {
    const std::string folder = FolderOf(resolved.path);
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
      throw Failure("cannot write '" + name + "' through its link to '" + resolved.path + "': " + std::strerror(errno));
  }
  return resolved;
}

int OpenStream(const std::string& path, const std::string& shown) {
  struct stat info {};
  const bool fifo = stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  if (!fifo) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) throw Failure(CannotWrite(shown, errno));
    return descriptor;
  }
  // Opened without blocking, so that a FIFO nobody reads fails in a second
  // instead of holding the command; then written to as usual.
  const auto deadline = std::chrono::steady_clock::now() + kReaderWait;
  while (true) {
    // Opening a FIFO this way fails with ENXIO while it has no reader; that error alone is
    // retried, every 10 ms until the deadline.
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
      // Back to blocking, so that a slow reader makes writes wait instead of fail with EAGAIN.
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
      return descriptor;
    }
    if (errno != ENXIO) throw Failure(CannotWrite(shown, errno));
    if (std::chrono::steady_clock::now() >= deadline)
      throw Failure("nothing reads the FIFO '" + shown + "': start its reader first (waited 1 s)");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

OutputFile::OutputFile(const std::string& name, bool streamable, const std::string& what) : name_(name) {
  const ResolvedPath resolved = CheckOutputPath(name, streamable, what);
  if (JudgeOutputPath(resolved.kind, streamable) == PathAction::kStream) {
    stream_ = OpenStream(resolved.path, name);
    EnlargePipe(stream_);
  } else {
    staged_.emplace(resolved.path);
  }
}

OutputFile::~OutputFile() {
  // Reached with an open stream when Commit was not called.
  if (stream_ >= 0) close(stream_);
}

void OutputFile::Write(const void* data, size_t size) { WriteFully(descriptor(), data, size, "'" + name_ + "'"); }

void OutputFile::Commit() {
  if (staged_) return staged_->Commit();
  const int descriptor = stream_;
  // Cleared before closing, so the destructor cannot close the same number again, even when the
  // throw below is taken. A second Commit on a stream would close -1 and throw.
  stream_ = -1;
  // The result is checked because a write error may be reported only at close.
  if (close(descriptor) != 0) throw Failure(CannotWrite(name_, errno));
}

}  // namespace strobane_cli
