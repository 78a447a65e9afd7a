/*
 * Turns the text of options into checked values, and a few values back into text. Numbers go
 * through ParseWhole or ParseDecimal, which answer a misfit with an empty optional and leave the
 * wording to their callers; these add their own limits and throw a UsageError that quotes the
 * text. Rates, aspects and times stay fractions of whole numbers, reduced to lowest terms, so
 * nothing is lost to rounding on the way. No state is shared, so the calls may come in any order.
 */
#include "cli/value_parsers.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <tuple>

#include "abi/colour_word.h"
#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

constexpr int32_t kMaxDimension = 16384;
constexpr int32_t kMaxAspectTerm = 65535;  // the frame packs each term in 16 bits
// The module computes 11 × time scale + sample size − 1 in 32-bit arithmetic.
constexpr int64_t kMaxTimeScale = 100'000'000;
// Checked on the quotient, apart from the limit on each term: 100000/1 has terms small enough but
// is refused as too fast.
constexpr double kMaxFramesPerSecond = 1000.0;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Whole decimal number, nothing else around it.
template <class Int>
std::optional<Int> ParseWhole(std::string_view text) {
  // from_chars skips no blanks and takes no '+', and a value too large for Int is an error.
  // Because the whole text must be used up, "24 " and "24fps" fail as well.
  Int value{};
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Changes ASCII letters alone, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// "12.5" → 125/10, exactly; at most 9 digits after the point.
std::optional<std::pair<int64_t, int64_t>> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  // With no point, 'point' is npos and this takes the whole text.
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  // Nine digits on each side make at most eighteen, so the numerator stays below 10^18 and cannot
  // overflow 64 bits.
  if ((whole.empty() && fraction.empty()) || fraction.size() > 9 || whole.size() > 9) return std::nullopt;
  // "12." is refused, while ".5" is accepted and gives 5/10.
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  int64_t numerator = 0;
  // Both parts run into one number: "12.5" goes 1, 12, 125, and its one decimal makes the
  // denominator 10. The pair is not reduced here; the callers do that.
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      numerator = numerator * 10 + (c - '0');
    }
  }
  int64_t denominator = 1;
  for (size_t i = 0; i < fraction.size(); ++i) denominator *= 10;
  return std::pair{negative ? -numerator : numerator, denominator};
}

// Why a number of digits with at most one point is refused by
// ParseDecimal, or empty when the text is no such number.
std::string DecimalLimitBroken(std::string_view text) {
  // Splits the text just as ParseDecimal does, so that the two agree. "7.1234567891" gets the
  // answer about decimals; "1.2.3" has a point among its decimals, counts as no number and gives
  // an empty string.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(whole) || !digits(fraction) || (whole.empty() && fraction.empty())) return {};
  if (fraction.size() > 9) return "at most 9 decimals";
  if (whole.size() > 9) return "at most 9 digits before the point";
  return {};
}

}  // namespace

// Tries the preset names first, then WxH, both in either case. A plain WxH sets the size and
// leaves pixel aspect, rate and field order empty.
SizePreset ParseSize(std::string_view text) {
  struct Named {
    const char* name;
    FrameSize size;
    // Empty members mean that the name says nothing on the matter, so a caller can tell this from
    // a value that was chosen.
    std::optional<PixelAspect> aspect;
    std::optional<FrameRate> rate;
    std::optional<FieldOrder> fields;
  };
  // 525-line pictures go bottom field first, 625-line and HD top field first.
  static constexpr std::array<Named, 12> kPresets = {{
      {"hd", {1920, 1080}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"1080", {1920, 1080}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"hd720", {1280, 720}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"2k", {2048, 1080}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"uhd", {3840, 2160}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"4k", {4096, 2160}, PixelAspect{1, 1}, std::nullopt, std::nullopt},
      {"ntsc", {720, 486}, PixelAspect{10, 11}, std::nullopt, std::nullopt},
      {"pal", {720, 576}, PixelAspect{12, 11}, std::nullopt, std::nullopt},
      {"1080i50", {1920, 1080}, PixelAspect{1, 1}, FrameRate{25, 1}, FieldOrder::kTopFirst},
      {"1080i5994", {1920, 1080}, PixelAspect{1, 1}, FrameRate{30000, 1001}, FieldOrder::kTopFirst},
      {"480i", {720, 480}, PixelAspect{10, 11}, FrameRate{30000, 1001}, FieldOrder::kBottomFirst},
      {"576i", {720, 576}, PixelAspect{12, 11}, FrameRate{25, 1}, FieldOrder::kTopFirst},
  }};
  const std::string lower = Lower(text);
  for (const Named& preset : kPresets)
    if (lower == preset.name) return {preset.size, preset.aspect, preset.rate, preset.fields};
  // Without an 'x' the height stays empty, so a lone number that is no preset, such as "1440",
  // gets the message about the expected form.
  const size_t x = lower.find('x');
  const auto width = ParseWhole<int32_t>(std::string_view(lower).substr(0, x));
  const auto height =
      x == std::string::npos ? std::nullopt : ParseWhole<int32_t>(std::string_view(lower).substr(x + 1));
  if (!width || !height)
    throw UsageError("bad size " + Quoted(text) +
                     ": expected WxH (e.g. 1920x1080) or hd, hd720, 2k, uhd, 4k, ntsc, pal, 1080i50, 1080i5994, 480i, "
                     "576i");
  // A separate test from the one above, so that a well-formed size out of range is told its limits
  // and not the syntax.
  if (*width < 2 || *height < 2 || *width > kMaxDimension || *height > kMaxDimension)
    throw UsageError("bad size " + Quoted(text) + ": width and height must be 2 to " + std::to_string(kMaxDimension));
  return {{*width, *height}, std::nullopt, std::nullopt, std::nullopt};
}

