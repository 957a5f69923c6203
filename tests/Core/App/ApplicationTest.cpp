#include "Core/App/Application.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "Core/App/Win32/WinMain.h"
#include "Core/Base/Utf.h"
#include "tests/Support/ScopedEnvironment.h"
#include "tests/Support/TempFolder.h"

namespace {

// What the next application made by CreateApplication does in Init.
std::function<void(app::Application&)> initApplication;
// The destructor sets this flag and RunProcess clears it, so after a run it tells whether WinMain
// deleted the application it made.
bool applicationDestroyed = false;

class TestApplication : public app::Application {
 public:
  ~TestApplication() override { applicationDestroyed = true; }
  QLResultEnum Init() override {
    if (initApplication) initApplication(*this);
    return QL_OK;
  }
};

// Stands in for the window: finishes itself after a number of passes. The test
// owns it, as the application owns its window.
class CountdownTask : public base::Task {
 public:
  // In the flag order that Recorder in TaskTest passes, this task is neither auto-deleted nor
  // auto-finished and keeps its parent alive. The loop therefore waits for it, and the test's
  // stack object is never deleted.
  explicit CountdownTask(int passes) : base::Task(false, false, true, true), passes_(passes) {}
  int Updates() const { return updates_; }
  QLResultEnum OnUpdate(float) override {
    // The third update finishes it, so Updates() is 3 after a full run.
    if (++updates_ == passes_) Finish();
    return QL_OK;
  }

 private:
  int passes_;
  int updates_ = 0;
};

int RunProcess() {
  applicationDestroyed = false;
  // argc is 1, so the program gets no arguments.
  const char* argv[] = {"lanternfall2"};
  return app::WinMain(1, argv);
}

class ApplicationTest : public ::testing::Test {
 protected:
  // Hooks capture the test's locals, so a stale hook must not reach the next test's application.
  void TearDown() override { initApplication = nullptr; }
};

TEST_F(ApplicationTest, TheLoopRunsUntilTheWindowTaskIsGone) {
  CountdownTask window(3);
  initApplication = [&](app::Application& application) { application.AddChild(&window); };
  EXPECT_EQ(RunProcess(), 0);
  EXPECT_EQ(window.Updates(), 3);
  EXPECT_TRUE(applicationDestroyed);
  // No application remains once the run is over.
  EXPECT_EQ(app::Application::Existing(), nullptr);
}

TEST_F(ApplicationTest, AStartThatFinishesTheApplicationNeverLoops) {
  CountdownTask window(3);
  initApplication = [&](app::Application& application) {
    application.AddChild(&window);
    application.Finish();
  };
  EXPECT_EQ(RunProcess(), 0);
  // Finish in Init ends the run before the first pass, so the window never updates.
  EXPECT_EQ(window.Updates(), 0);
  EXPECT_TRUE(applicationDestroyed);
}

TEST_F(ApplicationTest, AStartWithoutAWindowEndsAfterOnePass) {
  EXPECT_EQ(RunProcess(), 0);
  EXPECT_TRUE(applicationDestroyed);
}

TEST_F(ApplicationTest, TheLogFileOpensInTheGivenFolderAndClosesAtExit) {
  testing_support::TempFolder folder;
  initApplication = [&](app::Application& application) { EXPECT_EQ(application.InitLogFile(folder.Wide()), QL_OK); };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProcess(), 0);
  const std::string debugger = ::testing::internal::GetCapturedStderr();

  const std::string page = folder.ReadFile("log.html");
  EXPECT_TRUE(page.starts_with("<html><head>")) << page;
  EXPECT_TRUE(page.ends_with("<body>\n</body></html>")) << page;
  // Standard error gets the start line, then the file name with (0) and the page title, then the
  // end line, in that order.
  EXPECT_EQ(debugger, "log initialized\n" + folder.Path().string() + "/log.html(0): Html log file\nlog terminated\n");
}

// As in a per-user folder the user may not write to; a file in the folder's
// place stops root too.
TEST_F(ApplicationTest, ALogFileThatCannotBeWrittenIsSaidOnTheDebuggerOutputAndTheRunGoesOn) {
  testing_support::TempFolder folder;
  // A file named user stands where the log folder should be, so log.html cannot be created under
  // it.
  folder.WriteFile("user", "not a folder");
  initApplication = [&](app::Application& application) {
    // InitLogFile still returns QL_OK; the failure shows only on standard error.
    EXPECT_EQ(application.InitLogFile(folder.Wide("user/")), QL_OK);
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProcess(), 0);
  const std::string debugger = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(debugger.find("The log file '" + folder.Path().string() + "/user/log.html' cannot be written"),
            std::string::npos)
      << debugger;
  EXPECT_NE(debugger.find("log terminated"), std::string::npos);
  // The file in the way is left exactly as it was.
  EXPECT_EQ(folder.ReadFile("user"), "not a folder");
}

