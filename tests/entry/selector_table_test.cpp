// The selector table as the host sees it through the dispatch.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "support/test_host.h"

using namespace strobane;

namespace {

using strobane::test::HostFixture;

// Adds nothing to HostFixture; it only gives these tests a suite name of their own.
class SelectorTableTest : public HostFixture {};

TEST_F(SelectorTableTest, TableNamesEachHandledSelectorOnce) {
  size_t count = 0;
  const SelectorEntry* table = SelectorTable(&count);
  const std::set<int32_t> expected = {selInit,        selShutdown,   selGetFrame,       selDisposeClipData,
                                      selGetFileType, selGetAudio,   selGetPixelFormat, selFixedReply,
                                      selGetClipInfo, selSetupDialog};
  std::set<int32_t> seen;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(seen.insert(table[i].selector).second) << table[i].name << " listed twice";
    EXPECT_NE(table[i].handler, nullptr) << table[i].name;
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(SelectorTableTest, UnhandledSelectorsAnswerUnsupportedAndTouchNothing) {
  for (int32_t selector : {2, 3, 4, 6, 29, 36, 39, -1, 1000}) {
    std::array<uint8_t, 64> record;
    // A non-zero fill, so that a handler clearing the record would show as well as one writing
    // data.
    record.fill(0x5A);
    EXPECT_EQ(DispatchSelector(selector, tpixHostStdParams(), 0, record.data()), resultUnsupported) << selector;
    for (uint8_t byte : record) ASSERT_EQ(byte, 0x5A);
  }
}

TEST_F(SelectorTableTest, FixedReplyWhateverItsArguments) {
  uint8_t record[8] = {};
  // Null parameters and a null record must do no harm here: the answer may not depend on reading
  // either.
  EXPECT_EQ(DispatchSelector(selFixedReply, nullptr, 0, nullptr), resultFixedReply);
  EXPECT_EQ(DispatchSelector(selFixedReply, tpixHostStdParams(), 7, record), resultFixedReply);
  EXPECT_EQ(DispatchSelector(selShutdown, tpixHostStdParams(), 0, nullptr), resultOK);
}

TEST_F(SelectorTableTest, InitWritesCapabilityWordsButNotOffset40) {
  std::array<int32_t, 16> words;
  // A value that is neither 0 nor 1, so a word that was written can be told from one left alone.
  words.fill(-7);
  EXPECT_EQ(DispatchSelector(selInit, tpixHostStdParams(), 0, words.data()), resultInitAnswer);
  for (int i = 0; i < 16; ++i) {
    const int offset = 4 * i;
    // These are words 6 to 9 and 11. Word 10, at offset 40, lies between them and must keep its
    // -7, so the five cannot be set by one continuous fill.
    const bool written = offset == 24 || offset == 28 || offset == 32 || offset == 36 || offset == 44;
    EXPECT_EQ(words[i], written ? 1 : -7) << "offset " << offset;
  }
}

TEST_F(SelectorTableTest, EnumerationsAnswerOneEntry) {
  struct Case {
    int32_t selector;
    size_t size;
  };
  for (const Case& c :
       {Case{selGetFileType, sizeof(FileTypeRecord)}, Case{selGetPixelFormat, sizeof(PixelFormatRecord)}}) {
    std::vector<uint8_t> record(c.size, 0x33);
    EXPECT_EQ(DispatchSelector(c.selector, tpixHostStdParams(), 1, record.data()), resultNoMoreItems);
    EXPECT_EQ(DispatchSelector(c.selector, tpixHostStdParams(), -1, record.data()), resultNoMoreItems);
    for (uint8_t byte : record) ASSERT_EQ(byte, 0x33) << "record touched for selector " << c.selector;
  }
}

TEST_F(SelectorTableTest, PixelFormatSpellsBgrx) {
  uint8_t record[8];
  std::memset(record, 0xEE, sizeof(record));
  EXPECT_EQ(DispatchSelector(selGetPixelFormat, tpixHostStdParams(), 0, record), resultOK);
  // The first four bytes keep their fill, as the handler writes only the code at offset 4, one
  // letter after another in memory order.
  const uint8_t expected[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0x62, 0x67, 0x72, 0x78};
  EXPECT_EQ(0, std::memcmp(record, expected, 8));
}

TEST_F(SelectorTableTest, FileTypeWritesLeadAndEmptiesTexts) {
  std::vector<uint8_t> record(sizeof(FileTypeRecord), 0x41);
  EXPECT_EQ(DispatchSelector(selGetFileType, tpixHostStdParams(), 0, record.data()), resultOK);
  // The same four bytes that end the IMPT resource in the module.
  EXPECT_EQ(0, std::memcmp(record.data(), "\x44\x41\x45\x4C", 4));
  for (int i = 4; i < 12; ++i) EXPECT_EQ(record[i], 0x41) << "byte " << i << " must stay";
  EXPECT_EQ(record[12], 0);
  EXPECT_EQ(record[13], 0x41);  // only the first byte of the text is cleared
  // This is 256 bytes after the text that starts at 12.
  EXPECT_EQ(record[268], 0);
  // Unlike the text at 12, this range of 256 bytes must be cleared to its end.
  for (int i = 300; i < 556; ++i) ASSERT_EQ(record[i], 0) << "byte " << i;
}

TEST_F(SelectorTableTest, DisposeOfNullClipDataIsFine) {
  EXPECT_EQ(DispatchSelector(selDisposeClipData, tpixHostStdParams(), 0, nullptr), resultOK);
}

TEST_F(SelectorTableTest, MissingRecordsAreRefusedRatherThanDereferenced) {
  EXPECT_EQ(DispatchSelector(selGetFileType, tpixHostStdParams(), 0, nullptr), resultBadRequest);
  EXPECT_EQ(DispatchSelector(selGetPixelFormat, tpixHostStdParams(), 0, nullptr), resultBadRequest);
  EXPECT_EQ(DispatchSelector(selGetClipInfo, tpixHostStdParams(), 0, nullptr), resultBadRequest);
  EXPECT_EQ(DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, nullptr), resultBadRequest);
  // A frame request without a record has a result code of its own, not the one the other four
  // share.
  EXPECT_EQ(DispatchSelector(selGetFrame, tpixHostStdParams(), 0, nullptr), resultNoDestination);
}

}  // namespace
