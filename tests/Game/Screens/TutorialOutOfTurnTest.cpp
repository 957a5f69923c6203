// The first level's lessons played out of turn: at a lesson, or as a wave
// ends, a new player does something other than what the page asks, and then
// follows the pages as a player does. Whatever they did, every page points
// at something they can click, clicking it takes the lesson on, and the
// level's lessons end with the game running and the pause and play buttons
// answering. A play may keep a picture of the page that follows it.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpSpot.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/TutorialLesson.h"
#include "Game/Map/TutorialStep.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDIngameMenu.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "tests/Game/Screens/TutorialPlay.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"

namespace screens_test {
namespace {

// The top bend's post and the one by the lower road's bend, of 1-1.
constexpr int kTopBendPost = 1;
constexpr int kLowBendPost = 3;
// The first level's lessons: from the first post to the upgrade.
constexpr int kLessons[] = {0, 1, 2, 3, 4, 5, 51, 6, 7};
constexpr int kUpgradeLesson = 7;
constexpr int kBuyPostLesson = 5;
constexpr int kBuildOnBoughtPostLesson = 51;
// Waves of 1-1 whose ends start lessons.
constexpr int kLessonWaves = 3;
// A tower shows about 120 high; the arrow points at its middle.
constexpr float kTowerRadius = 60.0f;
// Clicks a player may need on what a page points at before its lesson is
// taken on: the plinth, then the choice in its menu.
constexpr int kClicksPerLesson = 3;

class TutorialOutOfTurnTest;

// One thing done out of turn: when, and what.
struct OutOfTurnPlay {
  const char* name;
  // Asked before every frame and at every page until the play is made.
  bool (*when)(TutorialOutOfTurnTest&);
  void (*play)(TutorialOutOfTurnTest&);
  // The first page after the play is kept under the row's name and this.
  bool picture = false;
};

// A player's run through the first level's lessons with the plays made in
// turn, and what they leave, checked once the lessons are over.
struct OutOfTurnRun {
  const char* name;
  std::vector<OutOfTurnPlay> plays;
  void (*after)(TutorialOutOfTurnTest&) = nullptr;
};

class TutorialOutOfTurnTest : public TutorialPlayTest, public ::testing::WithParamInterface<OutOfTurnRun> {
 public:
  // What the rows' plays do with the game.
  using TutorialPlayTest::Click;
  using TutorialPlayTest::ItemPoint;
  using TutorialPlayTest::kFrameTime;
  using TutorialPlayTest::level;
  using TutorialPlayTest::map;
  using TutorialPlayTest::Play;
  using TutorialPlayTest::SpotPoint;
  using TutorialPlayTest::StateOf;

  const TutorialStep* Shown() { return tutorial().isShown() ? tutorial().shownStep() : nullptr; }
  bool Showing(int step) { return Shown() && Shown()->id == step; }
  // The lesson's page, or, for a lesson on a plinth's ring that has closed,
  // the page of the lesson that sent the player to the plinth.
  bool ShowingOrGivenBack(const TutorialStep& step) {
    if (Showing(step.id)) return true;
    return step.arrow == LessonArrow::kPlinthMenu && !OpenMenu() && Shown() &&
           Shown()->completeEvent == step.activateEvent;
  }
  bool Active(int step) { return StateOf(step) == kActive; }
  KpTowerMenu* OpenMenu() {
    KpTowerMenu* menu = map().towerMenu.get();
    return menu && menu->isOpen && menu->phase != KpTowerMenu::kClosing ? menu : nullptr;
  }
  // The last unit of the wave group walks the road: all its units came,
  // the others are gone.
  bool LastUnitOfWave(int wave) {
    const KpWaves& waves = *map().waves;
    if (waves.finishedGroups() != wave - 1 || waves.enemies().size() != 1 || waves.running().empty()) return false;
    for (const KpWaveProto* running : waves.running())
      for (const KpWaveEntry* entry : running->entries)
        if (!entry->spawned) return false;
    return waves.enemies().front()->state == KpEnemy::kWalking;
  }
  bool InFreePlay(int finishedWaves) {
    return !Shown() && map().waves->finishedGroups() == finishedWaves && !map().waves->enemies().empty();
  }
  void OpenMenuOn(int spot) {
    Click(SpotPoint(spot));
    Settle();
    ASSERT_NE(OpenMenu(), nullptr) << "spot " << spot;
  }
  // What the player builds, upgrades, buys or sells with the menu of the
  // spot or of the tower on it.
  void Make(int spot, int item) {
    ASSERT_NO_FATAL_FAILURE(OpenMenuOn(spot));
    Click(ItemPoint(item));
    Settle();
  }
  void Press(const char16_t* button) { ClickNamed(hud(), button); }
  // The pause menu opened and left again; a game that ran before is played
  // on with the play button, as the menu leaves it standing.
  void PlayThroughThePauseMenu() {
    const bool running = map().gameSpeed != 0.0f;
    Press(u"options_btn");
    ASSERT_EQ(map().screenState, kScreenPauseMenu);
    EXPECT_FALSE(tutorial().isShown()) << "the pause menu covers the page";
    const HUDIngameMenu* pauseMenu = Top<HUDIngameMenu>();
    ASSERT_NE(pauseMenu, nullptr);
    ClickListButton(*pauseMenu, u"resume");
    Play(kFrameTime);
    ASSERT_EQ(map().screenState, kScreenPlay);
    if (running) Press(u"play_btn");
  }

