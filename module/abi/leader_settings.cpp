#include "abi/leader_settings.h"

void FillDefaultSettings(LeaderSettings& settings) {
  settings.wipeColour = kDefaultWipeColour;
  settings.backgroundColour = kDefaultBackgroundColour;
  settings.lineColour = kDefaultLineColour;
  settings.targetColour = kDefaultTargetColour;
  settings.numeralColour = kDefaultNumeralColour;
  // One 32-bit store over the four flag bytes, as the record is defined.
  const uint32_t flags = kDefaultFlagWord;
  settings.initialised = static_cast<uint8_t>(flags);
  settings.cueBlipOnOut = static_cast<uint8_t>(flags >> 8);
  settings.cueBlipOn2 = static_cast<uint8_t>(flags >> 16);
  settings.cueBlipAtAllSeconds = static_cast<uint8_t>(flags >> 24);
}
