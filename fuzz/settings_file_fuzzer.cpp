// The settings-file loader on arbitrary file contents: a file it accepts is
// exactly one record, and saving that record and loading it back gives the
// same bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/settings_file.h"

namespace {

// A file in memory, named through /proc/self/fd.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("settings", 0)) {
    if (fd_ < 0) std::abort();
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }
  std::string Hold(const uint8_t* data, size_t size) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

std::string SavedPath() {
  const auto folder = std::filesystem::temp_directory_path() / ("strobane-settings-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return (folder / "saved.settings").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  static const std::string saved = SavedPath();
  LeaderSettings loaded;
  try {
    loaded = strobane_cli::LoadSettingsFile(file.Hold(data, size));
  } catch (const std::runtime_error&) {
    return 0;  // refused with a message
  }
  if (size != sizeof(LeaderSettings) || std::memcmp(&loaded, data, size) != 0) std::abort();
  strobane_cli::SaveSettingsFile(saved, loaded);
  const LeaderSettings again = strobane_cli::LoadSettingsFile(saved);
  if (std::memcmp(&again, &loaded, sizeof loaded) != 0) std::abort();
  return 0;
}
