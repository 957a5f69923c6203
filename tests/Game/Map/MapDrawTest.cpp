// The map's drawing on the running game: what a frame draws in which screen,
// the order of the level's layers, units and effects, the next-wave texts,
// and pictures of busy frames kept beside the tests for a person to judge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/OwnedPointers.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/LocalStrings.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MapDrawScene.h"
#include "Game/Map/MapDrawTexts.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/World/HeldParticleEffect.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "Game/World/MobShader.h"
#include "Game/World/ParticleEffect.h"
#include "tests/Support/BusiestMoment.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/GameDataRoot.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/SolidImage.h"
#include "tests/Support/TempFolder.h"
#include "tests/Support/WindowPicture.h"
#include "tests/Support/WorldAlone.h"
#include "tests/Support/WorldScenario.h"

namespace {

using Picture = std::vector<std::uint32_t>;

constexpr std::uint32_t kBlack = 0xFF000000u;

// Next-wave texts ---------------------------------------------------------

struct WaveTextCase {
  const char* name;
  float secondsLeft;
  const char16_t* key;
  const char16_t* seconds;  // appended to the key's text
};

void PrintTo(const WaveTextCase& row, std::ostream* out) { *out << row.name; }

class NextWaveTextTest : public ::testing::TestWithParam<WaveTextCase>, protected testing_support::InGameData {};

TEST_P(NextWaveTextTest, SaysTheWaveComesOrCountsTheWholeSeconds) {
  const WaveTextCase& row = GetParam();
  const base::WString expected = LocalStrings::Instance()->getString(row.key) + row.seconds;
  EXPECT_EQ(NextWaveText(row.secondsLeft), expected);
}

INSTANTIATE_TEST_SUITE_P(SecondsLeft, NextWaveTextTest,
                         ::testing::Values(WaveTextCase{"UnderASecond", 0.9f, u"game_incoming", u""},
                                           WaveTextCase{"ThreeAndABit", 3.7f, u"game_nextwave", u"3"},
                                           WaveTextCase{"ClockAlreadyPast", -0.5f, u"game_incoming", u""},
                                           WaveTextCase{"WaveLateBySeconds", -2.5f, u"game_incoming", u""},
                                           WaveTextCase{"TwelveSeconds", 12.0f, u"game_nextwave", u"12"}),
                         testing_support::RowName());

struct WaveTextPlaceCase {
  const char* name;
  float hintX;
  std::size_t index;
  float x;
  float y;
  std::int32_t anchorX;
};

void PrintTo(const WaveTextPlaceCase& row, std::ostream* out) { *out << row.name; }

// A hint 60 x 40 at y 200, on a map drawn twice as large and moved by
// (10, 20): the text's place is in screen units.
class NextWaveTextPlaceTest : public ::testing::TestWithParam<WaveTextPlaceCase> {};

TEST_P(NextWaveTextPlaceTest, StandsBesideItsHintAwayFromTheNearerSide) {
  const WaveTextPlaceCase& row = GetParam();
  KpFrameEntry hint;
  hint.x = row.hintX;
  hint.y = 200.0f;
  hint.width = 60.0f;
  hint.height = 40.0f;
  const NextWaveTextPlace place = PlaceNextWaveText(hint, row.index, 2.0f, 10.0f, 20.0f);
  EXPECT_FLOAT_EQ(place.x, row.x);
  EXPECT_FLOAT_EQ(place.y, row.y);
  EXPECT_EQ(place.anchorX, row.anchorX);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, NextWaveTextPlaceTest,
    ::testing::Values(
        // (511 + 30 + 32) x 2 + 10; (200 + 20) x 2 + 20.
        WaveTextPlaceCase{"LeftHalfWritesRightOfTheHint", 511.0f, 0, 1156.0f, 460.0f, render::kAnchorLeft},
        // (512 - 30 - 32) x 2 + 10.
        WaveTextPlaceCase{"RightHalfWritesLeftOfTheHint", 512.0f, 0, 910.0f, 460.0f, render::kAnchorRight},
        // (200 + 20 - 25) x 2 + 20: 25 map units higher than the first hint's.
        WaveTextPlaceCase{"SecondHintWritesHigher", 100.0f, 1, 334.0f, 410.0f, render::kAnchorLeft},
        // (700 - 30 - 32) x 2 + 10; (200 + 20 - 50) x 2 + 20.
        WaveTextPlaceCase{"ThirdHintOnTheRightWritesHigherStill", 700.0f, 2, 1286.0f, 360.0f, render::kAnchorRight}),
    testing_support::RowName());

// The map in the running game ---------------------------------------------

class MapSceneTest : public testing_support::WorldScenario {
 protected:
  KpMap& map() { return level().map(); }

