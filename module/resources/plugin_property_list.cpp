/*
 * Builds the byte images of the property list and the two type resources and keeps them in
 * function-local statics. Properties are first collected as key and data, then written out one
 * after another behind a short header. Numbers are written least significant byte first, whatever
 * the machine's own order.
 */
#include "resources/plugin_property_list.h"

#include <string_view>

namespace strobane {

namespace {

constexpr uint32_t kVendor = FourCC("9QRT");

enum class Text { kLengthPrefixed, kZeroTerminated };

// One property: vendor, key, id 0, data length (padded to 4), data.
struct Property {
  uint32_t key;
  std::vector<uint8_t> data;
};

// The code is stored as a little-endian number, so its characters come out reversed: "IMPT"
// becomes the bytes T, P, M, I. Keys written through Put32 are reversed in the same way.
Property CodeProperty(const char (&key)[5], const char (&code)[5]) {
  const uint32_t value = FourCC(code);
  return {FourCC(key), {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}};
}

// The length prefix is one byte, so prefixed text must not exceed 255 characters. The minimum
// counts the prefix or the closing zero too: "Importer" takes 9 bytes and is filled to 12.
Property TextProperty(const char (&key)[5], std::string_view text, Text form, size_t minimumLength = 0) {
  std::vector<uint8_t> data;
  if (form == Text::kLengthPrefixed) data.push_back(uint8_t(text.size()));
  data.insert(data.end(), text.begin(), text.end());
  if (form == Text::kZeroTerminated) data.push_back(0);
  while (data.size() < minimumLength) data.push_back(0);
  return {FourCC(key), data};
}

Property BytesProperty(const char (&key)[5], std::vector<uint8_t> bytes) { return {FourCC(key), bytes}; }

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> BuildPropertyList() {
  const std::vector<Property> properties = {
      CodeProperty("kind", "IMPT"),
      TextProperty("name", "$$$/Corvane/Importers/Tallyreel/Name=Strobane", Text::kLengthPrefixed),
      TextProperty("eMNA", "VRNL Universal", Text::kLengthPrefixed, 16),
      TextProperty("catg", "Importer", Text::kLengthPrefixed, 12),
      TextProperty("wx86", "xFilter", Text::kZeroTerminated, 12),
      TextProperty("8664", "xFilter", Text::kZeroTerminated, 12),
      BytesProperty("ePVR", {0x02, 0x00, 0x01, 0x00}),
      BytesProperty("eSVR", {0x03, 0x00, 0x00, 0x00}),
      BytesProperty("eVER", {0x00, 0x00, 0x30, 0x00}),
  };
  std::vector<uint8_t> out;
  Put16(out, 1);
  Put32(out, 0);
  Put32(out, uint32_t(properties.size()));
  for (const Property& property : properties) {
    // Padding goes into a copy, and the length written below includes it. The name property has 45
    // characters and a prefix, 46 bytes, so it is written as 48 while its prefix still says 45.
    std::vector<uint8_t> data = property.data;
    while (data.size() % 4 != 0) data.push_back(0);
    Put32(out, kVendor);
    Put32(out, property.key);
    Put32(out, 0);
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// The result is six bytes, a 16-bit zero and then the reversed code: "LEAD" gives 0, 0, D, A, E,
// L.
std::vector<uint8_t> TypeResource(const char (&code)[5]) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put32(out, FourCC(code));
  return out;
}

}  // namespace

const std::vector<uint8_t>& PluginPropertyList() {
  // Built on first call because the global gLoadedModule asks for it while the library loads, when
  // globals of other source files may not be constructed yet.
  static const std::vector<uint8_t> list = BuildPropertyList();
  return list;
}

const std::vector<uint8_t>& ImporterTypeResource() {
  static const std::vector<uint8_t> resource = TypeResource("LEAD");
  return resource;
}

const std::vector<uint8_t>& FileTypeResource() {
  static const std::vector<uint8_t> resource = TypeResource("IMPT");
  return resource;
}

}  // namespace strobane
