// The tutorial's script in the running game: its steps answer events by their
// profile states and conditions, run their commands on the map and show
// their pages; a switched-off tutorial does nothing, and whatever the script
// holds, the skip button ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/TextConversion.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/World/KpWallet.h"
#include "Game/World/WorldClock.h"
#include "tests/Game/Map/TutorialFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldFingerprint.h"

namespace tutorial_test {
namespace {

// Step states as the profile stores them: new, active and done.
constexpr int kDone = TutorialStep::kDone;
constexpr int kActive = TutorialStep::kActive;
constexpr int kNew = TutorialStep::kNew;

using TutorialTest = TutorialScenario;

// "(none)" stands for no page, so a failed compare prints something readable instead of failing on
// an empty list.
base::WString ShownText(const KpTutorial& tutorial) {
  return tutorial.textLayers().empty() ? base::WString(u"(none)") : tutorial.textLayers().front()->GetText();
}

// holds inspects the map after the step has started. Its command list runs as the step becomes
// active.
struct CommandCase {
  const char* name;
  std::string cmd;
  bool (*holds)(KpMap& map);
};

// gtest prints a parameter through this, so failures name the row.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class TutorialCommandTest : public TutorialTest, public ::testing::WithParamInterface<CommandCase> {};

// Every command starts from a fast game with an empty wallet and nothing
// blocked.
TEST_P(TutorialCommandTest, RunsWhenItsStepStarts) {
  // The speed starts at 2, so pause 0 is seen to set 1 and pause 2 to leave 2. The wallet starts
  // empty, so the money checks see exactly the amount added.
  const CommandCase& c = GetParam();
  KpTutorial& tutorial = Start(Script(Step(1, "go", "stop", Commands("cmds", c.cmd))));
  map().gameSpeed = 2.0f;
  map().wallet->money = 0;
  map().wallet->gems = 0;
  tutorial.onEvent(u"go");
  EXPECT_EQ(StateOf(1), kActive);
  EXPECT_TRUE(c.holds(map()));
}

// The last row gives a capitalised name, an unknown name and an empty name. None of them may
// change the speed or the UI block.
INSTANTIATE_TEST_SUITE_P(
    Commands, TutorialCommandTest,
    ::testing::Values(CommandCase{"PauseStopsTheWorld", Cmd("pause", 1), [](KpMap& m) { return m.gameSpeed == 0.0f; }},
                      CommandCase{"PauseZeroPlaysOn", Cmd("pause", 0), [](KpMap& m) { return m.gameSpeed == 1.0f; }},
                      CommandCase{"PauseTwoLeavesTheSpeed", Cmd("pause", 2),
                                  [](KpMap& m) { return m.gameSpeed == 2.0f; }},
                      CommandCase{"BlockUi", Cmd("blockUI", 2), [](KpMap& m) { return m.hud->blockUiLevel == 2; }},
                      CommandCase{"BlockShop", Cmd("blockShop", 1), [](KpMap& m) { return m.hud->blockShop == 1; }},
                      CommandCase{"Spot", Cmd("spot", 4), [](KpMap& m) { return m.tutorialSpot == 4; }},
                      CommandCase{"AddMoney", Cmd("addMoney", 70), [](KpMap& m) { return m.wallet->money == 70; }},
                      CommandCase{"AddGems", Cmd("addGems", 10), [](KpMap& m) { return m.wallet->gems == 10; }},
                      CommandCase{"DropChanceIsKept", Cmd("dropChanceOverride", 30),
                                  [](KpMap& m) {
                                    // The drop chance override lands on the map and in the
                                    // profile's tutorial params alike.
                                    return m.dropChanceOverride == 30.0f &&
                                           m.profile->getTutorialParam(u"dropChanceOverride") == 30;
                                  }},
                      CommandCase{"CompleteStep", Cmd("completeStep", 7),
                                  [](KpMap& m) { return m.profile->getTutorialStepState(7) == kDone; }},
                      CommandCase{"NamesAreExact", Cmd("Pause", 1) + Cmd("explode", 3) + Cmd("", 1),
                                  [](KpMap& m) { return m.gameSpeed == 2.0f && m.hud->blockUiLevel == 0; }}),
    testing_support::RowName());

// The file order decides: the first step completes before the second hears
// the same event.
TEST_F(TutorialTest, OneEventEndsAStepAndStartsTheNextWithItsPage) {
  // Both steps carry a page. The second starts on the very event that completes the first.
  KpTutorial& tutorial =
      Start(Script(Step(1, "go", "next", Page("t1", "tut_1")) + Step(2, "next", "end", Page("t2", "tut_2"))));
  tutorial.onEvent(u"go");
  EXPECT_TRUE(tutorial.isShown());
  EXPECT_EQ(ShownText(tutorial), LocalStrings::Instance()->getString(u"tut_1"));
  // "next" completes step 1. Step 2 comes later in the file, so it hears the same event and starts
  // in it.
  tutorial.onEvent(u"next");
  EXPECT_EQ(StateOf(1), kDone);
  EXPECT_EQ(StateOf(2), kActive);
  EXPECT_TRUE(tutorial.isShown());
  EXPECT_EQ(ShownText(tutorial), LocalStrings::Instance()->getString(u"tut_2"));
  // Only the second page's two image layers remain, so the first page's layers went when it was
  // replaced.
  EXPECT_EQ(tutorial.imageLayers().size(), 2u) << "the panel and the arrow of the second page only";
  // Ending the last step hides the page and leaves no text or image layer behind.
  tutorial.onEvent(u"end");
  EXPECT_FALSE(tutorial.isShown());
  EXPECT_TRUE(tutorial.textLayers().empty());
  EXPECT_TRUE(tutorial.imageLayers().empty());
}

// The episode and level are set on the map before the event. reacts says whether step 1 should
// start.
struct ConditionCase {
  const char* name;
  const char* condition;
  int episode;
  int level;
  bool reacts;
};

void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class TutorialConditionTest : public TutorialTest, public ::testing::WithParamInterface<ConditionCase> {};

// The condition sits inside the step, where a page or command list would go.
TEST_P(TutorialConditionTest, AStepOfOneLevelWaitsForIt) {
  const ConditionCase& c = GetParam();
  KpTutorial& tutorial = Start(Script(Step(1, "go", "stop", c.condition)));
  map().episodeIndex = c.episode;
  map().levelIndex = c.level;
  tutorial.onEvent(u"go");
  EXPECT_EQ(StateOf(1), c.reacts ? kActive : kNew);
}

// Level index 2 counts from zero, so this is the third level of episode 0. Shop -1 makes the step
// wait for that level.
constexpr const char* kOnLevelThree = "<condition shop=\"-1\" episode=\"0\" level=\"2\"/>";
// With shop 0 the same episode and level no longer restrict the step. It starts in episode 1,
// level 4.
constexpr const char* kAnywhere = "<condition shop=\"0\" episode=\"0\" level=\"2\"/>";

INSTANTIATE_TEST_SUITE_P(Levels, TutorialConditionTest,
                         ::testing::Values(ConditionCase{"OnItsLevel", kOnLevelThree, 0, 2, true},
                                           ConditionCase{"OnAnotherLevel", kOnLevelThree, 0, 1, false},
                                           ConditionCase{"InAnotherEpisode", kOnLevelThree, 1, 2, false},
                                           ConditionCase{"ShopZeroIsAnywhere", kAnywhere, 1, 4, true},
                                           ConditionCase{"NoCondition", "", 1, 4, true}),
                         testing_support::RowName());

// Step 1's onComplete list marks step 2 done when "stop" arrives. "later" would have started step
// 2, but a done step stays done and shows nothing.
TEST_F(TutorialTest, AStepFinishedByAnotherIgnoresItsEvents) {
  KpTutorial& tutorial =
      Start(Script(Step(1, "go", "stop", Commands("onComplete", Cmd("completeStep", 2))) + Step(2, "later", "end")));
  tutorial.onEvent(u"go");
  tutorial.onEvent(u"stop");
  tutorial.onEvent(u"later");
  EXPECT_EQ(StateOf(2), kDone);
  EXPECT_FALSE(tutorial.isShown());
}

// The profile is switched off mid-page and re-read through loadState. After that, a later event
// leaves step 2 new, and clicking where the skip button stands opens no modal overlay.
TEST_F(TutorialTest, SwitchedOffItHearsNothingAndItsSkipButtonIsDead) {
  KpTutorial& tutorial = Start(Script(Step(1, "go", "stop", Page("t0", "tut_0")) + Step(2, "later", "end")));
  tutorial.onEvent(u"go");
  ASSERT_TRUE(tutorial.isShown());
  profile().setTutorialAvailable(false);
  tutorial.loadState();
  tutorial.onEvent(u"later");
  EXPECT_EQ(StateOf(2), kNew);
  Click(SkipPoint(tutorial));
  EXPECT_EQ(game().gameWindow()->modalOverlay(), nullptr);
}

// Suspending and resuming with no page shown must not bring a page up. A shown page is hidden and
// then given back.
TEST_F(TutorialTest, ThePauseMenuHidesAShownPageAndGivesItBack) {
  KpTutorial& tutorial = Start(Script(Step(1, "go", "stop", Page("t0", "tut_0"))));
  tutorial.suspendDisplay();
  tutorial.resumeDisplay();
  EXPECT_FALSE(tutorial.isShown()) << "no page, nothing to give back";
  tutorial.onEvent(u"go");
  tutorial.suspendDisplay();
  EXPECT_FALSE(tutorial.isShown());
  tutorial.resumeDisplay();
  EXPECT_TRUE(tutorial.isShown());
}

// A bought spot stays bought: once its follow-up is done, the lesson on
// buying it is never given again.
TEST_F(TutorialTest, ALevelStartKeepsTheSpotLessonWhenItsFollowUpIsDone) {
  // An empty script, so resetSteps works from the profile's states alone. Step 5 stays active
  // because 51 is done, and 3 stays active because 4 is done. Step 6, whose follow-up is not done,
  // goes back to new. The UI block and the tutorial spot are cleared to 0 and -1.
  KpTutorial& tutorial = Start(Script(""));
  profile().setTutorialStepState(5, kActive);
  profile().setTutorialStepState(51, kDone);
  profile().setTutorialStepState(3, kActive);
  profile().setTutorialStepState(4, kDone);
  profile().setTutorialStepState(6, kActive);
  map().hud->blockUiLevel = 2;
  map().tutorialSpot = 4;
  tutorial.resetSteps();
  EXPECT_EQ(StateOf(5), kActive);
  EXPECT_EQ(StateOf(3), kActive) << "kept with its follow-up 4";
  EXPECT_EQ(StateOf(6), kNew);
  EXPECT_EQ(map().hud->blockUiLevel, 0);
  EXPECT_EQ(map().tutorialSpot, -1);
  // With 51 merely active, the next reset sets both 5 and 51 back to new.
  profile().setTutorialStepState(51, kActive);
  tutorial.resetSteps();
  EXPECT_EQ(StateOf(5), kNew);
  EXPECT_EQ(StateOf(51), kNew);
}

// The built campaign script must hold exactly 10 steps. Each page is shown directly, without its
// event, and must show the step's first text.
TEST_F(TutorialTest, EveryPageOfTheCampaignShowsAPanelAnArrowAndItsText) {
  std::ifstream built(std::string(LF_GAME_DATA_ROOT) + "/kp/tutorial.xml");
  std::stringstream script;
  script << built.rdbuf();
  KpTutorial& tutorial = Start(script.str());
  ASSERT_EQ(tutorial.steps().size(), 10u);
  for (const auto& step : tutorial.steps()) {
    tutorial.showPage(*step);
    EXPECT_EQ(tutorial.imageLayers().size(), 2u) << step->id;
    ASSERT_EQ(tutorial.textLayers().size(), 1u) << step->id;
    EXPECT_EQ(ShownText(tutorial), step->texts.begin()->second) << step->id;
  }
  // The test ends with no page shown.
  tutorial.hidePage();
}

// A lesson on improving a tower waits for the coins the improvement asks.
// The kills bring them in a step of the world, and the lesson starts, and
// pauses the game, on the step after it, however many steps the frames
// bring at a time: the same world at any frame rate.
TEST_F(TutorialTest, ALessonThatWaitsStartsOnTheSameStepOfTheWorldAtAnyFrameRate) {
  // The tower costs 70, and the level starts with 70 + 50 = 120 coins, so building leaves 50.
  constexpr int kWickPost = 10000;
  constexpr int kWickPostPrice = 70;
  constexpr int kLeftAfterBuilding = 50;
  const std::string levelText = testing_support::StraightRoadLevel(
      kWickPostPrice + kLeftAfterBuilding, R"(<spot x="300" y="300"/>)",
      R"(<wave timeout="1" spawn="1"><e id="1" x="0" y="0"/><e id="1" x="80" y="0"/><e id="1" x="160" y="0"/>)"
      R"(<e id="1" x="240" y="0"/><e id="1" x="320" y="0"/><e id="1" x="400" y="0"/></wave>)");
  // Step 6 is given the first spawn of wave 1 as its event. The money check below shows it starts
  // only once kills have brought coins past the 50 left.
  Start(Script(Step(6, "wave_1_spawned_0", "never",
                    R"(<show folder="t6" arrow="tower"/>)" + Commands("cmds", Cmd("pause", 1)))));
  // Where the lesson started: the world step, the wallet and a fingerprint of the whole world.
  struct LessonStart {
    long step;
    int money;
    std::uint64_t world;
  };
  std::optional<LessonStart> first;
  // At 7 and 4 frames a second, each frame brings several world steps, the case where a late start
  // would show.
  for (const int perSecond : {60, 144, 30, 7, 4}) {
    SCOPED_TRACE(std::to_string(perSecond) + " frames a second");
    // Each rate reloads the level, so every pass starts from the same world.
    ASSERT_TRUE(level().loadLevelText(levelText));
    level().setFrames(perSecond);
    ASSERT_NE(level().build(0, kWickPost), nullptr);
    ASSERT_EQ(map().wallet->money, kLeftAfterBuilding);
    // The run gives up after 60 seconds, failing the pass if the lesson never starts.
    ASSERT_TRUE(level().runUntil([&] { return StateOf(6) == kActive; }, 60.0f));
    EXPECT_EQ(map().gameSpeed, 0.0f);
    EXPECT_GT(map().wallet->money, kLeftAfterBuilding) << "the lesson waited for the kills' coins";
    // The world step is the game time divided by the clock's step, rounded, so a small float drift
    // in the time does not change it.
    const LessonStart start{std::lround(map().gameTime / WorldClock::kStep), map().wallet->money,
                            testing_support::WorldFingerprint(map())};
    // The first rate is the reference. Every later rate must match its step, money and world.
    if (!first) {
      first = start;
      continue;
    }
    EXPECT_EQ(start.step, first->step);
    EXPECT_EQ(start.money, first->money);
    EXPECT_EQ(start.world, first->world);
  }
}

// Scripts that still show a page on "go", however odd their content.
struct BadScriptCase {
  const char* name;
  std::string script;
};

void PrintTo(const BadScriptCase& c, std::ostream* out) { *out << c.name; }

class TutorialBadScriptTest : public TutorialTest, public ::testing::WithParamInterface<BadScriptCase> {};

// Whatever the script holds, a step that shows stops blocking the moment the
// player skips, and the skip is kept.
TEST_P(TutorialBadScriptTest, TheSkipStillEndsIt) {
  // Even the script whose step has no show element must count as shown once "go" arrives. Each
  // must also have a skip button.
  KpTutorial& tutorial = Start(GetParam().script);
  tutorial.onEvent(u"go");
  ASSERT_TRUE(tutorial.isShown());
  ASSERT_NE(tutorial.skipButton(), nullptr);
  Click(SkipPoint(tutorial));
  // Clicking skip must open the tutorial cancel dialog. Confirming it switches the tutorial off in
  // the profile, hides it, and clears the UI block and the spot.
  auto* confirm = dynamic_cast<HUDConfirmTutorialCancelDialog*>(game().gameWindow()->modalOverlay());
  ASSERT_NE(confirm, nullptr);
  confirm->onConfirm();
  EXPECT_FALSE(tutorial.isEnabled());
  EXPECT_FALSE(tutorial.isShown());
  EXPECT_FALSE(profile().isTutorialAvailable());
  EXPECT_EQ(map().hud->blockUiLevel, 0);
  EXPECT_EQ(map().tutorialSpot, -1);
}

// The first script mixes an unknown command, a blockUI command outside any list and a later list.
// The others lack a layout folder, a page, or the step's id and complete event.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TutorialBadScriptTest,
    ::testing::Values(
        BadScriptCase{"UnknownCommands", Script(Step(1, "go", "never",
                                                     Page("t0", "tut_0") + Commands("cmds", Cmd("lockEverything", 1)) +
                                                         Cmd("blockUI", 2) + Commands("cmds", Cmd("spot", 3))))},
        BadScriptCase{"AFolderTheLayoutLacks", Script(Step(1, "go", "never", Page("t99", "tut_0")))},
        BadScriptCase{"NoPage", Script(Step(1, "go", "never"))},
        BadScriptCase{"MissingAttributes", Script("<step activate=\"go\"><show/><cmds><cmd/></cmds></step>")}),
    testing_support::RowName());

// Records every line of the main log from setup on, so a test can look for a message.
class TutorialLogTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  }
  // The lines are wide strings, turned into UTF-8 before the substring is searched for.
  bool Logged(const std::string& part) const {
    return std::any_of(log_.begin(), log_.end(), [&](const base::WString& line) {
      return base::ToNarrow(line, base::kEncodingUtf8).find(part) != std::string::npos;
    });
  }

  std::vector<base::WString> log_;
};