  // The window's pixel of a design point.
  std::size_t PixelOf(float x, float y) const { return shown_.indexOf(x, y); }

  // One frame of the game as the window shows it, the world standing still.
  Picture Frame() {
    shown_ = testing_support::CaptureGameWindow(game());
    width_ = shown_.width;
    height_ = shown_.height;
    return shown_.pixels;
  }

  // The share of the design area's pixels that are not the cleared black.
  double LitShare(const Picture& picture) const {
    std::size_t lit = 0;
    std::size_t all = 0;
    for (int y = 0; y < 768; y += 8) {
      for (int x = 0; x < 1024; x += 8) {
        ++all;
        lit += picture[PixelOf(static_cast<float>(x), static_cast<float>(y))] != kBlack;
      }
    }
    return static_cast<double>(lit) / static_cast<double>(all);
  }

  void Save(const Picture& picture, const std::string& name) {
    EXPECT_TRUE(testing_support::SavePng(testFolder_ / name, picture, width_, height_)) << name;
  }

  bool QueuesEmpty() {
    return std::all_of(map().drawQueues.begin(), map().drawQueues.end(),
                       [](const std::vector<KpFrameEntry*>& queue) { return queue.empty(); });
  }

  testing_support::WindowPicture shown_;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(MapSceneTest, NothingAtAllIsDrawnBeforeTheResourcesLoad) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  ASSERT_NE(level().build(0, 10000), nullptr);
  map().popups->add(300.0f, 300.0f, KpPopup::kMoney);
  map().resourcesLoaded = false;

  const Picture picture = Frame();
  EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint32_t pixel) { return pixel == kBlack; }));
  EXPECT_TRUE(QueuesEmpty()) << "no tower queued a frame";
}

// The level's scene shows under the screens over a running level only; the
// popups show on every screen.
TEST_F(MapSceneTest, TheSceneShowsOnlyOnTheScreensOverARunningLevel) {
  struct Row {
    const char* name;
    int state;
    bool scene;
  };
  const Row rows[] = {
      {"play", kScreenPlay, true},
      {"level won", kScreenLevelWon, true},
      {"level lost", kScreenLevelLost, true},
      {"pause menu", kScreenPauseMenu, true},
      {"unlock message", kScreenUnlockMessage, true},
      {"gem offer", kScreenMapGemOffer, true},
      {"low life offer", kScreenLowLifeOffer, true},
      {"health purchase", kScreenHealthPurchase, true},
      {"main menu", kScreenMainMenu, false},
      {"episodes", kScreenEpisodes, false},
      {"level select", kScreenLevelSelect, false},
  };
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    map().screenState = row.state;
    map().popups->clear();
    map().popups->add(200.0f, 200.0f, KpPopup::kMoney);
    const Picture picture = Frame();
    if (row.scene)
      EXPECT_GT(LitShare(picture), 0.95);
    else
      EXPECT_LT(LitShare(picture), 0.05);
    EXPECT_NE(picture[PixelOf(200.0f, 200.0f)], kBlack) << "the popup's coin";
    EXPECT_TRUE(QueuesEmpty());
  }
}

