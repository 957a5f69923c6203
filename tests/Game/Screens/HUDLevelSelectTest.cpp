// The level select in the running game, played with the mouse: the plates
// show each level's state, tabs switch the difficulty, an open plate starts
// its level, and the hardcore buttons open the hardcore levels or tell how
// many stars they need.

#include "Game/Screens/HUDLevelSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/MathAABB.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Platform/GraphicsTexture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/TabCentre.h"
#include "tests/Support/WindowPicture.h"

namespace {

using testing_support::DesignPoint;

constexpr int kEasy = 0;
constexpr int kNormal = 1;
constexpr int kHardcore = 3;

class HUDLevelSelectTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    Deliver(8);
  }

  KpMap& map() { return *game().getMap(); }
  PlayerProfile& profile() { return *map().profile; }

  void Stars(int level, int mode, int stars) {
    LevelResult result;
    result.stars = stars;
    profile().storeLevelResult(0, level, mode, result);
  }

  HUDLevelSelect& Open(int episode, int mode) {
    map().episodeIndex = episode;
    map().difficultyMode = mode;
    map().hud->openLevelSelect();
    Play(kFrameTime);
    auto* screen = dynamic_cast<HUDLevelSelect*>(map().hud->topWindow());
    EXPECT_NE(screen, nullptr);
    return *screen;
  }

  // Whether the game holds its loading picture with its pixels. It is found
  // through the textures' cache: made here first, it waits for pixels nobody
  // fills and goes again at the return.
  bool LoadingPictureFilled() {
    std::unique_ptr<render::Image> picture;
    return game().GetRender()->CreateImageFilledWhenDrawn(u"kp/data/loading", &picture) == QL_OK &&
           !picture->GetTexture()->WaitsForPixels();
  }
  // The device texture of the atlas that level number of the first episode
  // draws its background from, while the game holds it with its pixels;
  // null otherwise. Found through the textures' cache as the loading
  // picture is.
  std::shared_ptr<platform::GraphicsTexture> LevelAtlas(int number) {
    const std::unique_ptr<file::ImageContainer> layout(file::FileManager::Instance()->OpenImageContainer(
        u"kp/data/maps/e1_l" + base::ToWide(std::to_string(number), base::kEncodingUtf8)));
    const base::ImageInfo* background = layout ? layout->FindImageInfo(u"background") : nullptr;
    if (!background || !background->inAtlas) {
      ADD_FAILURE() << "level 1-" << number << " draws its background from no atlas";
      return nullptr;
    }
    std::unique_ptr<render::Image> picture;
    if (game().GetRender()->CreateImageFilledWhenDrawn(background->atlasPath, &picture) != QL_OK ||
        picture->GetTexture()->WaitsForPixels())
      return nullptr;
    return picture->GetTexture()->GetDeviceTexture();
  }
  // However slow the build, the menus get there; a frame of them runs until
  // its share is spent, so this is not a measure of time.
  void PlayMenusUntil(const std::function<bool()>& ready) {
    constexpr int kMostMenuFrames = 3600;
    for (int frame = 0; frame < kMostMenuFrames && !ready(); ++frame) Play(kFrameTime);
  }

  static DesignPoint CentreOf(const HUDLevelPlate& plate) {
    return {static_cast<float>(plate.left + plate.width / 2), static_cast<float>(plate.top + plate.height / 2)};
  }
  void ClickButton(HUDWindow& window, const char16_t* name) {
    const KpButtonFrame* button = window.findButton(name);
    ASSERT_NE(button, nullptr);
    Click({button->x + button->width / 2.0f, button->y + button->height / 2.0f});
    Play(kFrameTime);
  }
  HUDModalMessage* Message() { return dynamic_cast<HUDModalMessage*>(map().hud->topWindow()); }
  static base::WString TextOf(const HUDWindow& window, const char16_t* anchor) {
    for (const auto& [name, text] : window.texts)
      if (name == anchor) return text;
    return {};
  }
  bool Logged(std::u16string_view text) const {
    for (const base::WString& line : log_)
      if (line.find(text) != base::WString::npos) return true;
    return false;
  }

  std::vector<base::WString> log_;
};

