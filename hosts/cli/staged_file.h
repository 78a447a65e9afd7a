// A file written under a temporary name beside its final one and renamed
// into place by Commit, so that a failed or interrupted write never leaves
// a partial file under the final name. Without Commit the temporary is removed.
// The temporary is locked as its render's own while it exists, and making
// one first removes those of the same name left by renders that are gone.
#pragma once
#include <cstddef>
#include <string>

namespace strobane_cli {

class StagedFile {
 public:
  // Creates the temporary at once; throws Failure when the folder is not writable.
  explicit StagedFile(std::string finalPath);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& temporaryPath() const { return temporaryPath_; }
  const std::string& finalPath() const { return finalPath_; }
  // The open descriptor of the temporary (for writers that take one).
  int descriptor() const { return descriptor_; }

  void Write(const void* data, size_t size);
  // Closes the descriptor; a writer that has its own handle closes it first.
  void Commit();

 private:
  void CloseDescriptor();

  std::string finalPath_;
  std::string temporaryPath_;
  int descriptor_ = -1;
  int lock_ = -1;  // the owner's lock, held until the temporary is renamed
  bool committed_ = false;
};

}  // namespace strobane_cli
