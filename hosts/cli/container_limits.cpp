#include "cli/container_limits.h"

#include <string>

#include "cli/cli_error.h"

namespace strobane_cli {

void RefuseContainerLimits(const OutputTarget& target, const LeaderFormat& format, const char* subcommand) {
  if (target.kind != OutputKind::kMov) return;
  const FrameRate& rate = format.rate;
  if (int64_t{rate.timeScale} <= int64_t{kMovMaxFramesPerSecond} * rate.sampleSize) return;
  const std::string text = rate.sampleSize == 1
                               ? std::to_string(rate.timeScale)
                               : std::to_string(rate.timeScale) + "/" + std::to_string(rate.sampleSize);
  throw UsageError(
      "rate " + text + ": .mov stores at most " + std::to_string(kMovMaxFramesPerSecond) + " frames a second",
      subcommand);
}

}  // namespace strobane_cli
