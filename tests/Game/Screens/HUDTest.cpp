// The HUD over a level of the running game, on a layout of its own: its
// counters, its window stack, the answers it gives the map about what a point
// of the screen hits, and over which screens it shows the level's spells.

#include "Game/Screens/HUD.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaves.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/HudLayout.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/ProbeWindow.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::HudLayout;
using testing_support::ProbeWindow;

// Twelve waves of their own and one that comes with the first, each of one
// unit of the sheets: a level naming a unit they lack is not played.
std::string TwelveWavesAndALinkedOne() {
  // A wave of one unit that starts on its own.
  const std::string wave = R"(<wave timeout="1" spawn="1"><e id="1"/></wave>)";
  // The linked wave comes with wave 0, so it adds no number to the count the HUD shows.
  std::string waves = wave + R"(<wave timeout="1" spawn="1" linked="0"><e id="1"/></wave>)";
  // Eleven more, twelve standing alone in all besides the linked one.
  for (int n = 1; n < 12; ++n) waves += wave;
  return waves;
}
// No building spot, and the thirteen waves above.
const std::string kLevel = testing_support::StraightRoadLevel(100, "", TwelveWavesAndALinkedOne());
// The second level of the second episode offers all five spells.
constexpr int kEpisodeWithAllSpells = 1;
constexpr int kLevelWithAllSpells = 1;

class HUDTest : public testing_support::WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    map().hud = std::make_unique<HUD>(map(), layout_.path());
    map().hud->readLevelInterface();
    ASSERT_TRUE(level().loadLevelText(kLevel, kEpisodeWithAllSpells, kLevelWithAllSpells));
  }

  KpMap& map() { return level().map(); }
  // SetUp has made the HUD, so this never dereferences null.
  HUD& hud() { return *map().hud; }

  // The text the HUD holds for the anchor; empty when it has none.
  base::WString TextOf(const base::WString& anchor) {
    // Returns the first text held for the anchor.
    for (const auto& [name, text] : hud().texts)
      if (name == anchor) return text;
    return {};
  }

  // The HUD owns the window once it is pushed; the returned reference lets the test set up the
  // window and stays valid while the HUD keeps it.
  ProbeWindow& Open(const std::string& name) {
    auto window = std::make_unique<ProbeWindow>(events_, name);
    ProbeWindow& opened = *window;
    hud().pushWindow(std::move(window));
    return opened;
  }

  // Every ProbeWindow writes its hooks here in the order they run, as in "first update" or "below
  // deleted".
  std::vector<std::string> events_;
  HudLayout layout_;
};

// play brings the level to a state, and anchor names the HUD text expected to read text
// afterwards.
struct CounterCase {
  const char* name;
  std::function<void(HUDTest&, KpMap&, testing_support::LevelRun&)> play;
  const char16_t* anchor;
  const char16_t* text;
};

void PrintTo(const CounterCase& c, std::ostream* out) { *out << c.name; }

class HUDCounterTest : public HUDTest, public ::testing::WithParamInterface<CounterCase> {};

// Until that many waves are through, each unit felled as it comes, so that
// a wave is through soon after it starts.
bool WavesThrough(KpMap& map, testing_support::LevelRun& run, int groups) {
  return run.runUntil(
      [&] {
        for (KpEnemy* unit : map.waves->enemies()) unit->damage(unit->health);
        return run.finishedGroups() == groups;
      },
      60.0f);
}

TEST_P(HUDCounterTest, ShowsTheValueAsThePlayerReadsIt) {
  const CounterCase& c = GetParam();
  // An ASSERT that fails inside play returns only from the lambda, so the text check still runs.
  c.play(*this, map(), level());
  EXPECT_EQ(TextOf(c.anchor), c.text);
}