FieldOrder ParseFieldOrder(std::string_view text) {
  const std::string lower = Lower(text);
  if (lower == "tff") return FieldOrder::kTopFirst;
  if (lower == "bff") return FieldOrder::kBottomFirst;
  if (lower == "progressive") return FieldOrder::kProgressive;
  throw UsageError("bad --interlace " + Quoted(text) +
                   ": use tff (top field first), bff (bottom field first) or progressive");
}

// Accepts a known video rate, a fraction or a decimal, in that order, and returns the fraction in
// lowest terms.
FrameRate ParseRate(std::string_view text) {
  struct Named {
    const char* name;
    FrameRate rate;
  };
  // These short names are rounded. Read as plain decimals they would give a slightly different
  // rate, 2997/100 in place of 30000/1001, so they are looked up before any arithmetic.
  static constexpr std::array<Named, 6> kVideoRates = {{
      {"23.976", {24000, 1001}},
      {"23.98", {24000, 1001}},
      {"29.97", {30000, 1001}},
      {"59.94", {60000, 1001}},
      {"47.952", {48000, 1001}},
      {"119.88", {120000, 1001}},
  }};
  // "29.970" names the same rate as "29.97".
  std::string_view trimmed = text;
  // Zeros are cut only after a point, or "120" would turn into "12". The cut text serves the
  // lookup alone: "24.000" is not in the table and is then read in full as 24000/1000.
  if (trimmed.find('.') != std::string_view::npos) {
    while (trimmed.ends_with('0')) trimmed.remove_suffix(1);
    if (trimmed.ends_with('.')) trimmed.remove_suffix(1);
  }
  for (const Named& named : kVideoRates)
    if (trimmed == named.name) return named.rate;
  const std::string bad = "bad frame rate " + Quoted(text);
  int64_t numerator = 0;
  int64_t denominator = 0;
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    const auto n = ParseWhole<int64_t>(text.substr(0, slash));
    const auto d = ParseWhole<int64_t>(text.substr(slash + 1));
    if (!n || !d) throw UsageError(bad + ": expected e.g. 24, 29.97 or 30000/1001");
    numerator = *n;
    denominator = *d;
  } else if (const auto decimal = ParseDecimal(text)) {
    std::tie(numerator, denominator) = *decimal;
  } else {
    throw UsageError(bad + ": expected e.g. 24, 29.97 or 30000/1001");
  }
  // Comes before the gcd, which makes the divisor at least 1 and rules out division by zero below.
  if (numerator <= 0 || denominator <= 0) throw UsageError(bad + ": must be positive");
  // Reduced before the limits are tested: "25.000000000" arrives as 25000000000/1000000000, far
  // over the limit, and becomes 25/1. The limit then also ensures that both terms fit the 32-bit
  // result.
  const int64_t divisor = std::gcd(numerator, denominator);
  numerator /= divisor;
  denominator /= divisor;
  if (numerator > kMaxTimeScale || denominator > kMaxTimeScale)
    throw UsageError(bad + ": numerator and denominator must be at most " + std::to_string(kMaxTimeScale));
  if (static_cast<double>(numerator) / static_cast<double>(denominator) > kMaxFramesPerSecond)
    throw UsageError(bad + ": at most 1000 frames per second");
  if (static_cast<double>(numerator) / static_cast<double>(denominator) < 1.0)
    throw UsageError(bad + ": at least 1 frame per second");
  return {static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
}

