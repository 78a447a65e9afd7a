/*
 * Compares the output with the settings files and the pixel aspect with what the output format can
 * hold, and throws UsageError on a clash. File comparisons go through OutputWrites, which handles
 * a numbered sequence by its pattern and a single file by SameFile.
 */
#include "cli/output_conflicts.h"

#include <filesystem>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

namespace fs = std::filesystem;

// Works for names not made yet: the part that exists has its links resolved and the rest is tidied
// as text. On an error the name comes back as it was given.
std::string Canonical(const std::string& name) {
  std::error_code error;
  const fs::path path = fs::weakly_canonical(fs::absolute(name, error), error);
  return error ? name : path.string();
}

// With the prefix "out/f_" and the suffix ".png", run in /w where out is a plain folder, start is
// "/w/out/f_"; "/w/out/f_0012.png" leaves "0012" and matches, "/w/out/f_a.png" does not. The count
// of digits is not compared, so "f_7.png" matches too.
bool IsFrameOfPattern(const NumberPattern& pattern, const std::string& path) {
  // The folder part of the prefix is compared as a folder, the rest as text.
  const size_t slash = pattern.prefix.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : pattern.prefix.substr(0, slash + 1);
  const std::string start = Canonical(folder) + "/" + pattern.prefix.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string name = Canonical(path);
  // At least one character must remain between start and suffix; this also keeps the subtractions
  // below from wrapping around.
  if (name.size() <= start.size() + pattern.suffix.size() || name.rfind(start, 0) != 0) return false;
  if (name.compare(name.size() - pattern.suffix.size(), pattern.suffix.size(), pattern.suffix) != 0) return false;
  const std::string digits = name.substr(start.size(), name.size() - start.size() - pattern.suffix.size());
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

std::string AspectText(int64_t num, int64_t den) { return std::to_string(num) + ":" + std::to_string(den); }

}  // namespace

// Two existing files are compared by identity, so hard links to one file count as the same. If
// either is missing, the resolved names decide.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
  return Canonical(a) == Canonical(b);
}

bool OutputWrites(const OutputTarget& target, const std::string& path) {
  if (target.kind == OutputKind::kPngSequence) return IsFrameOfPattern(target.pattern, path);
  if (target.path.empty() || target.toStandardOutput()) return false;
  return SameFile(target.path, path);
}

void RefuseSettingsFileAsOutput(const SettingsChoice& settings, const OutputTarget& target,
                                const std::string& subcommand) {
  const auto refuse = [&](const std::optional<std::string>& file, const char* option) {
    if (file && OutputWrites(target, *file))
      throw UsageError(
          "the output would replace the settings file '" + *file + "' of " + option + ": name another output",
          subcommand);
  };
  refuse(settings.loadFrom, "--settings");
  refuse(settings.saveTo, "--save-settings");
}

void RefuseSettingsFileAsOutput(const SettingsChoice& settings, const std::string& outputFile,
                                const std::string& subcommand) {
  // The kind serves only to take OutputWrites past the pattern branch to the comparison of paths.
  RefuseSettingsFileAsOutput(settings, OutputTarget{OutputKind::kRawFile, outputFile, {}}, subcommand);
}

// Multiplies instead of dividing, so the limit is exact. At 720x576, 576:1 is kept and 577:1 is
// not; 1:720 is kept and 1:721 is not.
bool FfmpegKeepsPixelAspect(const FrameSize& size, const PixelAspect& aspect) {
  const int64_t num = aspect.num;
  const int64_t den = aspect.den;
  if (num > den) return int64_t{size.height} * den >= num;
  if (num < den) return int64_t{size.width} * num >= den;
  return true;
}

void RefuseDroppedPixelAspect(const OutputTarget& target, const LeaderFormat& format) {
  switch (target.kind) {
    case OutputKind::kMov:
    case OutputKind::kMp4:
    case OutputKind::kMkv:
    case OutputKind::kMxf:
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout: break;
    default: return;  // no picture, or a format that keeps any aspect (PNG) or none (raw frames)
  }
  if (FfmpegKeepsPixelAspect(format.size, format.aspect)) return;
  const FrameSize& size = format.size;
  throw UsageError("pixel aspect " + AspectText(format.aspect.num, format.aspect.den) + " cannot be stored at " +
                       std::to_string(size.width) + "x" + std::to_string(size.height) +
                       " in this output: it keeps pixel aspects from " + AspectText(1, size.width) + " to " +
                       AspectText(size.height, 1),
                   "render");
}

}  // namespace strobane_cli
