// Runs the built strobane command without a shell and collects what it said.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace host_test {

struct CommandResult {
  int exitCode = -1;  // 128 + signal when killed by one
  std::string out;
  std::string err;
};

// 'stdoutPath' non-empty: standard output goes to that file instead.
CommandResult RunStrobane(const std::vector<std::string>& args, const std::string& stdoutPath = {});

// Standard error (and output) on a pseudo-terminal: what a user at a
// terminal sees, carriage returns and all (and the echo of what was
// typed). 'typed' is typed at the terminal, standard input, as it starts.
CommandResult RunStrobaneOnTerminal(const std::vector<std::string>& args, const std::string& typed = {});

// Started and left running, for tests that signal it.
class RunningCommand {
 public:
  explicit RunningCommand(const std::vector<std::string>& args);
  ~RunningCommand();  // kills and reaps a command still running
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;
  void Signal(int signal) const;
  CommandResult Wait();

 private:
  pid_t pid_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// A fresh empty folder under the build's test output, removed by the destructor.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// A folder kept after the run, for pictures a person looks at.
std::string KeptOutputFolder();

}  // namespace host_test
