// The two rules by which the module truncates a floating-point value to 32
// bits. They differ on purpose: one answers as the host's conversion does,
// the other keeps a derived length in range.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Toward zero; out-of-range and NaN give INT32_MIN, the value the host's
// 32-bit conversion produces, without undefined behaviour.
inline int32_t TruncateToInt32OrIndefinite(float value) {
  if (!(value > -2147483649.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Toward zero, saturating at the 32-bit range; NaN gives 0.
inline int32_t TruncateToInt32Saturated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
