#include "gdi/stretch_one_bit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "gdi/bit_rows.h"

namespace gdi {

static_assert(std::endian::native == std::endian::little, "bit packing assumes little-endian words");

namespace {

// A byte of eight pixels as eight bytes of 0 or 1, leftmost pixel first in memory.
constexpr std::array<uint64_t, 256> MakeExpandTable() {
  std::array<uint64_t, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    uint64_t word = 0;
    for (unsigned k = 0; k < 8; ++k) word |= static_cast<uint64_t>((value >> (7 - k)) & 1u) << (8 * k);
    table[value] = word;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kExpand = MakeExpandTable();

// Eight bytes of 0 or 1 back into one byte, first byte as the top bit: each
// byte k is shifted by the multiply to bit 63 - k, without carries.
inline uint8_t PackEight(const uint8_t* cells) {
  uint64_t word;
  std::memcpy(&word, cells, sizeof word);
  return static_cast<uint8_t>((word * 0x8040201008040201ULL) >> 56);
}

// Builds destination rows, at their own column positions, from the source
// row or rows a span of the vertical axis names.
class RowBuilder {
 public:
  RowBuilder(const ConstBitPlane& source, const PixelRect& from, int64_t firstColumn, int64_t endColumn,
             std::vector<SourceSpan> columns, bool shrinking, int32_t destinationStride)
      : source_(source),
        from_(from),
        firstColumn_(firstColumn),
        endColumn_(endColumn),
        columns_(std::move(columns)),
        shrinking_(shrinking),
        sourceByte_(from.x >> 3),
        sourceBytes_(((from.x + from.width - 1) >> 3) - (from.x >> 3) + 1),
        combined_(static_cast<size_t>(sourceBytes_)),
        unpacked_(static_cast<size_t>(sourceBytes_) * 8),
        zeros_(shrinking ? static_cast<size_t>(from.width) + 1 : 0),
        cellBase_(firstColumn & ~int64_t{7}),
        cells_(static_cast<size_t>(((endColumn + 7) & ~int64_t{7}) - cellBase_) + kRunSlack),
        packed_(static_cast<size_t>(destinationStride)) {
    if (shrinking_) return;
    for (const SourceSpan& column : columns_) {
      if (!runs_.empty() && runs_.back().source == column.first) {
        ++runs_.back().length;
      } else {
        runs_.push_back({column.first, 1});
      }
    }
  }

  const uint8_t* Build(const SourceSpan& rows) {
    Unpack(CombineRows(rows));
    const uint8_t* pixels = unpacked_.data() + (from_.x & 7);  // pixel 0 of the source rectangle
    uint8_t* cells = cells_.data() + (firstColumn_ - cellBase_);
    const size_t count = columns_.size();
    if (!shrinking_) {
      // Each source pixel fills its run of columns, eight cells a store;
      // what a store writes past its run the next one overwrites, and past
      // the span lands in the slack, outside the bits copied out.
      uint8_t* out = cells;
      for (const ColumnRun& run : runs_) {
        const uint64_t value = pixels[run.source] * 0x0101010101010101ULL;
        for (int32_t done = 0; done < run.length; done += 8) std::memcpy(out + done, &value, sizeof value);
        out += run.length;
      }
    } else {
      // Zeros counted up to each pixel: a span keeps ink when it holds none.
      int32_t* zeros = zeros_.data();
      zeros[0] = 0;
      for (int32_t i = 0; i < from_.width; ++i) zeros[i + 1] = zeros[i] + (pixels[i] ^ 1);
      for (size_t k = 0; k < count; ++k) {
        cells[k] = zeros[columns_[k].last + 1] == zeros[columns_[k].first] ? 1 : 0;
      }
    }
    const int64_t firstByte = firstColumn_ >> 3;
    const int64_t lastByte = (endColumn_ - 1) >> 3;
    for (int64_t b = firstByte; b <= lastByte; ++b) packed_[b] = PackEight(cells_.data() + (b * 8 - cellBase_));
    return packed_.data();
  }

 private:
  const uint8_t* SourceRow(int32_t row) const {
    return source_.bits + static_cast<size_t>(from_.y + row) * static_cast<size_t>(source_.stride) + sourceByte_;
  }

  // The source rows of a span ANDed together, as the bytes that hold the
  // source rectangle's columns.
  const uint8_t* CombineRows(const SourceSpan& rows) {
    if (!source_.bits) {
      std::fill(combined_.begin(), combined_.end(), 0);
      return combined_.data();
    }
    if (rows.first == rows.last) return SourceRow(rows.first);
    std::memcpy(combined_.data(), SourceRow(rows.first), combined_.size());
    for (int32_t r = rows.first + 1; r <= rows.last; ++r) {
      const uint8_t* row = SourceRow(r);
      for (size_t b = 0; b < combined_.size(); ++b) combined_[b] &= row[b];
    }
    return combined_.data();
  }

  void Unpack(const uint8_t* bytes) {
    uint8_t* out = unpacked_.data();
    for (int32_t b = 0; b < sourceBytes_; ++b) std::memcpy(out + 8 * b, &kExpand[bytes[b]], 8);
  }

  // Columns in a row that come from the same source pixel.
  struct ColumnRun {
    int32_t source;
    int32_t length;
  };
  static constexpr size_t kRunSlack = 8;

  ConstBitPlane source_;
  PixelRect from_;
  int64_t firstColumn_;
  int64_t endColumn_;
  std::vector<SourceSpan> columns_;
  std::vector<ColumnRun> runs_;  // when magnifying
  bool shrinking_;
  int32_t sourceByte_;
  int32_t sourceBytes_;
  std::vector<uint8_t> combined_;
  std::vector<uint8_t> unpacked_;
  std::vector<int32_t> zeros_;
  int64_t cellBase_;             // column of cells_[0], a multiple of 8
  std::vector<uint8_t> cells_;   // one byte a destination column, 0 outside the clipped span
  std::vector<uint8_t> packed_;  // a destination row
};

}  // namespace

std::vector<SourceSpan> MapStretchAxis(int64_t n, int64_t m, int64_t first, int64_t end) {
  std::vector<SourceSpan> spans(static_cast<size_t>(end - first), SourceSpan{-1, -1});
  if (m >= n) {
    for (int64_t j = first; j < end; ++j) {
      const auto s = static_cast<int32_t>(((2 * j + 1) * n - 1) / (2 * m));
      spans[static_cast<size_t>(j - first)] = {s, s};
    }
    return spans;
  }
  for (int64_t i = 0; i < n; ++i) {
    const int64_t d = ((2 * i + 1) * m - 1) / (2 * n);
    if (d < first) continue;
    if (d >= end) break;
    SourceSpan& span = spans[static_cast<size_t>(d - first)];
    if (span.first < 0) span.first = static_cast<int32_t>(i);
    span.last = static_cast<int32_t>(i);
  }
  return spans;
}

void StretchOneBit(const ConstBitPlane& source, const PixelRect& from, const BitPlane& destination,
                   const PixelRect& to) {
  const int64_t firstColumn = std::max<int64_t>(to.x, 0);
  const int64_t endColumn = std::min<int64_t>(int64_t{to.x} + to.width, destination.width);
  const int64_t firstRow = std::max<int64_t>(to.y, 0);
  const int64_t endRow = std::min<int64_t>(int64_t{to.y} + to.height, destination.height);
  if (firstColumn >= endColumn || firstRow >= endRow) return;

  const std::vector<SourceSpan> rows = MapStretchAxis(from.height, to.height, firstRow - to.y, endRow - to.y);
  RowBuilder builder(source, from, firstColumn, endColumn,
                     MapStretchAxis(from.width, to.width, firstColumn - to.x, endColumn - to.x), to.width < from.width,
                     destination.stride);
  const uint8_t* built = nullptr;
  for (size_t k = 0; k < rows.size(); ++k) {
    // Rows that come from the same source rows are the same row.
    if (k == 0 || !(rows[k] == rows[k - 1])) built = builder.Build(rows[k]);
    uint8_t* row = destination.bits +
                   static_cast<size_t>(firstRow + static_cast<int64_t>(k)) * static_cast<size_t>(destination.stride);
    CopyBitSpan(row, built, firstColumn, endColumn);
  }
}

}  // namespace gdi
