/*
 * Feeds libavformat's output to a descriptor in chunks of up to 64 KiB through WriteAll. The
 * callback holds a pointer to descriptor_, so the object must outlive every use of the context.
 */
#include "cli/descriptor_avio.h"

#include <unistd.h>

#include <cerrno>
#include <new>

extern "C" {
#include <libavformat/version.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace strobane_cli {
namespace {

constexpr int kBufferBytes = 1 << 16;

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using Bytes = const uint8_t*;
#else
using Bytes = uint8_t*;
#endif

int WriteAll(void* opaque, Bytes data, int size) {
  const int descriptor = *static_cast<const int*>(opaque);
  int done = 0;
  while (done < size) {
    const ssize_t written = write(descriptor, data + done, static_cast<size_t>(size - done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return AVERROR(errno);
    // A pipe may take only part: if 4096 of 65536 bytes go out, the next pass starts at byte 4096.
    done += static_cast<int>(written);
  }
  return size;
}

}  // namespace

DescriptorAvio::DescriptorAvio(int descriptor) : descriptor_(descriptor) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (buffer != nullptr)
    context_ = avio_alloc_context(buffer, kBufferBytes, 1, &descriptor_, nullptr, WriteAll, nullptr);
  if (context_ == nullptr) {
    av_free(buffer);
    throw std::bad_alloc();
  }
}

DescriptorAvio::~DescriptorAvio() {
  // Freeing the context leaves its buffer allocated, and libavformat may have replaced the
  // original, so the current one goes first.
  av_freep(&context_->buffer);
  avio_context_free(&context_);
}

int DescriptorAvio::Flush() {
  avio_flush(context_);
  return context_->error;
}

}  // namespace strobane_cli
