// Interlaced pictures: which options make them, when each field is drawn,
// how the two are woven and how their chroma is kept apart.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/field_drawing.h"
#include "cli/field_order.h"
#include "cli/scan_conversion.h"
#include "common/tpix_frame.h"

namespace strobane_cli {
namespace {

TEST(InterlaceOptions, RastersNameTheirRateAndFieldOrder) {
  struct Case {
    std::vector<std::string> args;
    FrameSize size;
    FrameRate rate;
    PixelAspect aspect;
    FieldOrder fields;
  };
  const std::vector<Case> cases = {
      {{"--size", "1080i50"}, {1920, 1080}, {25, 1}, {1, 1}, FieldOrder::kTopFirst},
      {{"--size", "1080i5994"}, {1920, 1080}, {30000, 1001}, {1, 1}, FieldOrder::kTopFirst},
      {{"--size", "480i"}, {720, 480}, {30000, 1001}, {10, 11}, FieldOrder::kBottomFirst},
      {{"--size", "576i"}, {720, 576}, {25, 1}, {12, 11}, FieldOrder::kTopFirst},
      // The same rate said again, before or after; --interlace wins over the raster's order.
      {{"--rate", "25", "--size", "1080i50"}, {1920, 1080}, {25, 1}, {1, 1}, FieldOrder::kTopFirst},
      {{"--size", "1080i5994", "--rate", "29.97"}, {1920, 1080}, {30000, 1001}, {1, 1}, FieldOrder::kTopFirst},
      {{"--size", "576i", "--interlace", "bff"}, {720, 576}, {25, 1}, {12, 11}, FieldOrder::kBottomFirst},
      {{"--size", "1080i50", "--interlace", "progressive"}, {1920, 1080}, {25, 1}, {1, 1}, FieldOrder::kProgressive},
      // Any raster at any rate, interlaced by asking.
      {{"--size", "pal", "--rate", "25", "--interlace", "TFF"}, {720, 576}, {25, 1}, {12, 11}, FieldOrder::kTopFirst},
      {{"--size", "hd", "--rate", "30"}, {1920, 1080}, {30, 1}, {1, 1}, FieldOrder::kProgressive},
      {{}, {1920, 1080}, {24, 1}, {1, 1}, FieldOrder::kProgressive},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", "--null"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Command command = ParseCommandLine(args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(command.format.size, c.size) << shown;
    EXPECT_EQ(command.format.rate, c.rate) << shown;
    EXPECT_EQ(command.format.aspect, c.aspect) << shown;
    EXPECT_EQ(command.fields, c.fields) << shown;
  }
}

TEST(InterlaceOptions, Refusals) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--size", "1080i50", "--rate", "30"},
       "--size 1080i50 is 25 frames a second: leave out --rate, or give the size as WxH with --interlace"},
      {{"--rate", "25", "--size", "1080i5994"}, "--size 1080i5994 is 29.97 frames a second"},
      {{"--interlace", "top"}, "bad --interlace 'top': use tff (top field first), bff (bottom field first)"},
      {{"--interlace", ""}, "bad --interlace ''"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", "--null"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << "taken: " << ::testing::PrintToString(c.args);
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(FieldTime, EarlierFieldAsTheFrameLaterHalfAFrameOn) {
  struct Case {
    FrameRate rate;
    int64_t index;
    int field;
    ExactTime time;
  };
  const std::vector<Case> cases = {
      {{25, 1}, 194, 0, {25, 194}},  // 7.76 s
      {{25, 1}, 194, 1, {50, 389}},  // 7.78 s
      {{30, 1}, 232, 1, {60, 465}},  // 7.75 s
      {{30000, 1001}, 3, 1, {60000, 7 * 1001}},
      {{24000, 1001}, 0, 1, {48000, 1001}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldTime(c.rate, c.index, c.field), c.time) << c.rate.timeScale << " " << c.index << " " << c.field;
  // Half frames that the module's 32-bit time cannot count.
  EXPECT_THROW(FieldTime({1 << 30, 1}, 0, 1), Failure);
  EXPECT_THROW(FieldTime({1000, 1 << 30}, 2, 1), Failure);
}

// Each row of a frame, top row first, as the colour word of its first pixel.
std::vector<uint32_t> RowColours(TPixHandle frame, int height) {
  std::vector<uint32_t> colours;
  const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
  for (int y = 0; y < height; ++y) {
    uint32_t word;
    std::memcpy(&word, bottom + static_cast<ptrdiff_t>(tpixGetRowbytes(frame)) * (height - 1 - y), 4);
    colours.push_back(word & 0xFFFFFFu);
  }
  return colours;
}

TEST(FieldDrawing, EachFieldDrawnAtItsTimeAndWoven) {
  constexpr uint32_t kEarlier = 0x111111, kLater = 0x222222;
  // An even height: the frame's rows run bottom-up, so a row's parity in
  // memory is not its parity in the picture.
  const FrameSize size{3, 4};
  struct Case {
    FieldOrder order;
    bool still;
    std::vector<int> fieldsDrawn;
    std::vector<uint32_t> rows;
  };
  const std::vector<Case> cases = {
      {FieldOrder::kTopFirst, false, {0, 1}, {kEarlier, kLater, kEarlier, kLater}},
      {FieldOrder::kBottomFirst, false, {0, 1}, {kLater, kEarlier, kLater, kEarlier}},
      {FieldOrder::kTopFirst, true, {0}, {kEarlier, kEarlier, kEarlier, kEarlier}},
      {FieldOrder::kProgressive, false, {0}, {kEarlier, kEarlier, kEarlier, kEarlier}},
  };
  for (const Case& c : cases) {
    const int32_t before = tpixLiveCount();
    FieldDrawing drawing(size, {1, 1}, c.order);
    // Progressive frames are drawn straight into one frame; interlaced ones
    // into a frame a field and woven into a third.
    EXPECT_EQ(tpixLiveCount() - before, IsInterlaced(c.order) ? 3 : 1) << FieldOrderText(c.order);
    // Twice: the second frame is drawn into the same buffers.
    for (int round = 0; round < 2; ++round) {
      std::vector<int> drawn;
      const TPixHandle frame = drawing.Draw(
          [&](int field, TPixHandle target) {
            drawn.push_back(field);
            tpixFillRect(target, nullptr, field == 0 ? kEarlier : kLater);
          },
          c.still);
      EXPECT_EQ(drawn, c.fieldsDrawn) << FieldOrderText(c.order) << " still " << c.still;
      EXPECT_EQ(RowColours(frame, size.height), c.rows) << FieldOrderText(c.order) << " still " << c.still;
    }
  }
}

// A YUV 4:2:0 picture of 'frame' by the scan given.
struct Converted {
  std::vector<uint8_t> y, u, v;
};
Converted Convert420(TPixHandle frame, const FrameSize& size, FieldOrder fields) {
  Converted out;
  out.y.resize(static_cast<size_t>(size.width) * size.height);
  out.u.resize(out.y.size() / 4);
  out.v.resize(out.y.size() / 4);
  const ScanConversion conversion(size.width, size.height, YuvMatrix::kBt709, YuvLayout::k420Bits8, fields);
  const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
  const int rowbytes = tpixGetRowbytes(frame);
  conversion.Convert(bottom + static_cast<ptrdiff_t>(size.height - 1) * rowbytes, -rowbytes,
                     {{out.y.data(), out.u.data(), out.v.data()}, {size.width, size.width / 2, size.width / 2}});
  return out;
}

TEST(ScanConversion, InterlacedChromaNeverMixesTheFields) {
  // Red on the top field's rows, blue on the bottom field's: what one field
  // sees at a time, and what mixing the two would turn purple.
  const FrameSize size{8, 8};
  const TPixReference frame = strobane_host_common::NewTPixFrame(size, {1, 1});
  for (int y = 0; y < size.height; ++y) {
    const TRect row{0, y, size.width, y + 1};
    tpixFillRect(frame.get(), &row, y % 2 == 0 ? 0x0000FFu : 0xFF0000u);
  }
  const TPixReference red = strobane_host_common::NewTPixFrame(size, {1, 1});
  tpixFillRect(red.get(), nullptr, 0x0000FFu);
  const TPixReference blue = strobane_host_common::NewTPixFrame(size, {1, 1});
  tpixFillRect(blue.get(), nullptr, 0xFF0000u);
  const Converted redYuv = Convert420(red.get(), size, FieldOrder::kProgressive);
  const Converted blueYuv = Convert420(blue.get(), size, FieldOrder::kProgressive);
  const Converted mixed = Convert420(frame.get(), size, FieldOrder::kProgressive);
  ASSERT_NE(mixed.v[0], redYuv.v[0]) << "progressive 4:2:0 mixes the two rows";

  for (const FieldOrder order : {FieldOrder::kTopFirst, FieldOrder::kBottomFirst}) {
    const Converted byField = Convert420(frame.get(), size, order);
    EXPECT_EQ(byField.y, mixed.y) << "luma is per pixel either way";
    for (int row = 0; row < size.height / 2; ++row) {
      // Chroma row r of a field-by-field picture belongs to field r % 2.
      const Converted& expected = row % 2 == 0 ? redYuv : blueYuv;
      for (int x = 0; x < size.width / 2; ++x) {
        const size_t at = static_cast<size_t>(row) * (size.width / 2) + x;
        EXPECT_EQ(byField.u[at], expected.u[at]) << "row " << row << " x " << x;
        EXPECT_EQ(byField.v[at], expected.v[at]) << "row " << row << " x " << x;
      }
    }
  }
}

}  // namespace
}  // namespace strobane_cli
