#include "Platform/HugePages.h"

#include <gtest/gtest.h>

namespace {

using platform::SettingsWithHugePageHeap;

// The restart adds its setting to what the program was given, and a start
// whose settings already speak of the heap's pages, the restarted one among
// them, does not start again.
TEST(HugePagesTest, AStartWithoutTheSettingRestartsWithItAndKeepsTheRest) {
  EXPECT_EQ(SettingsWithHugePageHeap(nullptr), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(SettingsWithHugePageHeap(""), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(SettingsWithHugePageHeap("glibc.malloc.arena_max=2"), "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1");
  const std::optional<std::string> restarted = SettingsWithHugePageHeap("glibc.malloc.arena_max=2");
  ASSERT_TRUE(restarted);
  EXPECT_EQ(SettingsWithHugePageHeap(restarted->c_str()), std::nullopt);
  EXPECT_EQ(SettingsWithHugePageHeap("glibc.malloc.hugetlb=0"), std::nullopt) << "the player's choice stays";
}

}  // namespace