// Levels 1 and 2 have stars, level 3 is next; 4 and 5 are locked.
TEST_F(HUDLevelSelectTest, EachPlateShowsItsLevelsStateStarsAndNumber) {
  Stars(0, kNormal, 3);
  Stars(1, kNormal, 2);
  HUDLevelSelect& screen = Open(0, kNormal);
  ASSERT_EQ(screen.plates.size(), 5u);
  struct Shown {
    bool open;
    int stars;
    bool number;
    bool next;
  };
  const Shown expected[] = {{true, 3, false, false},
                            {true, 2, true, false},
                            {true, 0, true, true},
                            {false, 0, false, false},
                            {false, 0, false, false}};
  for (std::size_t i = 0; i < 5; ++i) {
    const HUDLevelPlate& plate = *screen.plates[i];
    EXPECT_EQ(plate.open, expected[i].open) << "level " << i;
    EXPECT_EQ(plate.stars, expected[i].stars) << "level " << i;
    EXPECT_EQ(plate.starsPlate != nullptr, expected[i].stars > 0) << "level " << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(plate.starLayers[k] != nullptr, k < expected[i].stars) << i << " star " << k;
    EXPECT_EQ(plate.number->IsVisible(), expected[i].number) << "level " << i;
    EXPECT_EQ(plate.emitter != nullptr, expected[i].next) << "level " << i;
    EXPECT_EQ(plate.number->GetColor().b < 1.0f, expected[i].next) << "the next level's number is lantern gold";
    EXPECT_EQ(plate.newBadge != nullptr, expected[i].open) << "a first visit shows every open level as new";
  }
  EXPECT_EQ(screen.plates[4]->left, 580);
  EXPECT_EQ(screen.plates[4]->top, 220);
  EXPECT_EQ(TextOf(screen, u"gems"), u"0");
  SaveWindow("level_select.png");

  // Seen once, no level is new any more.
  map().hud->closeTopWindow();
  for (const auto& plate : Open(0, kNormal).plates) EXPECT_EQ(plate->newBadge, nullptr) << plate->level;
}

// "New!" marks what the player has not met yet: the levels opened since the
// last visit, and on the carousel the episode holding one. A level played,
// however the player came to it, is met.
TEST_F(HUDLevelSelectTest, NewBadgesMarkTheLevelsOpenedSinceTheLastVisit) {
  const auto badged = [this] {
    map().hud->closeAllWindows();
    std::vector<int> levels;
    for (const auto& plate : Open(0, kNormal).plates)
      if (plate->newBadge) levels.push_back(plate->level);
    return levels;
  };
  const auto episodeMarked = [this] {
    map().hud->closeAllWindows();
    map().hud->openEpisodeSelect();
    Play(kFrameTime);
    const auto* episodes = dynamic_cast<HUDEpisodeSelectIOS*>(map().hud->topWindow());
    EXPECT_NE(episodes, nullptr);
    const bool marked = episodes && episodes->carousel().plate(0).newMarker != nullptr;
    map().hud->closeAllWindows();
    return marked;
  };
  EXPECT_TRUE(episodeMarked()) << "a road never opened";
  EXPECT_EQ(badged(), std::vector<int>{0});
  // The word stands on its badge, clear of the badge's round ends.
  const HUDLevelPlate& first = *dynamic_cast<HUDLevelSelect&>(*map().hud->topWindow()).plates[0];
  ASSERT_TRUE(first.newBadge && first.newText && first.newBadge->GetImage());
  first.newText->UpdateBounds();
  const math::AABB& word = first.newText->GetLocalBounds();
  EXPECT_LE((word.max.x - word.min.x) * first.newText->GetScale().x,
            0.8f * static_cast<float>(first.newBadge->GetImage()->GetWidth()) + 0.5f);
  Play(0.3f);
  SaveWindow("level_select_new_badge.png");
  EXPECT_FALSE(episodeMarked()) << "every open level seen, the hardcore levels still locked";
  EXPECT_EQ(badged(), std::vector<int>{}) << "seen once, no level is new any more";

  Stars(0, kNormal, 2);
  EXPECT_TRUE(episodeMarked()) << "the second level opened";
  EXPECT_EQ(badged(), std::vector<int>{1});
  EXPECT_EQ(badged(), std::vector<int>{});

  // Won and played on from the workshop, never seen here.
  Stars(1, kNormal, 1);
  map().hud->closeAllWindows();
  map().levelIndex = 2;
  map().loadLevel();
  ASSERT_TRUE(map().levelLoadError.empty());
  map().screenState = kScreenPlay;
  map().levelWon();
  Play(kFrameTime);
  ASSERT_EQ(profile().getLevelResult(0, 2, kNormal).stars, 3);
  EXPECT_TRUE(episodeMarked()) << "the fourth level opened";
  EXPECT_EQ(badged(), std::vector<int>{3}) << "the third was played, the fourth is new";
}

