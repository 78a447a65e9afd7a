/*
 * Reads a settings record from disk, lays the user's choices over a record in memory, and writes
 * one back. The record is copied as raw bytes in both directions, so the file depends on the
 * struct's exact size and layout. Saving goes through OutputFile, which is committed once the
 * whole record has been written.
 */
#include "cli/settings_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cli/cli_error.h"
#include "cli/output_file.h"

namespace strobane_cli {

LeaderSettings LoadSettingsFile(const std::string& path) {
  std::error_code kind;
  // Checked first so that a directory gets the system's own message instead of the general one for
  // files that are not regular.
  if (std::filesystem::is_directory(path, kind))
    throw Failure("cannot read settings file '" + path + "': " + std::strerror(EISDIR));
  const std::string notRegular = "settings file '" + path + "' is not a regular file";
  // A device or a pipe has no size to judge (and may never end).
  const auto status = std::filesystem::status(path, kind);
  // If the status cannot be had, the open below is left to report the reason.
  if (!kind && status.type() != std::filesystem::file_type::regular) throw Failure(notRegular);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read settings file '" + path + "': " + std::strerror(errno));
  // One byte more than a record shows a longer file without reading all of it.
  std::vector<char> bytes(sizeof(LeaderSettings) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) throw Failure("cannot read settings file '" + path + "'");
  // A short read sets the stream's fail state but not bad, so this count tells how much arrived.
  const auto size = static_cast<size_t>(in.gcount());
  std::error_code error;
  const auto fileSize = std::filesystem::file_size(path, error);
  // A file the system makes up as it is read says it is shorter than it reads.
  if (!error && size > fileSize) throw Failure(notRegular);
  if (size != sizeof(LeaderSettings)) {
    // A 4096-byte file is reported at its full size although only 25 bytes were read; "longer"
    // serves when the size cannot be had.
    const std::string sizeText = !error                          ? std::to_string(fileSize) + " bytes"
                                 : size > sizeof(LeaderSettings) ? "longer"
                                                                 : std::to_string(size) + " bytes";
    throw Failure("settings file '" + path + "' is " + sizeText + ", not " + std::to_string(sizeof(LeaderSettings)) +
                  " bytes");
  }
  LeaderSettings settings;
  std::memcpy(&settings, bytes.data(), sizeof settings);
  return settings;
}

void SaveSettingsFile(const std::string& path, const LeaderSettings& settings) {
  OutputFile file(path, true, "settings record");
  file.Write(&settings, sizeof settings);
  file.Commit();
}

void ApplySettingsChoice(const SettingsChoice& choice, LeaderSettings& settings) {
  if (choice.wipe) settings.wipeColour = *choice.wipe;
  if (choice.background) settings.backgroundColour = *choice.background;
  if (choice.line) settings.lineColour = *choice.line;
  if (choice.target) settings.targetColour = *choice.target;
  if (choice.numeral) settings.numeralColour = *choice.numeral;
  // The test asks whether the switch was given, not what it holds, so one given as off still
  // writes 0 and one not given keeps the record's value.
  if (choice.cueBlipOnOut) settings.cueBlipOnOut = *choice.cueBlipOnOut ? 1 : 0;
  if (choice.cueBlipOn2) settings.cueBlipOn2 = *choice.cueBlipOn2 ? 1 : 0;
  if (choice.cueBlipAtAllSeconds) settings.cueBlipAtAllSeconds = *choice.cueBlipAtAllSeconds ? 1 : 0;
}

void SaveSettingsChoice(const SettingsChoice& choice, const LeaderSettings& settings) {
  if (choice.saveTo) SaveSettingsFile(*choice.saveTo, settings);
}

}  // namespace strobane_cli
