#include "cli/owner_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "cli/sequence_files.h"

namespace strobane_cli {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// Removes 'path' if its lock is free, holding the lock while it goes so
// that no render takes it up meanwhile.
void RemoveIfAbandoned(const std::string& path) {
  struct stat named {};
  if (lstat(path.c_str(), &named) != 0 || !(S_ISREG(named.st_mode) || S_ISDIR(named.st_mode))) return;
  const Descriptor held(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (held.get() < 0 || fstat(held.get(), &opened) != 0 || !SameFile(named, opened)) return;
  if (flock(held.get(), LOCK_EX | LOCK_NB) != 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

bool LockAsOwner(int descriptor, const std::string& path) {
  // A sweep holds the lock only while it removes: waiting for it is short.
  while (flock(descriptor, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  struct stat held {
  }, named{};
  return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

void RemoveAbandoned(const std::string& folder, const std::function<bool(std::string_view)>& isOurs) {
  for (const std::string& name : FolderEntries(folder))
    if (isOurs(name)) RemoveIfAbandoned(folder + name);
}

}  // namespace strobane_cli
