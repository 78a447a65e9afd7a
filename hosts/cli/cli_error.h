// The two ways a command ends badly: a command line that cannot be obeyed
// (exit 2) and a failure while obeying it (exit 1).
#pragma once
#include <stdexcept>
#include <string>

#include "cli/hosting_names.h"

namespace strobane_cli {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The user cancelled the setup dialog: nothing was written or rendered.
constexpr int kExitCancelled = 3;
// Conventional code of a command stopped by a signal: 128 + the signal.
constexpr int kExitSignalBase = 128;

class UsageError : public std::runtime_error {
 public:
  // 'command' names the subcommand whose --help the message points to.
  UsageError(const std::string& message, std::string command = {})
      : std::runtime_error(message), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

// A render stopped by the user; the staged output is discarded on the way out.
class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal) : std::runtime_error("interrupted"), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

// The user closed the setup dialog with Cancel, Escape or the close box.
class DialogCancelled : public std::runtime_error {
 public:
  DialogCancelled() : std::runtime_error("setup dialog cancelled") {}
};

}  // namespace strobane_cli
