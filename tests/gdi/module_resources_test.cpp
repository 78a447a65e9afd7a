// Module handles from addresses, and resources found by type, name and
// language.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gdi/module_resources.h"
#include "gdi/win32.h"

namespace {

// These functions and the array below matter only for their addresses, which lie in the test's own
// binary.
int FunctionInTheTest() { return 1; }
int AnotherFunctionInTheTest() { return 2; }
const char kDataInTheTest[] = "data";
// Filled in by every successful lookup.
const HMODULE kStale = reinterpret_cast<HMODULE>(const_cast<char*>(kDataInTheTest));

// The result starts as a non-null stale value. A call that reports success without storing a
// handle would return that value and fail the comparisons, while a reported failure becomes null.
HMODULE HandleOf(const void* address) {
  HMODULE module = kStale;
  const BOOL ok =
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCWSTR>(address), &module);
  return ok ? module : nullptr;
}

bool StartsLikeALoadedImage(HMODULE module) {
  // Null is ruled out before memory is read. The literal is split because E is a hexadecimal
  // digit: written as one string, the escape would swallow it.
  return module && std::memcmp(reinterpret_cast<const void*>(module),
                               "\x7f"
                               "ELF",
                               4) == 0;
}

TEST(GetModuleHandleExW, FromAnAddressGivesTheModuleItLiesIn) {
  const HMODULE test = HandleOf(reinterpret_cast<const void*>(&FunctionInTheTest));
  EXPECT_TRUE(StartsLikeALoadedImage(test));
  EXPECT_EQ(HandleOf(reinterpret_cast<const void*>(&AnotherFunctionInTheTest)), test);
  // Data addresses resolve to the same module as code addresses.
  EXPECT_EQ(HandleOf(kDataInTheTest), test);
  // CreateBitmap is expected to live in another loaded library, so its address must give a
  // different handle.
  const HMODULE platform = HandleOf(reinterpret_cast<const void*>(&CreateBitmap));
  EXPECT_TRUE(StartsLikeALoadedImage(platform));
  EXPECT_NE(platform, test);
}

TEST(GetModuleHandleExW, FailsWithoutAnAddressInAModule) {
  HMODULE module = kStale;
  // Address 16 lies in no module. A failed lookup must also overwrite the stale handle with null.
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(16), &module));
  EXPECT_EQ(module, nullptr);
  module = kStale;
  EXPECT_FALSE(GetModuleHandleExW(0, u"libstrobane.so", &module)) << "lookup by name is not offered";
  EXPECT_EQ(module, nullptr);
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&FunctionInTheTest),
                                  nullptr));
}

const char kScript[] = "layout LeaderSetupDialog\r\n";
const char kEnglish[] = "en";
const char kGerman[] = "de";
const char kPropertyList[] = "pipl";

constexpr WORD kEnglishUs = 0x0409;
constexpr WORD kGermanDe = 0x0407;
constexpr WORD kFrenchFr = 0x040C;

class ResourceLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = HandleOf(reinterpret_cast<const void*>(&FunctionInTheTest));
    ASSERT_NE(module_, nullptr);
    // This array is gone when SetUp returns, yet the tests look its entries up afterwards, so
    // registration has to keep its own copy of them. The resource bytes are static arrays and
    // outlive the fixture.
    const ModuleResource table[] = {
        {"LOOM", "LEADERSETUP", 0, kScript, sizeof kScript - 1},
        {"TEXT", "GREETING", kEnglishUs, kEnglish, 2},
        {"TEXT", "GREETING", kGermanDe, kGerman, 2},
        {"PIPL", MAKEINTRESOURCEA(16000), 0, kPropertyList, 4},
    };
    ASSERT_TRUE(RegisterModuleResources(module_, table, 4));
  }
  // The result is ignored because one test has already unregistered the module by the time this
  // runs.
  void TearDown() override { UnregisterModuleResources(module_); }

  // The bytes of the resource, through the handle functions; "" when absent.
  std::string Bytes(HRSRC resource) const {
    if (!resource) return {};
    // A resource has no terminating zero, so its length must come from SizeofResource.
    const void* data = LockResource(LoadResource(module_, resource));
    return data ? std::string(static_cast<const char*>(data), SizeofResource(module_, resource)) : std::string();
  }

  HMODULE module_ = nullptr;
};

TEST_F(ResourceLookup, FindsTheLayoutScriptByItsLowerCaseName) {
  // FindResourceW takes the name before the type; FindResourceExW takes the type first. Both must
  // lead to the same handle.
  HRSRC resource = FindResourceW(module_, u"LeaderSetup", u"loom");
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(SizeofResource(module_, resource), sizeof kScript - 1);
  EXPECT_EQ(Bytes(resource), kScript);
  EXPECT_EQ(FindResourceExW(module_, u"Loom", u"leadersetup", 0), resource);
  // One extra letter in the name or the type must prevent a match, so comparing prefixes is not
  // enough.
  EXPECT_EQ(FindResourceW(module_, u"LeaderSetupX", u"loom"), nullptr);
  EXPECT_EQ(FindResourceW(module_, u"LeaderSetup", u"loomx"), nullptr);
}

