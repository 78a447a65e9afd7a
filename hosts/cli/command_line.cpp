/*
 * Turns the argument list into a Command with the help of two constant tables, one of options and
 * one of subcommands. The first argument picks the subcommand, whose scope bits decide which
 * options it accepts and which its help lists. Each option's function writes into a shared parse
 * state, either straight into the command or into fields that wait. The waiting values are weighed
 * after the last argument, because size, rate, field order and aspects may come in any sequence.
 * Requests for help or the version return before those final checks, and mistakes are thrown as
 * UsageError.
 */
#include "cli/command_line.h"

#include <array>
#include <string_view>

#include "cli/bars_source.h"
#include "cli/cli_error.h"
#include "cli/pop_shape.h"
#include "cli/sound_tracks.h"
#include "cli/value_parsers.h"

namespace strobane_cli {
namespace {

// One bit for each subcommand, so that an option can serve several and a single AND tells whether
// it applies. kAll leaves out setup, head and tail: setup joins through kSettingsScope, head and
// tail through the render bit in their own scopes. A scope of 0 belongs to no subcommand and is
// handled apart by FindLong.
enum Scope : unsigned {
  kRender = 1,
  kStill = 2,
  kInfo = 4,
  kSetup = 8,
  kClip = 16,
  kHead = 32,
  kTail = 64,
  kAll = kRender | kStill | kInfo | kClip
};
// head and tail take render's options and their own.
constexpr unsigned kHeadScope = kRender | kHead;
constexpr unsigned kTailScope = kRender | kTail;
// The options that choose settings also serve the setup dialog.
constexpr unsigned kSettingsScope = kAll | kSetup;
// How an option gets its value. kValue takes attached text or else the next argument, and kFlag
// refuses a value. kSwitch may stand alone, carry a no- prefix or have a value attached.
// kOptionalValue takes attached text only, so in "--null out.mov" the name stays a positional
// argument and is then refused as one too many.
enum class Arity { kValue, kFlag, kSwitch, kOptionalValue };

// Collects what cannot be settled until the whole line is read. An empty optional means that the
// option was not given, which keeps an explicit value apart from a preset's or a default.
struct ParseState {
  Command command;
  std::optional<PixelAspect> pixelAspect;
  std::optional<PixelAspect> displayAspect;
  std::optional<PixelAspect> presetAspect;
  std::string presetName;  // a --size that names its rate and field order
  std::optional<FrameRate> rate, presetRate;
  std::optional<FieldOrder> fields, presetFields;
  // Both wait here because they exclude each other; the command receives them once that is
  // checked.
  bool quiet = false;
  bool verbose = false;
  std::vector<std::string> positional;
};

// One row of the option table, read by the parser and by the help alike.
struct OptionSpec {
  std::string_view name;
  // 0 for an option without a short form.
  char shortName;
  Arity arity;
  std::string_view metavar;
  // An empty text keeps the option out of the help while it is still parsed.
  std::string_view help;
  unsigned scope;
  // A plain function pointer, so the lambdas in the table must not capture anything. The value is
  // empty for a flag and for an optional value that was left out.
  void (*apply)(ParseState&, std::string_view value);
  std::string_view alias = {};  // a second long name
};

// The check comes before the store, so a text that CheckFieldText refuses by throwing leaves the
// field as it was.
void SetSlateField(SlateFields& fields, std::string_view key, std::string_view value) {
  CheckFieldText(key, value);
  FieldNamed(fields, key) = std::string(value);
}

// Has a row in the table so that --aspect and -a lead to directions instead of the message for an
// unknown option. The row asks for a value, so the option at the very end of the line fails for
// its missing value first.
[[noreturn]] void RefuseAspect(ParseState&, std::string_view) {
  throw UsageError(
      "--aspect is not an option: give the pixel aspect with --pixel-aspect (--sar) N:D or the picture's with "
      "--display-aspect (--dar) N:D");
}

// The order counts: the help prints the rows as they stand, and a lookup returns the first row
// that fits. Two rows share the name version, told apart by scope: one is the slate's field for
// head, the other, with scope 0, asks for the program's version. The array's size must follow the
// rows, since one row too many does not compile and one too few leaves an empty row at the end.
constexpr std::array<OptionSpec, 57> kOptions = {
    {
        {"size", 's', Arity::kValue, "WxH",
         "frame size or preset: hd (default, 1920x1080), hd720, 2k, uhd, 4k, ntsc, pal; interlaced with their rate: "
         "1080i50, 1080i5994, 480i, 576i",
         kAll,
         [](ParseState& s, std::string_view v) {
           // What the preset says about aspect, rate and fields is stored apart from the explicit
           // options, so these win wherever they stand on the line. A second --size overwrites all
           // of it, and nothing of the first remains.
           const SizePreset preset = ParseSize(v);
           s.command.format.size = preset.size;
           s.presetAspect = preset.aspect;
           s.presetRate = preset.rate;
           s.presetFields = preset.fields;
           // Kept only when the preset fixes a rate, because the name serves the message about a
           // conflicting --rate.
           s.presetName = preset.rate ? std::string(v) : std::string();
         }},
        {"rate", 'r', Arity::kValue, "FPS", "frame rate: 23.976, 24 (default), 25, 29.97, 30, 50, 59.94, 60 or N/D",
         kAll, [](ParseState& s, std::string_view v) { s.rate = ParseRate(v); }},
        {"interlace", 0, Arity::kValue, "ORDER",
         "tff or bff: two fields a frame, each drawn at its own time, the one named first (default progressive; "
         "1080i50, 1080i5994 and 576i tff, 480i bff); for clip: an interlaced MLT profile first",
         kRender | kClip, [](ParseState& s, std::string_view v) { s.fields = ParseFieldOrder(v); }},
        {"pixel-aspect", 0, Arity::kValue, "N:D",
         "pixel aspect, a pixel's width to its height (default 1:1; ntsc 10:11, pal 12:11)", kAll,
         [](ParseState& s, std::string_view v) { s.pixelAspect = ParseAspect("pixel aspect", v); }, "sar"},
        {"display-aspect", 0, Arity::kValue, "N:D", "the picture's aspect, e.g. 4:3 or 16:9 (sets the pixel aspect)",
         kAll, [](ParseState& s, std::string_view v) { s.displayAspect = ParseAspect("display aspect", v); }, "dar"},
        {"aspect", 'a', Arity::kValue, "N:D", "", kAll, RefuseAspect},
        {"sample-rate", 0, Arity::kValue, "HZ", "audio samples per second (default 48000)", kRender | kInfo,
         [](ParseState& s, std::string_view v) { s.command.format.sampleRate = ParseSampleRate(v); }},
        {"tracks", 0, Arity::kValue, "LAYOUT",
         "discrete sound tracks for .mov, .mxf and .mkv, e.g. 8x1 (eight mono) or 1x2,6x1, the blip on every one",
         kRender, [](ParseState& s, std::string_view v) { s.command.tracks = ParseTracks(v); }},
        {"channels", 0, Arity::kValue, "N", "sound channels, 1 (default) to 8, the blip on every one", kRender | kInfo,
         [](ParseState& s, std::string_view v) { s.command.sound.channels = ParseChannels(v); }},
        {"reference-level", 0, Arity::kValue, "DBFS",
         "peak of tone and pops, -100 to 0 dBFS (default -20; -18 for EBU R68; 0 the module's full scale)",
         kRender | kInfo, [](ParseState& s, std::string_view v) { s.command.sound.peakDbfs = ParseLevel(v); }, "level"},
        {"pop-frames", 0, Arity::kValue, "N",
         "1: each blip cut to one frame, with 5 ms ramps inside it (default 0: the module's 50 ms blip)", kRender,
         [](ParseState& s, std::string_view v) { s.command.popFrames = ParsePopFrames(v); }},
        {"ffoa", 0, Arity::kValue, "HH:MM:SS:FF",
         "the timecode of the frame after the leader or head, the programme's first (default 01:00:00:00)",
         kRender | kInfo, [](ParseState& s, std::string_view v) { s.command.timecode.after = std::string(v); }},
        {"layout", 0, Arity::kValue, "LIST",
         "segments and their lengths in seconds or NNf frames: bars, black, slate, leader, pop (default "
         "bars:60,black:10,slate:10,black:29,leader; tail: black:2,pop,black:3)",
         kHead | kTail, [](ParseState& s, std::string_view v) { s.command.layout = std::string(v); }},
        {"lfoa", 0, Arity::kValue, "HH:MM:SS:FF", "the tail's first timecode, the frame after the programme's last",
         kTail, [](ParseState& s, std::string_view v) { s.command.timecode.start = std::string(v); }},
        {"bars", 0, Arity::kValue, "NAME",
         "smptehdbars, smptebars, pal75bars or pal100bars (default: HD bars from 720 lines, PAL bars at 576, "
         "SMPTE bars below)",
         kHead, [](ParseState& s, std::string_view v) { s.command.bars = ParseBarsKind(v); }},
        {"title", 0, Arity::kValue, "TEXT", "the slate's title", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "title", v); }},
        {"programme-id", 0, Arity::kValue, "TEXT", "the slate's programme ID", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "programme-id", v); }},
        {"episode", 0, Arity::kValue, "TEXT", "the slate's episode", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "episode", v); }},
        {"version", 0, Arity::kValue, "TEXT", "the slate's version (of the programme)", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "version", v); }},
        {"client", 0, Arity::kValue, "TEXT", "the slate's client", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "client", v); }},
        {"date", 0, Arity::kValue, "TEXT", "the slate's date (default today, YYYY-MM-DD)", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "date", v); }},
        {"duration", 0, Arity::kValue, "TEXT", "the slate's duration (TRT)", kHead,
         [](ParseState& s, std::string_view v) { SetSlateField(s.command.slate, "duration", v); }},
        {"slate-file", 0, Arity::kValue, "FILE", "the slate's fields as 'key: value' lines (options win)", kHead,
         [](ParseState& s, std::string_view v) { s.command.slateFile = std::string(v); }},
        {"timecode", 0, Arity::kValue, "HH:MM:SS:FF",
         "the first frame's timecode (';' before FF: drop-frame); default: 01:00:00:00 after the leader",
         kRender | kInfo, [](ParseState& s, std::string_view v) { s.command.timecode.start = std::string(v); }},
        {"non-drop-frame", 0, Arity::kFlag, "", "count timecode without dropping frames at 29.97 and 59.94",
         kRender | kInfo, [](ParseState& s, std::string_view) { s.command.timecode.nonDropFrame = true; }},
        {"real-time", 0, Arity::kFlag, "", "at 23.976, 29.97, 59.94: 11 real seconds, not 11 timecode seconds", kAll,
         [](ParseState& s, std::string_view) { s.command.clock = LeaderClock::kRealTime; }},
        {"time", 't', Arity::kValue, "SECONDS", "time of the frame, e.g. 7.6", kStill,
         [](ParseState& s, std::string_view v) { s.command.stillTime = ParseSeconds(v); }},
        {"frame", 'f', Arity::kValue, "N", "frame number at the chosen --rate, from 0", kStill,
         [](ParseState& s, std::string_view v) { s.command.stillFrame = ParseFrameIndex(v); }},
        {"wipe", 0, Arity::kValue, "#RRGGBB", "sweep and wipe colour (default #A0A0A0)", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.wipe = ParseColour("wipe", v); }},
        {"background", 0, Arity::kValue, "#RRGGBB", "background colour (default #DADADA)", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.background = ParseColour("background", v); }},
        {"line", 0, Arity::kValue, "#RRGGBB", "cross-line colour (default #000000)", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.line = ParseColour("line", v); }},
        {"target", 0, Arity::kValue, "#RRGGBB", "target-circle colour (default #F0F0F0)", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.target = ParseColour("target", v); }},
        {"numeral", 0, Arity::kValue, "#RRGGBB", "numeral colour (default #000000)", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.numeral = ParseColour("numeral", v); }},
        {"cue-blip-on-out", 0, Arity::kSwitch, "", "cue mark at the end of the last second (default on)",
         kSettingsScope,
         [](ParseState& s,
            std::string_view v) { s.command.settings.cueBlipOnOut = ParseSwitch("cue-blip-on-out", v); }},
        {"cue-blip-on-2", 0, Arity::kSwitch, "", "cue blip at the start of the second showing 2 (default on)",
         kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.cueBlipOn2 = ParseSwitch("cue-blip-on-2", v); }},
        {"cue-blip-all", 0, Arity::kSwitch, "", "cue blip at every countdown second (default off)", kSettingsScope,
         [](ParseState& s, std::string_view v) {
           // The value is "off" for the --no- form, "on" for the bare option and otherwise the
           // attached text, as ParseSubcommand settles it before the call.
           s.command.settings.cueBlipAtAllSeconds = ParseSwitch("cue-blip-all", v);
         }},
        {"settings", 0, Arity::kValue, "FILE", "start from a stored 24-byte settings record", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.loadFrom = std::string(v); }},
        {"save-settings", 0, Arity::kValue, "FILE", "write the settings in effect as a 24-byte record", kSettingsScope,
         [](ParseState& s, std::string_view v) { s.command.settings.saveTo = std::string(v); }},
        {"threads", 'j', Arity::kValue, "N",
         "frames drawn (for .mov also encoded) at once; for .mp4/.mkv also the encoder's threads (default: every core "
         "the memory allows; at most 8 for --null, raw and Y4M)",
         kRender, [](ParseState& s, std::string_view v) { s.command.threads = ParseThreads(v); }},
        {"null", 0, Arity::kOptionalValue, "convert",
         "no output: frames drawn and thrown away (=convert: converted too), for measuring", kRender,
         [](ParseState& s, std::string_view v) {
           // Empty means that --null stood alone; "--null=" with nothing behind it has been
           // refused before this call.
           if (v.empty())
             s.command.nullOutput = NullOutput::kDraw;
           else if (v == "convert")
             s.command.nullOutput = NullOutput::kConvert;
           else
             throw UsageError("bad --null value '" + std::string(v) + "': use --null or --null=convert");
         }},
        {"raw", 0, Arity::kFlag, "", "OUT (a file or -) takes raw bgrx frames, top row first", kRender,
         [](ParseState& s, std::string_view) { s.command.raw = true; }},
        {"codec", 0, Arity::kValue, "NAME",
         "the picture codec: for .mov prores (default) or dnxhd, for .mxf mpeg2 (default) or dnxhd (DNxHD at "
         "1080 and 720 lines, DNxHR HQX elsewhere)",
         kRender, [](ParseState& s, std::string_view v) { s.command.codec = ParseVideoCodec(v); }},
        {"prores-encoder", 0, Arity::kValue, "NAME",
         "FFmpeg's ProRes encoder for .mov: prores (default, fast) or prores_ks", kRender,
         [](ParseState& s, std::string_view v) {
           // The comparison is exact, so "ProRes" with capitals is refused.
           if (v != "prores" && v != "prores_ks")
             throw UsageError("bad --prores-encoder '" + std::string(v) + "': use prores or prores_ks");
           s.command.proresEncoder = std::string(v);
         }},
        {"prores-vendor", 0, Arity::kValue, "CODE",
         "the vendor code ProRes frames in .mov carry, four characters (default: the encoder's own; apl0 for "
         "tools that insist on it)",
         kRender, [](ParseState& s, std::string_view v) { s.command.proresVendor = ParseVendorCode(v); }},
        {"reuse", 0, Arity::kSwitch,
         "", "a frame like the one before reuses its converted or encoded picture (default on)", kRender,
         [](ParseState& s, std::string_view v) { s.command.reuseRepeats = ParseSwitch("reuse", v); }},
        {"memory", 0, Arity::kValue, "SIZE",
         "memory for frames, pictures, encoders and the frame cache, e.g. 512M or 4G (default an eighth of the "
         "available memory, at least 420M, 1G for .mp4/.mkv, more for frames above 1080p): sets the default --threads",
         kRender, [](ParseState& s, std::string_view v) { s.command.memory = ParseMemory(v); }},
        {"start-number", 0, Arity::kValue, "N", "number of the first file of a PNG sequence (default 0)", kRender,
         [](ParseState& s, std::string_view v) { s.command.startNumber = ParseStartNumber(v); }},
        {"overwrite", 'y', Arity::kFlag, "", "replace an existing output without asking", kRender | kStill | kClip,
         [](ParseState& s, std::string_view) { s.command.overwrite = Overwrite::kYes; }},
        {"no-overwrite", 'n', Arity::kFlag, "", "never replace an existing output (exit 1 instead)",
         kRender | kStill | kClip, [](ParseState& s, std::string_view) { s.command.overwrite = Overwrite::kNo; }},
        {"progress", 0, Arity::kValue, "FILE|-",
         "machine-readable progress, key=value lines, to FILE or standard output", kRender,
         [](ParseState& s, std::string_view v) {
           // Empty text can still arrive, from "--progress=" or from an empty argument, and would
           // otherwise be stored as the name.
           if (v.empty()) throw UsageError("--progress needs a file name or -");
           s.command.progressTo = std::string(v);
         }},
        {"dialog", 0, Arity::kFlag, "", "open the setup dialog in a window first; Cancel renders nothing", kRender,
         [](ParseState& s, std::string_view) { s.command.dialog = true; }},
        {"quiet", 'q', Arity::kFlag, "", "no progress bar or summary", kRender | kStill | kClip,
         [](ParseState& s, std::string_view) { s.quiet = true; }},
        {"verbose", 'v', Arity::kFlag, "", "a line for each stage and the summary, also off a terminal",
         kRender | kStill | kClip, [](ParseState& s, std::string_view) { s.verbose = true; }},
        {"profile", 0, Arity::kValue, "NAME",
         "the MLT profile the clip is for, e.g. atsc_1080p_24 (default: MLT's for --size, --rate and the aspect)",
         kClip, [](ParseState& s, std::string_view v) { s.command.mltProfile = std::string(v); }},
        {"module", 0, Arity::kValue, "PATH", "the module to load (default: libstrobane.so beside strobane)",
         kSettingsScope, [](ParseState& s, std::string_view v) { s.command.modulePath = std::string(v); }},
        {"help", 'h', Arity::kFlag, "", "show this help", kSettingsScope, [](ParseState&, std::string_view) {}},
        {"version", 0, Arity::kFlag, "", "", 0, [](ParseState&, std::string_view) {}},
    }};

