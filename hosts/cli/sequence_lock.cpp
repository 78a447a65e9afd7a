#include "cli/sequence_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// FNV-1a: a name that stays the same from one build to the next.
uint64_t NameHash(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Folder(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

}  // namespace

std::string SequenceTag(const NumberPattern& pattern) {
  const std::string folder = Folder(pattern.prefix);
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
  const std::string where = (error ? folder : canonical.string()) + "/" +
                            pattern.prefix.substr(pattern.prefix.find_last_of('/') + 1) + "%d" + pattern.suffix;
  char tag[20];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(NameHash(where)));
  return tag;
}

std::string SequenceLockPath(const NumberPattern& pattern) {
  const std::string folder = Folder(pattern.prefix);
  return (folder == "." ? std::string() : folder) + ".strobane-" + SequenceTag(pattern) + ".lock";
}

SequenceLock::SequenceLock(const NumberPattern& pattern, const std::string& shown) : path_(SequenceLockPath(pattern)) {
  // A lock file removed by the holder that ends just as this one opens it
  // is no lock: take it again until the locked file is the one named.
  for (int attempt = 0; attempt < 100; ++attempt) {
    descriptor_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw Failure("cannot write '" + shown + "': " + std::strerror(errno));
    if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(descriptor_);
      descriptor_ = -1;
      if (error == EWOULDBLOCK) throw Failure("another render is writing '" + shown + "' now; wait for it to end");
      throw Failure("cannot lock '" + path_ + "': " + std::strerror(error));
    }
    struct stat held, named;
    if (fstat(descriptor_, &held) == 0 && stat(path_.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return;
    close(descriptor_);
    descriptor_ = -1;
  }
  throw Failure("cannot lock '" + path_ + "'");
}

SequenceLock::~SequenceLock() {
  // Removed while still held, so no one takes a file about to go.
  unlink(path_.c_str());
  close(descriptor_);
}

}  // namespace strobane_cli
