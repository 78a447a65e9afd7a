/*
 * Draws one status line over itself on standard error and wipes it before other text is printed
 * there. Update limits how often Draw runs, Draw prints what ProgressLine builds, and the drawn_
 * flag tells Clear whether there is a line to wipe. Stage and Finish both clear first, so their
 * text starts on an empty line.
 */
#include "cli/progress_bar.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace strobane_cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 28;

std::string Clock(double seconds) {
  // Rounded up, so 61.2 seconds shows as 1:02 and 0:00 appears only when nothing is left.
  const auto whole = static_cast<long>(std::ceil(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string ProgressLine(int64_t done, int64_t total, const std::string& unit, double elapsedSeconds) {
  // A total of zero counts as complete, which also avoids dividing by zero.
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  // Pads to the full width: 66 of 264 is a quarter, so 7 marks and 21 dashes.
  bar.resize(kBarWidth, '-');
  const double rate = elapsedSeconds > 0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
  const std::string left = rate > 0 ? Clock(static_cast<double>(total - done) / rate) + " left" : "--:-- left";
  const std::string rateUnit = unit == "frames" ? "fps" : unit + "/s";
  char text[160];
  std::snprintf(text, sizeof text, "%3d%% [%s] %lld/%lld %s  %.1f %s  %s", static_cast<int>(fraction * 100),
                bar.c_str(), static_cast<long long>(done), static_cast<long long>(total), unit.c_str(), rate,
                rateUnit.c_str(), left.c_str());
  return text;
}

ProgressBar::ProgressBar(int64_t total, std::string unit, bool enabled, bool verbose)
    : total_(total),
      unit_(std::move(unit)),
      enabled_(enabled),
      verbose_(verbose),
      start_(std::chrono::steady_clock::now()) {}

void ProgressBar::SetTotal(int64_t total, std::string unit) {
  // The clock keeps running from construction; only the goal and its unit change.
  total_ = total;
  unit_ = std::move(unit);
}

void ProgressBar::Stage(const std::string& line) {
  if (!verbose_) return;
  // The bar comes back with the next update.
  Clear();
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

ProgressBar::~ProgressBar() { Clear(); }

double ProgressBar::elapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressBar::Update(int64_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first update and the one that reaches the total are drawn whatever the interval, so the
  // bar doesn't stop short of 100%.
  if (drawn_ && now - lastDraw_ < kRedrawInterval && done < total_) return;
  lastDraw_ = now;
  Draw(done);
}

void ProgressBar::Draw(int64_t done) {
  // The carriage return goes back to the line's start, and the escape sequence erases what a
  // longer earlier line left behind.
  std::fprintf(stderr, "\r%s\x1b[K", ProgressLine(done, total_, unit_, elapsedSeconds()).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  drawn_ = false;
}

void ProgressBar::Finish(const std::string& summary) {
  Clear();
  if (enabled_ || verbose_) std::fprintf(stderr, "%s\n", summary.c_str());
}

}  // namespace strobane_cli
