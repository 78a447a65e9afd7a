// What kind of file an output name asks for, from its extension or pattern.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace strobane_cli {

enum class OutputKind {
  kMov,
  kMp4,
  kMkv,
  kMxf,  // OP1a
  kWav,
  kY4mFile,
  kY4mStdout,
  kPngSequence,
  kRawFile,
  kRawStdout,  // bgrx frames, top row first, nothing else
  kNull,
  kNullConvert,  // frames drawn (and converted) and thrown away
};

// A PNG-sequence name split around its one number field ("%04d").
struct NumberPattern {
  std::string prefix;
  std::string suffix;
  int width = 0;      // zero-padded to this many digits
  int64_t first = 0;  // the number of frame 0 (--start-number)
  std::string NameOf(int64_t number) const;
  std::string FrameName(int64_t frame) const { return NameOf(first + frame); }
};

struct OutputTarget {
  OutputKind kind;
  std::string path;       // as given; empty for standard output and the null outputs
  NumberPattern pattern;  // kPngSequence only
  bool hasVideo() const { return kind != OutputKind::kWav; }
  bool toStandardOutput() const { return kind == OutputKind::kY4mStdout || kind == OutputKind::kRawStdout; }
  bool hasAudio() const {
    return kind == OutputKind::kMov || kind == OutputKind::kMp4 || kind == OutputKind::kMkv ||
           kind == OutputKind::kMxf || kind == OutputKind::kWav;
  }
};

// Throws UsageError for an unknown extension or a malformed pattern.
// 'raw': the name (a file or -) takes raw frames whatever its extension.
OutputTarget ClassifyOutput(std::string_view name, bool raw = false);

}  // namespace strobane_cli
