/*
 * Serves a frame by turning the host's time into seconds, splitting that into second and slot, and
 * building a plan from it. The key then decides the route: without one the cache pointer stays
 * null, which skips both the lookup and the later add.
 */
#include "requests/frame_request.h"

#include <boost/rational.hpp>

#include "abi/selectors.h"
#include "draw/frame_layers.h"
#include "frames/tpix_holders.h"
#include "requests/frame_key.h"
#include "timeline/leader_timeline.h"

namespace strobane {

namespace {

constexpr double kTicksPerSecond = 254016000000.0;

}  // namespace

int32_t RequestFrame(const FrameServices& services, const FrameRequest* request, const LeaderSettings* settings) {
  if (request->destination == nullptr || request->frame == nullptr) return resultNoDestination;
  // A zero time scale has no time, and a request without settings has no colours.
  if (request->timeScale == 0 || settings == nullptr) return resultBadRequest;

  // boost::rational throws on a zero denominator, hence the earlier check. Time 45 at scale 30
  // reduces to 3/2, or 1.5 seconds, which SplitTime places in second 1, slot 15.
  const boost::rational<long long> time(static_cast<long long>(request->frameTime),
                                        static_cast<long long>(request->timeScale));
  const moxmediatypes::TickTime ticks = moxmediatypes::RatioTimeToTime(time);
  const double seconds = static_cast<double>(ticks) / kTicksPerSecond;
  const FramePlan plan = BuildFramePlan(SplitTime(seconds), *settings);

  KeyText key;
  const uint32_t aspect = tpixGetPixelAspectRatio(request->frame);
  const bool keyMade = MakeFrameKey(key, *settings, plan, *request->frame, aspect);
  // Without a cache the frame is simply drawn every time.
  const TPixCacheSuite* cache = keyMade ? services.cache : nullptr;
  TPixReference cached;
  // The return value is not read; whether the reference was filled decides between copying and
  // drawing.
  if (cache != nullptr) cache->FindFrame(key.text, cached.out());

  if (cached) {
    tpixStraightCopy(cached.get(), request->frame);
    return resultOK;
  }

  const int32_t result = DrawFrame(services, plan, *settings, request->frame);
  // A failed drawing is not added, so the next request for it draws again.
  if (result == resultOK && cache != nullptr) cache->AddFrame(key.text, request->frame);
  return result;
}

}  // namespace strobane
