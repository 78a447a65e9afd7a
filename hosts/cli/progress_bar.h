// A one-line progress bar on standard error: frames done, frames per
// second and time left. Draws nothing unless enabled (a terminal, not --quiet).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace strobane_cli {

class ProgressBar {
 public:
  // 'verbose': the stage lines and the closing line are printed even
  // where the bar is not drawn.
  ProgressBar(int64_t total, std::string unit, bool enabled, bool verbose = false);
  ~ProgressBar();  // clears the line if the bar was left drawn
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void SetTotal(int64_t total, std::string unit);
  void Update(int64_t done);
  // A line of its own above the bar, when verbose.
  void Stage(const std::string& line);
  // Clears the bar and prints one closing line.
  void Finish(const std::string& summary);
  double elapsedSeconds() const;

 private:
  void Draw(int64_t done);
  void Clear();

  int64_t total_;
  std::string unit_;
  bool enabled_;
  bool verbose_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();
// The line printed as the bar: for tests and for the drawing itself.
std::string ProgressLine(int64_t done, int64_t total, const std::string& unit, double elapsedSeconds);

}  // namespace strobane_cli
