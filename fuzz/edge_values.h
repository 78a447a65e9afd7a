// Numbers a fuzzer takes from its input: mostly ordinary ones, often the
// edges a host may pass (zero, negative, one past a limit, the type's
// extremes, any bit pattern), so that refusals are reached as often as work.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz/fuzz_input.h"

// Mostly in [low, usual], sometimes anywhere in [low, high], else an edge.
inline int32_t TakeInt(FuzzInput& input, int32_t low, int32_t usual, int32_t high) {
  const uint8_t kind = input.Take<uint8_t>();
  const uint32_t bits = input.Take<uint32_t>();
  const auto within = [bits](int64_t from, int64_t to) {
    return static_cast<int32_t>(from + static_cast<int64_t>(bits % static_cast<uint64_t>(to - from + 1)));
  };
  switch (kind % 16) {
    case 0: return 0;
    case 1: return -1;
    case 2: return -static_cast<int32_t>(bits & 0xFFFF) - 1;
    case 3: return std::numeric_limits<int32_t>::min();
    case 4: return std::numeric_limits<int32_t>::max();
    case 5: return static_cast<int32_t>(bits);
    case 6: return low > std::numeric_limits<int32_t>::min() ? low - 1 : low;
    case 7: return high < std::numeric_limits<int32_t>::max() ? high + 1 : high;
    case 8:
    case 9: return within(low, high);
    default: return within(low, usual);
  }
}

// Mostly in [low, high], often NaN, an infinity, -1, 0, 1e19, a denormal or
// any bit pattern.
inline double TakeDouble(FuzzInput& input, double low, double high) {
  const uint8_t kind = input.Take<uint8_t>();
  const uint64_t bits = input.Take<uint64_t>();
  switch (kind % 16) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return -1.0;
    case 4: return 0.0;
    case 5: return 1e19;
    case 6: return -1e19;
    case 7: return std::numeric_limits<double>::denorm_min();
    case 8: {
      double any;
      std::memcpy(&any, &bits, sizeof any);
      return any;
    }
    default: return low + (high - low) * (static_cast<double>(bits >> 11) / 9007199254740992.0);
  }
}

// The same for a float, whose bit patterns are taken as floats.
inline float TakeFloat(FuzzInput& input, float low, float high) {
  const uint8_t kind = input.Take<uint8_t>();
  const uint32_t bits = input.Take<uint32_t>();
  switch (kind % 16) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -std::numeric_limits<float>::infinity();
    case 3: return -1.0f;
    case 4: return 0.0f;
    case 5: return 1e19f;
    case 6: return std::numeric_limits<float>::max();
    case 7: return std::numeric_limits<float>::denorm_min();
    case 8: {
      float any;
      std::memcpy(&any, &bits, sizeof any);
      return any;
    }
    default: return low + (high - low) * (static_cast<float>(bits >> 8) / 16777216.0f);
  }
}
