/*
 * Asks for a larger buffer when a descriptor is a pipe, and writes a whole block however many
 * calls that takes. The two functions share no state: a pipe left at its old size only means more
 * waiting in WriteFully.
 */
#include "cli/output_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// The largest pipe an unprivileged process may ask for.
int PipeLimit() {
  int limit = kPipeBytes;
  if (FILE* file = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
    if (std::fscanf(file, "%d", &limit) != 1) limit = kPipeBytes;
    std::fclose(file);
  }
  return std::min(limit, kPipeBytes);
}

}  // namespace

void EnlargePipe(int descriptor) {
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  const int wanted = PipeLimit();
  // A pipe already at or above the wanted size is not shrunk.
  if (fcntl(descriptor, F_GETPIPE_SZ) < wanted) fcntl(descriptor, F_SETPIPE_SZ, wanted);
}

void WriteFully(int descriptor, const void* data, size_t size, const std::string& what) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    // Interrupted before any byte went out, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw Failure("cannot write " + what + ": " + std::strerror(errno));
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace strobane_cli
