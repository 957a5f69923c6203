// The spell buttons of a level of the running game: the countdown in the
// world's steps, the seconds they show, the refill bought with gems and the
// tower boost that waits for a tower.

#include "Game/Screens/HUDSpellButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpellTable.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/HudLayout.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::HudLayout;

// A level with one building spot, which the tower boost test builds on as spot 0, and one wave of
// a single unit.
const std::string kLevel = testing_support::StraightRoadLevel(500, R"(<spot x="300" y="330"/>)",
                                                              R"(<wave timeout="1000" spawn="1"><e id="1"/></wave>)");
// The second level of the second episode offers all five spells.
constexpr int kEpisodeWithAllSpells = 1;
constexpr int kLevelWithAllSpells = 1;
// Spell 0 recharges for 30 seconds and refills for 10 gems.
constexpr int kFlare = 0;
constexpr float kFlareCooldown = 30.0f;
// Thirty seconds at sixty world steps a second.
constexpr std::int64_t kFlareCooldownSteps = 1800;
// Index of the fifth and last button, the spell that stays unselectable until a tower stands.
constexpr int kTowerBoost = 4;
// The upgrade that halves the refill.
constexpr int kRechargeDiscount = 28;

// Each test starts with the HUD built from the test layout before the level is loaded, and SetUp
// checks that the level gave all five spell buttons.
class HUDSpellButtonTest : public testing_support::WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    map().hud = std::make_unique<HUD>(map(), layout_.path());
    map().hud->readLevelInterface();
    ASSERT_TRUE(level().loadLevelText(kLevel, kEpisodeWithAllSpells, kLevelWithAllSpells));
    ASSERT_EQ(map().hud->spellButtons.size(), 5u);
  }

  KpMap& map() { return level().map(); }
  // at() makes an index past the buttons throw and fail the test instead of reading past the
  // vector.
  HUDSpellButton& Button(int index) { return *map().hud->spellButtons.at(static_cast<std::size_t>(index)); }
  // A click on the middle of the button's place.
  bool ClickOn(HUDSpellButton& button) {
    // The float centre is truncated to whole pixels before the click.
    return button.click(static_cast<std::int32_t>(button.x), static_cast<std::int32_t>(button.y));
  }
  // Searches the map's spell table by spellId and returns a mutable reference, so tests can change
  // a spell's price; a missing id throws and fails the test.
  SpellDef& Spell(int spellId) {
    for (const auto& spell : map().spells->spells())
      if (spell->spellId == spellId) return *spell;
    throw std::out_of_range("no such spell");
  }

  // Writes the layout files whose path SetUp hands to the HUD.
  HudLayout layout_;
  // Outlives the game, which logs as it ends.
  std::vector<base::WString> log_;
};

// The frames a player's machine may give: the recharge counts only the
// steps the world takes, so that a 30 s cooldown ends after 1800 steps
// however the frames and the speed divide them, and a paused game keeps it.
struct FramesCase {
  const char* name;
  // Set on the map before the recharge starts; at 2 each second of frames counts as two seconds of
  // world time.
  float gameSpeed;
  // Turned into a frame rate by rounding its inverse, so 1/144 gives 144 frames a second.
  float frameSeconds;
  // One frame this long first: the world lets go of what the step cap
  // does not take.
  float stallSeconds;
};

// Lets gtest print the case by its name.
void PrintTo(const FramesCase& c, std::ostream* out) { *out << c.name; }

