// The player's hand on the HUD during a level, driven through the game
// window's own events: the spell buttons select, cast and refill, the speed
// buttons set the game speed, and the screens on the HUD's stack hear only of
// the presses and releases that began on them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/MapDrawScene.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/TowersBoost.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/HudLayout.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/ProbeWindow.h"
#include "tests/Support/StraightRoadLevel.h"

namespace {

using testing_support::DesignPoint;
using testing_support::HudLayout;
using testing_support::ProbeWindow;

// One spot; the wave's hint stands at the left edge for its first five
// seconds.
const std::string kLevel = testing_support::StraightRoadLevel(1000, R"(<spot x="300" y="330"/>)",
                                                              R"(<wave timeout="5" spawn="1"><e id="1"/></wave>)");
// The second level of the second episode offers all five spells.
constexpr int kEpisodeWithAllSpells = 1;
// Counted from zero like kEpisodeWithAllSpells, as the comment above reads them; both go to
// loadLevelText in SetUp.
constexpr int kLevelWithAllSpells = 1;
// Far from the spot, the road, the hint and the HUD.
constexpr DesignPoint kOnTheMap{600.0f, 500.0f};
// Index into hud().spellButtons of the spell that needs a standing tower and casts without aiming,
// putting one TowersBoost among the map's area effects.
constexpr int kTowerBoost = 4;

// Turns a layout point into the design point that Click and Post take.
DesignPoint At(HudLayout::Point point) { return {point.x, point.y}; }
DesignPoint SpellPlace(int n) { return At(HudLayout::SpellPlace(n)); }

// Each test starts on the straight-road level, with the HUD built from the test layout's file and
// the start-up's window messages already delivered; input goes through the scenario's Click, Post,
// Release and Deliver.
class MapHudInputTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    // The map's HUD is replaced by one read from layout_'s file, and it is given the level's
    // interface before the level text loads.
    map().hud = std::make_unique<HUD>(map(), layout_.path());
    map().hud->readLevelInterface();
    ASSERT_TRUE(level().loadLevelText(kLevel, kEpisodeWithAllSpells, kLevelWithAllSpells));
    // The start-up's own window messages go first.
    Deliver(8);
  }

  KpMap& map() { return level().map(); }
  HUD& hud() { return *map().hud; }
  // at() throws on an index past the buttons instead of reading beyond them.
  HUDSpellButton& Spell(int index) { return *hud().spellButtons.at(static_cast<std::size_t>(index)); }

  // Keeps only the bullets that are spells, in the bullet list's order; a spell cast on the map
  // shows up here.
  std::vector<const KpSpell*> CastSpells() {
    std::vector<const KpSpell*> spells;
    for (const KpBullet* bullet : map().bullets->bullets())
      if (const auto* spell = dynamic_cast<const KpSpell*>(bullet)) spells.push_back(spell);
    return spells;
  }

  // The reference is taken before ownership moves into the HUD's stack, and it stays good while
  // the HUD keeps the window.
  ProbeWindow& Open(const std::string& name) {
    auto window = std::make_unique<ProbeWindow>(events_, name);
    ProbeWindow& opened = *window;
    hud().pushWindow(std::move(window));
    return opened;
  }
  // Only what the windows heard of the pointer and the keys.
  std::vector<std::string> InputEvents() const {
    // Drops each entry containing " update", so frames that pass leave no trace, and the rest keep
    // their order.
    std::vector<std::string> input;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(input),
                 [](const std::string& event) { return event.find(" update") == std::string::npos; });
    return input;
  }

  HudLayout layout_;
  // Shared by every ProbeWindow opened; each entry is a window's name and what it heard, in the
  // order heard.
  std::vector<std::string> events_;
};

// Selecting puts the marker emitter on the button; the release on the map then casts prototype
// 3000 there, clears the selection and starts the recharge.
TEST_F(MapHudInputTest, ASpellSelectedOnItsButtonIsCastWhereTheNextReleaseFallsOnTheMap) {
  HUDSpellButton& flare = Spell(0);
  Click(SpellPlace(0));
  ASSERT_EQ(map().selectedSpell, &flare);
  float x = 0.0f;
  float y = 0.0f;
  map().activeEmitter->GetPosition(x, y);
  EXPECT_EQ(x, flare.x) << "the marker stands on the button";
  EXPECT_EQ(y, flare.y);

  Click(kOnTheMap);
  EXPECT_EQ(map().selectedSpell, nullptr);
  const std::vector<const KpSpell*> spells = CastSpells();
  ASSERT_EQ(spells.size(), 1u);
  EXPECT_EQ(spells[0]->prototypeId, 3000);
  // Within the window pixel the design point rounds to.
  EXPECT_NEAR(spells[0]->x, kOnTheMap.x, 1.0f);
  EXPECT_NEAR(spells[0]->y, kOnTheMap.y, 1.0f);
  EXPECT_TRUE(flare.isRecharging());
  // The recharge counter starts at 30 on the cast.
  EXPECT_EQ(flare.elapsed, 30.0f);

  Click(SpellPlace(0));
  EXPECT_EQ(map().selectedSpell, nullptr) << "a recharging spell cannot be selected";
}

