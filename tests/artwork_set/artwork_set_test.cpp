// The committed artwork set: the 22 one-bit BMP files in
// resources/artwork/, read with a reader of this test's own. Checks the file
// format the module's resources rely on, each image's exact size, and that
// its ink says what the table says (field or lettering, mirrored cards,
// numerals filling the height, lettering kept off the side edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Group {
  kField,      // ink is the field, lettering clear
  kLettering,  // ink is the lettering
  kDot,        // PLANET: a small disc of ink
  kNumeral,    // a digit filling the height
};

// Which edges must stay free of lettering.
enum class Edges {
  kKeepClear,  // nothing drawn near the side edges (field cards: all ink there)
  kBars,       // sound marks: bars reach the side edges on purpose
  kNone,       // numerals: the image is placed, not stretched
};

struct Expected {
  const char* name;
  int width;
  int height;
  Group group;
  bool mirrored;
  Edges edges;
};

constexpr Expected kSet[] = {
    {"SPLICE", 640, 480, Group::kField, true, Edges::kKeepClear},
    {"ROLLLEN", 640, 479, Group::kField, true, Edges::kKeepClear},
    {"PICCOLREEL", 640, 479, Group::kField, true, Edges::kKeepClear},
    {"OOOO2", 640, 479, Group::kField, false, Edges::kKeepClear},
    {"OOOO", 640, 479, Group::kField, false, Edges::kKeepClear},
    {"HEAD", 640, 477, Group::kLettering, false, Edges::kKeepClear},
    {"PLANET", 640, 479, Group::kDot, false, Edges::kKeepClear},
    {"PICTURE", 640, 476, Group::kLettering, false, Edges::kKeepClear},
    {"UNIVERSAL", 1280, 960, Group::kField, false, Edges::kKeepClear},
    {"XXXX", 640, 480, Group::kField, false, Edges::kKeepClear},
    {"16SOUND", 1280, 954, Group::kLettering, false, Edges::kBars},
    {"35SOUND", 1280, 954, Group::kLettering, false, Edges::kBars},
    {"START", 640, 472, Group::kLettering, false, Edges::kKeepClear},
    {"M35", 1280, 957, Group::kLettering, false, Edges::kKeepClear},
    {"CF", 1280, 957, Group::kLettering, false, Edges::kKeepClear},
    {"EIGHT", 329, 767, Group::kNumeral, false, Edges::kNone},
    {"SEVEN", 317, 767, Group::kNumeral, false, Edges::kNone},
    {"SIX", 333, 767, Group::kNumeral, false, Edges::kNone},
    {"FIVE", 330, 767, Group::kNumeral, false, Edges::kNone},
    {"FOUR", 340, 767, Group::kNumeral, false, Edges::kNone},
    {"THREE", 334, 767, Group::kNumeral, false, Edges::kNone},
    {"TWO", 331, 767, Group::kNumeral, false, Edges::kNone},
};

// Failures name the image rather than dump its bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kPaletteOffset = kFileHeaderBytes + kInfoHeaderBytes;

// Side strips that whole-frame images keep free of lettering: they are
// stretched from 4:3 to frames as wide as 16:9.
constexpr double kSideMargin = 0.08;  // of the width
constexpr double kTopMargin = 0.04;   // of the height
constexpr double kFillBand = 0.05;    // numerals: ink within this top and bottom band

std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

std::int32_t S32(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture of a one-bit bottom-up BMP, row 0 at the top; true = ink
// (palette entry 0).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
  bool At(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
  double Fraction(int x0, int y0, int x1, int y1) const {  // ink share of [x0,x1) x [y0,y1)
    std::size_t n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y);
    return static_cast<double>(n) / (static_cast<double>(x1 - x0) * (y1 - y0));
  }
  double Fraction() const { return Fraction(0, 0, width, height); }
};

std::string Path(const char* name) { return std::string(ARTWORK_DIR) + "/" + name + ".bmp"; }

