// The unlock cards a level opens on, answered with the mouse through the game
// window's own events: each OK turns to the next card, the last lets play
// begin under the level's name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelName.h"
#include "Game/Screens/HUDUnlockMessage.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PointerScenario.h"

namespace {

using testing_support::DesignPoint;

constexpr int kNormalMode = 1;
constexpr int kHardcoreMode = 3;
// The card shown when no unlock message is on top.
constexpr int kNoCard = 0;

enum class Press { kOk, kBeside };

class UnlockMessageTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    // The start-up's own window messages go first.
    Deliver(8);
  }

  KpMap& map() { return *game().getMap(); }
  HUD& hud() { return *map().hud; }
  HUDUnlockMessage* Message() { return dynamic_cast<HUDUnlockMessage*>(hud().topWindow()); }

  // Its icon and its text name the same id.
  int ShownCard() {
    HUDUnlockMessage* message = Message();
    if (!message) return kNoCard;
    std::vector<int> shown;
    for (const HUDUnlockMessage::IconCard& icon : message->icons)
      if (icon.frame->visible) shown.push_back(icon.id);
    if (shown.size() != 1) {
      ADD_FAILURE() << shown.size() << " icons shown at once";
      return kNoCard;
    }
    const base::WString key = base::ToWide("unlock_" + std::to_string(shown.front()), base::kEncodingUtf8);
    for (const auto& [anchor, text] : message->texts) {
      if (anchor != u"message") continue;
      EXPECT_EQ(text, LocalStrings::Instance()->getString(key));
    }
    return shown.front();
  }

  void PressOn(Press press) {
    HUDUnlockMessage* message = Message();
    ASSERT_NE(message, nullptr);
    const KpButtonFrame* ok = message->findButton(u"ok");
    ASSERT_NE(ok, nullptr);
    const float y = ok->y + ok->height / 2.0f;
    // Left of the button, still on the card.
    Click(press == Press::kOk ? DesignPoint{ok->x + ok->width / 2.0f, y} : DesignPoint{ok->x - 40.0f, y});
  }

  // While a card is up the level waits; once the last is answered play goes
  // on under the level's name.
  void ExpectCard(int expected) {
    EXPECT_EQ(ShownCard(), expected);
    if (expected != kNoCard) {
      EXPECT_EQ(map().screenState, kScreenUnlockMessage);
      EXPECT_EQ(map().gameSpeed, 0.0f);
      EXPECT_EQ(game().gameWindow()->banner(), nullptr) << "the name waits for the cards";
      return;
    }
    EXPECT_EQ(map().screenState, kScreenPlay);
    EXPECT_EQ(map().gameSpeed, 1.0f);
    EXPECT_NE(dynamic_cast<HUDLevelName*>(game().gameWindow()->banner()), nullptr);
  }
};

struct CardsCase {
  const char* name;
  std::vector<std::int32_t> ids;
  std::vector<Press> presses;
  // The card up after the opening and after each press; kNoCard once closed.
  std::vector<int> shown;
};

class UnlockCardsTest : public UnlockMessageTest, public ::testing::WithParamInterface<CardsCase> {};

TEST_P(UnlockCardsTest, OkTurnsTheCardsInTheirOrderAndTheLastLetsPlayBegin) {
  const CardsCase& c = GetParam();
  ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, 0, 0));
  game().gameWindow()->setBanner(nullptr);
  hud().openUnlockMessage(c.ids);
  Play(kFrameTime);
  ASSERT_EQ(c.shown.size(), c.presses.size() + 1);
  ExpectCard(c.shown.front());
  for (std::size_t i = 0; i < c.presses.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    PressOn(c.presses[i]);
    ExpectCard(c.shown[i + 1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, UnlockCardsTest,
    ::testing::Values(CardsCase{"IdsWithoutIconsAreLeftOut", {3, 10001}, {Press::kOk}, {10001, kNoCard}},
                      CardsCase{"EachOkShowsTheNextCard",
                                {10000, 20000, 3000},
                                {Press::kOk, Press::kOk, Press::kOk},
                                {10000, 20000, 3000, kNoCard}},
                      CardsCase{"AClickBesideOkKeepsTheCard",
                                {10000, 20000},
                                {Press::kBeside, Press::kOk, Press::kBeside, Press::kOk},
                                {10000, 10000, 20000, 20000, kNoCard}},
                      CardsCase{"NoIdWithAnIconNeverHoldsPlay", {3, 5}, {}, {kNoCard}}),
    testing_support::RowName());

struct LevelStartCase {
  const char* name;
  int mode;
  int episode;
  int level;
  std::vector<int> cards;
};

class LevelStartTest : public UnlockMessageTest, public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(LevelStartTest, ALevelOpensOnItsNewTowersThenItsName) {
  const LevelStartCase& c = GetParam();
  map().difficultyMode = c.mode;
  map().episodeIndex = c.episode;
  map().levelIndex = c.level;
  map().loadLevel();
  ASSERT_TRUE(map().levelLoadError.empty());
  Play(kFrameTime);
  for (const int card : c.cards) {
    SCOPED_TRACE("card " + std::to_string(card));
    ExpectCard(card);
    PressOn(Press::kOk);
  }
  ExpectCard(kNoCard);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(LevelStartCase{"FirstLevel", kNormalMode, 0, 0, {10000, 10001}},
                                           LevelStartCase{"SecondEpisode", kNormalMode, 1, 1, {10200, 3004}},
                                           LevelStartCase{"FirstHardcoreLevel", kHardcoreMode, 0, 0, {36, 37, 38}},
                                           LevelStartCase{"LaterHardcoreLevel", kHardcoreMode, 0, 1, {}}),
                         testing_support::RowName());

TEST_F(UnlockMessageTest, TheFirstCardOverTheLevel) {
  map().difficultyMode = kNormalMode;
  map().loadLevel();
  Play(0.5f);
  ASSERT_EQ(ShownCard(), 10000);
  SaveWindow("unlock_message.png");
}

}  // namespace