// An open tower menu stands over the popups and the effects the map draws:
// a coin earned, an upgrade's words or its sparkle never cover its choices.
// Once a choice is pressed and the menu closes, the popup of that choice
// rises over it.
TEST_F(MapSceneTest, TheOpenTowerMenuStandsOverThePopupsAndTheEffects) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  KpTower* tower = level().build(0, 10000);
  ASSERT_NE(tower, nullptr);
  map().towerMenu = std::make_unique<KpTowerMenu>();
  KpTowerMenu& menu = *map().towerMenu;
  menu.openTowerMenu(tower);
  menu.centreX = tower->x;
  menu.centreY = tower->y;
  menu.update(KpTowerMenu::kPhaseSeconds * 1.5f);
  ASSERT_GE(menu.items.size(), 2u);
  const MenuPoint icon = menu.itemPlace(*menu.items[1]);
  // The pixels of the icon's face, round its middle.
  const auto face = [&](const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    for (float dy = -4.0f; dy <= 4.0f; dy += 2.0f)
      for (float dx = -4.0f; dx <= 4.0f; dx += 2.0f) pixels.push_back(picture[PixelOf(icon.x + dx, icon.y + dy)]);
    return pixels;
  };
  const std::vector<std::uint32_t> menuAlone = face(Frame());
  map().popups->add(icon.x, icon.y, KpPopup::kMoney);
  // The kind of the words an upgrade shows: no icon, only its text.
  constexpr int kUpgradeWords = 5;
  KpPopup* words = map().popups->add(icon.x - 14.0f, icon.y, kUpgradeWords);
  words->text = u"Range +6%";
  std::unique_ptr<ParticleEffect> sparkle = StartParticleEffect("upgrade", icon.x, icon.y, true);
  ASSERT_NE(sparkle, nullptr);
  sparkle->update(0.1f);
  map().fxEmitters.push_back(sparkle.release());
  const Picture open = Frame();
  Save(open, "tower_menu_over_popups_and_effects.png");
  EXPECT_EQ(face(open), menuAlone) << "the icon, over the popups and the sparkle";

  menu.close();
  const Picture closing = Frame();
  map().towerMenu.reset();
  const std::vector<std::uint32_t> popupsAlone = face(Frame());
  ASSERT_NE(menuAlone, popupsAlone) << "the popups and the icon show apart";
  EXPECT_EQ(face(closing), popupsAlone) << "the popups, over the closing menu";
}

// The frame list of level 1-3, which has a marked spot, with a unit of every
// kind queued and the hints of its first wave up: names tell the entries
// apart.
TEST_F(MapSceneTest, TheFrameListLaysTheLevelUnderOverAndBetweenTheUnits) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 2));
  ASSERT_TRUE(level().runUntil([&] { return !map().waveHints->empty(); }, 60.0f));
  const std::vector<KpFrameEntry*>& layers = map().mapImages->frames();
  KpFrameEntry* hidden = layers.front();
  hidden->visible = false;
  auto queue = [&](std::size_t index, const char16_t* name, float bottom) {
    auto* entry = new KpFrameEntry;
    entry->name = name;
    entry->bottom = bottom;
    map().drawQueues[index].push_back(entry);
  };
  queue(0, u"sprite", 0.0f);
  queue(1, u"far unit", 400.0f);
  queue(1, u"near unit", 200.0f);
  queue(1, u"tower", 300.0f);
  queue(1, u"unit beside the tower", 300.0f);
  queue(2, u"ground shadow", 0.0f);
  queue(3, u"high flyer", 500.0f);
  queue(3, u"low flyer", 100.0f);
  queue(4, u"flyer shadow", 0.0f);

  const MapFrameList list = TakeMapFrameList(map());
  hidden->visible = true;
  EXPECT_TRUE(QueuesEmpty());

  std::vector<base::WString> names;
  for (const auto& entry : list) names.push_back(entry->name);
  auto at = [&](const base::WString& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  // The queued entries by depth, stable among equals.
  const std::vector<base::WString> units = {u"sprite", u"ground shadow",         u"near unit",
                                            u"tower",  u"unit beside the tower", u"far unit"};
  for (std::size_t i = 1; i < units.size(); ++i) EXPECT_EQ(at(units[i]), at(units[i - 1]) + 1) << "entry " << i;
  EXPECT_LT(at(u"flyer shadow"), at(u"low flyer"));
  EXPECT_EQ(at(u"high flyer"), at(u"low flyer") + 1);

  // Each visible layer once, as a copy that never frees the level's image:
  // the ordinary ones under everything, the last of them lowest; scenery in
  // front ('^') and spot markers ("##") over the ground units and under the
  // flying ones, in their stored order.
  auto copyOf = [&](const KpFrameEntry& layer) {
    return static_cast<std::size_t>(std::find_if(list.begin(), list.end(),
                                                 [&](const auto& entry) {
                                                   return entry->name == layer.name && entry->image == layer.image &&
                                                          entry->x == layer.x && entry->y == layer.y;
                                                 }) -
                                    list.begin());
  };
  std::vector<std::size_t> under;
  std::vector<std::size_t> over;
  std::size_t front = 0;
  std::size_t markers = 0;
  for (const KpFrameEntry* layer : layers) {
    const std::size_t place = copyOf(*layer);
    if (layer == hidden) {
      EXPECT_EQ(place, list.size()) << "a hidden layer is left out";
      continue;
    }
    ASSERT_LT(place, list.size());
    EXPECT_NE(list[place].get(), layer);
    EXPECT_FALSE(list[place]->ownsImage);
    const bool isOver = layer->name.starts_with(u'^') || layer->name == u"##";
    front += layer->name.starts_with(u'^');
    markers += layer->name == u"##";
    (isOver ? over : under).push_back(place);
  }
  EXPECT_GT(under.size(), 2u);
  EXPECT_GT(front, 2u) << "level 1-3 has scenery in front of its units";
  EXPECT_GT(markers, 0u) << "level 1-3 has a marked spot";
  EXPECT_TRUE(std::is_sorted(under.rbegin(), under.rend()));
  EXPECT_LT(under.front(), at(u"sprite"));
  EXPECT_TRUE(std::is_sorted(over.begin(), over.end()));
  EXPECT_GT(over.front(), at(u"far unit"));
  EXPECT_LT(over.back(), at(u"flyer shadow"));

  // The wave hints come last, one for each.
  const std::size_t hints = map().waveHints->hints().size();
  for (std::size_t i = 0; i < hints; ++i)
    EXPECT_EQ(list[list.size() - hints + i]->image, map().waveHints->hints()[i]->image);
}