// Reads and checks the file format; fails the test and returns an empty
// picture when it is wrong.
Picture ReadBmp(const Expected& e) {
  const std::vector<std::uint8_t> b = ReadFile(Path(e.name));
  Picture p;
  EXPECT_GE(b.size(), kPaletteOffset + 8u) << "missing or short file";
  if (b.size() < kPaletteOffset + 8u) return p;

  // BITMAPFILEHEADER
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), b.size()) << "bfSize";
  EXPECT_EQ(U32(b, 6), 0u) << "bfReserved";
  const std::uint32_t offBits = U32(b, 10);
  EXPECT_EQ(offBits, kPaletteOffset + 8u) << "bfOffBits: pixels right after the palette";
  // BITMAPINFOHEADER
  EXPECT_EQ(U32(b, 14), kInfoHeaderBytes) << "biSize";
  const std::int32_t width = S32(b, 18);
  const std::int32_t height = S32(b, 22);
  EXPECT_EQ(width, e.width);
  EXPECT_EQ(height, e.height) << "biHeight, positive: rows stored bottom-up";
  EXPECT_EQ(U16(b, 26), 1u) << "biPlanes";
  EXPECT_EQ(U16(b, 28), 1u) << "biBitCount";
  EXPECT_EQ(U32(b, 30), 0u) << "biCompression";
  const std::uint32_t clrUsed = U32(b, 46);
  EXPECT_TRUE(clrUsed == 0 || clrUsed == 2) << "biClrUsed " << clrUsed;
  // Palette: entry 0 white = ink, entry 1 black = clear (RGBQUAD b, g, r, 0).
  const std::vector<std::uint8_t> palette(b.begin() + kPaletteOffset, b.begin() + kPaletteOffset + 8);
  EXPECT_EQ(palette, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));

  if (width != e.width || height != e.height || offBits != kPaletteOffset + 8u) return p;
  // Rows padded to 32 bits; the padding bits are zero.
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  EXPECT_EQ(stride % 4, 0u);
  EXPECT_EQ(b.size(), offBits + stride * height) << "pixel data of " << stride << "-byte rows";
  const std::uint32_t sizeImage = U32(b, 34);
  EXPECT_TRUE(sizeImage == 0 || sizeImage == stride * height) << "biSizeImage " << sizeImage;
  if (b.size() != offBits + stride * height) return p;

  p.width = width;
  p.height = height;
  p.ink.assign(static_cast<std::size_t>(width) * height, 0);
  int dirtyPadding = 0;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* bits = b.data() + offBits + stride * row;
    const int y = height - 1 - row;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const bool index1 = (bits[x / 8] >> (7 - x % 8)) & 1;
      p.ink[static_cast<std::size_t>(y) * width + x] = index1 ? 0 : 1;
    }
    for (std::size_t x = width; x < stride * 8; ++x) dirtyPadding += (bits[x / 8] >> (7 - x % 8)) & 1;
  }
  EXPECT_EQ(dirtyPadding, 0) << "padding bits";
  return p;
}

std::vector<Expected> Select(bool (*keep)(const Expected&)) {
  std::vector<Expected> out;
  for (const Expected& e : kSet)
    if (keep(e)) out.push_back(e);
  return out;
}

std::string NameOf(const ::testing::TestParamInfo<Expected>& info) { return "_" + std::string(info.param.name); }

// ---- Every image --------------------------------------------------------

class ArtworkImage : public ::testing::TestWithParam<Expected> {};

TEST_P(ArtworkImage, FileFormatAndSize) {
  const Picture p = ReadBmp(GetParam());
  EXPECT_EQ(p.width, GetParam().width);
  EXPECT_EQ(p.height, GetParam().height);
}

