#include "inkwell/kept_strokes.h"

#include <list>

namespace moxui::inkwell {
namespace {

// A countdown frame strokes the cross, two circles and a changing sweep
// edge; four places hold the repeating ones while the edge passes through.
constexpr size_t kKeptShapes = 4;

struct KeptStroke {
  StrokeShape shape;
  std::optional<StrokeCoverage> coverage;
};

// Per thread, so that no lock is taken and no thread waits for another's
// rasterisation.
thread_local std::list<KeptStroke> keptStrokes;

}  // namespace

const StrokeCoverage* FindKeptStroke(const StrokeShape& shape, const RecordedPath& path) {
  for (auto it = keptStrokes.begin(); it != keptStrokes.end(); ++it) {
    if (!(it->shape == shape)) continue;
    keptStrokes.splice(keptStrokes.begin(), keptStrokes, it);
    KeptStroke& kept = keptStrokes.front();
    if (!kept.coverage) kept.coverage = StrokeCoverage::Rasterise(shape, path);
    return kept.coverage ? &*kept.coverage : nullptr;
  }
  keptStrokes.push_front(KeptStroke{shape, std::nullopt});
  if (keptStrokes.size() > kKeptShapes) keptStrokes.pop_back();
  return nullptr;
}

}  // namespace moxui::inkwell