TEST_F(ResourceLookup, PrefersTheExactLanguageThenTakesAny) {
  EXPECT_EQ(Bytes(FindResourceExW(module_, u"text", u"greeting", kGermanDe)), "de");
  EXPECT_EQ(Bytes(FindResourceExW(module_, u"text", u"greeting", kEnglishUs)), "en");
  // French is not registered, so the search falls back to the first entry in the table, English.
  // Asking without a language gives the same.
  EXPECT_EQ(Bytes(FindResourceExW(module_, u"text", u"greeting", kFrenchFr)), "en");
  EXPECT_EQ(Bytes(FindResourceW(module_, u"greeting", u"text")), "en");
}

TEST_F(ResourceLookup, TellsIdsFromNames) {
  EXPECT_EQ(Bytes(FindResourceW(module_, MAKEINTRESOURCEW(16000), u"PIPL")), "pipl");
  // A string of digits is a name, not the number 16000.
  EXPECT_EQ(FindResourceW(module_, u"16000", u"PIPL"), nullptr);
  EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(16001), u"PIPL"), nullptr);
  EXPECT_EQ(FindResourceW(module_, u"LeaderSetup", RT_RCDATA), nullptr);
}

TEST_F(ResourceLookup, BelongsToTheModuleThatRegisteredIt) {
  const HMODULE platform = HandleOf(reinterpret_cast<const void*>(&CreateBitmap));
  EXPECT_EQ(FindResourceW(platform, u"LeaderSetup", u"loom"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, u"LeaderSetup", u"loom"), nullptr);
  HRSRC resource = FindResourceW(module_, u"LeaderSetup", u"loom");
  // A resource handle counts only together with the module that registered it. With another
  // module, the load gives null and the size is 0.
  EXPECT_EQ(LoadResource(platform, resource), nullptr);
  EXPECT_EQ(SizeofResource(platform, resource), 0u);
  int notAResource = 0;
  EXPECT_EQ(LoadResource(module_, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
}

TEST_F(ResourceLookup, EndsWhenTheModuleUnregisters) {
  HRSRC resource = FindResourceW(module_, u"LeaderSetup", u"loom");
  ASSERT_NE(resource, nullptr);
  // The first call removes the table and the second finds nothing left to remove.
  EXPECT_TRUE(UnregisterModuleResources(module_));
  EXPECT_FALSE(UnregisterModuleResources(module_));
  EXPECT_EQ(FindResourceW(module_, u"LeaderSetup", u"loom"), nullptr);
  // The handle found before unregistering must be refused afterwards, not followed to its old
  // entry.
  EXPECT_EQ(LoadResource(module_, resource), nullptr);
  EXPECT_EQ(SizeofResource(module_, resource), 0u);
}

TEST(RegisterModuleResources, RefusesIncompleteTables) {
  char tag = 0;
  const HMODULE module = reinterpret_cast<HMODULE>(&tag);
  // Each table lacks one required pointer, and every other field is valid.
  const ModuleResource noName[] = {{"LOOM", nullptr, 0, kScript, 1}};
  const ModuleResource noData[] = {{"LOOM", "X", 0, nullptr, 1}};
  EXPECT_FALSE(RegisterModuleResources(module, noName, 1));
  EXPECT_FALSE(RegisterModuleResources(module, noData, 1));
  EXPECT_FALSE(RegisterModuleResources(module, nullptr, 1));
  // A null module is refused even when the count is zero.
  EXPECT_FALSE(RegisterModuleResources(nullptr, noName, 0));
  // The refused registrations must not have left an entry for this module.
  EXPECT_FALSE(UnregisterModuleResources(module)) << "nothing was registered";
}

TEST(RegisterModuleResources, ServesSeveralThreadsAtOnce) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 300;
  // Each element serves as one thread's module handle and also as its resource byte. The vector
  // must not be resized while the threads run, or those addresses would change.
  std::vector<char> tags(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      const HMODULE module = reinterpret_cast<HMODULE>(&tags[t]);
      // The table stores a pointer to this string's characters, so the string must live as long as
      // the table.
      const std::string name = "NAME" + std::to_string(t);
      const ModuleResource table[] = {{"LOOM", name.c_str(), 0, &tags[t], 1}};
      // The number is built as a single character, which matches the registered name only while
      // kThreads is at most 10.
      const std::u16string wideName = u"name" + std::u16string(1, static_cast<char16_t>(u'0' + t));
      for (int round = 0; round < kRounds; ++round) {
        if (!RegisterModuleResources(module, table, 1)) ++failures;
        HRSRC found = FindResourceW(module, wideName.c_str(), u"loom");
        // Comparing addresses, not contents, shows that the lookup returns the registered memory
        // itself and never another thread's.
        if (!found || LockResource(LoadResource(module, found)) != &tags[t]) ++failures;
        if (!UnregisterModuleResources(module)) ++failures;
      }
    });
  }
  // All threads must finish before the counter is read and before tags goes out of scope.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
