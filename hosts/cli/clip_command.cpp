// strobane clip: the leader with the settings in effect as an MLT XML clip
// for one of MLT's profiles, named or picked by size, rate and pixel aspect.
#include <cstdio>

#include "cli/cli_error.h"
#include "cli/clip_document.h"
#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/output_conflicts.h"
#include "cli/output_file.h"
#include "cli/overwrite_check.h"
#include "cli/progress_bar.h"
#include "cli/settings_file.h"
#include "cli/value_parsers.h"

namespace strobane_cli {

using strobane_host_common::LeaderFormat;

namespace {

// Compares just the parts of a format that a profile decides; other fields of the format do not
// count.
bool SameFormat(const LeaderFormat& a, const LeaderFormat& b) {
  return a.size == b.size && a.rate == b.rate && a.aspect == b.aspect;
}

// A profile given by name is looked up as it stands; otherwise one is sought by size, rate, pixel
// aspect and whether the fields are interlaced. Finding none is a usage error either way.
const MltProfile& ChosenProfile(const Command& command) {
  if (!command.mltProfile.empty()) {
    // A default format stands for "nothing given", so options that merely repeat the defaults are
    // accepted beside --profile.
    if (!SameFormat(command.format, LeaderFormat{}))
      throw UsageError("--profile gives the size, rate and pixel aspect: leave out --size, --rate and the aspects",
                       "clip");
    const MltProfile* named = FindMltProfile(command.mltProfile);
    if (named == nullptr)
      throw UsageError("unknown MLT profile '" + command.mltProfile + "': use one of " + MltProfileNames(), "clip");
    return *named;
  }
  const LeaderFormat& f = command.format;
  const MltProfile* picked = MltProfileFor(f, IsInterlaced(command.fields));
  if (picked == nullptr)
    throw UsageError("MLT has no profile for " + std::to_string(f.size.width) + "x" + std::to_string(f.size.height) +
                         " at " + RateText(f.rate) + " fps with pixel aspect " + std::to_string(f.aspect.num) + ":" +
                         std::to_string(f.aspect.den) + ": name one with --profile",
                     "clip");
  return *picked;
}

}  // namespace

// Refusals come before writing: the clash with the settings file, the profile, the opening of the
// clip and the overwrite question are all settled before the settings record or the clip is
// written here.
int RunClip(const Command& command) {
  RefuseSettingsFileAsOutput(command.settings, command.output, "clip");
  const MltProfile& profile = ChosenProfile(command);
  // The copy takes the profile's format in place of the parsed one, so that the session counts its
  // frames at the rate the document declares.
  Command drawn = command;
  drawn.format = FormatOfProfile(profile);
  const CommandClip clip = OpenCommandClip(drawn);
  ConfirmOverwrite(ExistingNames({command.output}), command.overwrite, TerminalPrompt());
  SaveSettingsChoice(command.settings, clip.session->settings());
  LeaderClip leader;
  leader.profile = &profile;
  leader.settings = clip.session->settings();
  leader.realSeconds = command.clock == LeaderClock::kRealTime;
  leader.frameCount = clip.session->description().frameCount;
  const std::string text = LeaderClipDocument(leader);
  OutputFile file(command.output, true, "MLT XML clip");
  file.Write(text.data(), text.size());
  // Until this call the text is only staged; an exception before it leaves the output's name
  // untouched.
  file.Commit();
  if (command.verbose || (!command.quiet && StandardErrorIsTerminal()))
    std::fprintf(stderr, "wrote %s: %lld frames, MLT profile %s (%s)\n", command.output.c_str(),
                 static_cast<long long>(leader.frameCount), std::string(profile.name).c_str(),
                 std::string(profile.description).c_str());
  return kExitSuccess;
}

}  // namespace strobane_cli
