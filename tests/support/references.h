// Reviewed references kept in the source tree: texts compared line by line,
// pictures compared with a stated tolerance. With STROBANE_UPDATE_REFERENCES
// set, each check rewrites its reference instead (review the change before
// committing it) and skips.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frames/tpix.h"

namespace strobane::test {

// The folder the references live in, below the source tree's tests/.
std::string ReferencePath(const std::string& relative);

// True when the references are being rewritten.
bool UpdatingReferences();

// The text equals the reference file line for line; the first differing line
// is named.
::testing::AssertionResult MatchesTextReference(const std::string& text, const std::string& relative);

// How far a picture may stray from its reference: no colour byte more than
// 'channel' off, except in at most 'strayPixels' pixels.
struct PictureTolerance {
  int32_t channel;
  int64_t strayPixels;
};

// The frame equals the reference PNG within the tolerance. On a mismatch the
// frame and a difference picture (strays in red, smaller differences in
// yellow, equal pixels as a dimmed grey copy of the reference) are written
// beside the other test pictures, and the message names both files.
::testing::AssertionResult MatchesPictureReference(TPixHandle frame, const std::string& relative,
                                                   PictureTolerance tolerance);

}  // namespace strobane::test