// A thread in the application's list keeps the loop going until it is
// finished (the application's own finish finishes it) and then is collected.
class ListedThread : public app::Thread {
 public:
  // deleted_ refers to the test's flag, which the destructor sets.
  explicit ListedThread(bool& deleted) : app::Thread(true, false, true, true), deleted_(deleted) {}
  ~ListedThread() override { deleted_ = true; }

 private:
  bool& deleted_;
};

TEST_F(ApplicationTest, AListedThreadIsFinishedAndCollected) {
  bool threadDeleted = false;
  // The test never deletes the thread, so only the application's collection can set the flag.
  initApplication = [&](app::Application& application) { application.AddThread(new ListedThread(threadDeleted)); };
  EXPECT_EQ(RunProcess(), 0);
  EXPECT_TRUE(threadDeleted);
}

TEST(CommandLineTest, ArgumentsLeaveOutTheProgram) {
  const char* onlyProgram[] = {"game"};
  EXPECT_TRUE(app::ArgumentsFromCommandLine(1, onlyProgram).empty());
  // argc 0 with a null argv also gives no arguments.
  EXPECT_TRUE(app::ArgumentsFromCommandLine(0, nullptr).empty());

  const char* pack[] = {"game", "--pack", "kp"};
  EXPECT_EQ(app::ArgumentsFromCommandLine(3, pack), (std::vector<base::WString>{u"--pack", u"kp"}));

  const char* foreign[] = {"game", "--data_path", "/d\xC3\xA9j\xE0"};  // é, then a broken byte
  EXPECT_EQ(app::ArgumentsFromCommandLine(3, foreign)[1], u"/d\u00E9j\uFFFD");
}

struct FolderCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  std::u16string expected;  // "~" stands for the account's home folder
};

void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }

// The home folder the account database gives the user running the tests.
std::u16string AccountHome() {
  const passwd* account = getpwuid(getuid());
  // Falls back to ? when the account has no entry or no folder.
  return account && account->pw_dir ? base::WideFromUtf8Lenient(account->pw_dir) : u"?";
}

class UserDataFolderTest : public ::testing::TestWithParam<FolderCase> {};

// A start without $HOME, or with one that names no absolute folder, keeps
// the wardens where a start from the user's desktop keeps them.
TEST_P(UserDataFolderTest, PlatformInitFindsTheUserDataFolder) {
  testing_support::ScopedEnvironment xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  testing_support::ScopedEnvironment home("HOME", GetParam().home);
  TestApplication application;
  ASSERT_EQ(application.PlatformInit(), QL_OK);

  std::u16string expected = GetParam().expected;
  // The leading ~ is replaced by the account's home folder before comparing.
  if (expected.starts_with(u"~")) expected.replace(0, 1, AccountHome());
  EXPECT_EQ(application.GetUserDataFolder(), expected);
  EXPECT_FALSE(application.GetExecutableFolder().empty());
  EXPECT_EQ(application.GetExecutableFolder().back(), u'/');
}

// An absolute XDG_DATA_HOME wins: repeated trailing slashes are cut to one, and a slash is added
// when missing. A relative one is ignored in favour of HOME plus .local/share/. With no HOME, or a
// relative one, the account's home folder is used instead.
INSTANTIATE_TEST_SUITE_P(Environment, UserDataFolderTest,
                         ::testing::Values(FolderCase{"XdgDataHome", "/srv/data//", "/home/u", u"/srv/data/"},
                                           FolderCase{"RelativeXdgIgnored", "relative/data", "/home/u",
                                                      u"/home/u/.local/share/"},
                                           FolderCase{"Home", nullptr, "/home/u", u"/home/u/.local/share/"},
                                           FolderCase{"NoHome", nullptr, nullptr, u"~/.local/share/"},
                                           FolderCase{"RelativeHomeIgnored", nullptr, "u", u"~/.local/share/"},
                                           FolderCase{"XdgDataHomeWithoutHome", "/srv/data", nullptr, u"/srv/data/"}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace

app::Application* app::CreateApplication() { return new TestApplication; }