// A click on another spell moves the selection, and a click on the selected one clears it; neither
// casts nor starts a recharge.
TEST_F(MapHudInputTest, ASecondReleaseOnTheSelectedSpellDeselectsItAndAnotherSpellTakesItsPlace) {
  Click(SpellPlace(0));
  Click(SpellPlace(1));
  EXPECT_EQ(map().selectedSpell, &Spell(1));
  Click(SpellPlace(1));
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_TRUE(CastSpells().empty());
  EXPECT_FALSE(Spell(0).isRecharging());
  EXPECT_FALSE(Spell(1).isRecharging());
}

// The HUD swallows the release: the aimed spell waits, the button acts.
TEST_F(MapHudInputTest, AReleaseOnTheHudWhileASpellIsAimedCastsNothing) {
  // Spell 2 is recharging, so its click leaves spell 0 aimed; the pause button then pauses while
  // the aim stays and nothing is cast.
  Spell(2).startRecharge();
  Click(SpellPlace(0));
  Click(SpellPlace(2));
  Click(At(HudLayout::kPauseButton));
  EXPECT_EQ(map().selectedSpell, &Spell(0));
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_TRUE(CastSpells().empty());
}

// The roads' picture, as large as the screen, lives only as long as the aim.
TEST_F(MapHudInputTest, WhileASpellIsAimedTheRoadsGlowUnderEverything) {
  // Setting the game time to zero pins where the glow's pulse stands when its alpha is read.
  map().gameTime = 0.0f;
  EXPECT_EQ(map().bakedBackground, nullptr);
  // Without an aim no roads picture is baked, and the frame's first entry draws normally.
  EXPECT_FALSE(TakeMapFrameList(map()).front()->additive);
  Click(SpellPlace(0));
  const render::Image* roads = map().bakedBackground.get();
  ASSERT_NE(roads, nullptr);
  const MapFrameList frame = TakeMapFrameList(map());
  const KpFrameEntry& glow = *frame.front();
  // The glow is the frame's first entry, the baked roads drawn additively, so everything after it
  // draws over it.
  EXPECT_EQ(glow.image, roads);
  EXPECT_TRUE(glow.additive);
  EXPECT_FLOAT_EQ(glow.colour[0], 0.804f);
  EXPECT_FLOAT_EQ(glow.colour[3], 0.3f) << "halfway through its pulse";

  Click(SpellPlace(0));
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_EQ(map().bakedBackground, nullptr) << "let go with the aim";
  EXPECT_FALSE(TakeMapFrameList(map()).front()->additive);
}

// Without a tower the click neither selects nor recharges; once one is built the click casts at
// once, starting the recharge and adding exactly one TowersBoost.
TEST_F(MapHudInputTest, TheTowerBoostCastsAtOnceOnceATowerStands) {
  Click(SpellPlace(kTowerBoost));
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_FALSE(Spell(kTowerBoost).isRecharging());

  ASSERT_TRUE(level().build(0, 10000));
  Click(SpellPlace(kTowerBoost));
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_TRUE(Spell(kTowerBoost).isRecharging());
  EXPECT_EQ(std::count_if(map().areaEffects.begin(), map().areaEffects.end(),
                          [](const KpModifier* area) { return dynamic_cast<const TowersBoost*>(area) != nullptr; }),
            1);
}

TEST_F(MapHudInputTest, SpellsWaitWhileTheTutorialBlocksTheInterface) {
  // At block level 1 the spell button ignores the release; at 0 the same click selects.
  hud().blockUiLevel = 1;
  Click(SpellPlace(0));
  EXPECT_EQ(map().selectedSpell, nullptr);
  hud().blockUiLevel = 0;
  Click(SpellPlace(0));
  EXPECT_EQ(map().selectedSpell, &Spell(0));
}

TEST_F(MapHudInputTest, OneReleaseBuysTheRefillOnceAndSelectsTheSpellItMadeReady) {
  HUDSpellButton& flare = Spell(0);
  flare.startRecharge();
  // From zero to 25 gems: the release on the recharging spell pays one refill of 10, leaving 15,
  // ends the recharge and selects the spell; the next release only deselects and costs nothing.
  map().wallet->gems = 0;
  map().wallet->addGems(25);
  Click(SpellPlace(0));
  EXPECT_EQ(map().wallet->gems, 15) << "one refill of 10";
  EXPECT_FALSE(flare.isRecharging());
  EXPECT_EQ(map().selectedSpell, &flare);
  Click(SpellPlace(0));
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_EQ(map().wallet->gems, 15);
}

