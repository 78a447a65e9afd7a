// Keeps a second render of the same PNG-sequence pattern from running at
// the same time: a lock file beside the frames, held while the render runs
// and removed when it ends.
#pragma once
#include <string>

#include "cli/output_target.h"

namespace strobane_cli {

class SequenceLock {
 public:
  // Throws Failure when another render holds the pattern, or the folder
  // cannot take the lock file.
  // 'shown' is the pattern as the user gave it, for messages.
  SequenceLock(const NumberPattern& pattern, const std::string& shown);
  ~SequenceLock();
  SequenceLock(const SequenceLock&) = delete;
  SequenceLock& operator=(const SequenceLock&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int descriptor_ = -1;
};

// 16 hex digits that name a pattern, the same for every spelling of it.
std::string SequenceTag(const NumberPattern& pattern);

// The lock file's name for a pattern: the same for every spelling of it.
std::string SequenceLockPath(const NumberPattern& pattern);

}  // namespace strobane_cli
