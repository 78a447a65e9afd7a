// The command line: subcommand, its options and its help text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/bars_source.h"
#include "cli/field_order.h"
#include "cli/hosting_names.h"
#include "cli/leader_timecode.h"
#include "cli/slate_fields.h"
#include "cli/sound_shape.h"
#include "cli/video_codec.h"

namespace strobane_cli {

// What the user asked to change in the settings record, over the module's
// defaults and an optional stored record.
struct SettingsChoice {
  std::optional<std::string> loadFrom;
  std::optional<std::string> saveTo;
  std::optional<uint32_t> wipe, background, line, target, numeral;
  std::optional<bool> cueBlipOnOut, cueBlipOn2, cueBlipAtAllSeconds;
};

enum class CommandKind { kHelp, kVersion, kRender, kStill, kInfo, kSetup, kClip, kHead, kTail };

// --null: frames drawn and thrown away; --null=convert: converted as well.
enum class NullOutput { kNone, kDraw, kConvert };

// An output that already exists: ask on a terminal (refuse elsewhere),
// replace it (-y), or refuse it (-n).
enum class Overwrite { kAsk, kYes, kNo };

struct Command {
  CommandKind kind = CommandKind::kHelp;
  std::string helpText;    // for kHelp: what to print
  std::string modulePath;  // empty: beside the executable
  LeaderFormat format;
  FieldOrder fields = FieldOrder::kProgressive;  // render, head, tail: two fields a frame or whole frames
  LeaderClock clock = LeaderClock::kTimecode;
  SettingsChoice settings;
  std::string output;
  int threads = 0;  // 0: every core
  NullOutput nullOutput = NullOutput::kNone;
  bool raw = false;                      // OUT takes raw bgrx frames
  bool reuseRepeats = true;              // a frame like the one before reuses its picture
  uint64_t memory = 0;                   // 0: the default budget
  std::optional<VideoCodec> codec;       // --codec; empty: the container's default
  std::string proresEncoder = "prores";  // or "prores_ks"
  std::string proresVendor;              // four characters; empty: the encoder's own
  SoundShape sound;                      // channels and the reference level of tone and pops
  std::vector<int> tracks;               // --tracks: each track's channels; empty: one of sound.channels
  int popFrames = 0;                     // render: 1 cuts each blip to one frame; 0 leaves the module's
  TimecodeChoice timecode;
  bool quiet = false;
  bool verbose = false;
  bool dialog = false;  // the setup dialog in a window before the work
  Overwrite overwrite = Overwrite::kAsk;
  std::optional<std::string> progressTo;  // "-": standard output
  int64_t startNumber = 0;                // of a PNG sequence's first file
  std::optional<ExactTime> stillTime;
  std::optional<int64_t> stillFrame;
  std::string mltProfile;  // clip: the MLT profile named, or empty
  // head and tail: the segments, the bars' source and the slate's fields.
  std::optional<std::string> layout;
  BarsKind bars = BarsKind::kAuto;
  SlateFields slate;
  std::optional<std::string> slateFile;
};

// argv without the program name. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args);

}  // namespace strobane_cli