// 'what' names the setting in the message, as several may share this parser. Either ':' or '/'
// separates the terms.
PixelAspect ParseAspect(std::string_view what, std::string_view text) {
  const std::string bad = "bad " + std::string(what) + " " + Quoted(text);
  const size_t colon = text.find_first_of(":/");
  const auto n = colon == std::string_view::npos ? std::nullopt : ParseWhole<int32_t>(text.substr(0, colon));
  const auto d = colon == std::string_view::npos ? std::nullopt : ParseWhole<int32_t>(text.substr(colon + 1));
  if (!n || !d) throw UsageError(bad + ": expected N:D, e.g. 1:1, 10:11 or 16:9");
  // Tested on the terms as typed, before reduction, so 100000:100000 is refused although it equals
  // 1:1.
  if (*n < 1 || *d < 1 || *n > kMaxAspectTerm || *d > kMaxAspectTerm)
    throw UsageError(bad + ": N and D must be whole numbers from 1 to 65535");
  const int32_t divisor = std::gcd(*n, *d);
  return {*n / divisor, *d / divisor};
}

// Finds the pixel shape that makes a raster of this size fill the display shape. For 16:9 on
// 720x576 the terms are 16 × 576 = 9216 and 9 × 720 = 6480; dividing both by 144 gives 64:45. The
// size must not be zero on either side.
PixelAspect PixelAspectForDisplay(const PixelAspect& display, const FrameSize& size) {
  // display = (W × num) / (H × den), so num : den = display.num × H : display.den × W.
  int64_t num = int64_t{display.num} * size.height;
  // Widened before multiplying, since an aspect term of 65535 times a side of 16384 comes close to
  // the 32-bit limit and larger sides would pass it.
  int64_t den = int64_t{display.den} * size.width;
  const int64_t divisor = std::gcd(num, den);
  num /= divisor;
  den /= divisor;
  // An aspect that needs larger terms is refused, not rounded, because rounding would change the
  // picture's shape unannounced.
  if (num > kMaxAspectTerm || den > kMaxAspectTerm)
    throw UsageError("display aspect " + std::to_string(display.num) + ":" + std::to_string(display.den) + " at " +
                     std::to_string(size.width) + "x" + std::to_string(size.height) + " needs pixel aspect " +
                     std::to_string(num) + ":" + std::to_string(den) + ", past 65535:65535");
  return {static_cast<int32_t>(num), static_cast<int32_t>(den)};
}

int64_t ParseStartNumber(std::string_view text) {
  const auto number = ParseWhole<int64_t>(text);
  if (!number || *number < 0 || *number > 999'999'999)
    throw UsageError("bad start number " + Quoted(text) + ": expected a whole number from 0 to 999999999");
  return *number;
}

// 'option' comes without its leading "--", which the message adds.
uint32_t ParseColour(std::string_view option, std::string_view text) {
  const std::optional<uint32_t> word = ParseColourWord(text);
  if (!word) throw UsageError("bad colour " + Quoted(text) + " for --" + std::string(option) + ": expected #RRGGBB");
  return *word;
}

// The returned string copies the characters while the formatted result, a temporary, still exists.
std::string ColourText(uint32_t colour) { return FormatColourWord(colour).data(); }

// Empty text matches neither list and is refused, so a switch without a value does not quietly
// count as off.
bool ParseSwitch(std::string_view option, std::string_view text) {
  const std::string lower = Lower(text);
  if (lower == "on" || lower == "yes" || lower == "true" || lower == "1") return true;
  if (lower == "off" || lower == "no" || lower == "false" || lower == "0") return false;
  throw UsageError("bad value " + Quoted(text) + " for --" + std::string(option) + ": expected on or off");
}

// In whole hertz: "48k" and "44100.0" are both refused.
int32_t ParseSampleRate(std::string_view text) {
  const auto rate = ParseWhole<int32_t>(text);
  if (!rate || *rate < 8000 || *rate > 384000)
    throw UsageError("bad sample rate " + Quoted(text) + ": expected a whole number from 8000 to 384000");
  return *rate;
}

