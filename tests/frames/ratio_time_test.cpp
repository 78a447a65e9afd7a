// Rational seconds to ticks, and the 128-bit arithmetic beneath.
#include <cstdint>
#include <limits>
#include <random>

#include "frames/host_suites.h"
#include "frames/wide_uint.h"
#include "frames_fixture.h"

namespace frames_test {
namespace {

using moxmediatypes::RatioTimeToTime;
using moxmediatypes::TickTime;
using Rational = boost::rational<long long>;

// The ends of both integer types appear in the cases below, where results beyond the tick range
// must stop at its ends instead of wrapping round.
constexpr long long kMaxLL = std::numeric_limits<long long>::max();
constexpr long long kMinLL = std::numeric_limits<long long>::min();
constexpr TickTime kMaxTicks = std::numeric_limits<TickTime>::max();
constexpr TickTime kMinTicks = std::numeric_limits<TickTime>::min();
// Ticks in one second. The factors make common frame times exact: 1/30 s is 8467200000 ticks.
// There are only twelve factors of two, so dividing by 8192, which is 2^13, leaves a half tick and
// exercises the rounding.
constexpr long long kTicks = 254016000000LL;  // 2^12 * 3^4 * 5^6 * 7^2

// A time in seconds as a fraction, and the ticks it must give.
struct TickCase {
  long long numerator;
  long long denominator;
  TickTime ticks;
};

// Expected values worked out with exact rational arithmetic.
constexpr TickCase kCases[] = {
    {0, 1, 0},
    {1, 1, 254016000000LL},
    {1, 30, 8467200000LL},
    {1001, 30000, 8475667200LL},
    {-2, 1, -508032000000LL},
    {228, 30, 1930521600000LL},  // 38/5
    // K / 8192 = 31007812.5 exactly: halves go away from zero.
    {1, 8192, 31007813LL},
    {-1, 8192, -31007813LL},
    {3, 8192, 93023438LL},
    {-3, 8192, -93023438LL},
    {137438953473LL, 8192, 4261681299487007813LL},
    {-137438953473LL, 8192, -4261681299487007813LL},
    // Quarters round to the nearer tick.
    {1, 16384, 15503906LL},
    {3, 16384, 46511719LL},
    {-3, 16384, -46511719LL},
    // The largest whole second count that fits, and the first that does not.
    {36310201LL, 1, 9223372017216000000LL},
    {-36310201LL, 1, -9223372017216000000LL},
    {36310202LL, 1, kMaxTicks},
    {-36310202LL, 1, kMinTicks},
    // Exactly the ends of the range.
    {kMaxLL, kTicks, kMaxTicks},
    {kMinLL, kTicks, kMinTicks},
    {kMaxLL, kTicks - 1, kMaxTicks},
    {-kMaxLL, kTicks - 1, kMinTicks},
    {kMaxLL, 1, kMaxTicks},
    {kMinLL, 1, kMinTicks},
    {-kMaxLL, 3, kMinTicks},
    {123456789012345678LL, 1000000007LL, kMaxTicks},
    // Denominators near the top of the range.
    {1, kMaxLL, 0},
    {kMaxLL - 1, kMaxLL, 254016000000LL},
    {-(kMaxLL - 1), kMaxLL, -254016000000LL},
    {kMaxLL, kMaxLL - 1, 254016000000LL},
    {9007199254740993LL, 9223372036854775783LL, 248062500LL},
    {5000000000000000000LL, 7777777777777777777LL, 163296000000LL},
    {-490155569200976048LL, 349849823035130055LL, -355888009278LL},
    {-710974927459284527LL, 604040176776943107LL, -298985090921LL},
    {-4783923260488021105LL, 6162800389654800218LL, -197181958542LL},
    {1650798041842600967LL, 1244268287729722102LL, 337008601386LL},
    {8258772313671944433LL, 8092893053338039096LL, 259222541828LL},
    {-6766730261175167285LL, 7706509411383837903LL, -223039726842LL},
    {-43550050319698726LL, 11679678579607LL, -947150172550452LL},
    {-79867044293120347LL, 87104697260438LL, -232909449906046LL},
    {564459033937334469LL, 655919258131426LL, 218596457089992LL},
};

// Each fraction passes through boost::rational, which reduces it first, so the function sees
// 228/30 as 38/5.
TEST(RatioTimeToTimeTest, MatchesExactValues) {
  for (const TickCase& c : kCases) {
    const Rational seconds(c.numerator, c.denominator);
    EXPECT_EQ(RatioTimeToTime(seconds), c.ticks) << c.numerator << "/" << c.denominator;
  }
}

TEST(RatioTimeToTimeTest, EqualRationalsGiveEqualTicks) {
  // Normalisation happens before the call; 60 / -30 becomes -2 / 1.
  EXPECT_EQ(RatioTimeToTime(Rational(60, -30)), -508032000000LL);
  // Both are 10.01 seconds: 300300/30000 reduces to 1001/100.
  EXPECT_EQ(RatioTimeToTime(Rational(1001 * 300, 30000)), RatioTimeToTime(Rational(1001, 100)));
  EXPECT_EQ(RatioTimeToTime(Rational(0, -7)), 0);
}

#ifdef __SIZEOF_INT128__
// A reference over native 128-bit integers, where the build has them.
TickTime Reference(long long numerator, long long denominator) {
  // A 64-bit numerator times a tick count below 2^38 stays under 2^102, so the product cannot
  // overflow 128 bits.
  const __int128 product = static_cast<__int128>(numerator) * kTicks;
  const __int128 quotient = product / denominator;
  const __int128 remainder = product % denominator;  // same sign as product
  __int128 rounded = quotient;
  const __int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
  // Division cuts toward zero, so a remainder of half the denominator or more moves the result one
  // tick away from zero. For 3/8192 the quotient is 93023437 with remainder 4096; twice that is
  // 8192, so the result is 93023438.
  if (twice >= denominator) rounded += product < 0 ? -1 : 1;
  // The limits are applied while the value is still 128 bits wide, since narrowing first would
  // lose the overflow.
  if (rounded > kMaxTicks) return kMaxTicks;
  if (rounded < kMinTicks) return kMinTicks;
  return static_cast<TickTime>(rounded);
}

TEST(RatioTimeToTimeTest, AgreesWithNative128BitArithmetic) {
  // The fixed seed lets a failure be repeated with the same build.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    const int shift = static_cast<int>(random() % 63);
    // Shifting by a random amount spreads the values over all magnitudes; plain 64-bit values
    // would nearly all be huge and end at the limits.
    long long numerator = static_cast<long long>(random() >> (random() % 64));
    if (random() & 1) numerator = -numerator;
    // The first shift clears the sign bit, so the denominator cannot be negative.
    long long denominator = static_cast<long long>((random() >> 1) >> shift);
    // boost::rational throws on a zero denominator, which the shifts can produce.
    if (denominator == 0) denominator = 1;
    const Rational seconds(numerator, denominator);
    // The reference gets the reduced fraction with its positive denominator, as its rounding test
    // needs: it compares twice the remainder with the denominator directly.
    ASSERT_EQ(RatioTimeToTime(seconds), Reference(seconds.numerator(), seconds.denominator()))
        << seconds.numerator() << "/" << seconds.denominator();
  }
}

TEST(WideUintTest, MultiplyAndDivideMatchNative) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t a = random() >> (random() % 64);
    const uint64_t b = random() >> (random() % 64);
    // Setting the lowest bit rules out division by zero. It also makes every divisor here odd; the
    // test below has the even ones.
    const uint64_t divisor = (random() >> (random() % 64)) | 1u;
    const tpix::WideUint product = tpix::MultiplyWide(a, b);
    const unsigned __int128 expected = static_cast<unsigned __int128>(a) * b;
    ASSERT_EQ(product.high, static_cast<uint64_t>(expected >> 64));
    ASSERT_EQ(product.low, static_cast<uint64_t>(expected));
    const tpix::WideQuotient division = tpix::DivideWide(product, divisor);
    // With a small divisor the quotient itself needs more than 64 bits, so both of its halves are
    // compared.
    const unsigned __int128 quotient = expected / divisor;
    ASSERT_EQ(division.quotient.high, static_cast<uint64_t>(quotient >> 64));
    ASSERT_EQ(division.quotient.low, static_cast<uint64_t>(quotient));
    ASSERT_EQ(division.remainder, static_cast<uint64_t>(expected % divisor));
  }
}
#endif

