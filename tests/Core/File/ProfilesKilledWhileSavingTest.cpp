// A game killed while it saves, again and again, each time in the middle of
// a save, on a folder with second names for a file and on one without: the
// next start always finds every save it was told of, and a last good copy
// that reads once one has been kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "Core/Base/SingletonRegistry.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/HardLinksRefused.h"
#include "tests/Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kSavesAttribute[] = "saves";
// A saver that tells nothing for this long is stuck.
constexpr int kPatienceMs = 10'000;

// The count of saves the file holds, or nothing when it does not read as a
// profiles document.
std::optional<int> SavesIn(const fs::path& file) {
  tinyxml2::XMLDocument document;
  if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return std::nullopt;
  const tinyxml2::XMLElement* root = document.FirstChildElement("Profiles");
  const tinyxml2::XMLElement* profile = root ? root->FirstChildElement("Profile") : nullptr;
  if (!profile) return std::nullopt;
  return profile->IntAttribute(kSavesAttribute);
}

// The game's profiles in a process of its own that starts from the file,
// then saves over and over, counting its saves in the profile and telling
// each one that went through.
[[noreturn]] void SaveOverAndOver(int tellTo) {
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  tinyxml2::XMLElement* profile = profiles.GetCurrentProfile();
  // Bounded, should nobody come to end it.
  for (int save = profile->IntAttribute(kSavesAttribute) + 1, last = save + 100'000; save < last; ++save) {
    profile->SetAttribute(kSavesAttribute, save);
    if (profiles.Save() == 0 && write(tellTo, &save, sizeof save) != sizeof save) break;
  }
  _exit(1);
}

// A saver started, then killed in the middle of its third save, at a
// moment drawn evenly over the time its second save took.
class KilledSaver {
 public:
  explicit KilledSaver(std::mt19937& random) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t saver = fork();
    if (saver == 0) {
      close(ends[0]);
      SaveOverAndOver(ends[1]);
    }
    close(ends[1]);
    told_ = ends[0];
    if (saver < 0) return;
    if (NextTold()) {
      const Clock::time_point first = Clock::now();
      if (NextTold()) {
        const auto second = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - first);
        // Asleep, not spinning, so that the saver goes on where both share
        // a core.
        const timespec pause{0, static_cast<long>(second.count() * std::uniform_real_distribution<>(0, 1)(random))};
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr) == EINTR) {
        }
        afterTwoSaves_ = true;
      }
    }
    kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    killed_ = afterTwoSaves_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while (NextTold()) {
    }
  }
  ~KilledSaver() {
    if (told_ >= 0) close(told_);
  }
  KilledSaver(const KilledSaver&) = delete;
  KilledSaver& operator=(const KilledSaver&) = delete;

  // Killed in the middle of a save, after two that went through.
  bool killed() const { return killed_; }
  // The last save the saver told of.
  int lastTold() const { return lastTold_; }

 private:
  bool NextTold() {
    pollfd ready{told_, POLLIN, 0};
    int save = 0;
    if (poll(&ready, 1, kPatienceMs) != 1 || read(told_, &save, sizeof save) != sizeof save) return false;
    lastTold_ = save;
    return true;
  }

  int told_ = -1;
  int lastTold_ = 0;
  bool afterTwoSaves_ = false;
  bool killed_ = false;
};

// While it lives, this thread's sleeps end within microseconds of their
// time rather than the system's usual fifty.
class PreciseSleeps {
 public:
  PreciseSleeps() : slack_(prctl(PR_GET_TIMERSLACK)) { prctl(PR_SET_TIMERSLACK, 1UL); }
  ~PreciseSleeps() {
    if (slack_ > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack_));
  }
  PreciseSleeps(const PreciseSleeps&) = delete;
  PreciseSleeps& operator=(const PreciseSleeps&) = delete;

 private:
  int slack_;
};

struct KillCase {
  const char* name;
  // The folder holds no second names for a file: the last good copy is a copy.
  bool linksRefused;
};

void PrintTo(const KillCase& row, std::ostream* out) { *out << row.name; }

// A kill is no power cut: what the system holds of the files outlives the
// process, so syncing them to a disk adds nothing a kill could show but
// time. The folder lies in memory where the system offers one.
fs::path InMemory() { return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(); }

class ProfilesKilledWhileSavingTest : public ::testing::TestWithParam<KillCase> {
 protected:
  void SetUp() override {
    ProfilesCorruptFlag = false;
    ASSERT_EQ(file::UserDataFileContainer::Instance()->SetRootPath(folder_.Wide()), QL_OK);
  }
  void TearDown() override { SingletonRegistry::Shutdown(); }

  testing_support::TempFolder folder_{InMemory()};
};

TEST_P(ProfilesKilledWhileSavingTest, NoKillLosesASaveToldOfNorLeavesNoLastGoodCopy) {
  constexpr int kKills = 300;
  std::optional<testing_support::HardLinksRefused> refused;
  if (GetParam().linksRefused) refused.emplace();
  const PreciseSleeps precise;
  std::mt19937 random(7);
  const fs::path copy = folder_.Path() / "profiles.xml.bak";
  int withoutCopy = 0;
  int toldLost = 0;
  int startsAnew = 0;
  bool copyKept = false;
  for (int round = 0; round < kKills; ++round) {
    const KilledSaver saver(random);
    ASSERT_TRUE(saver.killed()) << "round " << round;
    // The saver's second save kept its first, or a later one kept another.
    copyKept = copyKept || saver.lastTold() >= 2;
    const std::optional<int> kept = SavesIn(copy);
    if (copyKept && (!kept || *kept < saver.lastTold() - 1)) ++withoutCopy;

    // The next start.
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    if (profiles.GetSetAside()) ++startsAnew;
    const int loaded = profiles.GetCurrentProfile()->IntAttribute(kSavesAttribute);
    if (loaded < saver.lastTold()) ++toldLost;
    if (kept) {
      EXPECT_LE(*kept, loaded) << "the last good copy is an earlier save, round " << round;
    }
  }
  EXPECT_EQ(withoutCopy, 0) << "rounds without a readable last good copy of the last saves";
  EXPECT_EQ(toldLost, 0) << "rounds that lost a save told of";
  EXPECT_EQ(startsAnew, 0) << "starts that found the profiles damaged";
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
    names.insert(entry.path().filename().string());
  const std::set<std::string> mayStay = {"profiles.xml", "profiles.xml.bak", "profiles.xml.tmp",
                                         "profiles.xml.bak.tmp"};
  for (const std::string& name : names) EXPECT_TRUE(mayStay.contains(name)) << name << " is left over";
}

INSTANTIATE_TEST_SUITE_P(Folders, ProfilesKilledWhileSavingTest,
                         ::testing::Values(KillCase{"WithSecondNames", false}, KillCase{"WithoutSecondNames", true}),
                         testing_support::RowName());

}  // namespace
