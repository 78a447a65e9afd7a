// What a slate says: the programme's details, from options or a file of
// "key: value" lines, checked as text, and the lines the command fills in.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace strobane_cli {

struct SlateFields {
  std::optional<std::string> title, programmeId, episode, version, client, date, duration;
  bool operator==(const SlateFields&) const = default;
};

// The keys of a slate file and the options' names without "--":
// title, programme-id, episode, version, client, date, duration.
// Throws UsageError for another key.
std::optional<std::string>& FieldNamed(SlateFields& fields, std::string_view key);

// Throws UsageError naming the field when 'value' is not UTF-8 or holds a
// control character.
void CheckFieldText(std::string_view key, std::string_view value);

// A slate file's contents: "key: value" lines, blank lines and lines starting
// with '#' skipped. Throws UsageError naming the file and the line for a
// file that is not text or a line that is not a field.
SlateFields ParseSlateText(std::string_view text, const std::string& fileName);

// The options' fields over the file's.
SlateFields MergeFields(const SlateFields& file, const SlateFields& options);

// One line of the card: a label ("Title") and its value.
using SlateLine = std::pair<std::string, std::string>;

// What the command knows of the programme it writes.
struct SlateFacts {
  std::string raster;  // "1920x1080"
  std::string rate;    // "23.976 fps"
  std::string aspect;  // "16:9, pixels 1:1"
  std::string ffoa;    // "01:00:00:00"
  std::string audio;   // "5.1 at 48000 Hz, reference -20 dBFS"
  std::string today;   // "2024-05-01", when no date is given
};

// The card's lines: the given fields in a fixed order (the title apart, as
// the card's heading), then the command's own.
std::vector<SlateLine> SlateLines(const SlateFields& fields, const SlateFacts& facts);

}  // namespace strobane_cli