// The mouse reaches the screen through window pixels, which do not hit a
// design pixel exactly: the edges are asked directly.
TEST_F(HUDLevelSelectTest, PlatesStandInRowsOfSevenAndHoldOnlyPointsStrictlyInside) {
  HUDLevelSelect& screen = Open(0, kNormal);
  EXPECT_EQ(screen.itemAt(205, 275), -1);
  EXPECT_EQ(screen.itemAt(206, 275), 1);
  EXPECT_EQ(screen.itemAt(250, 330), -1);
  EXPECT_EQ(screen.itemAt(250, 329), 1);
  ASSERT_NE(screen.layout, nullptr);
  const HUDLevelPlate eighth(profile(), 0, 7, kNormal, *screen.layout);
  const HUDLevelPlate fourteenth(profile(), 0, 13, kNormal, *screen.layout);
  EXPECT_EQ(std::make_pair(eighth.left, eighth.top), std::make_pair(80, 345));
  EXPECT_EQ(std::make_pair(fourteenth.left, fourteenth.top), std::make_pair(830, 345));
}

TEST_F(HUDLevelSelectTest, ChoosingATabSwitchesTheModeStoresItAndShowsThatModesPlates) {
  Stars(0, kNormal, 3);
  HUDLevelSelect& screen = Open(0, kNormal);
  ASSERT_NE(screen.tabBar, nullptr);
  ASSERT_EQ(screen.tabBar->tabs.size(), 3u);
  EXPECT_TRUE(screen.tabBar->tabs[kNormal]->selected);
  EXPECT_TRUE(screen.plates[1]->open);

  Click(testing_support::TabCentre(*screen.tabBar->tabs[kEasy]));
  EXPECT_EQ(map().difficultyMode, kEasy);
  EXPECT_EQ(profile().getMode(), kEasy);
  EXPECT_TRUE(screen.tabBar->tabs[kEasy]->selected);
  EXPECT_EQ(screen.plates[0]->stars, 0);
  EXPECT_FALSE(screen.plates[1]->open) << "easy has its own progress";
  EXPECT_EQ(map().screenState, kScreenLevelSelect) << "the release on the tab starts no level";
}

struct PlateClickCase {
  const char* name;
  // A point relative to the second plate's top-left corner.
  float dx;
  float dy;
  int level;
};

void PrintTo(const PlateClickCase& c, std::ostream* out) { *out << c.name; }

class HUDLevelSelectPlateTest : public HUDLevelSelectTest, public ::testing::WithParamInterface<PlateClickCase> {};

// The first two levels have stars: the third is open too, the fourth locked.
TEST_P(HUDLevelSelectPlateTest, OnlyAClickOnAnOpenPlateStartsItsLevel) {
  const PlateClickCase& c = GetParam();
  Stars(0, kNormal, 1);
  Stars(1, kNormal, 1);
  HUDLevelSelect& screen = Open(0, kNormal);
  const HUDLevelPlate& second = *screen.plates[1];
  Click({static_cast<float>(second.left) + c.dx, static_cast<float>(second.top) + c.dy});
  if (c.level < 0) {
    EXPECT_EQ(map().screenState, kScreenLevelSelect);
    return;
  }
  EXPECT_EQ(map().screenState, kScreenUnlockMessage) << "the level opens on its new towers";
  EXPECT_EQ(map().levelIndex, c.level);
}

