/*
 * Sorts an output name into an OutputTarget and builds the file names of a numbered sequence.
 * ClassifyOutput settles standard output, empty names and raw output first, then looks for a
 * number field, and only then goes by the extension. A pattern found on the way is kept in the
 * target, whose NameOf later turns numbers into names.
 */
#include "cli/output_target.h"

#include <optional>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// Only the part after the last slash counts, so "a.b/clip" has no extension, and neither has
// ".mov", whose dot comes first. "Clip.MOV" gives ".mov".
std::string LowerExtension(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(base.substr(dot));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

// The name is never used as a format string: the one field is found here
// and filled in by NameOf.
std::optional<NumberPattern> ParsePattern(std::string_view name) {
  NumberPattern pattern;
  bool found = false;
  std::string* part = &pattern.prefix;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      part->push_back(name[i]);
      continue;
    }
    if (i + 1 < name.size() && name[i + 1] == '%') {
      part->push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    // The loop stops once width reaches 100, so it cannot overflow: the largest value is 999, and
    // anything above 18 is refused below.
    int width = 0;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9' && width < 100) width = width * 10 + (name[j++] - '0');
    if (j >= name.size() || name[j] != 'd' || found || width > 18)
      throw UsageError("bad output pattern '" + std::string(name) + "': use one number field such as %04d");
    found = true;
    pattern.width = width;
    part = &pattern.suffix;
    // Resume after the 'd'; what follows goes to the suffix.
    i = j;
  }
  if (!found) return std::nullopt;
  return pattern;
}

constexpr const char* kKnown =
    "use .mov, .mp4, .mkv, .mxf, .wav, .y4m, .bgrx, a pattern such as frames/%04d.png, or - for standard output";

}  // namespace

std::string NumberPattern::NameOf(int64_t number) const {
  std::string digits = std::to_string(number);
  // With width 4, 7 becomes 0007, while 12345 keeps all its digits.
  if (digits.size() < static_cast<size_t>(width)) digits.insert(0, width - digits.size(), '0');
  return prefix + digits + suffix;
}

OutputTarget ClassifyOutput(std::string_view name, bool raw) {
  if (name == "-") return {raw ? OutputKind::kRawStdout : OutputKind::kY4mStdout, {}, {}};
  if (name.empty()) throw UsageError("empty output name");
  // Raw names skip the pattern parser, so a '%' in them is an ordinary character.
  if (raw) return {OutputKind::kRawFile, std::string(name), {}};
  const std::string ext = LowerExtension(name);
  if (std::optional<NumberPattern> pattern = ParsePattern(name)) {
    if (ext != ".png") throw UsageError("a numbered output '" + std::string(name) + "' must end in .png");
    return {OutputKind::kPngSequence, std::string(name), *pattern};
  }
  const std::string path(name);
  if (ext == ".mov") return {OutputKind::kMov, path, {}};
  if (ext == ".mp4") return {OutputKind::kMp4, path, {}};
  if (ext == ".mkv") return {OutputKind::kMkv, path, {}};
  if (ext == ".mxf") return {OutputKind::kMxf, path, {}};
  if (ext == ".wav") return {OutputKind::kWav, path, {}};
  if (ext == ".y4m") return {OutputKind::kY4mFile, path, {}};
  if (ext == ".bgrx") return {OutputKind::kRawFile, path, {}};
  if (ext == ".png")
    throw UsageError("'" + path + "' is one picture: use a pattern such as frames/%04d.png, or 'strobane still'");
  if (ext.empty()) throw UsageError("output '" + path + "' has no extension: " + kKnown);
  throw UsageError("unknown output extension '" + ext + "': " + kKnown);
}

}  // namespace strobane_cli