// One row for each subcommand: how it is called, what its help says and which options it takes.
struct SubcommandSpec {
  std::string_view name;
  CommandKind kind;
  // Matched against each option's scope; one shared bit is enough, so head's two bits admit both
  // render's options and its own.
  unsigned scope;
  std::string_view synopsis;
  std::string_view summary;
  // The exact number of output names the command needs; ParseSubcommand lowers it to 0 for --null.
  size_t positionals;
};

// kMainHelp and the messages of ParseCommandLine repeat these names as fixed text, so a new
// subcommand needs an entry there as well as a row here and a scope bit for its own options.
constexpr std::array<SubcommandSpec, 7> kSubcommands = {{
    {"render", CommandKind::kRender, kRender, "strobane render [OPTIONS] (OUT | --null[=convert])",
     "Render the 11-second leader, picture and sound, to OUT:\n"
     "  NAME.mov          ProRes 422 HQ (--codec dnxhd: DNxHD, DNxHR HQX) with 24-bit PCM\n"
     "  NAME.mp4          H.264 with AAC\n"
     "  NAME.mkv          FFV1 with FLAC (lossless)\n"
     "  NAME.mxf          OP1a: XDCAM HD422 (1080, 720) or IMX/D-10 (576, 486), or\n"
     "                    --codec dnxhd: DNxHD (1080, 720) or DNxHR HQX; 24-bit PCM\n"
     "  NAME.wav          sound only, 24-bit PCM\n"
     "  NAME.y4m          Y4M picture stream\n"
     "  NAME.bgrx         raw bgrx frames, top row first (--raw: any name, or -)\n"
     "  DIR/%04d.png      PNG sequence, numbered from --start-number (default 0)\n"
     "  -                 Y4M picture stream on standard output\n"
     "With --null there is no OUT: the frames are drawn and thrown away.",
     1},
    {"still", CommandKind::kStill, kStill, "strobane still [OPTIONS] OUT.png (--time SECONDS | --frame N)",
     "Render one frame of the leader to a PNG file.", 1},
    {"head", CommandKind::kHead, kHeadScope, "strobane head [OPTIONS] OUT",
     "Render a programme's head to OUT (any render output), ending at --ffoa:\n"
     "bars and 1 kHz tone, black, a slate with the programme's details and the\n"
     "leader, as --layout lists them (default bars:60,black:10,slate:10,black:29,leader).",
     1},
    {"tail", CommandKind::kTail, kTailScope, "strobane tail [OPTIONS] OUT",
     "Render a programme's tail to OUT, from --lfoa: black with a one-frame pop\n"
     "2 s after its first frame (--layout, default black:2,pop,black:3).",
     1},
    {"info", CommandKind::kInfo, kInfo, "strobane info [OPTIONS]",
     "Show what the module describes to a host and the settings in effect.", 0},
    {"setup", CommandKind::kSetup, kSetup, "strobane setup [OPTIONS] --save-settings FILE",
     "Open the setup dialog in a window over the settings in effect; OK writes\n"
     "them to FILE as a 24-byte record, Cancel writes nothing (exit code 3).",
     0},
    {"clip", CommandKind::kClip, kClip, "strobane clip [OPTIONS] OUT.mlt",
     "Write the leader with the settings in effect as an MLT XML clip (a profile\n"
     "and a tractor playing the producer strobane, picture and sound) for an\n"
     "MLT profile, to add to an editor's project of that profile.",
     1},
}};

