/*
 * Answers a frame request by turning its rational time into seconds, splitting those into second
 * and slot, and letting the plan table decide what the frame shows. The cache key is made from the
 * finished plan, so planning has to come before the lookup. A hit is copied into the requested
 * frame; a miss is drawn there and then added to the cache.
 */
#include "timeline/frame_request.h"

#include <boost/rational.hpp>

#include "draw/drawing_surface.h"
#include "entry/selectors.h"
#include "entry/suite_registry.h"
#include "timeline/cache_keys.h"
#include "timeline/frame_plan.h"

namespace {

constexpr double kTicksPerSecond = 254016000000.0;

// Holds the reference a cache lookup hands out.
class CachedFrame {
 public:
  CachedFrame() = default;
  // Two holders of one handle would each dispose of it.
  CachedFrame(const CachedFrame&) = delete;
  CachedFrame& operator=(const CachedFrame&) = delete;
  ~CachedFrame() { tpixDispose(frame_); }
  TPixHandle* out() { return &frame_; }
  TPixHandle get() const { return frame_; }

 private:
  TPixHandle frame_ = nullptr;
};

}  // namespace

int32_t RequestFrame(const HostStdParams* hostParams, const FrameRequest* request,
                     const LeaderSettings* settings) {
  if (request->destination == nullptr || request->frame == nullptr) return resultNoDestination;
  // A zero time scale has no time, and a request without settings has no colours.
  if (request->timeScale == 0 || settings == nullptr) return resultBadRequest;

  // boost::rational throws on a zero denominator, hence the check above. Time 45 at scale 30
  // reduces to 3/2, giving 1.5 seconds.
  const boost::rational<long long> time(static_cast<long long>(request->frameTime),
                                        static_cast<long long>(request->timeScale));
  const moxmediatypes::TickTime ticks = moxmediatypes::RatioTimeToTime(time);
  const double seconds = static_cast<double>(ticks) / kTicksPerSecond;
  const TimeSplit split = SplitTime(seconds);

  FramePlan plan = StartingPlan(*settings);
  BuildFramePlan(split.second, split.slot, &split.fraction, *settings, plan);

  KeyText key;
  CachedFrame cached;
  const uint32_t aspect = tpixGetPixelAspectRatio(request->frame);
  // A plan with a sweep gets no key, so its frame skips both lookup and store.
  const bool keyMade = MakeFrameKey(key, *settings, plan, *request->frame, aspect);
  // Without a cache the frame is simply drawn every time.
  const TPixCacheSuite* cache = keyMade ? CacheSuite() : nullptr;
  if (cache != nullptr) cache->FindFrame(key.text, cached.out());

  if (cached.get() != nullptr) {
    tpixStraightCopy(cached.get(), request->frame);
    return resultOK;
  }

  const int32_t result = DrawFrame(hostParams, plan, *settings, request->frame);
  // A failed drawing stored here could be served to later requests with the same key.
  if (result == resultOK && cache != nullptr) cache->AddFrame(key.text, request->frame);
  return result;
}