INSTANTIATE_TEST_SUITE_P(Points, HUDLevelSelectPlateTest,
                         ::testing::Values(PlateClickCase{"OpenPlate", 55.0f, 55.0f, 1},
                                           PlateClickCase{"NearTheNextPlatesCorner", 128.0f, 3.0f, 2},
                                           PlateClickCase{"OnThePlatesEdge", 0.0f, 55.0f, -1},
                                           PlateClickCase{"GapBetweenPlates", 117.0f, 55.0f, -1},
                                           PlateClickCase{"LockedPlate", 305.0f, 55.0f, -1}),
                         testing_support::RowName());

// The shared sprites, which every level draws, are read and their atlas
// filled in the share of each frame the menus leave idle: the player's click
// on a level finds them ready, and the level's first frame draws from the
// atlas itself, not a stand-in. The loading picture, which answers the click,
// is read first: a quick player's click finds it ready while the sprites are
// still being read.
TEST_F(HUDLevelSelectTest, TheMenusReadTheSpritesAndFillTheirAtlasSoTheClickOnALevelFindsThemReady) {
  HUDLevelSelect& screen = Open(0, kNormal);
  const auto spritesReady = [&] { return map().brushImage && !map().brushImage->GetTexture()->WaitsForPixels(); };
  PlayMenusUntil([this] { return LoadingPictureFilled(); });
  ASSERT_TRUE(LoadingPictureFilled());
  EXPECT_FALSE(spritesReady()) << "the loading picture first";

  const auto ready = [&] { return spritesReady() && LoadingPictureFilled(); };
  PlayMenusUntil(ready);
  ASSERT_TRUE(ready());
  render::TextureDX9& atlas = *map().brushImage->GetTexture();

  Click(CentreOf(*screen.plates[0]));
  ASSERT_NE(map().screenState, kScreenLevelSelect);
  ASSERT_NE(atlas.GetDeviceTexture(), nullptr);
  EXPECT_EQ(atlas.GetDeviceTexture()->GetWidth(), atlas.GetWidth()) << "the atlas, not the stand-in of a damaged one";
  SaveWindow("level_first_frame_after_the_menus.png");
}

// Only the plates take the click that shows the loading picture: the
// episodes, which the menus read ahead in too, leave it to the level select,
// so that its 4 MB are not held beside their own pictures. On the level
// select it is read in as many frames.
TEST_F(HUDLevelSelectTest, TheEpisodesLeaveTheLoadingPictureToTheLevelSelect) {
  map().hud->openEpisodeSelect();
  constexpr int kFramesThatReadIt = 30;
  for (int frame = 0; frame < kFramesThatReadIt; ++frame) Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenEpisodes);
  EXPECT_FALSE(LoadingPictureFilled());
  Open(0, kNormal);
  PlayMenusUntil([this] { return LoadingPictureFilled(); });
  EXPECT_TRUE(LoadingPictureFilled());
}

// A click comes from the desktop as the pointer's move onto the plate, its
// press and its release, all between two frames: the next pass answers it
// whole, before its own frame, so the first picture after the click is the
// loading picture and the level's first frame follows in the same pass.
TEST_F(HUDLevelSelectTest, AClickOnAPlateIsAnsweredByThePictureAfterIt) {
  const HUDLevelSelect& screen = Open(0, kNormal);
  const DesignPoint plate = CentreOf(*screen.plates[0]);
  const auto [x, y] = WindowPixel(plate);
  testing_support::PostMouseMove(WindowId(), x, y);
  Post(plate, true);
  Post(plate, false);
  log_.clear();
  Deliver(1);
  EXPECT_TRUE(Logged(u"The loading picture is on screen"));
  EXPECT_NE(map().screenState, kScreenLevelSelect);
  EXPECT_NE(map().mapImages, nullptr) << "the level is loaded";
  Play(0.25f);
  EXPECT_TRUE(Logged(u"The level's first frame is on screen")) << "the frames drawn since";
}

