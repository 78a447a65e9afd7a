// The plug-in property list and type resources the host reads from the module.
#pragma once
#include <cstdint>
#include <vector>

namespace strobane {

// Four-character code, first character most significant.
constexpr uint32_t FourCC(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}

const std::vector<uint8_t>& PluginPropertyList();    // "PIPL" 16000
const std::vector<uint8_t>& ImporterTypeResource();  // "IMPT" 1000
const std::vector<uint8_t>& FileTypeResource();      // "TYPE" 1000

constexpr uint16_t kPropertyListId = 16000;
constexpr uint16_t kTypeResourceId = 1000;
constexpr uint16_t kLanguageNeutral = 0;
constexpr uint16_t kLanguageEnglishUS = 1033;

}  // namespace strobane
