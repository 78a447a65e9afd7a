// Y4M streams written directly: one header line, then "FRAME" and the
// 4:2:0 planes of each picture. The header stays under the 80 characters
// some readers take, keeping only the optional parameters that fit.
#pragma once
#include <memory>
#include <string>

#include "cli/field_order.h"
#include "cli/hosting_names.h"
#include "cli/media_writer.h"
#include "cli/output_target.h"

namespace strobane_cli {

constexpr size_t kY4mHeaderLimit = 80;  // characters, the line break included

// "YUV4MPEG2 W1920 H1080 F24:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n"
// (It or Ib for interlaced pictures).
std::string Y4mHeader(const LeaderFormat& format, FieldOrder fields = FieldOrder::kProgressive);

// To a file (staged, renamed when complete) or to standard output.
// Throws UsageError for an odd width or height (interlaced: a height not
// divisible by 4).
std::unique_ptr<MediaWriter> OpenY4mWriter(const OutputTarget& target, const LeaderFormat& format,
                                           FieldOrder fields = FieldOrder::kProgressive);

}  // namespace strobane_cli