class SpellRechargeTest : public HUDSpellButtonTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(SpellRechargeTest, EndsAfterItsCooldownInTheWorldsStepsWhateverTheFrames) {
  const FramesCase& c = GetParam();
  HUDSpellButton& flare = Button(kFlare);
  std::int64_t steps = 0;
  std::int64_t readyAfter = 0;
  // Runs before each world step, stall steps included, and records how many steps had been taken
  // when the flare was first found ready; with 1800 steps to run, the call before step 1801 sees
  // it ready and stores 1800, and the zero check keeps that first value.
  map().beforeWorldStep = [&] {
    if (readyAfter == 0 && !flare.isRecharging()) readyAfter = steps;
    ++steps;
  };
  map().gameSpeed = c.gameSpeed;
  flare.startRecharge();
  // A full 30 s shows 31, because an exact whole number of seconds shows one more, as the rounding
  // test below traces.
  ASSERT_EQ(flare.shownSeconds(), 31);
  // The stall frame runs before the frame rate is set, with the step counter already listening.
  if (c.stallSeconds > 0.0f) map().update(c.stallSeconds);
  level().setFrames(static_cast<int>(std::lround(1.0f / c.frameSeconds)));
  // Limited to 60 s, twice the cooldown, so a recharge that never ends fails the test instead of
  // running on.
  ASSERT_TRUE(level().runUntil([&] { return readyAfter > 0; }, 2.0f * kFlareCooldown));
  // The callback holds references to locals of this test, so it is cleared before they go out of
  // scope.
  map().beforeWorldStep = {};
  EXPECT_EQ(readyAfter, kFlareCooldownSteps);
  EXPECT_TRUE(flare.selectable());
}

// The last case gives frames of a third of a second at double speed, about 40 steps' worth of
// world time each.
INSTANTIATE_TEST_SUITE_P(Frames, SpellRechargeTest,
                         ::testing::Values(FramesCase{"SixtyASecond", 1.0f, 1.0f / 60.0f, 0.0f},
                                           FramesCase{"ThirtyASecondFast", 2.0f, 1.0f / 30.0f, 0.0f},
                                           FramesCase{"HundredFortyFourASecondFast", 2.0f, 1.0f / 144.0f, 0.0f},
                                           FramesCase{"AfterAStallOfTwoSeconds", 1.0f, 1.0f / 60.0f, 2.0f},
                                           FramesCase{"ThreeASecondFast", 2.0f, 1.0f / 3.0f, 0.0f}),
                         testing_support::RowName());

TEST_F(HUDSpellButtonTest, APausedGameKeepsTheRechargeAndShowsItsSeconds) {
  HUDSpellButton& flare = Button(kFlare);
  flare.startRecharge();
  // elapsed counts down the seconds left, starting at the full cooldown.
  ASSERT_EQ(flare.elapsed, kFlareCooldown);
  map().gameSpeed = 0.0f;
  // At speed 0 a one-second step takes no time off.
  level().step(1.0f);
  EXPECT_EQ(flare.elapsed, kFlareCooldown);
  map().gameSpeed = 2.0f;
  level().step(1.0f);
  // At speed 2 one second of frames takes two seconds off, leaving 28, which shows as 29.
  EXPECT_FLOAT_EQ(flare.elapsed, kFlareCooldown - 2.0f);
  EXPECT_EQ(flare.shownSeconds(), 29);
  EXPECT_TRUE(flare.isRecharging());
}

TEST_F(HUDSpellButtonTest, ARechargeThatRunsOutMakesTheSpellReadyWithOneSparkle) {
  HUDSpellButton& flare = Button(kFlare);
  flare.startRecharge();
  // One step short of the cooldown: 1799 steps.
  for (std::int64_t step = 1; step < kFlareCooldownSteps; ++step) flare.stepRecharge();
  ASSERT_TRUE(flare.isRecharging());
  // A frame of a whole second is passed to update, yet only world steps count down.
  flare.update(1.0f);
  ASSERT_TRUE(flare.isRecharging()) << "frames alone do not recharge";
  flare.stepRecharge();
  EXPECT_FALSE(flare.isRecharging());
  EXPECT_EQ(flare.elapsed, 0.0f);
  ASSERT_TRUE(flare.readyEffect) << "the sparkle starts";
  // Up to two seconds of frames at 60 a second for the sparkle to end; the loop stops as soon as
  // it has.
  for (int frame = 0; frame < 120 && flare.readyEffect; ++frame) flare.update(1.0f / 60.0f);
  EXPECT_FALSE(flare.readyEffect) << "and plays once";
  EXPECT_TRUE(flare.selectable());
}

TEST_F(HUDSpellButtonTest, AnUpgradedCooldownStartsTheRechargeShorter) {
  // The spellwright's first step takes a tenth off every spell's cooldown.
  map().profile->setUpgradeLevel(24, 0);
  HUDSpellButton& flare = Button(kFlare);
  flare.startRecharge();
  // 30 s less a tenth is 27 s.
  EXPECT_FLOAT_EQ(flare.elapsed, 27.0f);
}

