/*
 * Fills the host's description records for a single file type, a single pixel format and the clip
 * itself. The two indexed calls answer index 0 and end the list at any other index. DescribeClip
 * also allocates the parameter block that travels with the clip, which stays alive until
 * OnDisposeClipData deletes it.
 */
#include "entry/clip_description.h"

#include <cstring>

#include "abi/int32_conversions.h"
#include "abi/selectors.h"
#include "audio/cue_blip_params.h"

namespace strobane {

namespace {
constexpr uint32_t kLeaderSeconds = 11;
constexpr float kLeaderSecondsFloat = 11.0f;
}  // namespace

int32_t DescribeFileType(intptr_t index, FileTypeRecord* record) {
  if (index != 0) return resultNoMoreItems;
  record->fileType = kFileTypeLead;
  record->name[0] = '\0';
  record->extension[0] = '\0';
  std::memset(record->reserved300, 0, sizeof(record->reserved300));
  return resultOK;
}

int32_t DescribePixelFormat(intptr_t index, PixelFormatRecord* record) {
  if (index != 0) return resultNoMoreItems;
  record->pixelFormat = kPixelFormatBgrx;
  return resultOK;
}

int32_t DescribeClip(ClipInfoRecord* record) {
  record->word194 = 0;
  record->word174 = 1;
  record->word182 = 6;
  auto* block = new CueBlipParams(MakeCueBlipParams(record->sampleRate));
  // 32-bit arithmetic that wraps as the host's does.
  const uint32_t duration =
      kLeaderSeconds * static_cast<uint32_t>(record->timeScale) + static_cast<uint32_t>(record->sampleSize) - 1u;
  // A timeScale of 30 with a sampleSize of 1 gives 11 * 30 + 1 - 1 = 330.
  record->duration = static_cast<int32_t>(duration);
  record->flag0 = 1;
  record->flag1 = 1;
  record->flag32 = 0;
  record->depth = 24;
  record->clipData = block;
  // Counted in samples, not in timeScale units: a block rate of 48000 gives 528000.
  record->audioDuration = TruncateToInt32OrIndefinite(block->sampleRate * kLeaderSecondsFloat);
  return resultOK;
}

}  // namespace strobane