  // The pages a row met, in order, and what their arrows pointed at.
  std::string seen;
  std::multiset<int> shown;
  // The pause menu is opened and left at every lesson's page, once.
  bool pausesAtEveryPage = false;
  std::set<int> pausedAt;
  // At every page of a lesson that holds the game, once, the plinths and
  // towers it is not about are clicked first.
  bool clicksAsideAtEveryPage = false;
  std::set<int> clickedAsideAt;
  // The picture the next page is kept as; empty for none.
  std::string pictureDue;

  // A menu opens, or closes, in a fifth of a second; the world is not drawn.
  void Settle() { level().step(0.25f); }

 protected:
  // A warden who has played nothing yet, with the lessons on, past the logos.
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    profile.replace(profile.find("avail=\"0\""), 9, "avail=\"1\"");
    return profile;
  }
  void SetUp() override {
    MenuScenario::SetUp();
    ClickThroughTheLogos();
    Play(kFrameTime);
  }

  const TutorialStep* lastPage_ = nullptr;

  // The world runs without drawing until a page comes, the waiting play is
  // due or the lessons' waves are over. Once no play waits, a wave's face is
  // clicked as soon as it shows, as the lessons teach; before, the waves
  // keep their own time, so that a wave's end comes alone.
  void RunToNextPage(const OutOfTurnPlay* waiting) {
    const auto callable = [&] { return !waiting && !map().waveHints->empty() && hud().blockUiLevel == 0; };
    const auto due = [&] {
      if (Shown() || (waiting && waiting->when(*this))) return true;
      return map().waves->finishedGroups() >= kLessonWaves || callable();
    };
    ASSERT_TRUE(level().runUntil(due, kWaveSeconds)) << "the level stands still with no page";
    Play(kFrameTime);
    if (!Shown() && callable()) {
      const KpFrameEntry& face = *map().waveHints->hints().front();
      Click({face.x + face.width / 2.0f, face.y + face.height / 2.0f});
    }
  }

  // What lies under the point, as the player's click finds it.
  std::string Under(DesignPoint at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (KpTowerMenu* menu = OpenMenu(); menu && menu->phase == KpTowerMenu::kOpen && menu->itemAt(x, y) >= 0)
      return "menu item";
    if (map().mapImages->spotAt(x, y)) return "plinth";
    if (map().towerAt(x, y)) return "tower";
    if (map().waveHints->hitTest(x, y)) return "wave face";
    return {};
  }