constexpr std::string_view kMainHelp =
    "Usage: strobane COMMAND [OPTIONS]\n"
    "Render an 11-second countdown leader, picture and sound.\n"
    "\n"
    "Commands:\n"
    "  render OUT       render the leader to a movie, sound file, PNG sequence or Y4M stream\n"
    "  head OUT         render a programme's head: bars and tone, black, slate, leader\n"
    "  tail OUT         render a programme's tail: black and a pop\n"
    "  still OUT.png    render one frame\n"
    "  info             show the clip's description and the settings in effect\n"
    "  setup            edit the settings in the setup dialog and save them\n"
    "  clip OUT.mlt     write the leader as an MLT XML clip for editors\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help\n"
    "      --version    show the version\n"
    "\n"
    "Run 'strobane COMMAND --help' for the options of a command.\n";

// An interlaced raster's name sets the rate unless --rate says the same
// rate otherwise; --interlace overrides its field order.
void ResolveRateAndFields(ParseState& state, const std::string& name) {
  Command& command = state.command;
  // A conflict is possible only when both are given. Either one alone is taken as it is further
  // down.
  if (state.presetRate && state.rate) {
    const FrameRate& a = *state.presetRate;
    const FrameRate& b = *state.rate;
    // Cross-multiplying compares the two ratios without rounding and without reducing them first:
    // 30000/1001 against 60000/2002 gives 60060000 on both sides, so they count as the same rate.
    // The cast makes the multiplication 64 bits wide, which large rates need.
    if (static_cast<int64_t>(a.timeScale) * b.sampleSize != static_cast<int64_t>(b.timeScale) * a.sampleSize)
      throw UsageError("--size " + state.presetName + " is " + RateText(a) +
                           " frames a second: leave out --rate, or give the size as WxH with --interlace",
                       name);
  }
  // The explicit rate goes first, so where both agree its own way of writing the ratio is kept.
  // With neither given, the format's default stays.
  if (state.rate)
    command.format.rate = *state.rate;
  else if (state.presetRate)
    command.format.rate = *state.presetRate;
  // An explicit order beats the preset's, and progressive is the last resort: "--size 576i" alone
  // is tff, with "--interlace bff" it becomes bff.
  command.fields = state.fields.value_or(state.presetFields.value_or(FieldOrder::kProgressive));
}