// Two units of the mob shader side by side, one of a warm fill and one of a
// white fill: each shows its own fill, the shader's color2 stays white, and
// the two are one draw.
TEST_F(MapSceneTest, UnitsOfDifferentFillsShowTheirFillsInOneDraw) {
  ASSERT_TRUE(level().loadCampaignLevel(0, 0, 0));
  auto& render = static_cast<render::RenderDX9&>(*game().GetRender());
  TMobShader* shader = game().getMobShader();
  ASSERT_NE(shader, nullptr);
  std::unique_ptr<render::Image> white = testing_support::MakeSolidImage(render, 16, 16, 0xFFFFFFFFu);
  ASSERT_NE(white, nullptr);
  constexpr float kWarm[4] = {1.0f, 0xB0 / 255.0f, 0x70 / 255.0f, 1.0f};
  constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  MapFrameList list;
  for (const float* fill : {kWarm, kWhite}) {
    auto unit = std::make_unique<KpFrameEntry>();
    unit->image = white.get();
    unit->shader = shader;
    std::copy(fill, fill + 4, unit->shaderConstants);
    unit->transform.Translate(fill == kWarm ? 300.0f : 400.0f, 300.0f);
    list.push_back(std::move(unit));
  }
  constexpr float kClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  ASSERT_TRUE(render.IsReadyToRender());
  ASSERT_EQ(render.BeginScene(), QL_OK);
  {
    render::Graphics graphics(render);
    EXPECT_EQ(graphics.Clear(render::kClearColor, kClear, 1.0f, 0), QL_OK);
    EXPECT_EQ(graphics.SetBlendMode(render::kBlendAlpha), QL_OK);
    DrawMapFrameList(graphics, map(), list);
  }
  ASSERT_EQ(render.EndScene(), QL_OK);
  ASSERT_EQ(render.ExecuteCommands(), QL_OK);
  EXPECT_EQ(render.GetReplayedDrawCount(), 1u);
  const math::Point4& colour2 = shader->GetColor2()->Get();
  EXPECT_TRUE(colour2.r == 1.0f && colour2.g == 1.0f && colour2.b == 1.0f && colour2.a == 1.0f);
  const Picture picture = testing_support::ReadGameWindow(game()).pixels;
  const auto shown = [&](std::uint32_t argb) { return std::count(picture.begin(), picture.end(), argb); };
  EXPECT_GT(shown(0xFFFFB070u), 100);
  EXPECT_GT(shown(0xFFFFFFFFu), 100);
}