  // While a lesson holds the game, a plinth it does not point at and, in a
  // lesson on a plinth, a tower open nothing and leave the page as it is;
  // the press may close the lesson's own menu, as a press off a menu does.
  void ClickAside(const TutorialStep& step) {
    const std::optional<MenuPoint> pointed = tutorial().pointedAt();
    ASSERT_TRUE(pointed.has_value());
    const KpFrameEntry* lessonPlinth =
        map().mapImages->spotAt(static_cast<int>(pointed->x), static_cast<int>(pointed->y));
    std::vector<DesignPoint> aside;
    for (const KpFrameEntry* plinth : map().mapImages->spotFrames())
      if (plinth->visible && plinth != lessonPlinth && plinth != (OpenMenu() ? OpenMenu()->spotEntry : nullptr))
        aside.push_back({plinth->x + plinth->width / 2.0f, plinth->y + plinth->height / 2.0f});
    if (IsPlinthLesson(step.arrow))
      for (const KpTower* tower : map().towers) aside.push_back({tower->x, tower->y});
    const KpTowerMenu* menuBefore = OpenMenu();
    for (const DesignPoint& at : aside) {
      Click(at);
      Settle();
      EXPECT_TRUE(!OpenMenu() || OpenMenu() == menuBefore)
          << "lesson " << step.id << " let " << at.x << "," << at.y << " answer";
      ASSERT_TRUE(ShowingOrGivenBack(step));
    }
  }

  // The arrow's picture ends at the rim of what the page points at; at a
  // menu's item it may stop at the price standing on the icon.
  void ExpectTheArrowDrawnOnWhatItPointsAt() {
    const TutorialStep* step = Shown();
    const std::optional<MenuPoint> pointed = tutorial().pointedAt();
    if (!step || !pointed) return;
    const DesignPoint at{pointed->x, pointed->y};
    const std::string what = Under(at);
    float radius = what == "plinth" ? kPlinthRadius : what == "tower" ? kTowerRadius : kWaveFaceRadius;
    float reach = kTipReach;
    if (what == "menu item") {
      radius = KpTowerMenu::kItemHitRadius;
      const KpTowerMenu& menu = *OpenMenu();
      for (const auto& item : menu.items)
        if (menu.hoverItem == item.get()) reach += item->priceRichText->height();
    }
    const float gap = PageGapTo(at, radius);
    EXPECT_GE(gap, -kTipOverlap) << "step " << step->id << "'s page covers what its arrow points at";
    EXPECT_LE(gap, reach) << "step " << step->id << "'s arrow ends short of or beside what it points at";
  }

  // The page points at something the player can click, and its arrow is
  // drawn there; the player clicks it, or in the menu it opened the choice
  // the page names.
  void FollowThePage() {
    const TutorialStep& step = *Shown();
    const bool newPage = shown.empty() || lastPage_ != &step;
    lastPage_ = &step;
    if (!pictureDue.empty()) {
      SaveWindow("tutorial_out_of_turn_" + std::exchange(pictureDue, {}) + ".png");
      ExpectTheArrowDrawnOnWhatItPointsAt();
    }
    if (newPage) {
      seen += (seen.empty() ? "" : ", ") + std::to_string(step.id);
      shown.insert(step.id);
    }
    // The pause menu and a press beside a ring close the ring.
    if (pausesAtEveryPage && pausedAt.insert(step.id).second) {
      ASSERT_NO_FATAL_FAILURE(PlayThroughThePauseMenu());
      ASSERT_TRUE(ShowingOrGivenBack(step)) << "the page comes back after the pause menu";
      if (!Showing(step.id)) return;
    }
    if (clicksAsideAtEveryPage && hud().blockUiLevel >= 2 && clickedAsideAt.insert(step.id).second) {
      ASSERT_NO_FATAL_FAILURE(ClickAside(step));
      if (!Showing(step.id)) return;
    }
    if (step.arrow == LessonArrow::kFixed) {
      Press(u"play_btn");
      return;
    }
    const std::optional<MenuPoint> pointed = tutorial().pointedAt();
    if (!pointed) {
      ASSERT_EQ(step.arrow, LessonArrow::kWaveFace) << "lesson " << step.id << " points at nothing";
      ASSERT_TRUE(level().runUntil([&] { return !Showing(step.id); }, kWaveSeconds));
      return;
    }
    const DesignPoint at{pointed->x, pointed->y};
    const std::string what = Under(at);
    ASSERT_FALSE(what.empty()) << "lesson " << step.id << " points at " << at.x << "," << at.y
                               << " where nothing answers a click";
    if (newPage) seen += " (" + what + ")";
    const KpTowerMenu* menu = OpenMenu();
    if (what == "plinth" && menu &&
        menu->spotEntry == map().mapImages->spotAt(static_cast<int>(at.x), static_cast<int>(at.y))) {
      // The page shows the plinth; its text names the choice. A lesson that
      // lets the game run may come before its coins: the player plays on
      // until they have them; one that holds the game has given them.
      const KpMenuItem& choice = *menu->items.front();
      if (choice.proto && choice.price > static_cast<float>(map().wallet->money)) {
        ASSERT_NE(map().gameSpeed, 0.0f) << "lesson " << step.id << " holds the game short of its coins";
        ASSERT_TRUE(
            level().runUntil([&] { return static_cast<float>(map().wallet->money) >= choice.price; }, kWaveSeconds));
      }
      Click(ItemPoint(choice.id));
    } else {
      Click(at);
    }
    Settle();
  }