// Builds the list from the table the parser searches, so the help cannot drift from what the
// command accepts. A row appears when it shares a scope bit with the command and has a help text.
std::string HelpFor(const SubcommandSpec& sub) {
  std::string text = "Usage: " + std::string(sub.synopsis) + "\n" + std::string(sub.summary) + "\n\nOptions:\n";
  for (const OptionSpec& option : kOptions) {
    if ((option.scope & sub.scope) == 0 || option.help.empty()) continue;
    std::string left = "  ";
    // Four spaces stand in for a short name such as "-s, ", which keeps the long names in one
    // column.
    left += option.shortName ? std::string("-") + option.shortName + ", " : "    ";
    left += "--" + std::string(option.name);
    if (!option.alias.empty()) left += ", --" + std::string(option.alias);
    if (option.arity == Arity::kValue) left += " " + std::string(option.metavar);
    if (option.arity == Arity::kOptionalValue) left += "[=" + std::string(option.metavar) + "]";
    // Replaces the text built so far instead of adding to it, so a short name or an alias given to
    // a switch would not be shown.
    if (option.arity == Arity::kSwitch) left = "      --[no-]" + std::string(option.name);
    // The description starts after 30 characters. "  -s, --size WxH" has 16 and gets 14 spaces,
    // while the line for --display-aspect with its alias has 33 and pushes the description to the
    // next line. At 29 characters one space still separates the two.
    if (left.size() < 30)
      left.resize(30, ' ');
    else
      left += "\n" + std::string(30, ' ');
    text += left + std::string(option.help) + "\n";
  }
  return text;
}