// Without the units' shader, which could not be read, a unit is drawn by the
// plain one: an elder shows its warm tint all the same, pixel for pixel, and
// stands apart from the plain unit of its picture.
TEST_F(MapSceneTest, AnElderKeepsItsTintWithoutTheUnitsShader) {
  constexpr int kGloamling = 1;
  constexpr int kElderGloamling = 101;
  ASSERT_TRUE(level().loadCampaignLevel(0, 0, 0));
  auto& render = static_cast<render::RenderDX9&>(*game().GetRender());
  TMobShader* shader = map().mobShader;
  ASSERT_NE(shader, nullptr);
  KpEnemy& plain = testing_support::SpawnInFirstWave(map(), kGloamling);
  KpEnemy& elder = testing_support::SpawnInFirstWave(map(), kElderGloamling);
  level().step(0.5f);
  ASSERT_EQ(elder.state, KpEnemy::kWalking);
  // The unit alone, as the map's frame list draws it.
  const auto drawn = [&](const KpEnemy& unit, TMobShader* with) {
    map().mobShader = with;
    for (std::vector<KpFrameEntry*>& queue : map().drawQueues) DeleteAllPointers(queue);
    constexpr float kClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(render.BeginScene(), QL_OK);
    {
      render::Graphics graphics(render);
      EXPECT_EQ(graphics.Clear(render::kClearColor, kClear, 1.0f, 0), QL_OK);
      EXPECT_EQ(graphics.SetBlendMode(render::kBlendAlpha), QL_OK);
      unit.draw(graphics);
      MapFrameList list;
      for (std::vector<KpFrameEntry*>& queue : map().drawQueues) {
        for (KpFrameEntry* entry : queue) list.emplace_back(entry);
        queue.clear();
      }
      EXPECT_EQ(list.size(), 1u);
      DrawMapFrameList(graphics, map(), list);
    }
    EXPECT_EQ(render.EndScene(), QL_OK);
    EXPECT_EQ(render.ExecuteCommands(), QL_OK);
    map().mobShader = shader;
    return testing_support::ReadGameWindow(game()).pixels;
  };
  for (KpEnemy* unit : {&plain, &elder}) {
    unit->shownX = 500.0f;
    unit->shownY = 420.0f;
    unit->facingLeft = false;
  }
  const Picture throughItsShader = drawn(elder, shader);
  const Picture withoutIt = drawn(elder, nullptr);
  const Picture plainOne = drawn(plain, nullptr);
  const auto lit = std::count_if(withoutIt.begin(), withoutIt.end(), [](std::uint32_t argb) { return argb != kBlack; });
  EXPECT_GT(lit, 100) << "the elder shows";
  EXPECT_EQ(withoutIt, throughItsShader);
  EXPECT_NE(withoutIt, plainOne);
}

// The mark of the active speed button stands on the button of the game's
// speed, and nowhere else.
TEST_F(MapSceneTest, TheSpeedButtonMarkShowsOnTheActiveButton) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  level().step(1.0f);
  ASSERT_NE(map().activeButtonEmitter, nullptr);
  const KpButtonFrame* active = map().hud->findButton(u"play_btn_ac");
  ASSERT_NE(active, nullptr);
  const Picture marked = Frame();
  const std::unique_ptr<render::ParticleEmitter> mark = std::move(map().activeButtonEmitter);
  const Picture without = Frame();

  int onButton = 0;
  int elsewhere = 0;
  for (int y = 0; y < 768; y += 2) {
    for (int x = 0; x < 1024; x += 2) {
      const std::size_t at = PixelOf(static_cast<float>(x), static_cast<float>(y));
      if (marked[at] == without[at]) continue;
      const bool near = std::abs(static_cast<float>(x) - (active->x + active->width / 2.0f)) < 60.0f &&
                        std::abs(static_cast<float>(y) - (active->y + active->height / 2.0f)) < 60.0f;
      ++(near ? onButton : elsewhere);
    }
  }
  EXPECT_GT(onButton, 20);
  EXPECT_EQ(elsewhere, 0);
}

// With no button of the game's speed to stand on, the mark stays at the
// screen's corner: it is not drawn there.
TEST_F(MapSceneTest, TheSpeedButtonMarkWithoutItsButtonIsNotDrawn) {
  const testing_support::TempFolder noButtons;
  noButtons.WriteFile("ui/layers.xml", R"(<Layers><Layer name="text/waves" x="200" y="50" width="200" height="36"/>
</Layers>)");
  map().hud = std::make_unique<HUD>(map(), noButtons.Wide("ui"));
  map().hud->readLevelInterface();
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  level().step(1.0f);
  ASSERT_NE(map().activeButtonEmitter, nullptr);
  const Picture unplaced = Frame();
  const std::unique_ptr<render::ParticleEmitter> mark = std::move(map().activeButtonEmitter);
  EXPECT_TRUE(unplaced == Frame());
}

// The map's update is where a closed menu goes, never its drawing: an empty
// menu closes at its first update and is gone with it.
TEST_F(MapSceneTest, TheUpdateDeletesAMenuThatHasClosed) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  map().towerMenu = std::make_unique<KpTowerMenu>();
  Frame();
  EXPECT_NE(map().towerMenu, nullptr) << "the drawing deletes nothing";
  level().frame();
  EXPECT_EQ(map().towerMenu, nullptr);
}

