// The card a level opens on, answered with the mouse through the game
// window's own events: everything the level brings stands on it at once, the
// pointer chooses whose text shows, and one OK lets play begin under the
// level's name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/DifficultyMode.h"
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
#include "tests/Support/TexturesHeld.h"

namespace {

using testing_support::DesignPoint;

constexpr int kEasyMode = 0;
constexpr int kNormalMode = 1;
// The chosen id while no card is up.
constexpr int kNoCard = 0;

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

  // The ids on the card, left to right.
  std::vector<int> OnTheCard() {
    std::vector<int> ids;
    if (HUDUnlockMessage* message = Message())
      for (const HUDUnlockMessage::Icon& icon : message->icons) ids.push_back(icon.id);
    return ids;
  }
  // The id whose text shows; kNoCard without a card.
  int Chosen() {
    HUDUnlockMessage* message = Message();
    if (!message) return kNoCard;
    const base::WString key = base::ToWide("unlock_" + std::to_string(message->chosen), base::kEncodingUtf8);
    for (const auto& [anchor, text] : message->texts) {
      if (anchor == u"message") {
        EXPECT_EQ(text, LocalStrings::Instance()->getString(key)) << "the text is the chosen one's";
      }
    }
    return message->chosen;
  }
  static DesignPoint MiddleOf(const KpFrameEntry& frame) {
    return {frame.x + frame.width / 2.0f, frame.y + frame.height / 2.0f};
  }
  DesignPoint Icon(int id) {
    for (const HUDUnlockMessage::Icon& icon : Message()->icons)
      if (icon.id == id) return MiddleOf(*icon.frame);
    ADD_FAILURE() << "no icon " << id;
    return {};
  }
  DesignPoint Ok() {
    const KpButtonFrame* ok = Message()->findButton(u"ok");
    EXPECT_NE(ok, nullptr);
    return ok ? MiddleOf(*ok) : DesignPoint{};
  }

  // While the card is up the level waits; once it is answered play goes on
  // under the level's name.
  void ExpectPlay(bool playing) {
    EXPECT_EQ(Message() == nullptr, playing);
    EXPECT_EQ(map().screenState, playing ? kScreenPlay : kScreenUnlockMessage);
    EXPECT_EQ(map().gameSpeed, playing ? 1.0f : 0.0f);
    EXPECT_EQ(dynamic_cast<HUDLevelName*>(game().gameWindow()->banner()) != nullptr, playing)
        << "the name waits for the card";
  }
  void OpenOverTheFirstLevel(const std::vector<std::int32_t>& ids) {
    ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, 0, 0));
    game().gameWindow()->setBanner(nullptr);
    hud().openUnlockMessage(ids);
    Play(kFrameTime);
  }
};

// The player looks the new things over in any order, and a press beside
// them keeps the card; one OK ends it.
TEST_F(UnlockMessageTest, EveryNewThingStandsOnOneCardAndOneOkLetsPlayBegin) {
  OpenOverTheFirstLevel({10000, 3, 20000, 3000});
  EXPECT_EQ(OnTheCard(), (std::vector<int>{10000, 20000, 3000})) << "an id without an icon is left out";
  EXPECT_EQ(testing_support::TexturesNamed(u"kp/data/message/message_id"), 3) << "the pictures of its own icons alone";
  EXPECT_EQ(Chosen(), 10000);
  ExpectPlay(false);
  Hover(Icon(20000));
  EXPECT_EQ(Chosen(), 20000);
  Click(Icon(3000));
  EXPECT_EQ(Chosen(), 3000);
  ExpectPlay(false);
  const DesignPoint ok = Ok();
  Click({ok.x - 160.0f, ok.y});
  EXPECT_EQ(Chosen(), 3000) << "a press beside the icons changes nothing";
  ExpectPlay(false);
  Click(Ok());
  ExpectPlay(true);
}

TEST_F(UnlockMessageTest, NoIdWithAnIconNeverHoldsPlay) {
  OpenOverTheFirstLevel({3, 5});
  ExpectPlay(true);
}

// The most a level brings, and more: the row stays on the card, its icons
// side by side.
TEST_F(UnlockMessageTest, TheRowFitsTheCard) {
  OpenOverTheFirstLevel({10000, 10001, 10002, 10100, 10200, 20000, 20001});
  HUDUnlockMessage& message = *Message();
  ASSERT_EQ(message.icons.size(), 7u);
  const KpFrameEntry* card = nullptr;
  for (const auto& image : message.images)
    if (image->name == u"back") card = image.get();
  ASSERT_NE(card, nullptr);
  float right = card->x;
  for (const HUDUnlockMessage::Icon& icon : message.icons) {
    const KpFrameEntry& frame = *icon.frame;
    EXPECT_GE(frame.x, right) << icon.id << " stands clear of the one before";
    EXPECT_GE(frame.width, 60.0f) << icon.id;
    EXPECT_LE(frame.x + frame.width, card->x + card->width) << icon.id;
    right = frame.x + frame.width;
  }
  SaveWindow("unlock_message_row.png");
}

struct LevelStartCase {
  const char* name;
  int mode;
  int episode;
  int level;
  std::vector<int> cards;
};

class LevelStartTest : public UnlockMessageTest, public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(LevelStartTest, ALevelOpensOnItsNewThingsThenItsName) {
  const LevelStartCase& c = GetParam();
  map().difficultyMode = c.mode;
  map().episodeIndex = c.episode;
  map().levelIndex = c.level;
  map().loadLevel();
  ASSERT_TRUE(map().levelLoadError.empty());
  Play(kFrameTime);
  EXPECT_EQ(OnTheCard(), c.cards);
  if (!c.cards.empty()) Click(Ok());
  ExpectPlay(true);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(LevelStartCase{"FirstLevel", kNormalMode, 0, 0, {10000, 10001}},
                                           LevelStartCase{"SecondEpisode", kNormalMode, 1, 1, {10200, 3004}},
                                           LevelStartCase{"FirstHardcoreLevel", kHardcoreMode, 0, 0, {36, 37, 38}},
                                           LevelStartCase{"LaterHardcoreLevel", kHardcoreMode, 0, 1, {}}),
                         testing_support::RowName());

// A card shows the first time its level is played, whatever the mode: the
// level played again goes straight to play under its name.
TEST_F(UnlockMessageTest, ACardShowsTheFirstTimeOnly) {
  map().difficultyMode = kNormalMode;
  map().loadLevel();
  Play(kFrameTime);
  ASSERT_EQ(OnTheCard(), (std::vector<int>{10000, 10001}));
  Click(Ok());
  ExpectPlay(true);
  map().difficultyMode = kEasyMode;
  map().loadLevel();
  Play(kFrameTime);
  EXPECT_TRUE(OnTheCard().empty());
  ExpectPlay(true);
}

// The first episode's last level brings five things, the most of any.
TEST_F(UnlockMessageTest, TheCardOverTheLevel) {
  map().difficultyMode = kNormalMode;
  map().levelIndex = 4;
  map().loadLevel();
  Play(0.5f);
  ASSERT_EQ(OnTheCard(), (std::vector<int>{10100, 20100, 40002, 30002, 3003}));
  Hover(Icon(40002));
  Play(0.2f);
  EXPECT_EQ(Chosen(), 40002);
  SaveWindow("unlock_message.png");
}

}  // namespace