// Reads digits, then a unit in either case. Units are powers of 1024, so "512M", "512MB" and
// "512MiB" mean the same, and a bare number is in bytes.
uint64_t ParseMemory(std::string_view text) {
  const auto bad = [&] {
    return UsageError("bad memory size " + Quoted(text) + ": expected e.g. 512M or 2G (at least 64M)");
  };
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // A number past 64 bits comes back empty and is refused together with missing digits. A sign is
  // not a digit, so "-1G" stops here too.
  const auto number = ParseWhole<uint64_t>(text.substr(0, digits));
  if (digits == 0 || !number) throw bad();
  std::string unit(text.substr(digits));
  for (char& c : unit) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // "IB" must be tried before "B": "GIB" also ends in "B", and cutting just that would leave "GI",
  // which is no unit.
  if (unit.ends_with("IB"))
    unit.resize(unit.size() - 2);
  else if (unit.ends_with("B"))
    unit.resize(unit.size() - 1);
  int shift = 0;
  if (unit == "K")
    shift = 10;
  else if (unit == "M")
    shift = 20;
  else if (unit == "G")
    shift = 30;
  else if (unit == "T")
    shift = 40;
  else if (!unit.empty())
    throw bad();
  // The ceiling of 2^50 bytes is shifted down instead of the number up, so the test itself cannot
  // overflow. For "G" it allows up to 2^20, or 1048576.
  if (*number > (uint64_t{1} << 50) >> shift) throw bad();
  const uint64_t bytes = *number << shift;
  if (bytes < (uint64_t{64} << 20)) throw bad();
  return bytes;
}

int ParseThreads(std::string_view text) {
  const auto threads = ParseWhole<int>(text);
  if (!threads || *threads < 1 || *threads > 1024)
    throw UsageError("bad thread count " + Quoted(text) + ": expected 1 to 1024");
  return *threads;
}

// The length decides first, and the loop can only turn the answer to false. Spaces, control
// characters and bytes outside ASCII are refused, whether char is signed or not.
std::string ParseVendorCode(std::string_view text) {
  bool printable = text.size() == 4;
  for (const char c : text) printable = printable && c > ' ' && c <= '~';
  if (!printable) throw UsageError("bad vendor code " + Quoted(text) + ": expected four characters such as apl0");
  return std::string(text);
}

// Sets no upper limit, since that depends on the clip's frame count, which is not known here.
int64_t ParseFrameIndex(std::string_view text) {
  const auto frame = ParseWhole<int64_t>(text);
  if (!frame || *frame < 0) throw UsageError("bad frame " + Quoted(text) + ": expected a frame number from 0");
  return *frame;
}

ExactTime ParseSeconds(std::string_view text) {
  const auto decimal = ParseDecimal(text);
  if (!decimal) {
    // Asked only after the parse has failed, to tell a number with too many digits from text that
    // is no number.
    const std::string limit = DecimalLimitBroken(text);
    throw UsageError("bad time " + Quoted(text) + ": " + (limit.empty() ? "expected seconds, e.g. 7.6" : limit));
  }
  auto [numerator, denominator] = *decimal;
  // "7.6" arrives as 76/10 and becomes 38/5. For zero the gcd is the denominator itself, so "0.0"
  // becomes 0/1. Negative times are let through, and the caller has to test the range.
  const int64_t divisor = std::gcd(numerator, denominator);
  numerator /= divisor;
  denominator /= divisor;
  // 11 seconds at the finest scale must still fit the module's 32-bit units.
  if (denominator > kMaxTimeScale || numerator > INT32_MAX || numerator < INT32_MIN)
    throw UsageError("bad time " + Quoted(text) + ": too fine or too far");
  // The time scale goes first and the units second: 38/5 is returned as {5, 38}.
  return {static_cast<int32_t>(denominator), static_cast<int32_t>(numerator)};
}

// A rate with a sample size of 1 prints as its whole number; others are rounded to three decimals,
// for display rather than for reading back exactly.
std::string RateText(const FrameRate& rate) {
  if (rate.sampleSize == 1) return std::to_string(rate.timeScale);
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(rate.timeScale) / rate.sampleSize);
  // 30000/1001 prints as "29.970" and is cut to "29.97". The point stops the loop, so zeros of the
  // whole part stay, and a point left at the end goes next.
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace strobane_cli