// Ids 0 to kMaxSteps make kMaxSteps + 1 steps, one per line after the opening tag. So the step
// with id kMaxSteps is on line kMaxSteps + 1 and is the first left out.
TEST_F(TutorialLogTest, AScriptOfTooManyStepsKeepsItsFirstAndSaysSo) {
  std::string steps;
  for (int id = 0; id <= KpTutorial::kMaxSteps; ++id) steps += Step(id, "go", "never") + "\n";
  KpTutorial& tutorial = Start(Script(steps));
  // Only the first kMaxSteps survive, and the last kept has id kMaxSteps - 1.
  ASSERT_EQ(tutorial.steps().size(), static_cast<std::size_t>(KpTutorial::kMaxSteps));
  EXPECT_EQ(tutorial.steps().back()->id, KpTutorial::kMaxSteps - 1);
  EXPECT_TRUE(Logged("more than " + std::to_string(KpTutorial::kMaxSteps) + " steps; the steps from line " +
                     std::to_string(KpTutorial::kMaxSteps + 1) + " on are left out"));
}

// A script that cannot be read as a tutorial.
struct UnreadableCase {
  const char* name;
  const char* script;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class TutorialUnreadableTest : public TutorialTest, public ::testing::WithParamInterface<UnreadableCase> {};

// An unreadable script leaves no steps, so an event shows nothing.
TEST_P(TutorialUnreadableTest, LeavesNoSteps) {
  KpTutorial& tutorial = Start(GetParam().script);
  EXPECT_TRUE(tutorial.steps().empty());
  tutorial.onEvent(u"go");
  EXPECT_FALSE(tutorial.isShown());
}

// The empty text, a script cut off mid-tag, and a script with a root other than tutorial.
INSTANTIATE_TEST_SUITE_P(Scripts, TutorialUnreadableTest,
                         ::testing::Values(UnreadableCase{"Empty", ""}, UnreadableCase{"Cut", "<tutorial><step id="},
                                           UnreadableCase{"AnotherRoot", "<steps><step activate=\"go\"/></steps>"}),
                         testing_support::RowName());

}  // namespace
}  // namespace tutorial_test
