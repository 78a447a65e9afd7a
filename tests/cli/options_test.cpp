// Option values and command lines: tables of what is taken and what is refused.
#include <gtest/gtest.h>

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/container_writer.h"
#include "cli/progress_bar.h"
#include "cli/value_parsers.h"

namespace strobane_cli {
namespace {

TEST(ParseSize, GoodValuesAndPresets) {
  struct Case {
    const char* text;
    FrameSize size;
    // Empty when the text is a plain width and height, which says nothing about pixel shape; a
    // preset name brings its own aspect.
    std::optional<PixelAspect> aspect;
  };
  // Neither the 'x' nor a preset name depends on case. 16384x2 sits on the limits: 16384 is taken
  // here and 16385 refused below, and a side of 2 is taken where a side of 1 is refused.
  const Case cases[] = {
      {"1920x1080", {1920, 1080}, std::nullopt}, {"160X90", {160, 90}, std::nullopt},
      {"hd", {1920, 1080}, PixelAspect{1, 1}},   {"UHD", {3840, 2160}, PixelAspect{1, 1}},
      {"2k", {2048, 1080}, PixelAspect{1, 1}},   {"ntsc", {720, 486}, PixelAspect{10, 11}},
      {"pal", {720, 576}, PixelAspect{12, 11}},  {"16384x2", {16384, 2}, std::nullopt},
  };
  for (const Case& c : cases) {
    const SizePreset parsed = ParseSize(c.text);
    EXPECT_EQ(parsed.size, c.size) << c.text;
    EXPECT_EQ(parsed.aspect, c.aspect) << c.text;
  }
}

TEST(ParseSize, BadValues) {
  // Signs, spaces, a missing side and a third number are all refused, and so is a word that is not
  // a known preset.
  for (const char* text :
       {"", "1920", "1920x", "x1080", "1920x1080x3", "-1920x1080", "1x90", "16385x90", "axb", "1920 x1080", "vga"})
    EXPECT_THROW(ParseSize(text), UsageError) << text;
}

TEST(ParseRate, NamedDecimalAndFraction) {
  struct Case {
    const char* text;
    FrameRate rate;
  };
  // The familiar decimals stand for the exact NTSC fractions: 23.976 is 24000/1001, not
  // 23976/1000. Zeros at the end change nothing, so 23.9760 is the same rate. Other decimals
  // become plain fractions, 12.5 giving 25/2, and a typed fraction is reduced, 48/2 giving 24/1.
  const Case cases[] = {
      {"23.976", {24000, 1001}},
      {"24", {24, 1}},
      {"25", {25, 1}},
      {"29.97", {30000, 1001}},
      {"30", {30, 1}},
      {"50", {50, 1}},
      {"59.94", {60000, 1001}},
      {"60", {60, 1}},
      {"30000/1001", {30000, 1001}},
      {"48/2", {24, 1}},
      {"12.5", {25, 2}},
      {"25.0", {25, 1}},
      {"29.970", {30000, 1001}},
      {"23.9760", {24000, 1001}},
      {"60.00", {60, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRate(c.text), c.rate) << c.text;
}

TEST(ParseRate, BadValues) {
  // Some of these are badly written, such as "2." with no digit after the point. Others are well
  // formed and refused for their value: 1/2, 1001/1 and 300000000/1.
  for (const char* text :
       {"", "0", "-24", "0/1", "24/0", "abc", "24fps", "1/2", "1001/1", "24/", "/24", "2.", ".", "300000000/1"})
    EXPECT_THROW(ParseRate(text), UsageError) << text;
}

TEST(ParseAspect, ReducedAndBounded) {
  EXPECT_EQ(ParseAspect("pixel aspect", "1:1"), (PixelAspect{1, 1}));
  EXPECT_EQ(ParseAspect("pixel aspect", "10:11"), (PixelAspect{10, 11}));
  // Both sides are divided by their common factor, here 4, so equal shapes compare equal.
  EXPECT_EQ(ParseAspect("pixel aspect", "40:44"), (PixelAspect{10, 11}));
  EXPECT_EQ(ParseAspect("pixel aspect", "65535:1"), (PixelAspect{65535, 1}));
  // Both sides must be whole numbers from 1 to 65535.
  for (const char* text : {"", "1", "1:", ":1", "0:1", "1:0", "65536:1", "a:b", "1.5:1", "-1:1"})
    EXPECT_THROW(ParseAspect("pixel aspect", text), UsageError) << text;
}

// Pixel aspect × width / height gives the display aspect back.
TEST(PixelAspectForDisplay, FromTheFrameSize) {
  struct Case {
    PixelAspect display;
    FrameSize size;
    PixelAspect pixel;
  };
  // The pixel aspect is the display aspect times height over width, reduced. For 4:3 at 720x480
  // that is 4 × 480 over 3 × 720, or 1920/2160, which is 8:9.
  for (const Case& c :
       {Case{{4, 3}, {720, 480}, {8, 9}}, Case{{16, 9}, {720, 480}, {32, 27}}, Case{{4, 3}, {720, 576}, {16, 15}},
        Case{{16, 9}, {720, 576}, {64, 45}}, Case{{4, 3}, {720, 486}, {9, 10}}, Case{{16, 9}, {1920, 1080}, {1, 1}},
        Case{{16, 9}, {1440, 1080}, {4, 3}}, Case{{1, 1}, {3, 2}, {2, 3}}}) {
    EXPECT_EQ(PixelAspectForDisplay(c.display, c.size), c.pixel) << c.display.num << ":" << c.display.den;
    // The same relation cross-multiplied, so that no division can round: for the first row 8 × 720
    // × 3 and 9 × 480 × 4 are both 17280. It is widened to 64 bits before multiplying, since three
    // such factors can outgrow 32.
    EXPECT_EQ(int64_t{c.pixel.num} * c.size.width * c.display.den,
              int64_t{c.pixel.den} * c.size.height * c.display.num);
  }
  // Only a factor of 3 cancels here, leaving 357842945:357810181. A ratio that large is refused,
  // not rounded to a near one.
  EXPECT_THROW(PixelAspectForDisplay({65535, 65521}, {16383, 16381}), UsageError);
}

// The text reads red, green, blue, but the number holds red in its lowest byte, so #123456 becomes
// 0x563412. ColourText turns it back, with a '#' and capital digits whatever the input looked
// like.
TEST(ParseColour, RedGoesInTheLowByte) {
  EXPECT_EQ(ParseColour("wipe", "#FF0000"), 0x0000FFu);
  EXPECT_EQ(ParseColour("wipe", "#00ff00"), 0x00FF00u);
  EXPECT_EQ(ParseColour("wipe", "0000FF"), 0xFF0000u);
  EXPECT_EQ(ParseColour("wipe", "#123456"), 0x563412u);
  EXPECT_EQ(ColourText(0x563412u), "#123456");
  EXPECT_EQ(ColourText(ParseColour("line", "#A0b0C0")), "#A0B0C0");
  // "#12 456" and "##12345" have the length of a good value, so a check of length alone would let
  // them through.
  for (const char* text : {"", "#", "#12345", "#1234567", "#GG0000", "red", "#12 456", "##12345"})
    EXPECT_THROW(ParseColour("wipe", text), UsageError) << text;
}

TEST(ParseColour, MessageNamesTheOption) {
  try {
    ParseColour("target", "#xyz");
    // Reached only if nothing was thrown; without it a value wrongly accepted would pass the test
    // unnoticed.
    FAIL();
  } catch (const UsageError& error) {
    // The caller passes the bare option name and the message adds the dashes.
    EXPECT_STREQ(error.what(), "bad colour '#xyz' for --target: expected #RRGGBB");
  }
}

TEST(ParseSeconds, ExactFractions) {
  // ExactTime holds the units per second first and the count of them second: 7.6 seconds is 38
  // fifths, {5, 38}. Keeping the fraction avoids the rounding a floating-point 7.6 would bring.
  EXPECT_EQ(ParseSeconds("7.6"), (ExactTime{5, 38}));
  EXPECT_EQ(ParseSeconds("0"), (ExactTime{1, 0}));
  EXPECT_EQ(ParseSeconds("10.25"), (ExactTime{4, 41}));
  EXPECT_EQ(ParseSeconds("-0.5"), (ExactTime{2, -1}));
  // Ten decimal places are refused instead of being rounded to zero.
  for (const char* text : {"", "a", "1.2.3", "7,6", "1e3", "0.0000000001"})
    EXPECT_THROW(ParseSeconds(text), UsageError) << text;
}

TEST(ParseOthers, SwitchesRatesThreadsFrames) {
  EXPECT_TRUE(ParseSwitch("x", "on"));
  EXPECT_TRUE(ParseSwitch("x", "YES"));
  EXPECT_FALSE(ParseSwitch("x", "off"));
  EXPECT_FALSE(ParseSwitch("x", "0"));
  EXPECT_THROW(ParseSwitch("x", "maybe"), UsageError);
  EXPECT_EQ(ParseSampleRate("44100"), 44100);
  for (const char* text : {"0", "7999", "384001", "48k", "48000.0"})
    EXPECT_THROW(ParseSampleRate(text), UsageError) << text;
  EXPECT_EQ(ParseThreads("8"), 8);
  EXPECT_THROW(ParseThreads("0"), UsageError);
  // Frames count from 0, so 0 is a good index here though it is refused as a thread count.
  EXPECT_EQ(ParseFrameIndex("0"), 0);
  EXPECT_THROW(ParseFrameIndex("-1"), UsageError);
  // The way back from ParseRate: the exact fraction is shown as the short decimal people type.
  EXPECT_EQ(RateText({30000, 1001}), "29.97");
  EXPECT_EQ(RateText({24000, 1001}), "23.976");
  EXPECT_EQ(RateText({25, 2}), "12.5");
  EXPECT_EQ(RateText({60, 1}), "60");
}

// Lets the tests pass a braced list. The list starts with the subcommand, with no program name
// before it.
Command Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLine, RenderOptionsInBothSpellings) {
  // Mixes the spellings on purpose: a value after a space, after '=' and joined to a short option
  // as in -j4, and a switch turned off both by --no- and by =off.
  const Command c = Parse({"render", "-s", "ntsc", "--rate=29.97", "--wipe", "#010203", "--no-cue-blip-on-2",
                           "--cue-blip-all", "--cue-blip-on-out=off", "-j4", "-q", "out.mov"});
  EXPECT_EQ(c.kind, CommandKind::kRender);
  EXPECT_EQ(c.output, "out.mov");
  EXPECT_EQ(c.format.size, (FrameSize{720, 486}));
  EXPECT_EQ(c.format.aspect, (PixelAspect{10, 11})) << "the preset's pixel aspect";
  EXPECT_EQ(c.format.rate, (FrameRate{30000, 1001}));
  EXPECT_EQ(c.settings.wipe, 0x030201u);
  EXPECT_EQ(c.settings.cueBlipOn2, false);
  EXPECT_EQ(c.settings.cueBlipAtAllSeconds, true);
  EXPECT_EQ(c.settings.cueBlipOnOut, false);
  // An option that was not given stays empty, so it can be told apart from one given with its
  // default value.
  EXPECT_FALSE(c.settings.background.has_value());
  EXPECT_EQ(c.threads, 4);
  EXPECT_TRUE(c.quiet);
}

TEST(CommandLine, DefaultsAndExplicitAspectOverPreset) {
  const Command d = Parse({"render", "out.mkv"});
  EXPECT_EQ(d.format.size, (FrameSize{1920, 1080}));
  EXPECT_EQ(d.format.rate, (FrameRate{24, 1}));
  EXPECT_EQ(d.format.aspect, (PixelAspect{1, 1}));
  EXPECT_EQ(d.format.sampleRate, 48000);
  // 0 means that no thread count was given; it cannot be typed, since ParseThreads refuses it.
  EXPECT_EQ(d.threads, 0);
  // The explicit aspect comes before the preset and still wins over pal's 12:11, so the outcome
  // does not hang on the order of the two options.
  const Command p = Parse({"info", "--pixel-aspect", "1:1", "--size", "pal"});
  EXPECT_EQ(p.format.aspect, (PixelAspect{1, 1}));
  // After "--" a name that starts with a dash is an operand. A lone "-" needs no such help and is
  // taken as the output.
  const Command dash = Parse({"render", "--", "-odd.mov"});
  EXPECT_EQ(dash.output, "-odd.mov");
  EXPECT_EQ(Parse({"render", "-"}).output, "-");
}

TEST(CommandLine, StillAndHelp) {
  const Command s = Parse({"still", "a.png", "--time", "7.6"});
  EXPECT_EQ(s.kind, CommandKind::kStill);
  EXPECT_EQ(s.stillTime, (ExactTime{5, 38}));
  for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    const Command h = Parse(args);
    EXPECT_EQ(h.kind, CommandKind::kHelp);
    EXPECT_NE(h.helpText.find("render OUT"), std::string::npos);
  }
  // Asking for help must win over the check for required arguments: a bare "render" is a usage
  // error, but "render --help" is not.
  for (const char* sub : {"render", "still", "info", "setup"}) {
    const Command h = Parse({sub, "--help"});
    EXPECT_EQ(h.kind, CommandKind::kHelp);
    EXPECT_NE(h.helpText.find(std::string("Usage: strobane ") + sub), std::string::npos) << sub;
  }
  EXPECT_NE(Parse({"--help"}).helpText.find("--version"), std::string::npos) << "the main help lists its options";
  EXPECT_NE(Parse({"render", "--help"}).helpText.find("--threads"), std::string::npos);
  EXPECT_NE(Parse({"render", "--help"}).helpText.find("the encoder's threads"), std::string::npos)
      << "--threads also bounds the encoder";
  // info refuses --threads, so its help must not offer it.
  EXPECT_EQ(Parse({"info", "--help"}).helpText.find("--threads"), std::string::npos) << "only what info uses";
  EXPECT_NE(Parse({"still", "-h"}).helpText.find("--time SECONDS"), std::string::npos);
}

TEST(CommandLine, SetupAndTheDialogOption) {
  // setup takes no output operand. Its result goes where --save-settings says, and without that
  // option it is refused, as the table of usage errors shows.
  const Command setup = Parse({"setup", "--settings", "in.rec", "--save-settings=out.rec", "--numeral", "#FFFFFF",
                               "--no-cue-blip-on-2", "--module", "m.so"});
  EXPECT_EQ(setup.kind, CommandKind::kSetup);
  EXPECT_TRUE(setup.dialog) << "setup always opens the dialog";
  EXPECT_EQ(setup.settings.loadFrom, "in.rec");
  EXPECT_EQ(setup.settings.saveTo, "out.rec");
  EXPECT_EQ(setup.settings.numeral, 0xFFFFFFu);
  EXPECT_EQ(setup.settings.cueBlipOn2, false);
  EXPECT_EQ(setup.modulePath, "m.so");
  EXPECT_TRUE(Parse({"render", "a.mov", "--dialog"}).dialog);
  EXPECT_FALSE(Parse({"render", "a.mov"}).dialog) << "batch runs open no window";
  EXPECT_NE(Parse({"--help"}).helpText.find("setup"), std::string::npos);
  EXPECT_NE(Parse({"render", "--help"}).helpText.find("--dialog"), std::string::npos);
}

TEST(CommandLine, UsageErrors) {
  // Each row breaks one rule, among them a missing or surplus operand, an option without its
  // value, a value given to a plain flag, --no- on an option that is not a switch, and an option
  // belonging to another command. still is refused both with neither --time nor --frame and with
  // both.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"draw"},
      {"--size", "hd"},
      {"render"},
      {"render", "a.mov", "b.mov"},
      {"render", "a.mov", "--size"},
      {"render", "a.mov", "--quiet=yes"},
      {"render", "a.mov", "--no-wipe"},
      {"render", "a.mov", "--no-cue-blip-all=on"},
      {"render", "a.mov", "--time", "1"},
      {"info", "extra"},
      {"info", "--threads", "2"},
      {"still", "a.png"},
      {"still", "a.png", "--time", "1", "--frame", "2"},
      {"setup"},
      {"setup", "--settings", "a.rec"},
      {"setup", "--save-settings", "a.rec", "--size", "hd"},
      {"setup", "--save-settings", "a.rec", "--threads", "2"},
      {"setup", "out.rec", "--save-settings", "a.rec"},
      {"render", "a.mov", "--dialog=yes"},
      {"still", "a.png", "--time", "1", "--dialog"},
      {"info", "--dialog"},
  };
  for (const auto& args : bad) {
    // The arguments are joined only to name the failing row; the first row has none and shows as
    // empty text.
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_THROW(Parse(args), UsageError) << shown;
  }
}

TEST(Encoders, MissingEncoderIsNamed) {
  try {
    RequireEncoder("no_such_encoder", "testing");
    FAIL();
  } catch (const Failure& error) {
    // This is a Failure and not a UsageError: the command line was good, but the FFmpeg in use
    // cannot do the work.
    EXPECT_STREQ(error.what(), "this FFmpeg has no no_such_encoder encoder, needed for testing");
  }
  // All nine must be present in the FFmpeg the tests run with, so a build without libx264, for
  // one, fails here.
  for (const char* name :
       {"prores", "prores_ks", "libx264", "aac", "ffv1", "flac", "pcm_s24le", "png", "wrapped_avframe"})
    EXPECT_NE(RequireEncoder(name, "testing"), nullptr) << name;
}

TEST(ProgressLine, FramesRateAndTimeLeft) {
  // 50 of 200 is 25%, which fills 7 of the bar's 28 cells. 50 frames in 2.0 seconds is 25 a
  // second, and the 150 left then take 6 seconds.
  EXPECT_EQ(ProgressLine(50, 200, "frames", 2.0),
            " 25% [#######---------------------] 50/200 frames  25.0 fps  0:06 left");
  // With no time elapsed there is no rate to divide by, so the speed shows as 0.0 and the time
  // left as dashes.
  EXPECT_EQ(ProgressLine(0, 200, "frames", 0.0),
            "  0% [----------------------------] 0/200 frames  0.0 fps  --:-- left");
  // The first 35 characters are the percentage, a space and the full bar with its brackets: 5 +
  // 30.
  EXPECT_EQ(ProgressLine(200, 200, "frames", 4.0).substr(0, 35), "100% [############################]");
}

// --version shows the version, except for 'head', whose slate has a version field.
TEST(HeadOptions, VersionIsTheSlatesOnlyForHead) {
  // Like help, --version is answered even though render's output is missing.
  EXPECT_EQ(Parse({"render", "--version"}).kind, CommandKind::kVersion);
  EXPECT_EQ(Parse({"still", "--version"}).kind, CommandKind::kVersion);
  // For head the same option takes a value, so the next argument is its text and not an operand.
  const Command head = Parse({"head", "h.mov", "--version", "textless v2", "--title", "T"});
  EXPECT_EQ(head.kind, CommandKind::kHead);
  EXPECT_EQ(head.slate.version, "textless v2");
  EXPECT_EQ(head.slate.title, "T");
  // "-18" starts with a dash but follows --level, so it is read as that option's value and not as
  // another option.
  const Command render = Parse({"render", "a.mov", "--ffoa", "10:00:00:00", "--level", "-18"});
  EXPECT_EQ(render.timecode.after, "10:00:00:00");
  EXPECT_EQ(render.sound.peakDbfs, -18.0);
  EXPECT_EQ(Parse({"render", "a.mov"}).sound.peakDbfs, -20.0) << "the reference level by default";
  EXPECT_THROW(Parse({"render", "a.mov", "--title", "T"}), UsageError) << "slate fields are the head's";
  EXPECT_THROW(Parse({"tail", "t.mov", "--title", "T"}), UsageError);
}

}  // namespace
}  // namespace strobane_cli
