/*
 * Runs the strobane command as a child process and hands back its exit code and what it printed.
 * Spawn() sends the child's output to files, Reap() waits for it to end, and only then are the
 * files read and removed. RunStrobane() does this in one call, while RunningCommand splits it so
 * that a test can send a signal in between. RunStrobaneOnTerminal() goes through a pseudo-terminal
 * instead. The folder helpers give tests a place for output, either removed afterwards or kept.
 */
#include "command_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace host_test {
namespace {

// A file that is empty or cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps test programs running side by side apart, and the counter separates the
// calls within one of them.
std::string TemporaryName(const char* what) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("strobane-host-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "." + what);
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
  std::vector<std::string> argvText = {STROBANE_COMMAND};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argvText, which must stay unchanged and alive until the child has been
  // started.
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A command that tries to read input gets end of file at once instead of waiting for the
  // tester's keyboard.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files, unlike pipes, need no reader while the child runs, so it cannot block on a full buffer
  // however much it prints.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " STROBANE_COMMAND);
  return pid;
}

// Expects a child that has not been waited for yet, and repeats the wait when a signal interrupts
// it. Death by a signal is reported the way shells do it: SIGINT, number 2, gives 130.
int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// With a stdoutPath, the output stays in that file for the caller and result.out is left empty.
CommandResult RunStrobane(const std::vector<std::string>& args, const std::string& stdoutPath) {
  const std::string outPath = stdoutPath.empty() ? TemporaryName("out") : stdoutPath;
  const std::string errPath = TemporaryName("err");
  CommandResult result;
  result.exitCode = Reap(Spawn(args, outPath, errPath));
  if (stdoutPath.empty()) {
    result.out = ReadAll(outPath);
    std::filesystem::remove(outPath);
  }
  result.err = ReadAll(errPath);
  std::filesystem::remove(errPath);
  return result;
}

// Both output streams of the child arrive through the one terminal, so they end up mixed in
// result.err and result.out stays empty.
CommandResult RunStrobaneOnTerminal(const std::vector<std::string>& args, const std::string& typed) {
  std::vector<std::string> argvText = {STROBANE_COMMAND};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("no pseudo-terminal");
  if (pid == 0) {
    // execv returns only on failure. _exit then ends the copy of the test program without running
    // its exit handlers or flushing its buffers a second time.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The terminal keeps the typed line until the command reads it.
  if (!typed.empty() && write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
    throw std::runtime_error("cannot type on the pseudo-terminal");
  CommandResult result;
  char buffer[4096];
  // Reads until the terminal closes and only then waits for the child, which could otherwise block
  // on a full terminal buffer and never end.
  while (true) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got > 0)
      result.err.append(buffer, static_cast<size_t>(got));
    else if (got < 0 && errno == EINTR)
      continue;
    else
      break;  // EIO once the command has closed its side
  }
  close(terminal);
  result.exitCode = Reap(pid);
  return result;
}

RunningCommand::RunningCommand(const std::vector<std::string>& args)
    : outPath_(TemporaryName("out")), errPath_(TemporaryName("err")) {
  pid_ = Spawn(args, outPath_, errPath_);
}

// Covers a test that stops before Wait(): the child is killed and reaped first, so nothing is
// still writing when the files are removed.
RunningCommand::~RunningCommand() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(pid_);
  }
  std::filesystem::remove(outPath_);
  std::filesystem::remove(errPath_);
}

// Valid only before Wait(), which sets pid_ to -1, a value that kill() takes to mean every process
// it may signal.
void RunningCommand::Signal(int signal) const { kill(pid_, signal); }

CommandResult RunningCommand::Wait() {
  CommandResult result;
  result.exitCode = Reap(pid_);
  // Marks the child as reaped, so the destructor does not kill a process that has since been given
  // the same id.
  pid_ = -1;
  result.out = ReadAll(outPath_);
  result.err = ReadAll(errPath_);
  return result;
}

// The folder starts out empty, even if an earlier run with the same process id left one behind.
// Two live objects with the same name in one process would share a folder, so names must differ.
ScratchFolder::ScratchFolder(const std::string& name) {
  const char* root = std::getenv("STROBANE_TEST_OUTPUT");
  const std::filesystem::path base = root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
  path_ = base / ("host-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() { std::filesystem::remove_all(path_); }

// Bare names of the top level only, subfolders included, in no particular order.
std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  return names;
}

// The name holds no process id and nothing here empties or removes the folder, so files from
// earlier runs may still be in it.
std::string KeptOutputFolder() {
  const char* root = std::getenv("STROBANE_TEST_OUTPUT");
  const std::filesystem::path folder =
      (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "host";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace host_test
