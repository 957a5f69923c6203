/*
 * Drives an app::Window and its input::InputWin32 with synthetic SDL events, then checks what
 * reaches an input listener and how the window's state changes. Each fixture test creates a 320 by
 * 240 windowed window and posts events to its native window id. Settle then runs Window::Update as
 * the main loop would. Recorder turns every listener call into a word, so a whole sequence is
 * compared as one string, and HalfScale halves each point. Separate suites check the
 * single-instance lock: a second copy asks the first to restore and then ends, and the lock is
 * taken wherever it can be placed.
 */
#include "Core/App/Window.h"

#include <SDL_scancode.h>
#include <SDL_video.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Core/App/Application.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Platform/KeyboardState.h"
#include "Platform/Session.h"
#include "Platform/SingleInstance.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PermissionsEnforced.h"
#include "tests/Support/ScopedEnvironment.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/TempFolder.h"

namespace {

using namespace testing_support;

// Writes every event as a short word so a sequence reads as one string.
class Recorder : public input::InputListener {
 public:
  // Words appear in call order, separated by spaces. SetUp clears the log after its own Settle, so
  // each test sees only the events it posts.
  std::string log;

  QLResultEnum OnMouseDown(const input::Point& p, int b) override { return Add("down", p, b); }
  QLResultEnum OnMouseUp(const input::Point& p, int b) override { return Add("up", p, b); }
  QLResultEnum OnMouseDoubleClick(const input::Point& p, int b) override { return Add("double", p, b); }
  QLResultEnum OnMouseMove(const input::Point& p) override { return Add("move", p); }
  QLResultEnum OnMouseDrag(const input::Point& p) override { return Add("drag", p); }
  // The wheel test posts a step of -2 and expects this handler to receive -240.
  QLResultEnum OnMouseWheel(const input::Point& p, int delta) override { return Add("wheel", p, delta); }
  QLResultEnum OnMouseLeave(const input::Point& p) override { return Add("leave", p); }
  QLResultEnum OnKeyDown(int key) override { return Word("key" + std::to_string(key)); }
  QLResultEnum OnKeyUp(int key) override { return Word("up" + std::to_string(key)); }
  // Receives UTF-16 units. The key-repeat test expects é to arrive as char233, and expects no call
  // for a character outside the basic plane.
  QLResultEnum OnChar(char16_t unit) override { return Word("char" + std::to_string(unit)); }
  // The touch handlers log nothing, so touch events never show in the log.
  QLResultEnum OnTouchBegin(const input::Touch&) override { return QL_OK; }
  QLResultEnum OnTouchMove(const input::Touch&) override { return QL_OK; }
  QLResultEnum OnTouchEnd(const input::Touch&) override { return QL_OK; }
  QLResultEnum OnTouchCancel(const input::Touch&) override { return QL_OK; }
  QLResultEnum OnMouseCancel(const input::Point& p) override { return Add("cancel", p); }

 private:
  // A separator is added only before the second and later words, so the log never starts or ends
  // with a space.
  QLResultEnum Word(const std::string& word) {
    log += (log.empty() ? "" : " ") + word;
    return QL_OK;
  }
  // Coordinates are truncated to int, and extra is left out when it is zero. For example,
  // Add("down", {10,20}, 1) logs "down(10,20,1)", while a zero wheel delta logs just "wheel(x,y)".
  QLResultEnum Add(const char* what, const input::Point& p, int extra = 0) {
    return Word(std::string(what) + "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) +
                (extra ? "," + std::to_string(extra) : "") + ")");
  }
};

// Design coordinates are half the window's here, to show the conversion.
class HalfScale : public input::CoordConverter {
 public:
  // Window (20,40) becomes design (10,20). Negative and out-of-window points are not clamped, so
  // (-60,500) becomes (-30,250).
  input::Point ToDesign(input::Point window) const override { return {window.x / 2, window.y / 2}; }
};

// Counts the activation callbacks, so a test can show that each state change fires once and not
// once per event.
class CountingWindow : public app::Window {
 public:
  using app::Window::Window;
  int activations = 0;
  int deactivations = 0;
  void OnActivate() override { ++activations; }
  void OnDeactivate() override { ++deactivations; }
};

class WindowTest : public ::testing::Test {
 protected:
  // ReleaseAllKeys keeps keys held by an earlier test, such as Alt, out of this one. id_ is read
  // after Create because every posted event needs it. The first Settle drains the window's
  // start-up events before the log is cleared.
  void SetUp() override {
    platform::Startup();
    platform::ReleaseAllKeys();
    ASSERT_EQ(window_.Create({0, 0}, {320, 240}, {320, 240}, true, u"Lanternfall test"), QL_OK);
    id_ = window_.GetNativeWindow().GetId();
    Settle();
    recorder_.log.clear();
  }
  void TearDown() override { platform::Shutdown(); }

