// The memory recycler and the reading of a module's resources.
#include <gtest/gtest.h>

#include <new>

#include "core/memory_recycler.h"
#include "core/module_binary.h"
#include "core/text_conversion.h"
#include "gdi/module_resources.h"

namespace {

using moxcore::utility::MemoryRecycler;

// Checks two utilities by their visible results: a recycler that hands returned blocks out again,
// and a lookup that copies a module's resource into a byte vector. The recycler's blocks and
// counters are shared by the whole process, so its tests purge at the end and compare counters as
// differences. The caller keeps the size given with a block and passes it back on recycling.
TEST(MemoryRecycler, GivesAtLeastTheSizeAndReusesRecycledBlocks) {
  // A block left over from earlier use could be handed out below and spoil the address
  // comparisons.
  MemoryRecycler::Purge();
  const auto before = MemoryRecycler::GetCounters();
  size_t given = 0;
  void* block = MemoryRecycler::Allocate(300960, given);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(given, 300960u);
  // Writing the last byte shows that the whole size given is usable, not just the 300960 bytes
  // asked for.
  static_cast<uint8_t*>(block)[given - 1] = 1;
  MemoryRecycler::Recycle(block, given);
  size_t again = 0;
  void* reused = MemoryRecycler::Allocate(1000, again);
  EXPECT_EQ(reused, block) << "a recycled block large enough is handed out again";
  EXPECT_EQ(again, given);
  size_t larger = 0;
  void* other = MemoryRecycler::Allocate(given + 1, larger);
  EXPECT_NE(other, block);
  EXPECT_GT(larger, given);
  const auto during = MemoryRecycler::GetCounters();
  EXPECT_EQ(during.outstanding - before.outstanding, 2);
  MemoryRecycler::Recycle(reused, again);
  MemoryRecycler::Recycle(other, larger);
  // A null block is accepted and not counted: the totals below stay at three allocations and three
  // recycles.
  MemoryRecycler::Recycle(nullptr, 0);
  const auto after = MemoryRecycler::GetCounters();
  EXPECT_EQ(after.outstanding, before.outstanding);
  EXPECT_EQ(after.allocations - before.allocations, 3);
  EXPECT_EQ(after.recycles - before.recycles, 3);
  MemoryRecycler::Purge();
}

TEST(MemoryRecycler, TheNthAllocationCanBeMadeToFail) {
  // The count starts here and the failure happens once: the second allocation throws, the third
  // succeeds.
  MemoryRecycler::FailNthAllocation(2);
  size_t given = 0;
  void* first = MemoryRecycler::Allocate(64, given);
  EXPECT_THROW(MemoryRecycler::Allocate(64, given), std::bad_alloc);
  void* third = MemoryRecycler::Allocate(64, given);
  MemoryRecycler::Recycle(first, given);
  MemoryRecycler::Recycle(third, given);
  MemoryRecycler::Purge();
}

TEST(GetBinaryFromModule, ReadsAResourceByNameAndTypeWithoutRegardToCase) {
  // The address of a static serves as a module handle that no other module shares.
  static int anchor;
  const HMODULE module = reinterpret_cast<HMODULE>(&anchor);
  const char script[] = "layout A {}";
  const char other[] = "other";
  const ModuleResource table[] = {
      {"LOOM", "LEADERSETUP", 0, script, sizeof(script) - 1},
      {"LOOM", "OTHER", 9, other, sizeof(other) - 1},
  };
  ASSERT_TRUE(RegisterModuleResources(module, table, 2));
  using moxcore::utility::AsciiToUTF16;
  // The old contents show that a successful read replaces the vector instead of appending to it.
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_TRUE(moxcore::utility::GetBinaryFromModule(module, u"LeaderSetup", AsciiToUTF16("loom", 4), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "layout A {}");
  EXPECT_TRUE(moxcore::utility::GetBinaryFromModule(module, u"other", u"Loom", bytes))
      << "a resource in another language is found when there is no neutral one";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "other");
  EXPECT_FALSE(moxcore::utility::GetBinaryFromModule(module, u"Missing", u"LOOM", bytes));
  EXPECT_TRUE(bytes.empty());
  // The name exists, but under another type; both must match.
  EXPECT_FALSE(moxcore::utility::GetBinaryFromModule(module, u"LeaderSetup", u"BITMAP", bytes));
  UnregisterModuleResources(module);
  EXPECT_FALSE(moxcore::utility::GetBinaryFromModule(module, u"LeaderSetup", u"LOOM", bytes));
}

}  // namespace
