// One output file as the command may write it: a name that is a regular
// file or none yet is staged and renamed into place; a symlink is followed,
// so its target is replaced and the link stays; a FIFO or a character
// device takes the bytes straight in, if the format can be streamed.
// Anything else is refused before a byte is written.
#pragma once
#include <optional>
#include <string>

#include "cli/output_path_rule.h"
#include "cli/staged_file.h"

namespace strobane_cli {

// Where a name leads on disk: its kind, and the path to stage beside and
// rename over (links followed) or to open.
struct ResolvedPath {
  PathKind kind = PathKind::kAbsent;
  std::string path;
};
ResolvedPath ResolvePath(const std::string& name);

// Throws Failure, naming the path and its kind, unless 'name' may take a
// 'what' ("settings record"); also when a link leads to a folder that
// cannot take the staged file.
ResolvedPath CheckOutputPath(const std::string& name, bool streamable, const std::string& what);

// Opens a FIFO or a device for writing. A FIFO's reader has a second to
// come: without one the command fails rather than waits for ever.
int OpenStream(const std::string& path, const std::string& shown);

class OutputFile {
 public:
  OutputFile(const std::string& name, bool streamable, const std::string& what);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool streamed() const { return !staged_.has_value(); }
  // The staged file's name, for writers that open it themselves.
  const std::string& stagedPath() const { return staged_->temporaryPath(); }
  int descriptor() const { return staged_ ? staged_->descriptor() : stream_; }
  void Write(const void* data, size_t size);
  // Renames the staged file into place, or closes the stream.
  void Commit();

 private:
  std::string name_;
  std::optional<StagedFile> staged_;
  int stream_ = -1;
};

}  // namespace strobane_cli
