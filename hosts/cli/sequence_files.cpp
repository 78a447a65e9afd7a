/*
 * Lists a pattern's folder and leaves it to the name rules to tell which entries are frames, then
 * looks at the file types of those frames.
 */
#include "cli/sequence_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include "cli/cli_error.h"
#include "cli/output_path_rule.h"
#include "cli/sequence_names.h"

namespace strobane_cli {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  // A folder that cannot be opened counts as empty, so it yields no stale frames and passes the
  // check.
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  return names;
}

std::vector<std::string> StaleFrames(const NumberPattern& pattern, int64_t frames) {
  return StaleFrameNames(pattern, frames, FolderEntries(PatternFolder(pattern)));
}

void CheckSequenceFiles(const NumberPattern& pattern) {
  const std::string folder = PatternFolder(pattern);
  for (const std::string& entry : FolderEntries(folder)) {
    const std::string name = folder + entry;
    struct stat info {};
    // lstat looks at the link itself, so a link to a regular file is still refused. An entry that
    // has gone since the listing is skipped.
    if (!FrameNumberOf(pattern, name) || lstat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
    const std::string kind = S_ISLNK(info.st_mode) ? "a symbolic link" : PathKindName(PathKindOf(info.st_mode));
    throw Failure("'" + name + "' is " + kind + ": a PNG sequence replaces and removes regular files only");
  }
}

}  // namespace strobane_cli
