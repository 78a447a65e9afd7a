/*
 * Writes each picture's bytes to a file or standard output, holding on to the last picture so that
 * a repeat needs no bytes of its own.
 */
#include "cli/byte_stream_writer.h"

#include <unistd.h>

#include "cli/output_path_rule.h"
#include "cli/output_pipe.h"

namespace strobane_cli {

ByteStreamWriter::ByteStreamWriter(const OutputTarget& target) : target_(target), descriptor_(STDOUT_FILENO) {
  if (!target.toStandardOutput()) {
    file_.emplace(target.path, true, OutputWhat(target.kind));
    descriptor_ = file_->descriptor();
  } else {
    EnlargePipe(descriptor_);
  }
}

void ByteStreamWriter::WritePicture(int64_t, PreparedPicture picture) {
  if (!picture.repeat) {
    // The old buffer returns to the pool only when a new picture replaces it; before the first
    // picture it is empty and the pool drops it.
    buffers_->Give(std::move(last_));
    last_ = std::move(picture.bytes);
  }
  WriteBytes(last_.data(), last_.size());
}

void ByteStreamWriter::Finish(const std::function<void()>& beforeCommit) {
  // If this throws, the file stays uncommitted.
  beforeCommit();
  if (file_) file_->Commit();
}

void ByteStreamWriter::WriteBytes(const void* data, size_t size) { WriteFully(descriptor_, data, size, Name()); }

std::string ByteStreamWriter::Name() const {
  return target_.path.empty() ? "standard output" : "'" + target_.path + "'";
}

}  // namespace strobane_cli
