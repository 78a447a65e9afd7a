/*
 * Builds cache keys by feeding values as raw bytes into a four-word hash and writing the words as
 * GUID text. Both key functions fill a fresh KeyHash and end with WriteText. The order and width
 * of the mixed values are part of the key, so changing either changes the keys of unchanged
 * inputs.
 */
#include "timeline/cache_keys.h"

#include <cstring>

#include "core/mix_hash.h"
#include "entry/leader_settings.h"
#include "timeline/frame_plan.h"

namespace {

using moxcore::utility::HashValue;
using moxcore::utility::MixHash;

constexpr char kFrameKeyTag[] = "LeaderHash";

// w3 counts every byte mixed in.
class KeyHash {
 public:
  void Mix(const void* data, size_t length) {
    value_.w[3] += static_cast<uint32_t>(length);
    MixHash::MixInData(value_, data, length);
  }
  template <class T>
  void MixValue(const T& value) {
    // Takes the value's bytes as they lie in memory, so T must have no padding. FramePlan, which
    // has some, goes in field by field.
    Mix(&value, sizeof(value));
  }
  void WriteText(KeyText& key) const {
    moxcore::utility::Guid guid;
    // w[0] fills data1, w[1] splits into data2 (high half) and data3, and the last two words go
    // into data4 high byte first: w[2] = 0x11223344 gives 11 22 33 44.
    guid.data1 = value_.w[0];
    guid.data2 = static_cast<uint16_t>(value_.w[1] >> 16);
    guid.data3 = static_cast<uint16_t>(value_.w[1]);
    for (int i = 0; i < 4; ++i) {
      guid.data4[i] = static_cast<uint8_t>(value_.w[2] >> (24 - 8 * i));
      guid.data4[4 + i] = static_cast<uint8_t>(value_.w[3] >> (24 - 8 * i));
    }
    guid.ToText(key.text);
  }
  uint32_t count() const { return value_.w[3]; }

 private:
  HashValue value_;
};

}  // namespace

bool MakeFrameKey(KeyText& key, const LeaderSettings& settings, const FramePlan& plan,
                  const TPixRecord& frame, uint32_t pixelAspect) {
  if (plan.drawSweep != 0) return false;
  KeyHash hash;
  hash.Mix(kFrameKeyTag, sizeof(kFrameKeyTag) - 1);
  hash.MixValue(settings.wipeColour);
  hash.MixValue(settings.backgroundColour);
  hash.MixValue(settings.lineColour);
  hash.MixValue(settings.targetColour);
  hash.MixValue(settings.numeralColour);
  hash.MixValue(plan.background);
  hash.MixValue(plan.sweepAngle);
  hash.MixValue(plan.drawSweep);
  hash.MixValue(plan.drawLinesAndTarget);
  hash.MixValue(plan.drawNumeral);
  hash.MixValue(plan.numeral);
  // The name's identity is its constant's address, 32 bits of it.
  const uint32_t nameIdentity = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(plan.artworkName));
  hash.MixValue(nameIdentity);
  hash.MixValue(plan.artworkColour);
  hash.MixValue(plan.drawCueMark);
  const int32_t bounds[4] = {frame.bounds.left, frame.bounds.top, frame.bounds.right, frame.bounds.bottom};
  hash.MixValue(bounds);
  hash.MixValue(pixelAspect);
  hash.WriteText(key);
  return true;
}

void MakeArtworkKey(KeyText& key, int32_t width, int32_t height, const char* artworkName, uint32_t colour,
                    uint8_t placement) {
  KeyHash hash;
  // The name goes in by its text, not by its address as in MakeFrameKey, so equal names share a
  // key wherever they are stored. A null name adds no bytes.
  if (artworkName != nullptr) hash.Mix(artworkName, std::strlen(artworkName));
  hash.MixValue(width);
  hash.MixValue(height);
  hash.MixValue(placement);
  hash.MixValue(colour);
  hash.WriteText(key);
}
