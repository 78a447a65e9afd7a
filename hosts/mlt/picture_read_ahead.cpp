#include "mlt/picture_read_ahead.h"

#include <algorithm>

namespace strobane_mlt {
namespace {

bool SameLook(const PictureKey& a, const PictureKey& b) {
  return a.layout == b.layout && a.matrix == b.matrix && strobane_host_common::SameRecipe(a.recipe, b.recipe);
}

bool SameKey(const PictureKey& a, const PictureKey& b) { return a.position == b.position && SameLook(a, b); }

strobane_host_common::DrawAheadShape WindowShape(int workers, int depth) {
  strobane_host_common::DrawAheadShape shape;
  shape.workers = std::max(workers, 0);
  shape.depth = std::max(depth, 1);
  shape.askerDraws = true;
  shape.freshPaintersAtEnd = true;
  return shape;
}

}  // namespace

bool PictureReadAhead::Look::operator==(const Look& other) const { return SameLook(key, other.key); }

PictureReadAhead::PictureReadAhead(PainterMaker makePainter, Copier copy, int workers, int depth,
                                   std::function<void()> onIdle)
    : makePainter_(std::move(makePainter)),
      copy_(std::move(copy)),
      workers_(std::max(workers, 0)),
      askingPainter_(makePainter_()),
      window_(
          [this]() -> Window::Painter {
            return [paint = makePainter_()](const Look& look, int64_t position) {
              PictureKey key = look.key;
              key.position = position;
              return paint(key);
            };
          },
          WindowShape(workers, depth), std::move(onIdle)) {}

// The asking threads share one painter; one that finds it busy (parallel
// rendering) uses a painter of its own for the picture.
Picture PictureReadAhead::PaintHere(const PictureKey& key) {
  std::unique_lock turn(askingTurn_, std::try_to_lock);
  if (turn.owns_lock()) return askingPainter_(key);
  return makePainter_()(key);
}

Picture PictureReadAhead::Take(const PictureKey& key, int64_t last) {
  std::unique_lock lock(repeatTurn_);
  const bool repeat = previous_ && SameKey(*previous_, key);
  previous_ = key;
  std::shared_ptr<const Picture> kept = std::move(repeated_);
  lock.unlock();
  if (repeat) {
    if (!kept) kept = std::make_shared<const Picture>(PaintHere(key));
    Picture picture = copy_(*kept);
    lock.lock();
    if (previous_ && SameKey(*previous_, key)) repeated_ = std::move(kept);
    return picture;
  }
  // The workers draw the next ones while one no worker has taken up is
  // drawn here; one that repeats this picture waits in the module's frame
  // cache for its copy.
  std::optional<Picture> drawn = window_.Take(Look{key}, key.position, last);
  if (drawn) return std::move(*drawn);
  return PaintHere(key);
}

}  // namespace strobane_mlt