// Pictures -----------------------------------------------------------------

// The first level in its third wave, a tower of each of the four lines by the
// road (put there, since the level offers only the first), firing at the
// units walking it.
TEST_F(MapSceneTest, PictureOfTheFirstLevelsThirdWaveUnderFire) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  const int towers[] = {10000, 20000, 30000, 40000};
  for (int i = 0; i < 4; ++i) {
    const KpProto* proto = map().protos->find(towers[i]);
    ASSERT_NE(proto, nullptr) << towers[i];
    ASSERT_NE(map().placeTower(*proto, *map().mapImages->spotFrames()[static_cast<std::size_t>(i)]), nullptr);
  }
  auto firing = [&] {
    return std::count_if(map().towers.begin(), map().towers.end(),
                         [](const KpTower* tower) { return tower->state == KpTower::kFiring; });
  };
  ASSERT_TRUE(level().runUntil(
      [&] { return map().waves->currentWave() >= 2 && map().waves->enemies().size() >= 3 && firing() >= 2; }, 300.0f));

  const Picture picture = Frame();
  Save(picture, "map_draw_1_1_third_wave.png");
  EXPECT_TRUE(QueuesEmpty());
  EXPECT_GT(LitShare(picture), 0.99);
}

// A build menu opened by a click on a free spot of the first level, then a
// tower's menu by a click on the tower beside it; each changes the picture
// around its centre.
TEST_F(MapSceneTest, PicturesOfTheMenusOnASpotAndOnATower) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  map().wallet->addMoney(1000);
  KpTower* tower = level().build(1, 10000);
  ASSERT_NE(tower, nullptr);
  level().step(1.0f);
  const Picture bare = Frame();
  auto open = [&](float x, float y, int kind, const std::string& name) {
    map().onPress(static_cast<int>(x), static_cast<int>(y));
    map().onClick(static_cast<int>(x), static_cast<int>(y));
    ASSERT_NE(map().towerMenu, nullptr) << name;
    EXPECT_EQ(map().towerMenu->kind, kind);
    level().step(0.5f);
    ASSERT_NE(map().towerMenu, nullptr) << name;
    EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kOpen);
    const Picture picture = Frame();
    Save(picture, name);
    int changed = 0;
    for (float v = y - 80.0f; v < y + 80.0f; v += 4.0f)
      for (float u = x - 80.0f; u < x + 80.0f; u += 4.0f) changed += picture[PixelOf(u, v)] != bare[PixelOf(u, v)];
    EXPECT_GT(changed, 100) << name;
  };
  const KpFrameEntry& freeSpot = *map().mapImages->spotFrames()[0];
  open(freeSpot.x + freeSpot.width * 0.5f, freeSpot.y + freeSpot.height * 0.5f, KpTowerMenu::kBuild,
       "map_draw_1_1_build_menu.png");
  map().towerMenu->close();
  level().step(0.5f);
  open(tower->x, tower->y, KpTowerMenu::kTower, "map_draw_1_1_tower_menu.png");
}

// A Cinder Cannon made a Thunder Bell a moment after its third tier, with a
// press on the ring: the words over it weigh its numbers against the daze
// and the blast it brings, and stand alone.
TEST_F(MapSceneTest, TheWordsOfAMasteryTellWhatItsShotsBring) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 4));
  map().wallet->addMoney(1000);
  const int spot = 1;
  ASSERT_NE(level().build(spot, 20000), nullptr);
  ASSERT_TRUE(level().upgrade(spot, 20002));
  KpTower& tower = *level().towerOn(spot);
  map().onPress(static_cast<int>(tower.x), static_cast<int>(tower.y));
  map().onClick(static_cast<int>(tower.x), static_cast<int>(tower.y));
  level().step(0.5f);
  int bell = -1;
  for (const auto& item : map().towerMenu->items)
    if (item->proto && item->proto->id == 20100) bell = item->id;
  const std::optional<testing_support::DesignPoint> at = testing_support::MenuItemPoint(map(), bell);
  ASSERT_TRUE(at.has_value());
  map().onPress(static_cast<int>(at->x), static_cast<int>(at->y));
  map().onClick(static_cast<int>(at->x), static_cast<int>(at->y));
  ASSERT_EQ(tower.getTierProto()->id, 20100);
  level().step(0.5f);
  Save(Frame(), "map_draw_thunder_bell_words.png");
  const std::vector<KpPopup*>& popups = map().popups->popups();
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups.back()->text, u"Range -10%\nDamage -21%\nRate of fire -31%\n+ Strikes all around\n+ Dazes the Dusk");
  EXPECT_EQ(std::count_if(popups.begin(), popups.end(),
                          [&](const KpPopup* popup) { return popup->kind == popups.back()->kind; }),
            1)
      << "the words of the third tier, bought a moment before, give way";
}