TEST_F(MapHudInputTest, OneReleaseShortOfGemsOffersTheGemShopOnce) {
  HUDSpellButton& flare = Spell(0);
  flare.startRecharge();
  flare.features.gemShopOffer = true;
  // With 3 gems, short of the refill's 10, and the offer feature on, the release opens one window
  // on the gem-offer screen after a frame and pauses, spending nothing and selecting nothing.
  map().wallet->gems = 3;
  Click(SpellPlace(0));
  Play(kFrameTime);
  EXPECT_EQ(hud().windows.size(), 1u);
  EXPECT_EQ(map().screenState, kScreenMapGemOffer);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_EQ(map().selectedSpell, nullptr);
  EXPECT_EQ(map().wallet->gems, 3);
}

// One row: the HUD's block level, the buttons clicked in order, and the speed expected after them.
struct SpeedCase {
  const char* name;
  int blockLevel;
  std::vector<HudLayout::Point> clicks;
  float speed;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class MapHudSpeedTest : public MapHudInputTest, public ::testing::WithParamInterface<SpeedCase> {};

// Whatever the clicks left, the buttons show it: only the button of the
// speed in force shows highlighted, and the marker stands on it.
TEST_P(MapHudSpeedTest, SetTheSpeedAndShowIt) {
  const SpeedCase& c = GetParam();
  hud().blockUiLevel = c.blockLevel;
  for (const HudLayout::Point& button : c.clicks) Click(At(button));
  EXPECT_EQ(map().gameSpeed, c.speed);
  EXPECT_EQ(map().screenState, kScreenPlay);

  // Each speed has a plain button and an _ac button; only the _ac one shows for the speed in
  // force, the plain one shows for the others, and the options button's _ac stays hidden.
  const struct {
    const char16_t* name;
    bool visible;
  } shown[] = {
      {u"pause_btn", c.speed != 0.0f},   {u"pause_btn_ac", c.speed == 0.0f}, {u"play_btn", c.speed != 1.0f},
      {u"play_btn_ac", c.speed == 1.0f}, {u"speed_btn", c.speed != 2.0f},    {u"speed_btn_ac", c.speed == 2.0f},
      {u"options_btn_ac", false},
  };
  const KpButtonFrame* highlighted = nullptr;
  for (const auto& button : shown) {
    const KpButtonFrame& frame = *hud().findButton(button.name);
    EXPECT_EQ(frame.visible, button.visible) << base::ToNarrow(button.name, base::kEncodingUtf8);
    // The visible _ac button is the highlighted one, and the marker emitter must stand on its
    // centre.
    if (button.visible && base::WString(button.name).ends_with(u"_ac")) highlighted = &frame;
  }
  ASSERT_NE(highlighted, nullptr);
  float x = 0.0f;
  float y = 0.0f;
  map().activeButtonEmitter->GetPosition(x, y);
  EXPECT_EQ(x, highlighted->x + highlighted->width * 0.5f);
  EXPECT_EQ(y, highlighted->y + highlighted->height * 0.5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MapHudSpeedTest,
    ::testing::Values(SpeedCase{"AtTheStartPlays", 0, {}, 1.0f},
                      SpeedCase{"PauseStops", 0, {HudLayout::kPauseButton}, 0.0f},
                      SpeedCase{"PlayGoesOn", 0, {HudLayout::kPauseButton, HudLayout::kPlayButton}, 1.0f},
                      SpeedCase{"FastDoubles", 0, {HudLayout::kSpeedButton}, 2.0f},
                      SpeedCase{"TheHighlightedButtonDoesNothing",
                                0,
                                {HudLayout::kSpeedButton, HudLayout::kSpeedButton},
                                2.0f},
                      SpeedCase{"PauseIsNeverBlocked", 3, {HudLayout::kPauseButton}, 0.0f},
                      SpeedCase{"PlayAtBlockLevelOne", 1, {HudLayout::kPauseButton, HudLayout::kPlayButton}, 1.0f},
                      SpeedCase{"PlayBlockedAboveLevelOne",
                                2,
                                {HudLayout::kPauseButton, HudLayout::kPlayButton},
                                0.0f},
                      SpeedCase{"FastBlockedAtAnyLevel", 1, {HudLayout::kSpeedButton}, 1.0f}),
    testing_support::RowName());
// clang-format on

TEST_F(MapHudInputTest, TheOptionsButtonPausesOnThePauseMenu) {
  // The options button opens the pause menu, stops the game and shows the pause button
  // highlighted.
  Click(At(HudLayout::kOptionsButton));
  EXPECT_EQ(map().screenState, kScreenPauseMenu);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_TRUE(hud().findButton(u"pause_btn_ac")->visible);
}

// A press on a hint the tutorial holds back goes nowhere, not even to the
// screen on top.
TEST_F(MapHudInputTest, APressOnAWaveHintTheTutorialHoldsBackDoesNothingAtAll) {
  // The screen opened here shows whether the press reaches the top of the stack; one frame lets
  // the wave's hint appear.
  Open("screen");
  Play(kFrameTime);
  ASSERT_FALSE(map().waveHints->empty());
  const KpFrameEntry& hint = *map().waveHints->hints().front();
  const DesignPoint onHint{hint.x + hint.width * 0.5f, hint.y + hint.height * 0.5f};
  const int money = map().wallet->money;
  hud().blockUiLevel = 1;
  // A press alone: at block level 1 the hint stays, no money comes and no screen hears it.
  Post(onHint, true);
  Deliver(1);
  EXPECT_FALSE(map().waveHints->empty());
  EXPECT_EQ(map().wallet->money, money);
  EXPECT_EQ(InputEvents(), std::vector<std::string>{});

  // At block level 3 the same press takes the hint and gives money, and the screen on top hears
  // the press.
  hud().blockUiLevel = 3;
  Post(onHint, true);
  Deliver(1);
  EXPECT_TRUE(map().waveHints->empty());
  EXPECT_GT(map().wallet->money, money);
  EXPECT_EQ(InputEvents(), std::vector<std::string>{"screen down"});
}

// A screen that joins the stack, or one that goes, between a press and its
// release: the release clicks nothing and no screen hears of it.
TEST_F(MapHudInputTest, AReleaseReachesOnlyTheScreenItsPressBeganOn) {
  map().screenState = kScreenSplash;
  Open("below");
  Play(kFrameTime);
  const DesignPoint point{500.0f, 400.0f};

  // The press is heard below; a screen joins before the release, which then reaches no screen.
  Post(point, true);
  Deliver(1);
  Open("joining");
  Play(kFrameTime);
  Release(point);
  EXPECT_EQ(InputEvents(), std::vector<std::string>{"below down"});

  events_.clear();
  Post(point, true);
  Deliver(1);
  // This time the top screen closes between press and release; the frame deletes it, and the
  // release reaches neither it nor the screen below.
  hud().topWindow()->isOpen = false;
  Play(kFrameTime);
  Release(point);
  EXPECT_EQ(InputEvents(), (std::vector<std::string>{"joining down", "joining closed", "joining deleted"}));

  events_.clear();
  // With the stack unchanged, both press and release reach the screen on top.
  Click(point);
  EXPECT_EQ(InputEvents(), (std::vector<std::string>{"below down", "below up"}));
}

TEST_F(MapHudInputTest, TheWheelKeysAndCharactersReachEveryScreen) {
  Open("below");
  Open("top");
  Play(kFrameTime);
  // One wheel notch down, a typed 'a' and a press and release of A go to both screens; each hears
  // the wheel as -120, the character as 97 and one key event, not two.
  const auto [x, y] = WindowPixel(kOnTheMap);
  testing_support::PostWheel(WindowId(), x, y, -1);
  testing_support::PostText(WindowId(), "a");
  testing_support::PostKey(WindowId(), SDL_SCANCODE_A, true);
  testing_support::PostKey(WindowId(), SDL_SCANCODE_A, false);
  Deliver(4);
  const std::vector<std::string> heard = InputEvents();
  for (const char* window : {"below", "top"}) {
    for (const std::string& event : {std::string(" wheel -120"), std::string(" char 97"), std::string(" key 97")})
      EXPECT_EQ(std::count(heard.begin(), heard.end(), window + event), 1) << window << event;
  }
}

TEST_F(MapHudInputTest, TheDebugKeyMakesEverySpellReady) {
  // With debug keys enabled, the press and release of the 4 key end the recharge of spells 0 and 3
  // alike.
  map().debugKeysEnabled = true;
  Spell(0).startRecharge();
  Spell(3).startRecharge();
  testing_support::PostKey(WindowId(), SDL_SCANCODE_4, true);
  testing_support::PostKey(WindowId(), SDL_SCANCODE_4, false);
  Deliver(2);
  EXPECT_FALSE(Spell(0).isRecharging());
  EXPECT_FALSE(Spell(3).isRecharging());
}

}  // namespace
