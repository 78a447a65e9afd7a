// Outputs the command refuses before it writes anything: one that would
// replace a settings file the command reads or writes, and one whose file
// format would drop the pixel aspect.
#pragma once
#include <string>

#include "cli/command_line.h"
#include "cli/hosting_names.h"
#include "cli/output_target.h"

namespace strobane_cli {

// Whether two names are one file (or would be, for names not made yet).
bool SameFile(const std::string& a, const std::string& b);

// Whether the output writes the file 'path', whatever spelling either uses.
bool OutputWrites(const OutputTarget& target, const std::string& path);

// Throws UsageError when --settings or --save-settings names an output file.
void RefuseSettingsFileAsOutput(const SettingsChoice& settings, const OutputTarget& target,
                                const std::string& subcommand);
// The same for an output that is one file.
void RefuseSettingsFileAsOutput(const SettingsChoice& settings, const std::string& outputFile,
                                const std::string& subcommand);

// FFmpeg keeps a pixel aspect only while the picture it describes is at
// least a pixel across: a wide pixel at most the frame's height wide, a
// tall one at most its width high. Outside that it drops the aspect.
bool FfmpegKeepsPixelAspect(const FrameSize& size, const PixelAspect& aspect);

// Throws UsageError when the output is an FFmpeg file format that would
// drop the pixel aspect, naming the aspects it keeps at that size.
void RefuseDroppedPixelAspect(const OutputTarget& target, const LeaderFormat& format);

}  // namespace strobane_cli
