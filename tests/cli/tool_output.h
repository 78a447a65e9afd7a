// Runs a reading tool (ffprobe, mediainfo) on a rendered file and keeps what
// it printed, for tests that check what a delivery checker sees.
#pragma once
#include <string>
#include <vector>

namespace host_test {

// Standard output of 'program' run with 'args' (no shell); empty when it failed.
std::string ToolOutput(const std::string& program, const std::vector<std::string>& args);

// One "key=value" line's value from ffprobe's default writer, or "".
std::string ProbeValue(const std::string& text, const std::string& key);

// ffprobe's "key=value" lines for 'path', with 'extra' arguments before it.
std::string Probe(const std::string& path, const std::vector<std::string>& extra);

// mediainfo's "Key : value" lines, joined as "Key: value" for matching.
std::vector<std::string> MediainfoLines(const std::string& path);
bool Has(const std::vector<std::string>& lines, const std::string& line);

// The first video packet's bytes, read with the FFmpeg libraries.
std::string FirstVideoPacket(const std::string& path);

}  // namespace host_test