TEST_P(ArtworkImage, InkFractionFitsTheGroup) {
  const Expected& e = GetParam();
  const Picture p = ReadBmp(e);
  ASSERT_GT(p.width, 0);
  const double f = p.Fraction();
  switch (e.group) {
    case Group::kField:
      EXPECT_GT(f, 0.70) << "the field is ink";
      EXPECT_LT(f, 0.98) << "the lettering is clear";
      break;
    case Group::kLettering:
      EXPECT_GT(f, 0.025) << "the lettering is ink";
      EXPECT_LT(f, 0.35) << "the field is clear";
      break;
    case Group::kDot:
      EXPECT_GT(f, 0.0005) << "a disc of ink";
      EXPECT_LT(f, 0.02) << "a small one";
      EXPECT_TRUE(p.At(p.width / 2, p.height / 2)) << "at the centre";
      break;
    case Group::kNumeral:
      EXPECT_GT(f, 0.10);
      EXPECT_LT(f, 0.60);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Set, ArtworkImage, ::testing::ValuesIn(kSet), NameOf);

// ---- Mirrored cards -----------------------------------------------------

class MirroredCard : public ::testing::TestWithParam<Expected> {};

TEST_P(MirroredCard, DiffersFromItsOwnFlip) {
  const Picture p = ReadBmp(GetParam());
  ASSERT_GT(p.width, 0);
  std::size_t differ = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) differ += p.At(x, y) != p.At(x, p.height - 1 - y);
  EXPECT_GT(static_cast<double>(differ) / static_cast<double>(p.ink.size()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Set, MirroredCard, ::testing::ValuesIn(Select([](const Expected& e) { return e.mirrored; })),
                         NameOf);

// ---- Numerals -----------------------------------------------------------

class Numeral : public ::testing::TestWithParam<Expected> {};

TEST_P(Numeral, FillsTheHeightAndIsCentred) {
  const Picture p = ReadBmp(GetParam());
  ASSERT_GT(p.width, 0);
  const int band = static_cast<int>(p.height * kFillBand);
  EXPECT_GT(p.Fraction(0, 0, p.width, band), 0.0) << "ink in the top rows";
  EXPECT_GT(p.Fraction(0, p.height - band, p.width, p.height), 0.0) << "ink in the bottom rows";
  int left = p.width, right = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y)) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, left);
  const double centre = (left + right + 1) / 2.0;
  EXPECT_NEAR(centre, p.width / 2.0, p.width * 0.02) << "ink from " << left << " to " << right;
  EXPECT_GT(right - left + 1, p.width * 0.7) << "a digit as wide as the image, nearly";
}

INSTANTIATE_TEST_SUITE_P(Set, Numeral,
                         ::testing::ValuesIn(Select([](const Expected& e) { return e.group == Group::kNumeral; })),
                         NameOf);

// ---- Images stretched over the frame ----------------------------------

class StretchedImage : public ::testing::TestWithParam<Expected> {};

TEST_P(StretchedImage, LetteringKeepsOffTheEdges) {
  const Expected& e = GetParam();
  const Picture p = ReadBmp(e);
  ASSERT_GT(p.width, 0);
  const int side = static_cast<int>(p.width * kSideMargin);
  const int top = static_cast<int>(p.height * kTopMargin);
  const double field = e.group == Group::kField ? 1.0 : 0.0;
  EXPECT_EQ(p.Fraction(0, 0, p.width, top), field) << "top strip";
  EXPECT_EQ(p.Fraction(0, p.height - top, p.width, p.height), field) << "bottom strip";
  if (e.edges == Edges::kKeepClear) {
    EXPECT_EQ(p.Fraction(0, 0, side, p.height), field) << "left strip";
    EXPECT_EQ(p.Fraction(p.width - side, 0, p.width, p.height), field) << "right strip";
  } else {
    // The sound marks reach both side edges on the centre line (a bar or an
    // arrowhead at the left, a bar or a small ring at the right); above and
    // below it the side strips are clear.
    const int cy = p.height / 2;
    EXPECT_GT(p.Fraction(0, cy - 4, 3, cy + 4), 0.0) << "at the left edge";
    EXPECT_GT(p.Fraction(p.width - 10, cy - 4, p.width, cy + 4), 0.0) << "at the right edge";
    EXPECT_EQ(p.Fraction(0, 0, side, p.height / 3), 0.0) << "upper left strip";
    EXPECT_EQ(p.Fraction(p.width - side, 0, p.width, p.height / 3), 0.0) << "upper right strip";
    EXPECT_EQ(p.Fraction(0, p.height * 2 / 3, side, p.height), 0.0) << "lower left strip";
    EXPECT_EQ(p.Fraction(p.width - side, p.height * 2 / 3, p.width, p.height), 0.0) << "lower right strip";
  }
}

INSTANTIATE_TEST_SUITE_P(Set, StretchedImage,
                         ::testing::ValuesIn(Select([](const Expected& e) { return e.edges != Edges::kNone; })),
                         NameOf);

// The folder holds the set and nothing else that looks like artwork.
TEST(ArtworkSetFolder, HoldsExactlyTheTwentyTwoImages) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(ARTWORK_DIR))
    if (entry.path().extension() == ".bmp") found.insert(entry.path().stem().string());
  std::set<std::string> expected;
  for (const Expected& e : kSet) expected.insert(e.name);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(expected.size(), 22u);
}

}  // namespace
