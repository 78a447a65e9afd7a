// LoadBitmapA from bitmap resources registered for a module.
#include <gtest/gtest.h>

#include <ostream>

#include "gdi/module_resources.h"
#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

// 13 pixels fill one byte and part of a second, so padding is involved. The diagonal in Indices
// needs 2 * (kHeight - 1) to stay below kWidth: 8 here.
constexpr int32_t kWidth = 13;
constexpr int32_t kHeight = 5;

// Asymmetric, so that a flip or a shift shows: a diagonal and a full top row.
Image Indices() {
  Image image(kWidth, kHeight);
  for (int32_t x = 0; x < kWidth; ++x) image.at(x, 0) = 1;
  for (int32_t y = 1; y < kHeight; ++y) image.at(y * 2, y) = 1;
  return image;
}

// The image is taken by value, so the caller's copy keeps its pixels.
Image Inverted(Image image) {
  for (auto& p : image.pixels) p ^= 1;
  return image;
}

constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kBlack[3] = {0, 0, 0};

// Swaps only the two palette entries; the pixel indices stay the same. White and black have three
// equal bytes, so the palette's byte order plays no part.
BmpLayout Layout(bool whiteFirst, bool fileHeader = false, bool topDown = false) {
  BmpLayout layout;
  layout.width = kWidth;
  layout.height = kHeight;
  layout.fileHeader = fileHeader;
  layout.topDown = topDown;
  for (int k = 0; k < 3; ++k) {
    layout.palette[0][k] = whiteFirst ? kWhite[k] : kBlack[k];
    layout.palette[1][k] = whiteFirst ? kBlack[k] : kWhite[k];
  }
  return layout;
}

// Entries in table_ point into the buffers held by data_. Growing data_ moves the inner vectors
// but not their heap buffers, so those pointers stay valid; a container that stores its bytes
// inline would break this.
class LoadBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    const Image indices = Indices();
    // The artwork's own sense: white at entry 0 marks the ink.
    Add("ROLLLEN", MakeBmp(Layout(true), indices));
    Add("WITHHEADER", MakeBmp(Layout(true, true), indices));
    Add("TOPDOWN", MakeBmp(Layout(true, false, true), indices));
    Add("BLACKFIRST", MakeBmp(Layout(false), indices));
    // The refused variants each differ from the accepted layout in one respect, so a refusal has a
    // single cause.
    BmpLayout eightBit = Layout(true);
    eightBit.bitCount = 8;
    Add("EIGHTBIT", MakeBmp(eightBit, indices));
    BmpLayout compressed = Layout(true);
    compressed.compression = 1;
    Add("COMPRESSED", MakeBmp(compressed, indices));
    std::vector<uint8_t> truncated = MakeBmp(Layout(true), indices);
    truncated.resize(truncated.size() - 1);
    Add("TRUNCATED", truncated);
    // One byte in, so that the header's fields are not aligned.
    std::vector<uint8_t> shifted = MakeBmp(Layout(true), indices);
    shifted.insert(shifted.begin(), 0);
    data_.push_back(std::move(shifted));
    // The entry skips the inserted byte, in both its address and its size.
    table_.push_back(
        {MAKEINTRESOURCEA(2), "UNALIGNED", 0, data_.back().data() + 1, static_cast<DWORD>(data_.back().size() - 1)});
    Add(MAKEINTRESOURCEA(7), MakeBmp(Layout(true), indices));
    // The same name under another type is not a bitmap.
    table_.push_back({"LOOM", "SCRIPT", 0, "x", 1});
    // Registered last, once the table is complete and its address and length are final.
    ASSERT_TRUE(RegisterModuleResources(module(), table_.data(), static_cast<DWORD>(table_.size())));
  }
  // Runs before the members are destroyed, so the module is unregistered while the bytes it refers
  // to still exist.
  void TearDown() override { EXPECT_TRUE(UnregisterModuleResources(module())); }

  void Add(const char* name, std::vector<uint8_t> bytes) {
    data_.push_back(std::move(bytes));
    // 2 is the Windows type number for bitmap resources. The address is taken after the move, from
    // the buffer that data_ now owns.
    table_.push_back({MAKEINTRESOURCEA(2), name, 0, data_.back().data(), static_cast<DWORD>(data_.back().size())});
  }

  // Any unique address will do as a module handle here; this one belongs to the fixture object.
  HMODULE module() const { return reinterpret_cast<HMODULE>(const_cast<char*>(&tag_)); }

  // Loads and reads back the bitmap; an empty image when none was loaded.
  Image Load(const char* name) const {
    BitmapHolder bitmap(LoadBitmapA(module(), name));
    if (!bitmap) return {};
    BITMAP info{};
    EXPECT_EQ(GetObjectW(bitmap.get(), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidthBytes, 2);
    return UnpackRows(BitmapBits(bitmap.get()), info.bmWidth, info.bmHeight);
  }

 private:
  char tag_ = 0;
  std::vector<std::vector<uint8_t>> data_{};
  std::vector<ModuleResource> table_{};
};

TEST_F(LoadBitmap, MapsWhiteEntriesToOneBits) {
  const Image image = Load("ROLLLEN");
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // Index 0 is white here: the ink is where the indices are 0.
  EXPECT_EQ(image.pixels, Inverted(Indices()).pixels);
}

// The same indices under a swapped palette give the opposite bits, so the palette colours decide,
// not the index values.
TEST_F(LoadBitmap, WithBlackAtEntryZeroInverts) { EXPECT_EQ(Load("BLACKFIRST").pixels, Indices().pixels); }

TEST_F(LoadBitmap, FindsNamesWithoutRegardToCase) {
  const Image expected = Inverted(Indices());
  // The names are registered in upper case, so two of these three match only if case is ignored.
  for (const char* name : {"ROLLLEN", "rolllen", "RollLen"}) {
    EXPECT_EQ(Load(name).pixels, expected.pixels) << name;
  }
}

TEST_F(LoadBitmap, ReadsEveryLayoutOfTheSameImage) {
  const Image expected = Inverted(Indices());
  for (const char* name : {"withheader", "topdown", "unaligned"}) {
    EXPECT_EQ(Load(name).pixels, expected.pixels) << name;
  }
  EXPECT_EQ(Load(MAKEINTRESOURCEA(7)).pixels, expected.pixels);
}

TEST_F(LoadBitmap, RefusesWhatIsNotAOneBitBitmap) {
  // "script" exists in the table, but under the type LOOM, so the search must compare types as
  // well as names.
  for (const char* name : {"missing", "eightbit", "compressed", "truncated", "script"}) {
    EXPECT_EQ(LoadBitmapA(module(), name), nullptr) << name;
  }
  // Only number 7 is registered, so a neighbouring number must not match.
  EXPECT_EQ(LoadBitmapA(module(), MAKEINTRESOURCEA(8)), nullptr);
  EXPECT_EQ(LoadBitmapA(module(), nullptr), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, "rolllen"), nullptr);
  char otherModule = 0;
  EXPECT_EQ(LoadBitmapA(reinterpret_cast<HMODULE>(&otherModule), "rolllen"), nullptr);
}

}  // namespace
}  // namespace gdi_test
