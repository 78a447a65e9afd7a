/*
 * Finds which output names are already regular files and decides whether the run may replace them.
 * ExistingNames supplies the list, TerminalPrompt says whether anyone can be asked, and
 * ConfirmOverwrite returns or throws.
 */
#include "cli/overwrite_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

// Needs at least one name; ConfirmOverwrite returns earlier on an empty list. Three names read
// "'a' and 2 other files already exist".
std::string WhatExists(const std::vector<std::string>& existing) {
  std::string text = "'" + existing.front() + "'";
  if (existing.size() == 1) return text + " already exists";
  const size_t more = existing.size() - 1;
  return text + " and " + std::to_string(more) + (more == 1 ? " other file" : " other files") + " already exist";
}

// Only the first character after blanks counts. End of input or an empty line means no.
bool AnswerIsYes(std::FILE* answer) {
  char line[64] = {};
  if (std::fgets(line, sizeof line, answer) == nullptr) return false;
  const char* c = line;
  while (*c == ' ' || *c == '\t') ++c;
  return *c == 'y' || *c == 'Y';
}

}  // namespace

OverwritePrompt TerminalPrompt() {
  OverwritePrompt prompt;
  prompt.interactive = isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
  return prompt;
}

void ConfirmOverwrite(const std::vector<std::string>& existing, Overwrite policy, const OverwritePrompt& prompt) {
  if (existing.empty() || policy == Overwrite::kYes) return;
  const std::string what = WhatExists(existing);
  if (policy == Overwrite::kNo) throw Failure(what + "; not overwritten (-n)");
  if (!prompt.interactive) throw Failure(what + "; add -y to overwrite it");
  std::fprintf(prompt.question, "%s. Overwrite? [y/N] ", what.c_str());
  // The question ends without a newline, so it is flushed before the wait for an answer.
  std::fflush(prompt.question);
  if (!AnswerIsYes(prompt.answer)) throw Failure(what + "; not overwritten");
}

std::vector<std::string> ExistingNames(const std::vector<std::string>& names) {
  std::vector<std::string> existing;
  struct stat info {};
  for (const std::string& name : names)
    if (stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) existing.push_back(name);
  return existing;
}

}  // namespace strobane_cli
