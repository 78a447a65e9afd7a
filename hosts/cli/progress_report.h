// Machine-readable progress for scripts and front ends: a block of
// key=value lines for each update, the last block ending "progress=end",
// the others "progress=continue".
//   frame=120
//   total_frames=264
//   fps=48.20
//   out_time_us=5005000
//   out_time=00:00:05.005000
//   speed=2.01x
//   progress=continue
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace strobane_cli {

struct ProgressPoint {
  int64_t frames = 0;  // written so far (0 for sound alone)
  int64_t totalFrames = 0;
  double outSeconds = 0;  // of the output's time written so far
  double elapsedSeconds = 0;
};

// One block of lines; 'end' marks the last.
std::string ProgressBlock(const ProgressPoint& point, bool end);

class ProgressReport {
 public:
  // "-": standard output; a FIFO (whose reader has a second to come) or a
  // device, written into; otherwise a file, created or truncated, links
  // followed. Throws Failure when it cannot be opened.
  explicit ProgressReport(const std::string& target);
  ~ProgressReport();
  ProgressReport(const ProgressReport&) = delete;
  ProgressReport& operator=(const ProgressReport&) = delete;

  // Writes a block at most every half second; throws Failure when it
  // cannot be written.
  void Update(const ProgressPoint& point);
  // Writes the last block and closes the file; throws Failure when it
  // cannot be written.
  void Finish(const ProgressPoint& point);

 private:
  void Write(const ProgressPoint& point, bool end);

  std::string target_;
  int descriptor_ = -1;
  bool owned_ = false;
  bool written_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace strobane_cli
