#include "frei0r/host_cadence.h"

#include <cmath>

namespace strobane_frei0r {
namespace {

// The usual rates, tried when the rate parameter is not set or does not fit.
constexpr Cadence kUsualRates[] = {
    {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1},  {48, 1},  {50, 1},
    {60000, 1001}, {60, 1}, {12, 1}, {15, 1},       {100, 1}, {120, 1},
};

// Frames with more than this many frames a second are not drawn ahead.
constexpr int64_t kMostIndex = int64_t{1} << 40;

double HostSeconds(const Cadence& cadence, int64_t index) {
  if (!cadence.milliseconds) return static_cast<double>(index * cadence.den) / static_cast<double>(cadence.num);
  // Whole milliseconds, halves away from zero.
  const int64_t ms = (2 * index * 1000 * cadence.den + cadence.num) / (2 * cadence.num);
  return static_cast<double>(ms) / 1000;
}

}  // namespace

int64_t FrameUnits(const Cadence& cadence, int64_t index, const SnapRate& snap) {
  if (index < 0 || index > kMostIndex || cadence.num <= 0 || cadence.den <= 0) return -1;
  return SourceTimeUnits(HostSeconds(cadence, index), snap);
}

std::optional<int64_t> FrameAt(const Cadence& cadence, int64_t units, const SnapRate& snap) {
  if (units < 0 || cadence.num <= 0 || cadence.den <= 0) return std::nullopt;
  const double near = std::round(static_cast<double>(units) * static_cast<double>(cadence.num) /
                                 (static_cast<double>(kSourceTimeScale) * static_cast<double>(cadence.den)));
  if (!(near >= 0 && near <= static_cast<double>(kMostIndex))) return std::nullopt;
  // Snapping may put two frames on one unit: the first of them.
  for (int64_t index = static_cast<int64_t>(near) - 1; index <= static_cast<int64_t>(near) + 1; ++index)
    if (FrameUnits(cadence, index, snap) == units) return index;
  return std::nullopt;
}

std::optional<CadenceFrame> CadenceOf(int64_t previous, int64_t units, bool milliseconds, const SnapRate& snap) {
  if (previous < 0 || units <= previous) return std::nullopt;
  auto fits = [&](Cadence cadence) -> std::optional<CadenceFrame> {
    cadence.milliseconds = milliseconds;
    const std::optional<int64_t> index = FrameAt(cadence, units, snap);
    if (index && *index > 0 && FrameUnits(cadence, *index - 1, snap) == previous) return CadenceFrame{cadence, *index};
    return std::nullopt;
  };
  if (snap.num > 0)
    if (auto found = fits({snap.num, snap.den})) return found;
  for (const Cadence& rate : kUsualRates)
    if (auto found = fits(rate)) return found;
  // Any rate whose frames start on whole units, counted from 0.
  if (!milliseconds) return fits({kSourceTimeScale, units - previous});
  return std::nullopt;
}

}  // namespace strobane_frei0r
