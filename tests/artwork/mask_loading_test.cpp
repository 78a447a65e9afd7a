// Loading an image onto the scratch canvas: where it lands, and what is left
// alone when there is nothing to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "artwork/artwork_mask.h"
#include "entry/module_object.h"
#include "gdi/gdi_test_hooks.h"
#include "mask_test_support.h"
#include "support/test_host.h"

using namespace strobane;

inline std::ostream& operator<<(std::ostream& out, const ArtworkRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

using artwork_test::Mask;
using strobane::test::HostFixture;

HMODULE Module() { return ThisModule().GetNativeModule(); }

TEST(ArtworkPlacement, NumeralsKeepTheirAspectOverEightyPercentOfTheHeight) {
  struct Case {
    const char* what;
    int32_t frameWidth, frameHeight, imageWidth, imageHeight;
    uint8_t placement;
    ArtworkRect expected;
  };
  const Case cases[] = {
      {"EIGHT on 720 x 480", 720, 480, 329, 767, kPlacementNumeral, {1110, 192, 658, 1536}},
      {"FOUR on 1920 x 1080", 1920, 1080, 340, 767, kPlacementNumeral, {3074, 432, 1531, 3456}},
      {"TWO on the 304 x 228 preview, shrunk", 304, 228, 331, 767, kPlacementNumeral, {450, 91, 314, 729}},
      {"image of no height falls back to the whole frame", 720, 480, 329, 0, kPlacementNumeral, {0, 0, 2880, 1920}},
      {"whole-frame placement stretches", 720, 480, 640, 479, kPlacementWholeFrame, {0, 0, 2880, 1920}},
      {"whole-frame placement ignores the image's aspect",
       1920,
       1080,
       329,
       767,
       kPlacementWholeFrame,
       {0, 0, 7680, 4320}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArtworkPlacementRect(c.frameWidth, c.frameHeight, c.imageWidth, c.imageHeight, c.placement), c.expected)
        << c.what;
  }
}

class MaskLoadingTest : public HostFixture {};

struct BitBounds {
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // inclusive
  int64_t count = 0;
};

BitBounds BoundsOfSetBits(const Mask& mask) {
  BitBounds b;
  for (int32_t y = 0; y < kMaskScale * mask.height; ++y) {
    for (int32_t x = 0; x < kMaskScale * mask.width; ++x) {
      if (!mask.Bit(x, y)) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

TEST_F(MaskLoadingTest, NumeralLandsInItsPlacementRectangle) {
  const struct {
    const char* name;
    int32_t width, height;
    ArtworkRect rect;
  } cases[] = {{"eight", 720, 480, {1110, 192, 658, 1536}}, {"four", 1920, 1080, {3074, 432, 1531, 3456}}};
  for (const auto& c : cases) {
    Mask mask(c.width, c.height);
    std::fill(mask.bytes.begin(), mask.bytes.end(), 0xEE);  // every byte must be written
    EXPECT_EQ(LoadArtworkMask(Module(), c.width, c.height, c.name, mask.bytes.data(), kPlacementNumeral), 0);
    const BitBounds b = BoundsOfSetBits(mask);
    ASSERT_GT(b.count, 0) << c.name;
    // The digit fills its image's height but for a thin even margin, so it
    // spans the rectangle's, centred top to bottom.
    const int32_t topMargin = b.top - c.rect.top;
    const int32_t bottomMargin = c.rect.top + c.rect.height - 1 - b.bottom;
    EXPECT_GE(topMargin, 0) << c.name;
    EXPECT_GE(bottomMargin, 0) << c.name;
    EXPECT_LE(topMargin, c.rect.height / 50) << c.name;
    EXPECT_NEAR(topMargin, bottomMargin, 2) << c.name;
    EXPECT_GE(b.left, c.rect.left) << c.name;
    EXPECT_LE(b.right, c.rect.left + c.rect.width - 1) << c.name;
    // Ink is found in both halves of the rectangle: the digit is centred.
    EXPECT_LT(b.left, c.rect.left + c.rect.width / 4) << c.name;
    EXPECT_GT(b.right, c.rect.left + 3 * c.rect.width / 4) << c.name;
  }
}

// An image's pixels as GDI holds them: rows top-down, padded to 16 bits,
// 1 = ink.
struct SourceImage {
  int32_t width = 0, height = 0, stride = 0;
  std::vector<uint8_t> bits;
  bool Bit(int32_t x, int32_t y) const { return (bits[y * stride + x / 8] >> (7 - x % 8)) & 1; }
};

SourceImage LoadSource(const char* name) {
  SourceImage image;
  HBITMAP bitmap = LoadBitmapA(Module(), name);
  if (bitmap == nullptr) return image;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  image.width = info.bmWidth;
  image.height = info.bmHeight;
  image.stride = info.bmWidthBytes;
  image.bits.resize(static_cast<size_t>(image.stride) * image.height);
  GetBitmapBits(bitmap, static_cast<LONG>(image.bits.size()), image.bits.data());
  DeleteObject(bitmap);
  return image;
}

// The image pixels of one axis (n of them) that make each of m canvas
// pixels: enlarging, pixel j takes floor(((2j + 1) n - 1) / (2m)); shrinking,
// image pixel i lands on floor(((2i + 1) m - 1) / (2n)).
std::vector<std::vector<int32_t>> AxisSources(int64_t n, int64_t m) {
  std::vector<std::vector<int32_t>> sources(static_cast<size_t>(m));
  if (m >= n) {
    for (int64_t j = 0; j < m; ++j) sources[j].push_back(static_cast<int32_t>(((2 * j + 1) * n - 1) / (2 * m)));
  } else {
    for (int64_t i = 0; i < n; ++i) sources[((2 * i + 1) * m - 1) / (2 * n)].push_back(static_cast<int32_t>(i));
  }
  return sources;
}

// The scratch canvas the rules give: inside the rectangle a canvas pixel is
// ink when all its image pixels are (or, with anyInk, when one of them is);
// outside it, clear.
Mask ExpectedMask(const SourceImage& image, int32_t frameWidth, int32_t frameHeight, const ArtworkRect& rect,
                  bool anyInk) {
  Mask mask(frameWidth, frameHeight);
  const auto columns = AxisSources(image.width, rect.width);
  const auto rows = AxisSources(image.height, rect.height);
  for (int32_t j = 0; j < rect.height; ++j) {
    for (int32_t i = 0; i < rect.width; ++i) {
      bool all = true, any = false;
      for (const int32_t y : rows[j]) {
        for (const int32_t x : columns[i]) {
          const bool ink = image.Bit(x, y);
          all = all && ink;
          any = any || ink;
        }
      }
      if (anyInk ? any : all) mask.SetBit(rect.left + i, rect.top + j);
    }
  }
  return mask;
}

// The bits of the canvas's 4W columns; padding is not compared.
std::vector<uint8_t> CanvasBits(const Mask& mask) {
  std::vector<uint8_t> bits;
  for (int32_t y = 0; y < kMaskScale * mask.height; ++y)
    for (int32_t x = 0; x < kMaskScale * mask.width; ++x) bits.push_back(mask.Bit(x, y));
  return bits;
}

TEST_F(MaskLoadingTest, MaskIsTheImageSampledByTheStretchRules) {
  const struct {
    const char* what;
    const char* name;
    int32_t width, height;
    uint8_t placement;
    ArtworkRect rect;
    bool shrinks;  // rows shrink: only ink that every image row shares survives
  } cases[] = {
      {"TWO on the 304 x 228 preview: 767 rows onto 729",
       "two",
       304,
       228,
       kPlacementNumeral,
       {450, 91, 314, 729},
       true},
      {"UNIVERSAL on the preview: 960 rows onto 912",
       "universal",
       304,
       228,
       kPlacementWholeFrame,
       {0, 0, 1216, 912},
       true},
      {"16SOUND on the preview: 954 rows onto 912", "16sound", 304, 228, kPlacementWholeFrame, {0, 0, 1216, 912}, true},
      {"HEAD on the preview: enlarged both ways", "head", 304, 228, kPlacementWholeFrame, {0, 0, 1216, 912}, false},
      {"EIGHT on 320 x 240: enlarged", "eight", 320, 240, kPlacementNumeral, {475, 96, 329, 768}, false},
      {"CF on 320 x 240: 957 rows onto 960", "cf", 320, 240, kPlacementWholeFrame, {0, 0, 1280, 960}, false},
  };
  for (const auto& c : cases) {
    const SourceImage image = LoadSource(c.name);
    ASSERT_GT(image.height, 0) << c.what;
    EXPECT_EQ(ArtworkPlacementRect(c.width, c.height, image.width, image.height, c.placement), c.rect) << c.what;
    EXPECT_EQ(c.rect.height < image.height, c.shrinks) << c.what;

    Mask mask(c.width, c.height);
    ASSERT_EQ(LoadArtworkMask(Module(), c.width, c.height, c.name, mask.bytes.data(), c.placement), 0);

    const std::vector<uint8_t> actual = CanvasBits(mask);
    EXPECT_TRUE(actual == CanvasBits(ExpectedMask(image, c.width, c.height, c.rect, false))) << c.what;
    if (c.shrinks) {
      // The rule matters here: keeping ink where any image pixel has it
      // would give another mask.
      EXPECT_FALSE(actual == CanvasBits(ExpectedMask(image, c.width, c.height, c.rect, true))) << c.what;
    }
  }
}

TEST_F(MaskLoadingTest, WholeFrameImagesCoverTheCanvas) {
  // SPLICE's ink is its field: it reaches all four edges. PLANET's is a small
  // disc at the centre.
  Mask splice(320, 240);
  LoadArtworkMask(Module(), 320, 240, "splice", splice.bytes.data(), kPlacementWholeFrame);
  const BitBounds field = BoundsOfSetBits(splice);
  EXPECT_EQ(field.left, 0);
  EXPECT_EQ(field.top, 0);
  EXPECT_EQ(field.right, 4 * 320 - 1);
  EXPECT_EQ(field.bottom, 4 * 240 - 1);

  Mask planet(320, 240);
  LoadArtworkMask(Module(), 320, 240, "planet", planet.bytes.data(), kPlacementWholeFrame);
  const BitBounds disc = BoundsOfSetBits(planet);
  ASSERT_GT(disc.count, 0);
  EXPECT_NEAR((disc.left + disc.right) / 2.0, 640, 8);
  EXPECT_NEAR((disc.top + disc.bottom) / 2.0, 480, 8);
  EXPECT_LT(disc.right - disc.left, 200);
}

TEST_F(MaskLoadingTest, WritesOnlyAFoundImageAndReleasesEveryGdiObject) {
  const DWORD live = GdiTestLiveObjectCount();
  const struct {
    const char* what;
    const char* name;
    void(WINAPI* arm)(DWORD);
    DWORD failing;  // which creation the armed hook fails
    int32_t result;
    bool written;
  } cases[] = {
      {"image found", "eight", nullptr, 0, 0, true},
      {"no such image", "nine", nullptr, 0, 0, false},
      {"no name", nullptr, nullptr, 0, 0, false},
      {"no scratch device context", "eight", GdiTestFailNthCompatibleDC, 1, resultDrawFailed, false},
      {"no scratch bitmap", "eight", GdiTestFailNthCreateBitmap, 1, resultDrawFailed, false},
      {"no device context for the image", "eight", GdiTestFailNthCompatibleDC, 2, 0, false},
  };
  for (const auto& c : cases) {
    Mask mask(64, 48);
    std::fill(mask.bytes.begin(), mask.bytes.end(), 0x5C);
    if (c.arm != nullptr) c.arm(c.failing);
    EXPECT_EQ(LoadArtworkMask(Module(), 64, 48, c.name, mask.bytes.data(), kPlacementNumeral), c.result) << c.what;
    if (c.arm != nullptr) c.arm(0);
    EXPECT_EQ(GdiTestLiveObjectCount(), live) << c.what;
    const bool untouched = std::all_of(mask.bytes.begin(), mask.bytes.end(), [](uint8_t b) { return b == 0x5C; });
    EXPECT_EQ(untouched, !c.written) << c.what;
  }
}

TEST_F(MaskLoadingTest, ScratchCanvasIsClearedBeforeEachImage) {
  Mask field(64, 48);
  LoadArtworkMask(Module(), 64, 48, "xxxx", field.bytes.data(), kPlacementWholeFrame);
  // A numeral after a full-field image: nothing of the field remains outside
  // the numeral's rectangle.
  Mask numeral(64, 48);
  LoadArtworkMask(Module(), 64, 48, "two", numeral.bytes.data(), kPlacementNumeral);
  const ArtworkRect rect = ArtworkPlacementRect(64, 48, 331, 767, kPlacementNumeral);
  const BitBounds b = BoundsOfSetBits(numeral);
  ASSERT_GT(b.count, 0);
  EXPECT_GE(b.left, rect.left);
  EXPECT_GE(b.top, rect.top);
  EXPECT_LT(b.right, rect.left + rect.width);
  EXPECT_LT(b.bottom, rect.top + rect.height);
}

TEST_F(MaskLoadingTest, NamesAreFoundWithoutRegardToCase) {
  Mask lower(64, 48), upper(64, 48), mixed(64, 48);
  LoadArtworkMask(Module(), 64, 48, "rolllen", lower.bytes.data(), kPlacementWholeFrame);
  LoadArtworkMask(Module(), 64, 48, "ROLLLEN", upper.bytes.data(), kPlacementWholeFrame);
  LoadArtworkMask(Module(), 64, 48, "RollLen", mixed.bytes.data(), kPlacementWholeFrame);
  EXPECT_GT(BoundsOfSetBits(lower).count, 0);
  EXPECT_EQ(lower.bytes, upper.bytes);
  EXPECT_EQ(lower.bytes, mixed.bytes);
}

}  // namespace
