/*
 * Hashes a frame's pixels and compares the digest with that of the previous frame, across threads.
 * The mutex guards the digest map and the stored error, and waiting frames are woken when a digest
 * is added or an error arrives.
 */
#include "cli/repeat_detector.h"

#include <xxhash.h>

#include "cli/cli_error.h"

namespace strobane_cli {

PictureDigest DigestOf(TPixHandle frame, int width, int height) {
  const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
  const ptrdiff_t rowbytes = tpixGetRowbytes(frame);
  const size_t rowBytes = 4 * static_cast<size_t>(width);
#ifdef STROBANE_DIGEST_AVX2
  if (__builtin_cpu_supports("avx2")) {
    PictureDigest digest;
    if (!DigestRowsAvx2(bottom, rowbytes, rowBytes, height, &digest)) throw Failure("out of memory");
    return digest;
  }
#endif
  XXH3_state_t* state = XXH3_createState();
  if (state == nullptr) throw Failure("out of memory");
  XXH3_128bits_reset(state);
  // Hashed row by row, since rowbytes may differ from the 4 * width bytes that count.
  for (int y = 0; y < height; ++y) XXH3_128bits_update(state, bottom + rowbytes * y, rowBytes);
  const XXH128_hash_t hash = XXH3_128bits_digest(state);
  XXH3_freeState(state);
  return {hash.low64, hash.high64};
}

bool RepeatDetector::IsRepeat(int64_t index, const PictureDigest& digest) {
  std::unique_lock lock(mutex_);
  // Stored before the wait: if frame 5 arrives before 4, it leaves its digest for 6 and sleeps
  // until 4 stores its own.
  digests_[index] = digest;
  recorded_.notify_all();
  if (index == 0) return false;
  recorded_.wait(lock, [&] { return cause_ || digests_.count(index - 1) > 0; });
  // An error wins even when the earlier digest is already there.
  if (cause_) std::rethrow_exception(cause_);
  const bool repeat = digests_[index - 1] == digest;
  // Frame index - 1 is asked about by this frame alone.
  digests_.erase(index - 1);
  return repeat;
}

void RepeatDetector::Abandon(std::exception_ptr cause) {
  std::lock_guard lock(mutex_);
  if (!cause_) cause_ = cause;
  recorded_.notify_all();
}

}  // namespace strobane_cli