// A tower's reach is drawn with the level, under the HUD: on the spot of the
// third road of the saltcliffs nearest the pause button, the ring of a wide
// tower reaches under it and leaves it as it was.
TEST_F(MapSceneTest, TheReachOfATowerStaysUnderTheHudButtons) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 1, 2));
  map().wallet->addMoney(100000);
  // Not the play button, which the speed mark's particles play over.
  const KpButtonFrame* pause = nullptr;
  for (const auto& button : map().hud->buttons)
    if (button->name == u"pause_btn") pause = button.get();
  ASSERT_NE(pause, nullptr);
  // The spot nearest the button.
  int nearest = 0;
  float distance = 1e9f;
  const auto& spots = map().mapImages->spotFrames();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const float d = std::hypot(spots[i]->x + spots[i]->width / 2 - (pause->x + pause->width / 2),
                               spots[i]->y + spots[i]->height / 2 - (pause->y + pause->height / 2));
    if (d < distance) {
      distance = d;
      nearest = static_cast<int>(i);
    }
  }
  map().wallet->gems = 100;
  level().buySpot(nearest);
  KpTower* tower = nullptr;
  for (const int id : {40000, 30000, 20000, 10000})
    if (!tower) tower = level().build(nearest, id);
  ASSERT_NE(tower, nullptr);
  ASSERT_GT(tower->getTierProto()->range * 0.5f, distance) << "the reach comes under the button";
  level().step(1.0f);
  const Picture bare = Frame();
  map().onPress(static_cast<int>(tower->x), static_cast<int>(tower->y));
  map().onClick(static_cast<int>(tower->x), static_cast<int>(tower->y));
  ASSERT_NE(map().towerMenu, nullptr);
  level().step(0.5f);
  const Picture picture = Frame();
  Save(picture, "map_draw_reach_under_the_buttons.png");
  // The button is a disc; the map shows at the corners of its box.
  const float centreX = pause->x + pause->width / 2;
  const float centreY = pause->y + pause->height / 2;
  const float inside = pause->width / 2 - 4;
  int changedOnButton = 0;
  for (float y = centreY - inside; y < centreY + inside; y += 2)
    for (float x = centreX - inside; x < centreX + inside; x += 2)
      if (std::hypot(x - centreX, y - centreY) < inside)
        changedOnButton += picture[PixelOf(x, y)] != bare[PixelOf(x, y)];
  EXPECT_EQ(changedOnButton, 0);
}

// A hurt unit walking just under the HUD's counter of the waves: its health
// bar, which would stand over the counter, shows beside it, and the counter
// shows nothing of it through its dusk.
TEST_F(MapSceneTest, AUnitsHealthBarKeepsOffTheHudsCounters) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 1, 0));
  const KpFrameEntry* counter = nullptr;
  for (const auto& image : map().hud->images)
    if (image->name == u"plate_waves") counter = image.get();
  ASSERT_NE(counter, nullptr);
  KpEnemy& unit = testing_support::SpawnInFirstWave(map(), 1);
  unit.shownX = unit.x = counter->x + counter->width / 2;
  unit.shownY = unit.y = counter->y + counter->height;
  unit.damage(1.0f);
  std::optional<math::Rect> bar = unit.healthBar();
  ASSERT_TRUE(bar.has_value());
  // Its bar's lower half over the counter's lower edge.
  const float rise = counter->y + counter->height - bar->height / 2 - bar->y;
  unit.shownY = unit.y = unit.shownY + rise;
  bar = unit.healthBar();
  ASSERT_TRUE(bar && bar->y < counter->y + counter->height) << "the bar would stand over the counter";
  const Picture shown = Frame();
  Save(shown, "map_draw_health_bar_under_the_counter.png");
  unit.healthBarTime = 0.0f;
  const Picture bare = Frame();
  int changedOnCounter = 0;
  int changedBeside = 0;
  for (float y = counter->y; y < counter->y + counter->height + 2 * bar->height; y += 1.0f) {
    for (float x = bar->x; x < bar->x + bar->width; x += 1.0f) {
      const bool changed = shown[PixelOf(x, y)] != bare[PixelOf(x, y)];
      (y < counter->y + counter->height ? changedOnCounter : changedBeside) += changed;
    }
  }
  EXPECT_EQ(changedOnCounter, 0);
  EXPECT_GT(changedBeside, 0) << "the bar shows under the counter";
}