  // Pages are followed until the lessons' waves are over and no page is
  // left; each play is made when it is due.
  void PlayTheLessons() {
    const std::vector<OutOfTurnPlay>& plays = GetParam().plays;
    std::size_t next = 0;
    int clicksOnOneLesson = 0;
    const TutorialStep* lesson = nullptr;
    for (int turn = 0; turn < 400; ++turn) {
      if (next < plays.size() && plays[next].when(*this)) {
        const OutOfTurnPlay& play = plays[next++];
        SCOPED_TRACE(play.name);
        play.play(*this);
        Play(kFrameTime);
        seen += std::string(seen.empty() ? "" : ", ") + "[" + play.name + "]";
        if (play.picture) pictureDue = std::string(GetParam().name) + "_" + play.name;
        if (HasFatalFailure()) return;
        continue;
      }
      if (!Shown()) {
        if (map().waves->finishedGroups() >= kLessonWaves) return;
        ASSERT_NO_FATAL_FAILURE(RunToNextPage(next < plays.size() ? &plays[next] : nullptr));
        continue;
      }
      clicksOnOneLesson = Shown() == lesson ? clicksOnOneLesson + 1 : 0;
      lesson = Shown();
      ASSERT_LT(clicksOnOneLesson, kClicksPerLesson) << "lesson " << lesson->id << " is not taken on";
      ASSERT_NO_FATAL_FAILURE(FollowThePage());
    }
    FAIL() << "the lessons never end";
  }

