// Strokes a thread has drawn before, kept as coverage: a shape seen a second
// time is rasterised once more into coverage and blended from then on.
#pragma once
#include "inkwell/stroke_coverage.h"

namespace moxui::inkwell {

// The kept coverage of a shape this thread has stroked before, or null (the
// shape is then remembered, and kept when it comes again). Valid until the
// thread's next call.
const StrokeCoverage* FindKeptStroke(const StrokeShape& shape, const RecordedPath& path);

}  // namespace moxui::inkwell