// Once the shared sprites are read, the level select reads the pictures of
// the level the player will most likely click in the same share of its
// frames: the newest open level, or the open plate the pointer rests on, one
// level's at a time, and none once the player leaves the levels. The click's
// load takes the very pictures read ahead, so its first frame does not wait
// for them.
TEST_F(HUDLevelSelectTest, TheLevelMostLikelyClickedIsReadAheadAndItsClickTakesThosePictures) {
  // The logos clicked away: in a slow build's many frames of reading they
  // would end and bring the main menu up over the plates.
  for (int logo = 0; logo < 2; ++logo) Click({512.0f, 384.0f});
  Play(kFrameTime);
  ASSERT_EQ(map().screenState, kScreenMainMenu);
  Stars(0, kNormal, 1);
  Stars(1, kNormal, 1);
  Open(0, kNormal);
  PlayMenusUntil([&] { return LevelAtlas(3) != nullptr; });
  EXPECT_NE(LevelAtlas(3), nullptr) << "the newest open level, 1-3";
  ClickButton(*map().hud->topWindow(), u"back");
  ASSERT_EQ(map().screenState, kScreenEpisodes);
  constexpr int kFramesThatWouldReadIt = 30;
  for (int frame = 0; frame < kFramesThatWouldReadIt; ++frame) Play(kFrameTime);
  EXPECT_EQ(LevelAtlas(3), nullptr) << "let go as the player leaves the levels, and not read on the episodes";

  HUDLevelSelect& screen = Open(0, kNormal);
  Hover(CentreOf(*screen.plates[1]));
  PlayMenusUntil([&] { return LevelAtlas(2) != nullptr; });
  const std::weak_ptr<platform::GraphicsTexture> readAhead = LevelAtlas(2);
  ASSERT_FALSE(readAhead.expired()) << "the open plate under the pointer, 1-2";
  EXPECT_EQ(LevelAtlas(3), nullptr) << "one level's pictures at a time";

  Click(CentreOf(*screen.plates[1]));
  ASSERT_NE(map().mapImages, nullptr) << "the level is loaded";
  EXPECT_EQ(map().levelIndex, 1);
  EXPECT_FALSE(readAhead.expired()) << "the load took the pictures read ahead";
  EXPECT_EQ(LevelAtlas(2), readAhead.lock());
  SaveWindow("level_first_frame_from_pictures_read_ahead.png");
}

// A level does not keep the loading picture while it plays: the load lets it
// go once it is on screen. A load straight from the level, without the menus
// in between, reads it itself: the screen shows the picture, not black. A
// level left for the menus lets go of its own pictures, and the menus read
// the loading picture again before the next click.
TEST_F(HUDLevelSelectTest, ALevelLetsTheLoadingPictureGoAndTheNextLoadStillShowsIt) {
  // Clicked at once: a slow build's menus would let the logos run out and
  // the main menu come up over the plates.
  const HUDLevelSelect& screen = Open(0, kNormal);
  Click(CentreOf(*screen.plates[0]));
  // The tests draw one frame in several: these passes draw two.
  constexpr float kTwoFramesDrawn = 0.25f;
  Play(kTwoFramesDrawn);
  ASSERT_NE(map().mapImages, nullptr) << "the level is loaded";
  EXPECT_FALSE(LoadingPictureFilled()) << "kept while the level plays";

  game().drawLoadingScreen();
  const testing_support::WindowPicture loading = testing_support::ReadGameWindow(game());
  // The sky at the top corners and the lantern in the middle.
  for (const auto& [x, y] : {DesignPoint{2.0f, 2.0f}, DesignPoint{1020.0f, 2.0f}, DesignPoint{512.0f, 350.0f}})
    EXPECT_NE(loading.pixels[loading.indexOf(x, y)], 0xFF000000u) << x << "," << y;
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / "level_load_after_a_level.png", loading.pixels, loading.width,
                                       loading.height));

  EXPECT_FALSE(LoadingPictureFilled()) << "let go once shown";

  Play(kTwoFramesDrawn);
  map().onMessageBoxCommand(u"levels");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenLevelSelect);
  EXPECT_EQ(map().mapImages, nullptr) << "the level left keeps no pictures";
  PlayMenusUntil([this] { return LoadingPictureFilled(); });
  EXPECT_TRUE(LoadingPictureFilled()) << "the menus read it again for the next click";
}

