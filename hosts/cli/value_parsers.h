// Parsers of the option values. Each throws UsageError with a one-line
// message naming the bad value.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/field_order.h"
#include "cli/hosting_names.h"

namespace strobane_cli {

struct SizePreset {
  FrameSize size;
  std::optional<PixelAspect> aspect;  // the format's usual pixel aspect
  // The interlaced rasters name their rate and field order too.
  std::optional<FrameRate> rate;
  std::optional<FieldOrder> fields;
};

// "WxH" or a preset name (hd, uhd, 2k, 4k, hd720, ntsc, pal; interlaced
// 1080i50, 1080i5994, 480i, 576i).
SizePreset ParseSize(std::string_view text);
// A named rate (23.976, 24, 25, 29.97, 30, 50, 59.94, 60), a whole number,
// an exact decimal or a fraction N/D.
FrameRate ParseRate(std::string_view text);
// "tff", "bff" or "progressive".
FieldOrder ParseFieldOrder(std::string_view text);
// "N:D", both 1 to 65535; reduced. 'what' names it in messages.
PixelAspect ParseAspect(std::string_view what, std::string_view text);
// The pixel aspect that gives a picture of 'size' the display aspect
// 'display' (4:3 at 720x480 → 8:9), reduced; UsageError when a term would
// pass 65535.
PixelAspect PixelAspectForDisplay(const PixelAspect& display, const FrameSize& size);
// The first number of a PNG sequence: 0 to 999999999.
int64_t ParseStartNumber(std::string_view text);
// "#RRGGBB" or "RRGGBB" to a colour word: red in byte 0, green 1, blue 2.
uint32_t ParseColour(std::string_view option, std::string_view text);
// on/off, yes/no, true/false, 1/0.
bool ParseSwitch(std::string_view option, std::string_view text);
// Samples per second, 8000 to 384000.
int32_t ParseSampleRate(std::string_view text);
// Worker threads, 1 to 1024.
int ParseThreads(std::string_view text);
// "512M", "2G", "1073741824": bytes, with K, M, G or T (powers of 1024) and an
// optional B or iB; from 64 MiB.
uint64_t ParseMemory(std::string_view text);
// A four-character vendor code such as "apl0": printable ASCII, no spaces.
std::string ParseVendorCode(std::string_view text);
// A non-negative frame index.
int64_t ParseFrameIndex(std::string_view text);
// Seconds as a decimal ("7.6", "-0.5") taken exactly: 76/10.
ExactTime ParseSeconds(std::string_view text);

// Texts for messages and listings.
std::string ColourText(uint32_t colour);      // "#RRGGBB"
std::string RateText(const FrameRate& rate);  // "29.97" or "30000/1001"-like

}  // namespace strobane_cli
