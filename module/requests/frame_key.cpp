/*
 * Hashes the colours, the plan, the frame's bounds and its pixel aspect into a text key, so that a
 * repeated picture can be found in the cache. RequestFrame uses the same key for lookup and for
 * adding.
 */
#include "requests/frame_key.h"

#include "abi/frame_plan.h"
#include "abi/leader_settings.h"

namespace strobane {

namespace {

constexpr char kFrameKeyTag[] = "LeaderHash";

}  // namespace

bool MakeFrameKey(KeyText& key, const LeaderSettings& settings, const FramePlan& plan, const TPixRecord& frame,
                  uint32_t pixelAspect) {
  // A sweep's angle follows the time within the second, so such frames seldom repeat; the caller
  // then draws without the cache.
  if (plan.drawSweep != 0) return false;
  KeyHash hash;
  // The terminating zero is left out: ten bytes are mixed.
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
  // The same plan drawn at another size is a different picture.
  const int32_t bounds[4] = {frame.bounds.left, frame.bounds.top, frame.bounds.right, frame.bounds.bottom};
  hash.MixValue(bounds);
  hash.MixValue(pixelAspect);
  hash.WriteText(key);
  return true;
}

}  // namespace strobane
