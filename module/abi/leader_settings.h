// The clip's settings record, stored by the host with the clip: a fixed
// 24-byte layout, colours with red in byte 0, green 1, blue 2.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct LeaderSettings {
  uint32_t wipeColour;          // 0
  uint32_t backgroundColour;    // 4
  uint32_t lineColour;          // 8
  uint32_t targetColour;        // 12
  uint32_t numeralColour;       // 16
  uint8_t initialised;          // 20
  uint8_t cueBlipOnOut;         // 21
  uint8_t cueBlipOn2;           // 22
  uint8_t cueBlipAtAllSeconds;  // 23
};
#pragma pack(pop)

static_assert(sizeof(LeaderSettings) == 24);

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNearWhite = 0xF0F0F0;  // red, green and blue 240

constexpr uint32_t kDefaultWipeColour = 0xA0A0A0;
constexpr uint32_t kDefaultBackgroundColour = 0xDADADA;
constexpr uint32_t kDefaultLineColour = 0x000000;
constexpr uint32_t kDefaultTargetColour = 0xF0F0F0;
constexpr uint32_t kDefaultNumeralColour = 0x000000;
// initialised, cueBlipOnOut and cueBlipOn2 set; cueBlipAtAllSeconds clear.
constexpr uint32_t kDefaultFlagWord = 0x00010101;

// Writes all 24 bytes with the defaults.
void FillDefaultSettings(LeaderSettings& settings);
