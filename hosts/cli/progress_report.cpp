/*
 * Writes progress as text blocks to standard output, a stream or a file. The constructor chooses
 * the descriptor and records whether it is the object's own to close; Update and Finish both go
 * through Write, which formats a block with ProgressBlock and sends it whole. Finish comes last,
 * because it closes an owned descriptor.
 */
#include "cli/progress_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/cli_error.h"
#include "cli/output_file.h"
#include "cli/output_pipe.h"

namespace strobane_cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(500);

std::string ClockText(int64_t microseconds) {
  char text[48];
  // Each unit is divided out and then reduced by the next larger one: 65005000 microseconds give
  // 00:01:05.005000. Hours are not reduced, so they may pass 99.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%06lld", static_cast<long long>(microseconds / 3600000000),
                static_cast<long long>(microseconds / 60000000 % 60),
                static_cast<long long>(microseconds / 1000000 % 60), static_cast<long long>(microseconds % 1000000));
  return text;
}

}  // namespace

std::string ProgressBlock(const ProgressPoint& point, bool end) {
  // Rounded once, so that out_time_us and out_time state the same instant.
  const auto micro = static_cast<int64_t>(std::llround(point.outSeconds * 1e6));
  const double fps = point.elapsedSeconds > 0 ? static_cast<double>(point.frames) / point.elapsedSeconds : 0.0;
  const double speed = point.elapsedSeconds > 0 ? point.outSeconds / point.elapsedSeconds : 0.0;
  char text[384];
  std::snprintf(text, sizeof text,
                "frame=%lld\ntotal_frames=%lld\nfps=%.2f\nout_time_us=%lld\nout_time=%s\nspeed=%.3gx\nprogress=%s\n",
                static_cast<long long>(point.frames), static_cast<long long>(point.totalFrames), fps,
                static_cast<long long>(micro), ClockText(micro).c_str(), speed, end ? "end" : "continue");
  return text;
}

ProgressReport::ProgressReport(const std::string& target) : target_(target) {
  if (target == "-") {
    descriptor_ = STDOUT_FILENO;
    return;
  }
  // A log read as it grows: written in place, not staged.
  const ResolvedPath resolved = CheckOutputPath(target, true, "progress report");
  if (JudgeOutputPath(resolved.kind, true) == PathAction::kStream) {
    descriptor_ = OpenStream(resolved.path, target);
  } else {
    descriptor_ = open(resolved.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw Failure("cannot write progress to '" + target + "': " + std::strerror(errno));
  }
  // Set only after a successful open; standard output returns earlier and so is left open for the
  // rest of the program.
  owned_ = true;
}

ProgressReport::~ProgressReport() {
  if (owned_ && descriptor_ >= 0) close(descriptor_);
}

void ProgressReport::Update(const ProgressPoint& point) {
  const auto now = std::chrono::steady_clock::now();
  // The first block goes out at once; later ones that come within the interval are dropped, not
  // queued.
  if (written_ && now - last_ < kInterval) return;
  last_ = now;
  written_ = true;
  Write(point, false);
}

void ProgressReport::Finish(const ProgressPoint& point) {
  // Not subject to the interval, so the closing block is written even straight after an update.
  Write(point, true);
  if (!owned_) return;
  const int descriptor = descriptor_;
  // Given up before closing, so that the destructor doesn't close the same number again when the
  // throw below is taken.
  descriptor_ = -1;
  // Some file systems report a failed write only at close, so its result counts as well.
  if (close(descriptor) != 0) throw Failure("cannot write progress to '" + target_ + "': " + std::strerror(errno));
}

void ProgressReport::Write(const ProgressPoint& point, bool end) {
  const std::string block = ProgressBlock(point, end);
  WriteFully(descriptor_, block.data(), block.size(),
             target_ == "-" ? "progress to standard output" : "progress to '" + target_ + "'");
}

}  // namespace strobane_cli