// Life of 7.5 shows one decimal, and updateManaText has to be called because writing life directly
// does not refresh the text. After 11 finished waves the twelfth shows, and after 12 it stays
// 12/12. Gems show 40 plus 3. The shown coins start at 100 and move 4 towards 110 in one frame,
// giving 104.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDCounterTest,
    ::testing::Values(CounterCase{"WholeLifeAtTheStart", [](HUDTest&, KpMap&, testing_support::LevelRun&) {},
                                  u"text/mana", u"25/25"},
                      CounterCase{"LifeWithAHalfLeft",
                                  [](HUDTest&, KpMap& map, testing_support::LevelRun&) {
                                    map.life = 7.5f;
                                    map.hud->updateManaText();
                                  },
                                  u"text/mana", u"7.5/25"},
                      CounterCase{"FirstWaveOfTheTwelveThatStartOnTheirOwn",
                                  [](HUDTest&, KpMap&, testing_support::LevelRun&) {}, u"text/waves", u"Wave 1/12"},
                      CounterCase{"LastWaveWhileItRuns",
                                  [](HUDTest&, KpMap& map, testing_support::LevelRun& run) {
                                    ASSERT_TRUE(WavesThrough(map, run, 11));
                                  },
                                  u"text/waves", u"Wave 12/12"},
                      CounterCase{"LastWaveOnceEveryWaveIsThrough",
                                  [](HUDTest&, KpMap& map, testing_support::LevelRun& run) {
                                    ASSERT_TRUE(WavesThrough(map, run, 12));
                                  },
                                  u"text/waves", u"Wave 12/12"},
                      CounterCase{"GemsAsTheWalletGetsThem",
                                  [](HUDTest&, KpMap& map, testing_support::LevelRun&) {
                                    map.wallet->gems = 40;
                                    map.wallet->addGems(3);
                                  },
                                  u"text/crystals", u"43"},
                      // The coins roll towards the money by 4 a frame.
                      CounterCase{"CoinsAsTheyRollUp",
                                  [](HUDTest&, KpMap& map, testing_support::LevelRun& run) {
                                    map.wallet->addMoney(10);
                                    run.frame();
                                  },
                                  u"text/coins", u"104"}),
    testing_support::RowName());

TEST_F(HUDTest, TwoScreensOpenedInOneFrameJoinAtTheEndOfTheNextUpdateTheSecondOnTop) {
  ProbeWindow& first = Open("first");
  ProbeWindow& second = Open("second");
  // Pushed windows wait until the next update.
  EXPECT_EQ(hud().topWindow(), nullptr) << "not before the update";
  level().frame();
  ASSERT_EQ(hud().windows.size(), 2u);
  EXPECT_EQ(hud().windows[0].get(), &first);
  EXPECT_EQ(hud().topWindow(), &second);
  // A window does not run in the update in which it joins.
  EXPECT_EQ(events_, std::vector<std::string>{}) << "they run from the update after";
  level().frame();
  // Windows update from the bottom of the stack to the top.
  EXPECT_EQ(events_, (std::vector<std::string>{"first update", "second update"}));
}

TEST_F(HUDTest, AScreenClosingItselfIsDeletedInTheSameUpdateAfterEveryScreenRanAndHeardOfIt) {
  Open("below").closeInUpdate = true;
  Open("above");
  level().frame();
  events_.clear();
  level().frame();
  // Each window updates first, then the one that closed itself hears its closed hook and is
  // deleted, all within the same frame.
  EXPECT_EQ(events_, (std::vector<std::string>{"below update", "above update", "below closed", "below deleted"}));
  ASSERT_EQ(hud().windows.size(), 1u);
}

// Kept until then for a screen opened in its place that may be refused.
TEST_F(HUDTest, ClosingTheTopScreenTakesItOffAtOnceAndDeletesItAtTheNextUpdateWithoutItsClosedHook) {
  Open("below");
  Open("top");
  level().frame();
  events_.clear();
  // closeTopWindow removes the window from the stack at once with no hook; it is deleted at the
  // next update after the other windows run, and its closed hook never runs.
  hud().closeTopWindow();
  EXPECT_TRUE(events_.empty());
  ASSERT_EQ(hud().windows.size(), 1u);
  level().frame();
  EXPECT_EQ(events_, (std::vector<std::string>{"below update", "top deleted"}));
  hud().closeAllWindows();
  // closeAllWindows deletes the windows at once.
  EXPECT_EQ(events_, (std::vector<std::string>{"below update", "top deleted", "below deleted"}));
}

