// The shape shared by the outputs that are one stream of bytes (raw frames,
// Y4M): each prepared picture's bytes in turn, a repeat writing the bytes of
// the frame before again, to a staged file that takes its name when complete,
// straight into a FIFO or a device, or to standard output through an
// enlarged pipe. The bytes of a picture go
// back to the pool once written.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/byte_buffer_pool.h"
#include "cli/media_writer.h"
#include "cli/output_file.h"
#include "cli/output_target.h"

namespace strobane_cli {

class ByteStreamWriter : public MediaWriter {
 public:
  explicit ByteStreamWriter(const OutputTarget& target);

  bool wantsPictures() const override { return true; }
  bool wantsSound() const override { return false; }
  void WritePicture(int64_t index, PreparedPicture picture) override;
  void WriteSound(const float*, size_t) override {}
  void Finish(const std::function<void()>& beforeCommit) override;

 protected:
  void WriteBytes(const void* data, size_t size);
  // Where preparers take the buffers for their pictures' bytes.
  const std::shared_ptr<ByteBufferPool>& buffers() const { return buffers_; }

 private:
  std::string Name() const;

  OutputTarget target_;
  std::optional<OutputFile> file_;
  int descriptor_;
  std::shared_ptr<ByteBufferPool> buffers_ = std::make_shared<ByteBufferPool>();
  std::vector<uint8_t> last_;
};

}  // namespace strobane_cli
