// The settings selector: size query and defaults.
#include <gtest/gtest.h>

#include <cstring>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "support/test_host.h"

using namespace strobane;

namespace {

using strobane::test::HostFixture;

// Takes all its setup from HostFixture.
class SettingsSelectorTest : public HostFixture {};

// Compared with the settings as raw memory, so the order of the fields and any bytes between them
// count as well as their values.
const uint8_t kDefaultBytes[24] = {0xA0, 0xA0, 0xA0, 0x00, 0xDA, 0xDA, 0xDA, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xF0, 0xF0, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00};

// The handler works on the caller's settings through the pointer in the record, so changes appear
// in place. Passing null would turn the call into a size query.
int32_t RunSettingsSelector(LeaderSettings* settings) {
  SettingsDialogRecord record{};
  record.settings = settings;
  return DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, &record);
}

TEST_F(SettingsSelectorTest, NullSettingsAsksForTheSize) {
  SettingsDialogRecord record{};
  // An impossible size, so a handler that leaves the field alone cannot pass.
  record.settingsSize = -1;
  EXPECT_EQ(DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, &record), resultOK);
  EXPECT_EQ(record.settingsSize, 24);
}

TEST_F(SettingsSelectorTest, UninitialisedRecordGetsEveryDefaultByte) {
  struct Case {
    const char* what;
    uint8_t fill;
  };
  // The 0x7F fill puts something non-zero in the other fields, which catches a handler that fills
  // in only those that are zero.
  for (const Case& c : {Case{"zeros", 0x00}, Case{"colours set, byte 20 clear", 0x7F}}) {
    LeaderSettings settings;
    std::memset(&settings, c.fill, sizeof(settings));
    // Must come after the fill, which would otherwise set the very field that marks the record as
    // not yet filled.
    settings.initialised = 0;
    EXPECT_EQ(RunSettingsSelector(&settings), resultOK) << c.what;
    EXPECT_EQ(0, std::memcmp(&settings, kDefaultBytes, 24)) << c.what;
  }
}

TEST_F(SettingsSelectorTest, FilledRecordIsLeftAsItWas) {
  LeaderSettings settings;
  std::memset(&settings, 0, sizeof(settings));
  settings.initialised = 1;
  // The other fields stay zero, unlike defaults such as 0xA0, so a handler that rewrote this
  // record would be caught by the comparison.
  settings.cueBlipAtAllSeconds = 2;
  LeaderSettings before = settings;
  EXPECT_EQ(RunSettingsSelector(&settings), resultOK);
  EXPECT_EQ(0, std::memcmp(&settings, &before, 24));
}

}  // namespace
