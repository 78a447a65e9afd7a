/*
 * Runs ffprobe and mediainfo as child processes and cuts what they print into pieces that tests
 * can compare. Probe and MediainfoLines build on ToolOutput, and ProbeValue and Has search the
 * text or lines that come back. FirstVideoPacket starts no tool and reads the file through
 * libavformat. Failures come back as empty results, so a caller cannot tell a failed tool from one
 * that printed nothing.
 */
#include "tool_output.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>

extern "C" {
#include <libavformat/avformat.h>
}

namespace host_test {

std::string ToolOutput(const std::string& program, const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    // Reached only when execvp fails; _exit leaves the parent's copied buffers and exit handlers
    // alone.
    _exit(127);
  }
  // While the parent holds this end open, the read loop below would never see the end of the
  // output.
  close(pipeEnds[1]);
  std::string text;
  std::array<char, 4096> buffer;
  // Reading comes before waitpid, because a child that fills the pipe blocks until somebody
  // empties it.
  for (ssize_t got; (got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;) text.append(buffer.data(), got);
  close(pipeEnds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return text;
}

std::string ProbeValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

std::string Probe(const std::string& path, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"-v", "error"};
  args.insert(args.end(), extra.begin(), extra.end());
  // nw=1 drops the section wrappers and leaves bare key=value lines, as ProbeValue expects.
  args.insert(args.end(), {"-of", "default=nw=1", path});
  return ToolOutput("ffprobe", args);
}

std::vector<std::string> MediainfoLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = ToolOutput("mediainfo", {path});
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Section titles have no " : " and are skipped.
    const size_t colon = line.find(" : ");
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(key.find_last_not_of(' ') + 1);
    lines.push_back(key + ": " + line.substr(colon + 3));
  }
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

std::string FirstVideoPacket(const std::string& path) {
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return {};
  std::string bytes;
  AVPacket* packet = av_packet_alloc();
  const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // Stops at the first video packet that has data.
  while (video >= 0 && bytes.empty() && av_read_frame(input, packet) >= 0) {
    if (packet->stream_index == video) bytes.assign(reinterpret_cast<const char*>(packet->data), packet->size);
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&input);
  return bytes;
}

}  // namespace host_test