// Looks for a full name or alias, without abbreviations, and returns null for an option that
// belongs to other subcommands only. The test for an empty alias matters for an argument like
// "--=x", whose empty name would otherwise match the first row without an alias.
const OptionSpec* FindLong(std::string_view name, unsigned scope) {
  // The command's own first: head's --version is the slate's.
  for (const OptionSpec& option : kOptions)
    if ((option.name == name || (!option.alias.empty() && option.alias == name)) && option.scope & scope)
      return &option;
  // Reached when the command has no such option itself. In render, --version ends up here and
  // means the program's version.
  for (const OptionSpec& option : kOptions)
    if (option.name == name && option.scope == 0) return &option;
  return nullptr;
}

// There is no second pass as in FindLong, so a row with scope 0 cannot be reached by a short name.
// The letter -f is found for still and gives null for render.
const OptionSpec* FindShort(char name, unsigned scope) {
  for (const OptionSpec& option : kOptions)
    if (option.shortName == name && option.scope & scope) return &option;
  return nullptr;
}

// Works in two phases: the loop applies the options in the order given, so a later value replaces
// an earlier one of the same option, and the checks on combinations follow once. Help and version
// return from inside the loop: what stands behind them is not looked at, while a mistake in front
// of them still throws.
Command ParseSubcommand(const SubcommandSpec& sub, const std::vector<std::string>& args) {
  ParseState state;
  state.command.kind = sub.kind;
  const std::string name(sub.name);
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is an output name, as is an empty argument or whatever follows "--", so "--
    // -out.mov" names a file that begins with a dash. The length must be tested before the first
    // character, which an empty argument does not have.
    if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      state.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* option = nullptr;
    // No value and an empty value differ: "--title" leaves this unset and goes on to take the next
    // argument, "--title=" sets it to empty text. The view points into args, which lives through
    // the whole call.
    std::optional<std::string_view> attached;
    bool negated = false;
    std::string shown;
    if (arg.starts_with("--")) {
      std::string_view body = arg.substr(2);
      // Splits at the first equals sign, so a value may contain more of them: "--title=A=B" gives
      // the title A=B.
      if (const size_t eq = body.find('='); eq != std::string_view::npos) {
        attached = body.substr(eq + 1);
        body = body.substr(0, eq);
      }
      shown = "--" + std::string(body);
      option = FindLong(body, sub.scope);
      // Tried only when the full name is unknown, so --no-overwrite is found as the option of that
      // name and not taken for a negated --overwrite.
      if (option == nullptr && body.starts_with("no-")) {
        option = FindLong(body.substr(3), sub.scope);
        // Only switches can be negated; "--no-quiet" stays unknown because quiet is a flag.
        if (option != nullptr && option->arity != Arity::kSwitch) option = nullptr;
        negated = option != nullptr;
      }
    } else {
      shown = std::string(arg.substr(0, 2));
      option = FindShort(arg[1], sub.scope);
      // What follows the letter is its value, not further letters: "-r25" sets the rate to 25, and
      // "-qv" is refused because -q takes no value.
      if (arg.size() > 2) attached = arg.substr(2);
    }
    if (option == nullptr) throw UsageError("unknown option '" + shown + "' for '" + name + "'", name);
    // Returns ahead of the final checks, so "still --help" does not complain about a missing
    // output name or time.
    if (option->name == "help") {
      state.command.kind = CommandKind::kHelp;
      state.command.helpText = HelpFor(sub);
      return state.command;
    }
    // The scope tells this row from the slate's field of the same name, which goes on to take a
    // value.
    if (option->name == "version" && option->scope == 0) {
      state.command.kind = CommandKind::kVersion;
      return state.command;
    }
    // Brings the different spellings to one form: afterwards the value is either set for the
    // option's function or left unset, which reaches that function as empty text.
    switch (option->arity) {
      case Arity::kFlag:
        if (attached) throw UsageError("option '" + shown + "' takes no value", name);
        attached.reset();
        break;
      case Arity::kSwitch:
        if (negated && attached) throw UsageError("option '" + shown + "' takes no value", name);
        // "--no-reuse" gives off, "--reuse" gives on, and "--reuse=TEXT" hands TEXT to
        // ParseSwitch.
        attached = negated ? "off" : attached.value_or("on");
        break;
      case Arity::kOptionalValue:
        if (attached && attached->empty()) throw UsageError("option '" + shown + "=' needs a value", name);
        break;
      case Arity::kValue:
        if (!attached) {
          // The next argument is taken whatever it looks like, so "--reference-level -18" and
          // "--progress -" work without an equals sign. Stepping the index keeps it from being
          // read again as an argument of its own.
          if (i + 1 >= args.size()) throw UsageError("option '" + shown + "' needs a value", name);
          attached = args[++i];
        }
        break;
    }
    // The functions in the table do not know which subcommand is being parsed. Their usage errors
    // are thrown again with its name, so that the message can point to the right help; other
    // exceptions pass unchanged.
    try {
      option->apply(state, attached.value_or(std::string_view()));
    } catch (const UsageError& error) {
      throw UsageError(error.what(), name);
    }
  }
  Command& command = state.command;
  // Tested after the loop, so it makes no difference which of the two came first.
  if (state.quiet && state.verbose) throw UsageError("--quiet and --verbose cannot go together", name);
  command.quiet = state.quiet;
  command.verbose = state.verbose;
  ResolveRateAndFields(state, name);
  if (state.pixelAspect && state.displayAspect)
    throw UsageError("give the pixel aspect (--pixel-aspect) or the display aspect (--display-aspect), not both", name);
  // A display aspect becomes a pixel aspect only in relation to a frame size. That is why it waits
  // until here: --display-aspect may stand before or after --size with the same result, and it
  // replaces a preset's aspect.
  if (state.displayAspect) {
    try {
      command.format.aspect = PixelAspectForDisplay(*state.displayAspect, command.format.size);
    } catch (const UsageError& error) {
      throw UsageError(error.what(), name);
    }
  } else {
    // An explicit pixel aspect comes first, then the preset's, then square pixels. "--size pal"
    // alone gives 12:11, and "--pixel-aspect 1:1" beside it gives square pixels again.
    command.format.aspect = state.pixelAspect.value_or(state.presetAspect.value_or(PixelAspect{1, 1}));
  }
  // With --null the expected count drops to 0, so an output name given as well is an error and is
  // not silently ignored.
  const size_t positionals = command.nullOutput != NullOutput::kNone ? 0 : sub.positionals;
  if (command.nullOutput != NullOutput::kNone && command.raw)
    throw UsageError("--null and --raw cannot go together", name);
  // Where the expected count is 0, a mismatch means that at least one argument is there, so
  // front() in the first two messages has something to return. The empty list is then caught
  // before the last message, which is left with two or more.
  if (state.positional.size() != positionals) {
    if (command.nullOutput != NullOutput::kNone)
      throw UsageError("'" + name + " --null' takes no output name, got '" + state.positional.front() + "'", name);
    if (sub.positionals == 0)
      throw UsageError("'" + name + "' takes no argument, got '" + state.positional.front() + "'", name);
    if (state.positional.empty()) throw UsageError("'" + name + "' needs an output name", name);
    throw UsageError("'" + name + "' takes one output name, got " + std::to_string(state.positional.size()), name);
  }
  // The output stays empty for info, for setup and with --null.
  if (positionals == 1) command.output = state.positional.front();
  if (sub.kind == CommandKind::kSetup) {
    if (!command.settings.saveTo) throw UsageError("'setup' needs --save-settings FILE", name);
    // The dialog is the point of setup, so it is switched on here; --dialog itself is outside
    // setup's scope.
    command.dialog = true;
  }
  if (sub.kind == CommandKind::kStill) {
    // The two results are equal when both options are given and when neither is, so one comparison
    // catches both mistakes.
    if (command.stillTime.has_value() == command.stillFrame.has_value())
      throw UsageError("'still' needs either --time SECONDS or --frame N", name);
  }
  return command;
}

}  // namespace