// Hand-checkable cases that run in every build, 32-bit included.
TEST(WideUintTest, ExtremesOfBothHalves) {
  constexpr uint64_t kAll = ~uint64_t{0};
  const tpix::WideUint square = tpix::MultiplyWide(kAll, kAll);  // 2^128 - 2^65 + 1
  EXPECT_EQ(square.high, kAll - 1);
  EXPECT_EQ(square.low, 1u);
  // Dividing the square by its root must return the root with nothing left over, which takes the
  // high half into the low one.
  const tpix::WideQuotient back = tpix::DivideWide(square, kAll);
  EXPECT_EQ(back.quotient.high, 0u);
  EXPECT_EQ(back.quotient.low, kAll);
  EXPECT_EQ(back.remainder, 0u);
  // (2^64 + 5) / 2^63 = 2 remainder 5, with a divisor whose top bit is set.
  const tpix::WideQuotient top = tpix::DivideWide({1, 5}, uint64_t{1} << 63);
  // With a divisor this large, a remainder doubled during long division can pass 64 bits, so a
  // lost carry would show here.
  EXPECT_EQ(top.quotient.low, 2u);
  EXPECT_EQ(top.remainder, 5u);
  // Halving the high 3 gives 1 and carries 2^63 into the low half, where 7 / 2 adds 3 and leaves
  // remainder 1.
  const tpix::WideQuotient small = tpix::DivideWide({3, 7}, 2);  // 3 * 2^64 + 7
  EXPECT_EQ(small.quotient.high, 1u);
  EXPECT_EQ(small.quotient.low, (uint64_t{1} << 63) + 3);
  EXPECT_EQ(small.remainder, 1u);
}

}  // namespace
}  // namespace frames_test
