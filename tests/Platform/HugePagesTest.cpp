#include "Platform/HugePages.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/Support/CaseNames.h"
#include "tests/Support/ScopedEnvironment.h"
#include "tests/Support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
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

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

enum class Privilege { kNone, kSetUserId, kSetGroupId, kFileCapability };

// What a run of the probe wrote: a line a start, then how it went on.
struct ProbeRun {
  bool ended = false;
  int starts = 0;
  std::string output;

  bool Says(std::string_view line) const { return output.find(std::string(line) + "\n") != std::string::npos; }
};

// The probe as a user runs it, ended after five seconds however often it
// starts itself again.
ProbeRun RunProbe(const fs::path& program, const fs::path& output, bool asNobody) {
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
    if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) _exit(126);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, environ);
    _exit(127);
  }
  ProbeRun run;
  if (child < 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  bool reaped = false;
  while (!(reaped = waitpid(child, &status, WNOHANG) == child) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!reaped) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  run.ended = reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream written(output);
  for (std::string line; std::getline(written, line);) {
    run.output += line + "\n";
    if (line == "start") ++run.starts;
  }
  return run;
}

// Gives the copy its privilege; false where this user or file system cannot.
bool Grant(const fs::path& copy, Privilege privilege) {
  switch (privilege) {
    case Privilege::kNone: return true;
    case Privilege::kSetUserId: return chown(copy.c_str(), kNobody, -1) == 0 && chmod(copy.c_str(), 04755) == 0;
    case Privilege::kSetGroupId: return chown(copy.c_str(), -1, kNoGroup) == 0 && chmod(copy.c_str(), 02755) == 0;
    case Privilege::kFileCapability: {
      vfs_cap_data capability{};
      capability.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
      capability.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
      return setxattr(copy.c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0) == 0;
    }
  }
  return false;
}

struct RestartCase {
  const char* name;
  Privilege privilege;
  bool marked;
  int starts;
};

class HugePageRestartTest : public testing::TestWithParam<RestartCase> {};

// Started with privileges of its own the program would find gone the
// setting the C library erased, and a start that is itself the restart goes
// on whatever its settings say: either way it starts no more, rather than
// start again for ever. Where nothing starts again at all, or the privilege
// is not granted, there is nothing to see.
TEST_P(HugePageRestartTest, StartsAgainAtMostOnceAndNeverWithPrivileges) {
  const RestartCase& c = GetParam();
  testing_support::TempFolder folder;
  // Nobody runs the copy that gains a capability: a user who has them all
  // gains none.
  fs::permissions(folder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  testing_support::ScopedEnvironment settings("GLIBC_TUNABLES", nullptr);
  testing_support::ScopedEnvironment mark("LF_RESTARTED_FOR_HUGE_PAGES", nullptr);
  if (RunProbe(LF_HEAP_RESTART_PROBE, folder.Path() / "plain", false).starts != 2)
    GTEST_SKIP() << "the system offers no huge pages: nothing starts again";

  const fs::path copy = folder.Path() / "probe";
  ASSERT_TRUE(fs::copy_file(LF_HEAP_RESTART_PROBE, copy));
  if (!Grant(copy, c.privilege)) GTEST_SKIP() << "this user cannot give the copy its privilege";
  if (c.marked) setenv("LF_RESTARTED_FOR_HUGE_PAGES", "1", 1);
  const ProbeRun run = RunProbe(copy, folder.Path() / "output", c.privilege == Privilege::kFileCapability);
  ASSERT_TRUE(run.ended) << "started " << run.starts << " times in five seconds:\n" << run.output.substr(0, 200);
  if (c.privilege != Privilege::kNone && !run.Says("secure yes"))
    GTEST_SKIP() << "the file system does not grant the privilege";
  EXPECT_EQ(run.starts, c.starts) << run.output;
  EXPECT_TRUE(run.Says("marked no")) << "the program goes on without the mark:\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Starts, HugePageRestartTest,
                         testing::Values(RestartCase{"Plain", Privilege::kNone, false, 2},
                                         RestartCase{"AlreadyRestarted", Privilege::kNone, true, 1},
                                         RestartCase{"SetUserId", Privilege::kSetUserId, false, 1},
                                         RestartCase{"SetGroupId", Privilege::kSetGroupId, false, 1},
                                         RestartCase{"WithAFileCapability", Privilege::kFileCapability, false, 1}),
                         testing_support::RowName());

}  // namespace
