/*
 * Draws one picture of colour bars by running a small libavfilter graph and copying the result
 * into tightly packed bytes. The requested kind becomes a source name, with the raster's height
 * deciding when the kind is automatic, and that name picks the YUV matrix for the filter chain.
 * The chain ends in a label that a sink, created beforehand in the same graph, reads from.
 * Parsing, configuring and pulling the frame must follow in that order, and an error at one of
 * these steps is thrown as a Failure.
 */
#include "cli/bars_source.h"

#include <cstring>
#include <memory>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavutil/frame.h>
}

#include "cli/av_handles.h"
#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

struct GraphRelease {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct InOutRelease {
  void operator()(AVFilterInOut* list) const { avfilter_inout_free(&list); }
};
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphRelease>;
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutRelease>;

Failure BarsFailure(const char* what, int error) {
  return Failure(std::string("cannot draw the bars: ") + what + ": " + AvErrorText(error));
}

}  // namespace

BarsKind ParseBarsKind(std::string_view text) {
  if (text == "smptehdbars") return BarsKind::kSmpteHd;
  if (text == "smptebars") return BarsKind::kSmpte;
  if (text == "pal75bars") return BarsKind::kPal75;
  if (text == "pal100bars") return BarsKind::kPal100;
  throw UsageError("bad --bars '" + std::string(text) + "': use smptehdbars, smptebars, pal75bars or pal100bars");
}

std::string_view BarsSourceName(BarsKind kind, const FrameSize& size) {
  switch (kind) {
    case BarsKind::kSmpteHd: return "smptehdbars";
    case BarsKind::kSmpte: return "smptebars";
    case BarsKind::kPal75: return "pal75bars";
    case BarsKind::kPal100: return "pal100bars";
    // Leaves the switch so that the height decides: 1080 lines give the HD bars, 576 the PAL bars
    // and 486 the SMPTE bars.
    case BarsKind::kAuto: break;
  }
  if (size.height >= 720) return "smptehdbars";
  if (size.height == 576) return "pal75bars";
  return "smptebars";
}

std::string BarsFilterDescription(BarsKind kind, const FrameSize& size) {
  const std::string_view name = BarsSourceName(kind, size);
  // The HD bars are BT.709 values, the others BT.601's.
  const char* matrix = name == "smptehdbars" ? "bt709" : "bt601";
  return std::string(name) + "=size=" + std::to_string(size.width) + "x" + std::to_string(size.height) +
         ":rate=1,scale=in_color_matrix=" + matrix + ":in_range=tv,format=bgr0";
}

std::vector<uint8_t> DrawBars(BarsKind kind, const FrameSize& size) {
  GraphPtr graph(avfilter_graph_alloc());
  if (!graph) throw Failure("out of memory");
  AVFilterContext* sink = nullptr;
  if (const int error =
          avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph.get());
      error < 0)
    throw BarsFailure("no picture sink", error);
  InOutPtr outputs(avfilter_inout_alloc());
  if (!outputs) throw Failure("out of memory");
  outputs->name = av_strdup("out");
  outputs->filter_ctx = sink;
  outputs->pad_idx = 0;
  outputs->next = nullptr;
  // The parser takes the list by address and may free or replace it, so ownership leaves the smart
  // pointer here. Whatever is left is taken back right after the call, before the error check can
  // throw.
  AVFilterInOut* inputs = outputs.release();
  AVFilterInOut* none = nullptr;
  const std::string description = BarsFilterDescription(kind, size) + "[out]";
  // The source's open output, labelled "out", is what the sink reads.
  const int parsed = avfilter_graph_parse_ptr(graph.get(), description.c_str(), &inputs, &none, nullptr);
  InOutPtr leftIn(inputs), leftOut(none);
  if (parsed < 0) throw BarsFailure(description.c_str(), parsed);
  if (const int error = avfilter_graph_config(graph.get(), nullptr); error < 0)
    throw BarsFailure(description.c_str(), error);
  AvFramePtr picture(av_frame_alloc());
  if (!picture) throw Failure("out of memory");
  if (const int error = av_buffersink_get_frame(sink, picture.get()); error < 0) throw BarsFailure("no picture", error);
  if (picture->width != size.width || picture->height != size.height || picture->format != AV_PIX_FMT_BGR0)
    throw Failure("cannot draw the bars: libavfilter gave another size or format");
  // The frame's line size may include padding, so the rows are copied one by one; 1920 pixels make
  // a row of 7680 bytes.
  const size_t row = 4 * static_cast<size_t>(size.width);
  std::vector<uint8_t> pixels(row * size.height);
  for (int y = 0; y < size.height; ++y)
    std::memcpy(pixels.data() + row * y, picture->data[0] + static_cast<ptrdiff_t>(picture->linesize[0]) * y, row);
  // The fourth byte of bgr0 is undefined in FFmpeg, so it is cleared to keep the promised zero.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  return pixels;
}

}  // namespace strobane_cli