// Units falling together, as under one blast, pay one sum where they fell:
// the player reads one number, not a heap of them on top of each other.
TEST_F(MapSceneTest, TheCoinsOfUnitsFallingTogetherReadAsOneSum) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 1, 0));
  const auto before = map().wallet->money;
  std::vector<KpEnemy*> fallen;
  for (int k = 0; k < 4; ++k) {
    KpEnemy& unit = testing_support::SpawnInFirstWave(map(), 1);
    unit.shownX = unit.x = 560.0f + 14.0f * static_cast<float>(k);
    unit.shownY = unit.y = 560.0f + 8.0f * static_cast<float>(k % 2);
    fallen.push_back(&unit);
  }
  for (KpEnemy* unit : fallen) unit->damage(unit->health);
  level().step(0.2f);
  Save(Frame(), "map_draw_coins_of_units_falling_together.png");
  const std::vector<KpPopup*>& popups = map().popups->popups();
  const auto coins =
      std::count_if(popups.begin(), popups.end(), [](const KpPopup* popup) { return popup->kind == KpPopup::kMoney; });
  EXPECT_EQ(coins, 1);
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups.front()->coins, map().wallet->money - before) << "every unit's coins in the one sum";
}

// The first level before its first wave: the hint where the wave will come
// in, the seconds left written beside it.
TEST_F(MapSceneTest, PictureOfTheFirstLevelWaitingForItsFirstWave) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
  ASSERT_TRUE(level().runUntil([&] { return !map().waveHints->empty(); }, 60.0f));
  ASSERT_GT(map().waveHints->nextWaveTime - map().waves->elapsed(), 1.0f) << "the count is still running";

  const Picture picture = Frame();
  Save(picture, "map_draw_1_1_first_wave_hint.png");
  EXPECT_TRUE(QueuesEmpty());
}

// The campaign at its busiest moment, a walking unit selected: its marker
// shows where it stands.
TEST_F(MapSceneTest, PictureOfTheCampaignsBusiestMoment) {
  ASSERT_TRUE(testing_support::PlayToBusiestMoment(level()));
  // The replay comes to the very crowd that the play of every level found
  // at its peak, however large the campaign's waves make it.
  EXPECT_EQ(testing_support::Crowd(map()), testing_support::BusiestCrowd());
  const auto& units = map().waves->enemies();
  const auto walking =
      std::find_if(units.begin(), units.end(), [](const KpEnemy* unit) { return unit->state == KpEnemy::kWalking; });
  ASSERT_NE(walking, units.end());
  // The coin counter rolls on with every frame; it stands still once it
  // shows the money.
  map().wallet->displayedMoney = map().wallet->money;
  // The world stands still between the two pictures, as behind the pause
  // menu, and the effects that step on at every update, even one that takes
  // no time, are put out.
  map().screenState = kScreenPauseMenu;
  for (ParticleEffect* effect : map().fxEmitters)
    if (effect->emitter()) effect->emitter()->SetState(render::ParticleEmitter::kStopped);
  for (render::ParticleEmitter* emitter : map().towerEmitters) emitter->SetState(render::ParticleEmitter::kStopped);
  const Picture unselected = Frame();
  // What changes between two such frames without a selection is not the
  // marker's doing.
  const Picture again = Frame();
  map().selectedUnit = *walking;

  const Picture picture = Frame();
  Save(picture, "map_draw_busiest.png");
  EXPECT_TRUE(QueuesEmpty());
  EXPECT_GT(LitShare(picture), 0.99);
  // The marker is the only change, over the unit: above its place by the
  // offset of its sprite's reference frame, never in a corner.
  const std::size_t near = PixelOf((*walking)->x, (*walking)->y);
  const int unitX = static_cast<int>(near % static_cast<std::size_t>(width_));
  const int unitY = static_cast<int>(near / static_cast<std::size_t>(width_));
  int changed = 0;
  int changedAway = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      if (picture[at] == unselected[at] || unselected[at] != again[at]) continue;
      ++changed;
      changedAway += std::abs(x - unitX) > 80 || y > unitY + 20 || y < unitY - 200;
    }
  }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(changedAway, 0);
}

}  // namespace