  // Updates of the window, as the main loop makes them.
  void Settle(int updates = 32) {
    // Each update passes a 0.01 step. EXPECT rather than ASSERT lets the remaining updates run
    // after a failure.
    for (int i = 0; i < updates; ++i) EXPECT_EQ(window_.Update(0.01f), QL_OK);
  }

  Recorder recorder_;
  HalfScale converter_;
  // Members are built in declaration order. recorder_ and converter_ must come before input_,
  // which takes them at construction, and input_ must come before window_, which takes its
  // address.
  input::InputWin32 input_{recorder_, converter_};
  CountingWindow window_{&input_, false, false, true};
  std::uint32_t id_ = 0;
};

// Alt+Enter requests a mode switch and swallows the Enter. While the same Alt stays down, a second
// Enter passes through as ordinary input. Releasing Alt and pressing it again re-arms the switch,
// and keypad Enter counts as Enter.
TEST_F(WindowTest, AltEnterSwitchesModesOncePerAltPress) {
  PostKey(id_, SDL_SCANCODE_LALT, true);
  PostKey(id_, SDL_SCANCODE_RETURN, true);
  Settle();
  EXPECT_TRUE(window_.IsModeSwitchRequested());
  EXPECT_EQ(recorder_.log, "key0") << "Enter is swallowed; Alt itself reports code 0";

  // Clearing the flag means the next check sees only what the second Enter does.
  window_.ClearModeSwitchRequest();
  PostKey(id_, SDL_SCANCODE_RETURN, true);  // Alt still down: no second switch
  Settle();
  EXPECT_FALSE(window_.IsModeSwitchRequested());
  EXPECT_EQ(recorder_.log, "key0 key271 char13");

  PostKey(id_, SDL_SCANCODE_LALT, false);
  PostKey(id_, SDL_SCANCODE_LALT, true);
  PostKey(id_, SDL_SCANCODE_KP_ENTER, true);
  Settle();
  EXPECT_TRUE(window_.IsModeSwitchRequested()) << "pressing Alt again re-arms it";
}

// The Alt press is forgotten when focus goes. The Enter after focus returns is therefore logged as
// a key and a character, and it requests no switch.
TEST_F(WindowTest, AnAltLostWithTheFocusDoesNotArmEnter) {
  PostKey(id_, SDL_SCANCODE_LALT, true);
  PostWindowEvent(id_, SDL_WINDOWEVENT_FOCUS_LOST);
  PostWindowEvent(id_, SDL_WINDOWEVENT_FOCUS_GAINED);
  PostKey(id_, SDL_SCANCODE_RETURN, true);
  Settle();
  EXPECT_FALSE(window_.IsModeSwitchRequested());
  EXPECT_EQ(recorder_.log, "key0 key271 char13");
}

// Losing focus and then minimising gives a single deactivation. Regaining focus while minimised
// does not activate the window; only the restore does, and it gives a single activation.
TEST_F(WindowTest, MinimisingAndLosingTheFocusDeactivateOnce) {
  PostWindowEvent(id_, SDL_WINDOWEVENT_FOCUS_LOST);
  PostWindowEvent(id_, SDL_WINDOWEVENT_MINIMIZED);
  Settle();
  EXPECT_FALSE(window_.IsActive());
  PostWindowEvent(id_, SDL_WINDOWEVENT_FOCUS_GAINED);
  Settle();
  EXPECT_FALSE(window_.IsActive()) << "still minimised";
  PostWindowEvent(id_, SDL_WINDOWEVENT_RESTORED);
  Settle();
  EXPECT_TRUE(window_.IsActive());
  EXPECT_EQ(window_.deactivations, 1);
  EXPECT_EQ(window_.activations, 1);
}

// Closing takes two updates. The first marks the window as finishing, and the second finishes it
// and closes the native window.
TEST_F(WindowTest, ClosingFinishesTheWindowOnTheNextUpdate) {
  PostWindowEvent(id_, SDL_WINDOWEVENT_CLOSE);
  Settle(1);
  EXPECT_TRUE(window_.IsFinishing());
  EXPECT_FALSE(window_.IsFinished()) << "the native window goes at the next update";
  Settle(1);
  EXPECT_TRUE(window_.IsFinished());
  EXPECT_FALSE(window_.GetNativeWindow().IsOpen());
}

// A quit event follows the same two-update path as closing the window.
TEST_F(WindowTest, EndingTheProcessClosesTheWindow) {
  PostQuit();
  Settle(2);
  EXPECT_TRUE(window_.IsFinished());
}

// The fourth PostKey argument marks a repeat. A repeat produces no second key97, but its text
// still produces char97. The release logs up97, and the two-character text yields only char233.
TEST_F(WindowTest, KeysRepeatCharactersButNotKeyDowns) {
  PostKey(id_, SDL_SCANCODE_A, true);
  PostText(id_, "a");
  PostKey(id_, SDL_SCANCODE_A, true, true);
  PostText(id_, "a");
  PostKey(id_, SDL_SCANCODE_A, false);
  PostText(id_, "\xC3\xA9\xF0\x9F\x8F\xB0");  // é, then a castle outside the basic plane
  Settle();
  EXPECT_EQ(recorder_.log, "key97 char97 char97 up97 char233");
}

TEST_F(WindowTest, ATapBetweenTwoUpdatesIsStillSeen) {
  // Running the input update once before posting means the press and release both fall between two
  // input updates.
  EXPECT_EQ(input_.Update(), QL_OK);
  PostKey(id_, SDL_SCANCODE_F1, true);
  PostKey(id_, SDL_SCANCODE_F1, false);
  Settle();
  EXPECT_EQ(input_.Update(), QL_OK);
  EXPECT_EQ(recorder_.log, "key282 up282");
  // The tap reaches the listener as both a down and an up, and the key then reads Up.
  EXPECT_EQ(input_.GetKeyState(0x70), input::KeyState::Up);
}

// Tracing the expected log: the press at (20,40) becomes down(10,20,1). A move while the button is
// held becomes drag. A release outside the window keeps its unclamped point. A second press with
// click count 2 becomes double. The move after it is logged as move, not drag. The final move is
// logged, then logged again with the leave, both at (1,1).
TEST_F(WindowTest, MouseMessagesReachTheInputInDesignCoordinates) {
  PostMouseButton(id_, 20, 40, true, true);
  PostMouseMove(id_, 30, 40);
  PostMouseButton(id_, -60, 500, true, false);  // released outside the window
  PostMouseButton(id_, 30, 40, true, true, 2);
  PostMouseMove(id_, 36, 40);
  PostMouseButton(id_, 36, 40, true, false, 2);
  PostWheel(id_, 10, 12, -2);
  PostMouseMove(id_, 2, 2);
  PostWindowEvent(id_, SDL_WINDOWEVENT_LEAVE);
  Settle();
  EXPECT_EQ(recorder_.log,
            "down(10,20,1) drag(15,20) up(-30,250,1) double(15,20,1) move(18,20) up(18,20,1) wheel(5,6,-240) "
            "move(1,1) move(1,1) leave(1,1)");
  EXPECT_FALSE(window_.IsMouseInside());
}

// With its fourth argument false, the press is logged as button 3. Losing focus cancels it at its
// last point instead of releasing it, so the move that follows is a plain move, not a drag.
TEST_F(WindowTest, AButtonHeldWhenTheFocusGoesIsCancelledNotReleased) {
  PostMouseButton(id_, 8, 8, false, true);
  PostWindowEvent(id_, SDL_WINDOWEVENT_FOCUS_LOST);
  PostMouseMove(id_, 10, 10);
  Settle();
  EXPECT_EQ(recorder_.log, "down(4,4,3) cancel(4,4) move(5,5)");
}

// A windowed size set after switching to windowed mode is reported at once. Switching to full
// screen then takes the size passed to SwitchWindowMode.
TEST_F(WindowTest, ModeAndSizeChangesAreKept) {
  EXPECT_EQ(window_.SwitchWindowMode({320, 240}, true), QL_OK);
  EXPECT_EQ(window_.SetWindowedSize({400, 300}), QL_OK);
  EXPECT_EQ(window_.GetWidth(), 400);
  EXPECT_EQ(window_.SwitchWindowMode({640, 480}, false), QL_OK);
  EXPECT_FALSE(window_.IsWindowed());
  EXPECT_EQ(window_.GetHeight(), 480);
}

// The second Create still returns QL_OK, but it makes no window. Instead it marks the Application
// as already running and finishing, with exit code 1, and the first copy's log file is left as it
// was.
TEST(SingleInstanceTest, ASecondCopyCallsTheFirstAndEnds) {
  platform::Startup();
  TempFolder folder;
  const std::string lock = folder.Path().string() + "/instance.lock";
  // The log file is seeded so the test can show the second copy does not overwrite it.
  folder.WriteFile("log.html", "first copy's log");

  Recorder recorder;
  HalfScale converter;
  input::InputWin32 input(recorder, converter);
  app::Window first(&input, false, false, true);
  first.SetInstanceLockPath(lock);
  ASSERT_EQ(first.Create({0, 0}, {64, 64}, {64, 64}, true, u"first"), QL_OK);
  EXPECT_TRUE(first.IsCreated());

  app::Window second(&input, false, false, true);
  second.SetInstanceLockPath(lock);
  EXPECT_EQ(second.Create({0, 0}, {64, 64}, {64, 64}, true, u"second"), QL_OK);
  EXPECT_FALSE(second.IsCreated());
  EXPECT_TRUE(app::Application::Instance()->IsAlreadyRunning());
  EXPECT_TRUE(app::Application::Instance()->IsFinishing());
  EXPECT_EQ(app::Application::Instance()->GetExitCode(), 1);
  EXPECT_EQ(folder.ReadFile("log.html"), "first copy's log");

  platform::SingleInstance probe;
  EXPECT_EQ(probe.Acquire(lock), platform::SingleInstance::Claim::kHeldByAnother);
  EXPECT_TRUE(platform::SingleInstance::AskHolderToRestore(lock));
  SingletonRegistry::Shutdown();
  platform::Shutdown();
}

// A restore request is consumed by the first TakeRestoreRequest that sees it, so the second call
// returns false. Acquire reports kUnavailable when both environment folders and the lock path
// point to a folder that does not exist.
TEST(SingleInstanceTest, TheLockCarriesRestoreRequests) {
  TempFolder folder;
  const std::string lock = folder.Path().string() + "/instance.lock";
  platform::SingleInstance holder;
  ASSERT_EQ(holder.Acquire(lock), platform::SingleInstance::Claim::kAcquired);
  EXPECT_FALSE(holder.TakeRestoreRequest());
  EXPECT_TRUE(platform::SingleInstance::AskHolderToRestore(lock));
  EXPECT_TRUE(holder.TakeRestoreRequest());
  EXPECT_FALSE(holder.TakeRestoreRequest());

  platform::SingleInstance other;
  EXPECT_EQ(other.Acquire(lock), platform::SingleInstance::Claim::kHeldByAnother);
  const std::string nowhere = (folder.Path() / "no/such/folder").string();
  const ScopedEnvironment runtime("XDG_RUNTIME_DIR", nowhere.c_str());
  const ScopedEnvironment temporary("TMPDIR", nowhere.c_str());
  EXPECT_EQ(other.Acquire(nowhere + "/instance.lock"), platform::SingleInstance::Claim::kUnavailable);
}

// A per-user folder that could not hold the lock file let every copy run.
struct LockPlaceCase {
  const char* name;
  const char* lock;  // in the per-user folder
  bool lockFileThere;
  bool inRuntimeFolder;
};

// Gives failure messages the row's name instead of its raw bytes.
void PrintTo(const LockPlaceCase& row, std::ostream* out) { *out << row.name; }

class SingleInstancePlaceTest : public ::testing::TestWithParam<LockPlaceCase> {};

// Each row checks the same outcome: the first instance acquires the lock, the second is refused,
// and a restore request reaches the first. Only where the lock lands changes. In the row with an
// existing lock file, the runtime folder stays empty.
TEST_P(SingleInstancePlaceTest, TheLockIsTakenWhereItCanBeAndKeepsASecondCopyOut) {
  const LockPlaceCase& c = GetParam();
  TempFolder user;
  TempFolder runtime;
  const ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.Path().c_str());
  const std::string lock = (user.Path() / c.lock).string();
  if (c.lockFileThere) {
    user.WriteFile(c.lock, "");
    std::filesystem::permissions(lock, std::filesystem::perms::owner_read);
  }
  // The folder's permissions are kept here and put back before the restore request, so the folder
  // is writable again after the check.
  const auto writable = std::filesystem::status(user.Path()).permissions();
  std::filesystem::permissions(user.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  platform::SingleInstance first;
  platform::SingleInstance second;
  {
    // The read-only bits are checked only while permissions are enforced. The ASSERT stops the
    // test if privileges could not be lowered, since the check would then prove nothing.
    const PermissionsEnforced enforced;
    ASSERT_TRUE(enforced.lowered());
    EXPECT_EQ(first.Acquire(lock), platform::SingleInstance::Claim::kAcquired);
    EXPECT_EQ(second.Acquire(lock), platform::SingleInstance::Claim::kHeldByAnother);
  }
  std::filesystem::permissions(user.Path(), writable);
  EXPECT_TRUE(platform::SingleInstance::AskHolderToRestore(lock));
  EXPECT_TRUE(first.TakeRestoreRequest());
  EXPECT_EQ(!std::filesystem::is_empty(runtime.Path()), c.inRuntimeFolder);
}

// Three rows cover a read-only folder, the same folder already holding a read-only lock file, and
// a lock path whose folder does not exist.
INSTANTIATE_TEST_SUITE_P(Places, SingleInstancePlaceTest,
                         ::testing::Values(LockPlaceCase{"ReadOnlyFolder", "instance.lock", false, true},
                                           LockPlaceCase{"ReadOnlyFolderHoldingTheLockFile", "instance.lock", true,
                                                         false},
                                           LockPlaceCase{"MissingFolder", "gone/instance.lock", false, true}),
                         RowName());

}  // namespace
