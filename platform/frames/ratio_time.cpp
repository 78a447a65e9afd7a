// moxmediatypes::RatioTimeToTime: rational seconds to ticks, exactly.
#include <limits>

#include "frames/host_suites.h"
#include "frames/wide_uint.h"

namespace moxmediatypes {
namespace {

// |value| without overflow for the most negative value.
uint64_t Magnitude(long long value) {
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

// The sign is set aside and the magnitudes are multiplied in a wide value, as the product can pass
// 64 bits. For 1/508032000000 s the division gives quotient 0 and remainder 254016000000, exactly
// half the divisor, so it rounds to 1 tick; the negative gives -1.
TickTime RatioTimeToTime(const boost::rational<long long>& seconds) {
  constexpr TickTime kMax = std::numeric_limits<TickTime>::max();
  constexpr TickTime kMin = std::numeric_limits<TickTime>::min();
  const long long numerator = seconds.numerator();
  const long long denominator = seconds.denominator();
  const bool negative = (numerator < 0) != (denominator < 0);
  if (numerator == 0) return 0;
  // Reached only with a non-zero numerator, whose sign alone picks the end of the range.
  if (denominator == 0) return negative ? kMin : kMax;

  const uint64_t divisor = Magnitude(denominator);
  const tpix::WideQuotient division =
      tpix::DivideWide(tpix::MultiplyWide(Magnitude(numerator), static_cast<uint64_t>(kTicksPerSecond)), divisor);
  // Halves round away from zero: up in magnitude when 2r >= d.
  const bool roundUp = division.remainder >= divisor - division.remainder;
  uint64_t ticks = division.quotient.low;
  bool overflow = division.quotient.high != 0;
  if (roundUp && ++ticks == 0) overflow = true;

  // The negative side reaches one further: 2^63 is the magnitude of kMin. Negating in unsigned
  // arithmetic below keeps that case from overflowing.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(kMax);
  if (overflow || ticks > limit) return negative ? kMin : kMax;
  return negative ? static_cast<TickTime>(uint64_t{0} - ticks) : static_cast<TickTime>(ticks);
}

}  // namespace moxmediatypes
