// FFmpeg's output through a descriptor the command opened itself (a FIFO, a
// device): never seeks, never reopens by name, never closes the descriptor.
#pragma once
extern "C" {
#include <libavformat/avio.h>
}

namespace strobane_cli {

class DescriptorAvio {
 public:
  explicit DescriptorAvio(int descriptor);
  ~DescriptorAvio();
  DescriptorAvio(const DescriptorAvio&) = delete;
  DescriptorAvio& operator=(const DescriptorAvio&) = delete;

  AVIOContext* get() const { return context_; }
  // Writes what is buffered; an FFmpeg error code, or 0.
  int Flush();

 private:
  int descriptor_;
  AVIOContext* context_ = nullptr;
};

}  // namespace strobane_cli