// item is what itemAt returns: a spell's index, -2 for a HUD button that is no selectable spell,
// and -1 for nothing; clicked is the name click returns, empty on a miss.
struct HitCase {
  const char* name;
  HudLayout::Point point;
  // Without a window, and with one open whose button lies on the pause
  // button.
  std::int32_t item;
  const char16_t* clicked;
  std::int32_t itemUnderWindow;
  const char16_t* clickedUnderWindow;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class HUDHitTest : public HUDTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HUDHitTest, AnswersForTheSpellsAndItsButtonsOnlyWhileNoScreenIsOpen) {
  const HitCase& c = GetParam();
  const auto x = static_cast<std::int32_t>(c.point.x);
  const auto y = static_cast<std::int32_t>(c.point.y);
  EXPECT_EQ(hud().itemAt(x, y), c.item);
  EXPECT_EQ(hud().click(x, y), c.clicked);

  // The window's 56 × 56 button at (770, 10) covers the pause button; it joins the stack on the
  // next frame.
  Open("screen").addButton(u"screen_button", 770.0f, 10.0f, 56.0f, 56.0f);
  level().frame();
  EXPECT_EQ(hud().itemAt(x, y), c.itemUnderWindow);
  EXPECT_EQ(hud().click(x, y), c.clickedUnderWindow);
}

// Under a window only the window's own button answers, as index 0; the last spell gives -2 because
// the tower boost cannot be selected without a tower, and a click on it returns no name.
INSTANTIATE_TEST_SUITE_P(Cases, HUDHitTest,
                         ::testing::Values(HitCase{"ThePauseButtonStandsForNoSpell", HudLayout::kPauseButton, -2,
                                                   u"pause_btn", 0, u"screen_button"},
                                           HitCase{"TheOptionsButtonStandsForNoSpell", HudLayout::kOptionsButton, -2,
                                                   u"options_btn", -1, u""},
                                           HitCase{"TheFirstSpell", HudLayout::SpellPlace(0), 0, u"s0", -1, u""},
                                           HitCase{"TheLastSpell", HudLayout::SpellPlace(4), -2, u"", -1, u""},
                                           HitCase{"NothingThere", {600.0f, 400.0f}, -1, u"", -1, u""}),
                         testing_support::RowName());

TEST_F(HUDTest, ARechargingSpellIsHitButCannotBeSelected) {
  HUDSpellButton& spell = *hud().spellButtons.at(1);
  spell.startRecharge();
  const HudLayout::Point place = HudLayout::SpellPlace(1);
  // A recharging spell gives -2 rather than its index.
  EXPECT_EQ(hud().itemAt(static_cast<std::int32_t>(place.x), static_cast<std::int32_t>(place.y)), -2);
}

TEST_F(HUDTest, EachSpellOfTheLevelTakesTheNextPlaceAndALockedOneNone) {
  ASSERT_EQ(hud().spellButtons.size(), 5u);
  // Button n holds spell n at place n.
  for (std::size_t n = 0; n < 5; ++n) {
    const HUDSpellButton& button = *hud().spellButtons[n];
    EXPECT_EQ(button.index, static_cast<std::int32_t>(n));
    EXPECT_EQ(button.spellId, static_cast<std::int32_t>(n));
    EXPECT_EQ(button.x, HudLayout::SpellPlace(static_cast<int>(n)).x);
    EXPECT_EQ(button.y, HudLayout::SpellPlace(static_cast<int>(n)).y);
  }
  // The first episode's fourth level offers the first three spells only.
  ASSERT_TRUE(level().loadLevelText(kLevel, 0, 3));
  ASSERT_EQ(hud().spellButtons.size(), 3u);
  hud().addSpellButton(4);
  hud().addSpellButton(77);
  EXPECT_EQ(hud().spellButtons.size(), 3u) << "a locked spell and one the table lacks get no place";
  // The third button, spell 2, is named s2.
  EXPECT_EQ(hud().spellButtons[2]->name, u"s2");
}

