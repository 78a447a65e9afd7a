// The resources the host reads from the module, through the platform's
// resource functions, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry/module_object.h"
#include "gdi/win32.h"

using namespace strobane;

namespace {

// Turns each char into one UTF-16 unit without any decoding, so it is right only for ASCII text
// such as the resource type names passed below.
std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

// Copies a resource out of the module, found by type, name and language. A resource that is not
// there gives an empty vector, so the tests report it as a difference in size or content.
std::vector<uint8_t> ReadResource(const char* type, LPCWSTR name, WORD language) {
  const HMODULE module = ThisModule().GetNativeModule();
  const std::u16string wideType = Wide(type);
  // The cast passes the char16_t text as a Windows wide string, whose units are also 16 bits.
  // wideType has to outlive this call, since only a pointer into it is handed over.
  HRSRC found = FindResourceExW(module, reinterpret_cast<LPCWSTR>(wideType.c_str()), name, language);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  // The locked pointer refers to memory that belongs to the loaded module: it must not be freed,
  // and the bytes are copied before it goes out of scope.
  const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
  return std::vector<uint8_t>(data, data + SizeofResource(module, found));
}

// The property list as the host parses it: the four-character codes appear
// reversed in the bytes, the vendor is always 9QRT.
std::vector<uint8_t> ExpectedPropertyList() {
  // The 9 in this ten-byte start equals the number of property() calls below, so adding or
  // dropping a property means changing it too.
  std::vector<uint8_t> out = {1, 0, 0, 0, 0, 0, 9, 0, 0, 0};
  auto property = [&](const char* key, std::vector<uint8_t> data) {
    const char* vendor = "9QRT";
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(vendor[i]));
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(key[i]));
    for (int i = 0; i < 4; ++i) out.push_back(0);
    while (data.size() % 4) data.push_back(0);
    // Taken after the padding, so the stored length includes the zeros: the name is 45 characters,
    // 46 bytes with its count, and is stored as 48.
    const uint32_t length = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
  };
  auto prefixed = [](const std::string& text) {
    // The count is a single byte, so a text may have at most 255 characters.
    std::vector<uint8_t> data = {uint8_t(text.size())};
    data.insert(data.end(), text.begin(), text.end());
    return data;
  };
  auto terminated = [](const std::string& text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.resize(12, 0);
    return data;
  };
  property("kind", {'T', 'P', 'M', 'I'});
  property("name", prefixed("$$$/Corvane/Importers/Tallyreel/Name=Strobane"));
  auto emna = prefixed("VRNL Universal");
  // With the count byte and this zero the 14 characters fill 16 bytes, so property() has no
  // padding to add.
  emna.push_back(0);
  property("eMNA", emna);
  auto catg = prefixed("Importer");
  catg.resize(12, 0);
  property("catg", catg);
  property("wx86", terminated("xFilter"));
  property("8664", terminated("xFilter"));
  property("ePVR", {0x02, 0x00, 0x01, 0x00});
  property("eSVR", {0x03, 0x00, 0x00, 0x00});
  property("eVER", {0x00, 0x00, 0x30, 0x00});
  return out;
}

TEST(ModuleResources, PropertyListMatchesTheHostsLayout) {
  const std::vector<uint8_t> list = ReadResource("PIPL", MAKEINTRESOURCEW(16000), 0);
  const std::vector<uint8_t> expected = ExpectedPropertyList();
  // The loop below indexes both lists by one counter, so the sizes must agree first. The total is
  // 10 bytes of start, nine property heads of 16 bytes and 116 bytes of data, which makes 270. The
  // first key follows the start and one vendor code, at offset 14.
  ASSERT_EQ(list.size(), expected.size());
  // Nine properties whose data lengths are 4, 48, 16, 12, 12, 12, 4, 4, 4.
  EXPECT_EQ(list.size(), 270u);
  for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], expected[i]) << "byte " << i;
  // "kind" is stored as the bytes d, n, i, k.
  EXPECT_EQ(0, std::memcmp(list.data() + 14, "dnik", 4));
}

TEST(ModuleResources, TypeResourcesCarryTheirCodes) {
  EXPECT_EQ(ReadResource("IMPT", MAKEINTRESOURCEW(1000), 1033), (std::vector<uint8_t>{0, 0, 0x44, 0x41, 0x45, 0x4C}));
  // The last four bytes equal the data of the "kind" property above, so the two have to change
  // together.
  EXPECT_EQ(ReadResource("TYPE", MAKEINTRESOURCEW(1000), 1033), (std::vector<uint8_t>{0, 0, 0x54, 0x50, 0x4D, 0x49}));
}

TEST(ModuleResources, ArtworkIsFoundWhateverTheCase) {
  const HINSTANCE module = ThisModule().GetNativeModule();
  // One name in three spellings, then one in lower and one in upper case, so a lookup that
  // compares case exactly fails on some of them.
  for (const char* name : {"ROLLLEN", "rolllen", "RollLen", "eight", "UNIVERSAL"}) {
    HBITMAP bitmap = LoadBitmapA(module, name);
    ASSERT_NE(bitmap, nullptr) << name;
    BITMAP info{};
    ASSERT_NE(GetObjectW(bitmap, sizeof(info), &info), 0);
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // A bitmap from LoadBitmapA belongs to the caller and stays allocated until it is deleted.
    DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadBitmapA(module, "nosuchimage"), nullptr);
}

}  // namespace
