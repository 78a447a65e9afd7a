// The frames a host asks for in playback: the times of a steady frame rate,
// as the host writes them. Knowing the rate, the source can tell the times
// of the next frames before they are asked.
#pragma once
#include <cstdint>
#include <optional>

#include "frei0r/source_parameters.h"

namespace strobane_frei0r {

struct Cadence {
  int64_t num = 0;  // frames a second: num / den
  int64_t den = 1;
  bool milliseconds = false;  // the host writes whole milliseconds, rounded
  bool operator==(const Cadence&) const = default;
};

// The grid units of frame 'index' (from 0) as the host writes its time,
// taken to 'snap' as the source takes any time.
int64_t FrameUnits(const Cadence& cadence, int64_t index, const SnapRate& snap);

struct CadenceFrame {
  Cadence cadence;
  int64_t index = 0;
};

// The frame of 'cadence' whose units are 'units', if any.
std::optional<int64_t> FrameAt(const Cadence& cadence, int64_t units, const SnapRate& snap);

// A rate under which the units 'previous' then 'units' are two frames in a
// row, and the index of the second; none when no rate tried fits.
std::optional<CadenceFrame> CadenceOf(int64_t previous, int64_t units, bool milliseconds, const SnapRate& snap);

}  // namespace strobane_frei0r