  // No lesson holds the game, nothing is left blocked, and the pause and
  // play buttons answer.
  void ExpectTheGameFree() {
    EXPECT_FALSE(tutorial().isShown());
    EXPECT_EQ(hud().blockUiLevel, 0);
    EXPECT_EQ(map().tutorialSpot, -1);
    EXPECT_NE(map().gameSpeed, 0.0f) << "the game runs on";
    Press(u"pause_btn");
    EXPECT_EQ(map().gameSpeed, 0.0f);
    Press(u"play_btn");
    EXPECT_EQ(map().gameSpeed, 1.0f);
  }
};

TEST_P(TutorialOutOfTurnTest, EveryPagePointsAtWhatTakesItsLessonOnAndTheGameGoesOn) {
  StartLevel(0);
  ASSERT_NO_FATAL_FAILURE(PlayTheLessons());
  for (const int step : kLessons) EXPECT_NE(StateOf(step), kActive) << "lesson " << step << " left halfway";
  ExpectTheGameFree();
  if (GetParam().after) GetParam().after(*this);
  std::cout << "[ lessons  ] " << GetParam().name << ": " << seen << "\n";
}

using T = TutorialOutOfTurnTest;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runs, TutorialOutOfTurnTest,
    ::testing::Values(
        // In every lesson that holds the game, a click on each plinth and
        // tower it is not about before the one it points at; the pause
        // menu opened and left at every page; the first post's menu closed
        // before its choice; pause, play and the fast speed in the wave
        // face's lesson; a sale in the upgrade lesson's ring, and the ring
        // closed.
        OutOfTurnRun{"AsideInsideEveryLesson", {
            {"ClicksAside", [](T& t) { return t.Showing(0); },
             [](T& t) { t.clicksAsideAtEveryPage = true; }},
            {"PauseMenuAtEveryPage", [](T& t) { return t.Showing(0); },
             [](T& t) { t.pausesAtEveryPage = true; }},
            {"FirstPostsMenuClosed", [](T& t) { return t.Showing(1); },
             [](T& t) {
               t.Click(t.SpotPoint(kFirstPost));
               t.Settle();
               EXPECT_EQ(t.OpenMenu(), nullptr);
               EXPECT_TRUE(t.Showing(0)) << "the words ask for the plinth again, not for a choice off screen";
             }, true},
            {"PausePlayAndFastInTheWaveFaceLesson", [](T& t) { return t.Showing(3); },
             [](T& t) {
               t.Press(u"pause_btn");
               EXPECT_EQ(t.map().gameSpeed, 0.0f);
               t.Press(u"play_btn");
               t.Press(u"speed_btn");
               EXPECT_EQ(t.map().gameSpeed, 2.0f);
             }},
            {"SaleAndCloseInTheUpgradeLesson", [](T& t) { return t.Showing(kUpgradeLesson); },
             [](T& t) {
               const std::size_t towers = t.map().towers.size();
               t.Click(t.ItemPoint(KpTowerMenu::kSellId));
               t.Settle();
               EXPECT_EQ(t.map().towers.size(), towers) << "the lesson keeps its tower";
               ASSERT_NE(t.OpenMenu(), nullptr);
               t.Click({512.0f, 700.0f});
               t.Settle();
               EXPECT_EQ(t.OpenMenu(), nullptr);
             }, true}}},
        // The reported lock first: the top bend's menu open as the first
        // wave's last unit dies, and its Wick Post clicked as the lesson on
        // the gate's post comes; then a menu open elsewhere as the second
        // wave ends, and the first post's ring open as the third does.
        OutOfTurnRun{"MenusOpenElsewhereAsEachWaveEnds", {
            {"TopBendMenuOpenAsTheFirstWaveEnds", [](T& t) { return t.LastUnitOfWave(1); },
             [](T& t) {
               t.OpenMenuOn(kTopBendPost);
               const DesignPoint wickPost = t.ItemPoint(kWickPost);
               ASSERT_TRUE(t.level().runUntil([&] { return t.Active(4); }, kWaveSeconds));
               t.Click(wickPost);
               t.Settle();
               EXPECT_EQ(t.level().towerOn(kTopBendPost), nullptr) << "the build out of the lesson's turn";
             }, true},
            {"LowBendMenuOpenAsTheSecondWaveEnds", [](T& t) { return t.LastUnitOfWave(2); },
             [](T& t) {
               t.OpenMenuOn(kLowBendPost);
               ASSERT_TRUE(t.level().runUntil([&] { return t.Active(5); }, kWaveSeconds));
               t.Play(T::kFrameTime);
               EXPECT_EQ(t.OpenMenu(), nullptr) << "the lesson closes a menu it is not about";
             }},
            {"FirstPostsRingOpenAsTheThirdWaveEnds", [](T& t) { return t.LastUnitOfWave(3); },
             [](T& t) { t.OpenMenuOn(kFirstPost); }, true}}},
        // The gate's post taken before its lesson, which then points at
        // the bought plinth nearest to it; the dark post bought before its
        // lesson, which is then at once the lesson on building on it; every
        // tower grown before the upgrade lesson, which the first ring then
        // teaches at once.
        OutOfTurnRun{"BuiltAndBoughtAheadOfTheLessons", {
            {"GatePostBuiltInTheFirstWave", [](T& t) { return t.InFreePlay(0) && t.StateOf(3) == kDone; },
             [](T& t) { t.Make(kGatePost, kWickPost); }, true},
            {"DarkPostBoughtInTheSecondWave", [](T& t) { return t.InFreePlay(1); },
             [](T& t) {
               t.Make(kDarkPost, kBuyItem);
               EXPECT_TRUE(t.Showing(51));
             }, true},
            {"TowersGrownInTheThirdWave", [](T& t) { return t.InFreePlay(2); },
             [](T& t) {
               t.map().wallet->addMoney(1000);
               for (const int spot : {kFirstPost, kGatePost, kDarkPost}) t.Make(spot, kSecondTier);
               EXPECT_EQ(t.StateOf(kUpgradeLesson), kDone);
             }}},
         [](T& t) {
           EXPECT_NE(t.level().towerOn(kLowBendPost), nullptr) << "the second post's lesson, taught beside the gate";
           EXPECT_EQ(t.shown.count(5), 0u) << "the lesson on buying what is bought";
           EXPECT_EQ(t.shown.count(6), 0u) << "the lesson asking for an upgrade already made";
         }},
        // The first post sold in the play lesson, and the gate's tower in
        // the third wave: the upgrade lesson is taught on another tower.
        OutOfTurnRun{"SoldOutOfTurn", {
            {"FirstPostSoldInThePlayLesson", [](T& t) { return t.Showing(2); },
             [](T& t) {
               t.Make(kFirstPost, KpTowerMenu::kSellId);
               EXPECT_TRUE(t.map().towers.empty());
             }},
            {"GateTowerSoldInTheThirdWave", [](T& t) { return t.InFreePlay(2); },
             [](T& t) { t.Make(kGatePost, KpTowerMenu::kSellId); }, true}},
         [](T& t) { EXPECT_EQ(t.StateOf(kUpgradeLesson), kDone); }},
        // A post built on the top bend as the first wave ends; the upgrade
        // lesson started early in the second wave and left, which the
        // plinth lesson at the wave's end covers and gives back.
        OutOfTurnRun{"BuiltAtAWavesEndAndAnEarlyLessonLeft", {
            {"TopBendBuiltAsTheFirstWaveEnds", [](T& t) { return t.LastUnitOfWave(1); },
             [](T& t) { t.Make(kTopBendPost, kWickPost); }},
            {"RingOpenedAndLeftInTheSecondWave", [](T& t) { return t.InFreePlay(1); },
             [](T& t) {
               t.OpenMenuOn(kGatePost);
               EXPECT_TRUE(t.Showing(kUpgradeLesson)) << "the upgrade lesson, early";
               t.Click({512.0f, 700.0f});
               ASSERT_TRUE(t.level().runUntil([&] { return t.Active(5); }, kWaveSeconds));
               t.Play(T::kFrameTime);
               EXPECT_TRUE(t.Showing(5));
             }, true}},
         [](T& t) {
           EXPECT_NE(t.level().towerOn(kTopBendPost), nullptr);
           EXPECT_EQ(t.StateOf(kUpgradeLesson), kDone);
         }},
        // The upgrade lesson started early in the second wave, the game
        // paused under it and the dark post bought: the purchase comes once,
        // and the lesson on building on the post starts as soon as the game
        // plays on; it retires the lesson on buying the post.
        OutOfTurnRun{"BoughtWhilePausedUnderAnEarlyLesson", {
            {"DarkPostBoughtPausedUnderTheUpgradeLesson", [](T& t) { return t.InFreePlay(1); },
             [](T& t) {
               t.OpenMenuOn(kGatePost);
               ASSERT_TRUE(t.Showing(kUpgradeLesson)) << "the upgrade lesson, early";
               t.Click({512.0f, 700.0f});
               t.Settle();
               t.Press(u"pause_btn");
               t.map().wallet->addMoney(1000);
               t.Make(kDarkPost, kBuyItem);
               EXPECT_EQ(t.level().spotPrice(kDarkPost), 0) << "the post is bought";
               EXPECT_TRUE(t.Showing(kUpgradeLesson)) << "the page stays while the game stands";
               t.Press(u"play_btn");
               t.Play(T::kFrameTime);
               EXPECT_TRUE(t.Showing(kBuildOnBoughtPostLesson)) << "the lesson on building on the bought post";
             }, true}},
         [](T& t) {
           EXPECT_EQ(t.shown.count(kBuildOnBoughtPostLesson), 1u);
           EXPECT_EQ(t.StateOf(kBuildOnBoughtPostLesson), kDone);
           EXPECT_EQ(t.StateOf(kBuyPostLesson), kDone);
           EXPECT_NE(t.level().towerOn(kDarkPost), nullptr);
         }}),
    testing_support::RowName());
// clang-format on

}  // namespace
}  // namespace screens_test