// state is the screen set on the map; levelInterfaceShown says whether the spells should appear
// over it.
struct DrawnStateCase {
  const char* name;
  int state;
  bool levelInterfaceShown;
};

void PrintTo(const DrawnStateCase& c, std::ostream* out) { *out << c.name; }

class HUDDrawTest : public HUDTest, public ::testing::WithParamInterface<DrawnStateCase> {
 protected:
  // The pixels of the HUD drawn alone, top row first.
  std::vector<std::uint32_t> DrawnHud() {
    auto& render = static_cast<render::RenderDX9&>(*game().GetRender());
    std::unique_ptr<render::RenderTarget> picture;
    EXPECT_EQ(render.CreateRenderTarget(kWidth, kHeight, &picture, true), QL_OK);
    if (!picture) return {};
    {
      render::Graphics graphics(*picture);
      const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      EXPECT_EQ(graphics.Clear(render::kClearColor, transparent, 1.0f, 0), QL_OK);
      hud().draw(graphics);
    }
    auto& device = *render.GetDevice();
    EXPECT_EQ(device.SetRenderTarget(picture->GetTexture()->GetDeviceTexture()), platform::DeviceResult::kOk);
    std::vector<std::uint32_t> pixels = device.ReadPixels({0, 0, kWidth, kHeight});
    EXPECT_EQ(device.SetRenderTarget(nullptr), platform::DeviceResult::kOk);
    return pixels;
  }

  // Counts the pixels whose top byte is not zero in the 60 × 60 square whose corner lies 30 up and
  // left of the centre; at() makes a square reaching past the picture fail.
  static int SeenPixels(const std::vector<std::uint32_t>& pixels, HudLayout::Point centre) {
    int seen = 0;
    for (int y = static_cast<int>(centre.y) - 30; y < static_cast<int>(centre.y) + 30; ++y)
      for (int x = static_cast<int>(centre.x) - 30; x < static_cast<int>(centre.x) + 30; ++x)
        if (pixels.at(static_cast<std::size_t>(y * kWidth + x)) >> 24 != 0) ++seen;
    return seen;
  }

  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
};

// Over the menus that fill the screen the level's spells are not drawn.
TEST_P(HUDDrawTest, ShowsTheSpellsOnlyOverALevel) {
  map().screenState = GetParam().state;
  const std::vector<std::uint32_t> pixels = DrawnHud();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
  // The first spell's place must hold visible pixels exactly when the state shows the level's
  // spells.
  EXPECT_EQ(SeenPixels(pixels, HudLayout::SpellPlace(0)) > 0, GetParam().levelInterfaceShown);
  EXPECT_EQ(SeenPixels(pixels, HudLayout::SpellPlace(4)) > 0, GetParam().levelInterfaceShown)
      << "the tower boost shows dimmed without a tower";
}

// Play, the pause menu and a won level show the spells; the splash and the full-screen menus do
// not.
INSTANTIATE_TEST_SUITE_P(States, HUDDrawTest,
                         ::testing::Values(DrawnStateCase{"Play", kScreenPlay, true},
                                           DrawnStateCase{"PauseMenu", kScreenPauseMenu, true},
                                           DrawnStateCase{"LevelWon", kScreenLevelWon, true},
                                           DrawnStateCase{"Splash", kScreenSplash, false},
                                           DrawnStateCase{"MainMenu", kScreenMainMenu, false},
                                           DrawnStateCase{"LevelSelect", kScreenLevelSelect, false},
                                           DrawnStateCase{"Episodes", kScreenEpisodes, false}),
                         testing_support::RowName());

}  // namespace