TEST_F(HUDSpellButtonTest, ShowsTheWholeSecondsLeftRoundedUp) {
  const struct {
    float remaining;
    int shown;
  } cases[] = {{0.2f, 1}, {1.0f, 2}, {2.3f, 3}, {3.0f, 4}, {29.99f, 30}};
  HUDSpellButton& flare = Button(kFlare);
  for (const auto& c : cases) {
    // Written straight into the countdown without starting a recharge.
    flare.elapsed = c.remaining;
    EXPECT_EQ(flare.shownSeconds(), c.shown) << c.remaining;
  }
}

// One purchase: the spell's refill price, whether the discount is owned, whether the button offers
// a refill, the gems held, and what the click is expected to leave.
struct RefillCase {
  const char* name;
  int price;
  bool discountOwned;
  bool refillOffered;
  int gems;
  bool bought;
  int gemsAfter;
};

void PrintTo(const RefillCase& c, std::ostream* out) { *out << c.name; }

class SpellRefillTest : public HUDSpellButtonTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(SpellRefillTest, BuysTheRefillWhenTheGemsCoverItsPrice) {
  const RefillCase& c = GetParam();
  // Writes the price into the spell table itself, through the mutable reference.
  Spell(kFlare).instantPrice = c.price;
  if (c.discountOwned) map().profile->setUpgradeLevel(kRechargeDiscount, 0);
  // Emptied first, so the wallet holds exactly the case's gems after addGems.
  map().wallet->gems = 0;
  map().wallet->addGems(c.gems);
  HUDSpellButton& flare = Button(kFlare);
  flare.features.instantRecharge = c.refillOffered;
  // What a shortage offers instead has a test of its own.
  flare.features.gemShopOffer = false;
  flare.startRecharge();
  EXPECT_FALSE(ClickOn(flare)) << "a refill never selects in the same question";
  // Only a bought refill ends the recharge.
  EXPECT_EQ(flare.isRecharging(), !c.bought);
  EXPECT_EQ(map().wallet->gems, c.gemsAfter);
  EXPECT_EQ(map().profile->getGems(), c.gemsAfter) << "the profile keeps the gems";
  EXPECT_EQ(map().screenState, kScreenPlay);
  // The second click selects only when the first one bought the refill.
  EXPECT_EQ(ClickOn(flare), c.bought) << "a refill bought leaves it ready for the next question";
}

// A discounted price of 25 halves to 12, so 12 gems buy it and 11 do not; with the refill switched
// off, 100 gems stay untouched.
INSTANTIATE_TEST_SUITE_P(Cases, SpellRefillTest,
                         ::testing::Values(RefillCase{"FullPrice", 25, false, true, 25, true, 0},
                                           RefillCase{"FullPriceShortByOne", 25, false, true, 24, false, 24},
                                           RefillCase{"DiscountHalvesRoundingDown", 25, true, true, 12, true, 0},
                                           RefillCase{"DiscountShortByOne", 25, true, true, 11, false, 11},
                                           RefillCase{"SwitchedOff", 25, false, false, 100, false, 100}),
                         testing_support::RowName());

TEST_F(HUDSpellButtonTest, TooFewGemsOfferTheGemShopOnlyWhenTheOfferIsSwitchedOn) {
  // Three gems, fewer than the flare's refill price of 10.
  map().wallet->gems = 3;
  HUDSpellButton& flare = Button(kFlare);
  flare.startRecharge();
  flare.features.gemShopOffer = false;
  // With the offer off, a short click opens nothing and leaves the game playing.
  EXPECT_FALSE(ClickOn(flare));
  EXPECT_TRUE(map().hud->pendingWindows.empty());
  EXPECT_EQ(map().screenState, kScreenPlay);

  flare.features.gemShopOffer = true;
  // With the offer on, the same click queues one window, switches to the gem offer screen and sets
  // the game speed to 0.
  EXPECT_FALSE(ClickOn(flare));
  EXPECT_EQ(map().hud->pendingWindows.size(), 1u);
  EXPECT_EQ(map().screenState, kScreenMapGemOffer);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_TRUE(map().hud->findButton(u"pause_btn_ac")->visible) << "the speed buttons show the pause";
  EXPECT_TRUE(flare.isRecharging());
  // The offer neither refills the spell nor takes gems.
  EXPECT_EQ(map().wallet->gems, 3);
}