// Hardcore opens at 3 stars for each of the episode's 5 levels: 15, in
// any modes.
TEST_F(HUDLevelSelectTest, ALockedHardcoreButtonTellsTheStarsNeededAndEarned) {
  for (int level = 0; level < 4; ++level) Stars(level, kNormal, 3);
  Stars(0, kEasy, 2);
  HUDLevelSelect& screen = Open(0, kNormal);
  EXPECT_TRUE(screen.findButton(u"locked_d")->visible);
  EXPECT_FALSE(screen.findButton(u"unlocked_d")->visible);
  EXPECT_EQ(screen.hardcoreNewBadge, nullptr) << "nothing new to go to behind a lock";

  ClickButton(screen, u"locked_d");
  HUDModalMessage* message = Message();
  ASSERT_NE(message, nullptr);
  const base::WString text = TextOf(*message, u"message");
  EXPECT_NE(text.find(u"15"), base::WString::npos) << base::ToNarrow(text, base::kEncodingUtf8);
  EXPECT_NE(text.find(u"14"), base::WString::npos) << base::ToNarrow(text, base::kEncodingUtf8);
  EXPECT_EQ(profile().getEpisodeVisited(0, kHardcore), 0) << "nothing seen behind the lock";
  SaveWindow("level_select_hardcore_locked.png");
}

TEST_F(HUDLevelSelectTest, TheHardcoreLevelsOpenAtTheirStarsAndIntroduceThemselvesOnce) {
  for (int level = 0; level < 4; ++level) Stars(level, kNormal, 3);
  Stars(0, kEasy, 3);
  profile().setMode(kNormal);
  HUDLevelSelect& screen = Open(0, kNormal);
  EXPECT_FALSE(screen.findButton(u"locked_d")->visible);
  const KpButtonFrame& open = *screen.findButton(u"unlocked_d");
  ASSERT_TRUE(open.visible);
  // The badge of the levels new to the player sits on their button, and
  // with it inside the panel.
  ASSERT_NE(screen.hardcoreNewBadge, nullptr);
  ASSERT_NE(screen.hardcoreNewBadge->GetImage(), nullptr);
  const float badgeLeft = screen.hardcoreNewBadge->GetPosition().x;
  EXPECT_GE(badgeLeft, open.x);
  EXPECT_LE(badgeLeft + static_cast<float>(screen.hardcoreNewBadge->GetImage()->GetWidth()), open.x + open.width);
  SaveWindow("level_select_hardcore_open.png");

  ClickButton(screen, u"unlocked_d");
  Play(kFrameTime);
  EXPECT_EQ(map().difficultyMode, kHardcore);
  HUDModalMessage* intro = Message();
  ASSERT_NE(intro, nullptr) << "the hardcore introduction";
  ASSERT_EQ(intro->buttonList.size(), 2u);
  const HUDButtonOver& ok = *intro->buttonList[1];
  Click({ok.normalFrame->x + ok.shiftX + ok.normalFrame->width / 2.0f,
         ok.normalFrame->y + ok.normalFrame->height / 2.0f});
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenLevelSelect);

  auto* hardcore = dynamic_cast<HUDLevelSelect*>(map().hud->topWindow());
  ASSERT_NE(hardcore, nullptr);
  EXPECT_EQ(hardcore->plates.size(), 2u);
  EXPECT_TRUE(hardcore->tabBar->tabs.empty());
  for (const char16_t* hidden : {u"locked_d", u"unlocked_d", u"upgrade"})
    EXPECT_FALSE(hardcore->findButton(hidden)->visible) << base::ToNarrow(hidden, base::kEncodingUtf8);
  SaveWindow("level_select_hardcore.png");

  // Back leads to the stored mode's levels, and hardcore introduces itself
  // no more.
  ClickButton(*hardcore, u"back");
  EXPECT_EQ(map().difficultyMode, kNormal);
  map().difficultyMode = kHardcore;
  map().hud->closeTopWindow();
  Open(0, kHardcore);
  Play(kFrameTime);
  EXPECT_EQ(Message(), nullptr);
}

TEST_F(HUDLevelSelectTest, AnEpisodeWithoutLevelsIsLoggedAndShowsNoPlates) {
  HUDLevelSelect& screen = Open(7, kNormal);
  EXPECT_TRUE(screen.plates.empty());
  EXPECT_TRUE(Logged(u"has no levels"));
  EXPECT_FALSE(screen.findButton(u"locked_d")->visible);
  EXPECT_FALSE(screen.findButton(u"unlocked_d")->visible);
}

}  // namespace
