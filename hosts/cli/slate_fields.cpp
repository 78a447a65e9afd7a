/*
 * Turns slate text into named fields, and fields into the label and value pairs that a card shows.
 * ParseSlateText checks the whole text first, then cuts it into lines and sends each key and value
 * through CheckFieldText and FieldNamed. MergeFields lays one set of fields over another, and
 * SlateLines puts the outcome in card order with the command's facts after it. Nothing is kept
 * between calls, and bad input leaves as a UsageError.
 */
#include "cli/slate_fields.h"

#include <cstdint>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// The length of the UTF-8 sequence at text[i] and its code point, or 0 for
// bytes that are not one.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& code) {
  // Plain char may be signed, so each byte is made unsigned before it is compared with values from
  // 0x80 up.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // 0xC0 and 0xC1 could begin only overlong forms, and leads above 0xF4 only code points past the
  // Unicode range, so both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Carriage returns are cut from the end alone, so "title: A\r" from a file with CRLF line ends
// becomes "title: A".
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// The reference points into 'fields', so it lasts as long as that object does. Keys match exactly,
// capitals included.
std::optional<std::string>& FieldNamed(SlateFields& fields, std::string_view key) {
  if (key == "title") return fields.title;
  if (key == "programme-id") return fields.programmeId;
  if (key == "episode") return fields.episode;
  if (key == "version") return fields.version;
  if (key == "client") return fields.client;
  if (key == "date") return fields.date;
  if (key == "duration") return fields.duration;
  throw UsageError("unknown slate field '" + std::string(key) +
                   "' (title, programme-id, episode, version, client, date, duration)");
}

// Stricter than the first pass of ParseSlateText: a tab inside a value is refused here. An empty
// value passes.
void CheckFieldText(std::string_view key, std::string_view value) {
  for (size_t i = 0; i < value.size();) {
    uint32_t code = 0;
    const size_t length = DecodeUtf8(value, i, code);
    if (length == 0) throw UsageError("bad slate field '" + std::string(key) + "': not UTF-8 text");
    if (IsControl(code)) throw UsageError("bad slate field '" + std::string(key) + "': it holds a control character");
    i += length;
  }
}

SlateFields ParseSlateText(std::string_view text, const std::string& fileName) {
  // The whole text is checked before any line is read, so a binary file gets one plain message
  // instead of a complaint about some line.
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    const size_t length = DecodeUtf8(text, i, code);
    if (length == 0 || (IsControl(code) && code != '\n' && code != '\r' && code != '\t'))
      throw UsageError("slate file '" + fileName + "' is not text");
    i += length;
  }
  SlateFields fields;
  size_t start = 0;
  // Skipped lines count too, so the number agrees with what an editor shows.
  for (int number = 1; start < text.size(); ++number) {
    // A last line without a newline ends at the text's size; 'start' then lands one past it and
    // the loop stops.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // The first colon splits the line, so "duration: 00:00:30" keeps "00:00:30" whole.
    const size_t colon = line.find(':');
    const std::string where = "slate file '" + fileName + "', line " + std::to_string(number);
    if (colon == std::string::npos) throw UsageError(where + ": expected 'key: value'");
    const std::string key = Trimmed(std::string_view(line).substr(0, colon));
    const std::string value = Trimmed(std::string_view(line).substr(colon + 1));
    try {
      CheckFieldText(key, value);
      // A repeated key overwrites the earlier value. "client:" stores an empty string, which is
      // not the same as no value.
      FieldNamed(fields, key) = value;
    } catch (const UsageError& error) {
      throw UsageError(where + ": " + error.what());
    }
  }
  return fields;
}

SlateFields MergeFields(const SlateFields& file, const SlateFields& options) {
  // An option given as an empty string still wins, which lets it blank out a field of the file.
  const auto pick = [](const std::optional<std::string>& given, const std::optional<std::string>& stored) {
    return given ? given : stored;
  };
  // The order must follow the declaration in SlateFields: all members have one type, so a swap
  // would compile unnoticed.
  return {pick(options.title, file.title),      pick(options.programmeId, file.programmeId),
          pick(options.episode, file.episode),  pick(options.version, file.version),
          pick(options.client, file.client),    pick(options.date, file.date),
          pick(options.duration, file.duration)};
}

std::vector<SlateLine> SlateLines(const SlateFields& fields, const SlateFacts& facts) {
  std::vector<SlateLine> lines;
  const auto add = [&](const char* label, const std::optional<std::string>& value) {
    if (value && !value->empty()) lines.emplace_back(label, *value);
  };
  add("Programme ID", fields.programmeId);
  add("Episode", fields.episode);
  add("Version", fields.version);
  add("Client", fields.client);
  // Today's date stands in when no date was given; a date given as empty drops the line instead.
  add("Date", fields.date ? fields.date : std::optional<std::string>(facts.today));
  add("Duration", fields.duration);
  lines.emplace_back("Raster", facts.raster);
  lines.emplace_back("Rate", facts.rate);
  lines.emplace_back("Aspect", facts.aspect);
  lines.emplace_back("FFOA", facts.ffoa);
  lines.emplace_back("Audio", facts.audio);
  return lines;
}

}  // namespace strobane_cli