TEST_F(HUDSpellButtonTest, TheTowerBoostWaitsForATower) {
  HUDSpellButton& boost = Button(kTowerBoost);
  EXPECT_FALSE(boost.selectable());
  EXPECT_FALSE(ClickOn(boost));
  // Builds on the level's only spot, spot 0.
  ASSERT_TRUE(level().build(0, 10000));
  EXPECT_TRUE(boost.selectable());
  EXPECT_TRUE(ClickOn(boost));
}

TEST_F(HUDSpellButtonTest, TheHitBoxIs70WideAndShapedLikeTheIconEdgesIncluded) {
  HUDSpellButton& flare = Button(kFlare);
  const render::Image& icon = *Spell(kFlare).image1;
  // The icon is drawn 70 wide and its height keeps the icon's proportions, so a 100 × 80 icon
  // gives a half height of 28.
  const float halfHeight = 35.0f * static_cast<float>(icon.GetHeight()) / static_cast<float>(icon.GetWidth());
  const auto at = [&](float dx, float dy) {
    return flare.contains(static_cast<std::int32_t>(flare.x + dx), static_cast<std::int32_t>(flare.y + dy));
  };
  // Points on the edges count as hits, one pixel past them does not.
  EXPECT_TRUE(at(-35.0f, 0.0f));
  EXPECT_TRUE(at(35.0f, 0.0f));
  EXPECT_FALSE(at(36.0f, 0.0f));
  EXPECT_TRUE(at(0.0f, halfHeight));
  EXPECT_FALSE(at(0.0f, halfHeight + 1.0f));
}

TEST_F(HUDSpellButtonTest, HoverGrowsTheButtonToATenthMoreAndLeavingShrinksItBack) {
  HUDSpellButton& flare = Button(kFlare);
  flare.onMouseMove(static_cast<std::int32_t>(flare.x), static_cast<std::int32_t>(flare.y));
  // Growth runs at half a unit a second: 0.1 s gives 1.05.
  flare.update(0.1f);
  EXPECT_FLOAT_EQ(flare.scale, 1.05f);
  flare.update(0.2f);
  // A further 0.2 s would reach 1.15, but growth stops at 1.1.
  EXPECT_FLOAT_EQ(flare.scale, 1.1f);
  flare.onMouseMove(0, 0);
  flare.update(0.05f);
  // Shrinking runs at one unit a second, so 0.05 s takes 1.1 back to 1.05, and a whole second
  // stops at 1.0.
  EXPECT_FLOAT_EQ(flare.scale, 1.05f);
  flare.update(1.0f);
  EXPECT_FLOAT_EQ(flare.scale, 1.0f);
}

// The dimmed picture covers the share of the cooldown still to run: a
// prototype without a cooldown cannot give that share, and says so once.
TEST_F(HUDSpellButtonTest, ACooldownOfZeroIsReportedOnceAndDrawnWithoutDividingByIt) {
  // The recording output writes into log_, which outlives the game and its closing log lines.
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  // The prototype library hands out const prototypes, so the cast is needed to zero this one's
  // cooldown.
  const_cast<KpProto*>(map().protos->find(Spell(kFlare).protoId))->cooldown = 0.0f;
  HUDSpellButton& flare = Button(kFlare);
  flare.pressed = 1;
  // Puts the button pressed with 5 s left, so that draw works out the share of the cooldown still
  // to run.
  flare.elapsed = 5.0f;
  std::unique_ptr<render::RenderTarget> picture;
  ASSERT_EQ(game().GetRender()->CreateRenderTarget(1024, 768, &picture, true), QL_OK);
  // Two frames, each with its own Graphics, so that a report made on every draw would be counted
  // twice.
  for (int frame = 0; frame < 2; ++frame) {
    render::Graphics graphics(*picture);
    flare.draw(graphics);
  }
  // Exactly one log line may mention the missing cooldown after both draws.
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const base::WString& line) { return line.find(u"no cooldown") != line.npos; }),
            1);
}

}  // namespace