// The first argument alone decides the path: help, version or a subcommand that receives the rest.
// Other options cannot stand before the command. Errors thrown here carry no command name, since
// none has been recognised yet.
Command ParseCommandLine(const std::vector<std::string>& args) {
  Command help;
  help.kind = CommandKind::kHelp;
  help.helpText = std::string(kMainHelp);
  if (args.empty()) throw UsageError("no command given (render, head, tail, still, info, setup or clip)");
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    if (first == "help" && args.size() > 1) {
      // "help clip" is parsed as "clip --help", so both give the same text; arguments after the
      // command's name are not looked at.
      for (const SubcommandSpec& sub : kSubcommands)
        if (sub.name == args[1]) return ParseSubcommand(sub, {"--help"});
      throw UsageError("unknown command '" + args[1] + "'");
    }
    return help;
  }
  if (first == "--version") {
    Command version;
    version.kind = CommandKind::kVersion;
    return version;
  }
  for (const SubcommandSpec& sub : kSubcommands)
    if (sub.name == first) return ParseSubcommand(sub, {args.begin() + 1, args.end()});
  // Gives a leading option its own message, because "--size hd render" is more likely a matter of
  // order than a mistyped command.
  if (first.starts_with("-")) throw UsageError("unknown option '" + first + "' (a command comes first)");
  throw UsageError("unknown command '" + first + "' (render, head, tail, still, info, setup or clip)");
}

}  // namespace strobane_cli
