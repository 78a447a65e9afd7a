// The open editors' tools run as a user runs them, pointed at the build's
// MLT module and frei0r plug-in, and the pictures they make compared with
// the strobane command's stills.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "media_reader.h"

namespace adapter_test {

struct ProgramResult {
  int exitCode = -1;
  std::string err;
};

// Runs 'argv' (found on PATH) with these variables added to the environment.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});

// Folders laid out as MLT's module and data folders (every installed module
// and data file, and the build's MLT module), a frei0r plug-in folder with
// the build's source, and a GStreamer registry of its own; made once a
// process.
struct EditorEnvironment {
  std::map<std::string, std::string> mlt;     // for melt with the producer
  std::map<std::string, std::string> frei0r;  // for ffmpeg, gst-launch-1.0 and melt with frei0r.strobane
};
const EditorEnvironment& Editors();

// An MLT profile file: size, rate num/den, sample aspect, progressive.
std::string WriteProfile(const std::string& path, int width, int height, int rateNum, int rateDen, int aspectNum,
                         int aspectDen);

// The strobane command's still of frame 'frame' with these extra options.
host_test::Picture Still(const std::string& folder, int64_t frame, const std::vector<std::string>& options);

struct Difference {
  int maxChannel = 0;      // largest difference of one channel
  double meanChannel = 0;  // mean over every channel of every pixel
  double shareAbove4 = 0;  // share of pixels with a channel off by more than 4
};
Difference Compare(const host_test::Picture& a, const host_test::Picture& b);

// Writes the picture as a PNG for a person to look at.
void SavePicture(const host_test::Picture& picture, const std::string& path);

}  // namespace adapter_test
