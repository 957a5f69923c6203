// Campaign levels loaded into the running game through the map's own level
// start, as the level select starts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/TextFile.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/LevelRouteCheck.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveLanes.h"
#include "Game/World/KpWaves.h"
#include "Platform/Browser.h"
#include "Platform/GraphicsDevice.h"
#include "Platform/Monitors.h"
#include "tests/Framework/TestGameFixture.h"
#include "tests/Support/BuiltDataFiles.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/LinkedGameData.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/UnlockCards.h"

namespace {

using framework_test::TestGame;
using testing_support::FullProfile;
using testing_support::kProfilePath;

// SetUp gives the only monitor this size, and SaveFrame reads back exactly this rectangle, so the
// two must change together.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// mode is 1 for normal and 3 for hardcore, as CampaignLevels sets it. episode and level are
// zero-based, one less than the numbers in the file name.
struct CampaignLevel {
  std::string name;  // level_01_03 or the like
  int mode;
  int episode;
  int level;
};

// Scans both level folders under the game data root and keeps each .xml file whose name parses as
// level_E_L. For example, level_02_03.xml gives episode 1 and level 2. The order follows directory
// iteration, which the filesystem does not fix.
std::vector<CampaignLevel> CampaignLevels() {
  std::vector<CampaignLevel> levels;
  for (const auto& [folder, mode] : {std::pair{"kp/levels_normal", 1}, std::pair{"kp/levels_hardcore", 3}}) {
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(LF_GAME_DATA_ROOT) / folder)) {
      int episode = 0;
      int level = 0;
      // sscanf returns 2 only when both numbers are read, so a name such as level_01.xml yields 1
      // and is skipped.
      if (file.path().extension() == ".xml" &&
          std::sscanf(file.path().filename().string().c_str(), "level_%d_%d.xml", &episode, &level) == 2)
        levels.push_back({file.path().stem().string(), mode, episode - 1, level - 1});
    }
  }
  return levels;
}

// Before each test it gives the game a single design-sized monitor, a URL opener that does
// nothing, and the same full profile in the user folder.
class LevelLoadTest : public framework_test::TestGameFixture {
 protected:
  void SetUp() override {
    TestGameFixture::SetUp();
    // A link the game opens during a test goes nowhere. TearDown puts back an empty opener after
    // the base teardown has run.
    platform::OverrideUrlOpener([](const std::string&) {});
    // A screen of the design size, so that a frame shows the whole map.
    platform::OverrideMonitors(std::vector<platform::MonitorBounds>{
        {0, 0, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth, kScreenHeight, true}});
    // Several tests snapshot this file later and compare it byte for byte to show that a load did
    // not write the profile.
    userFolder_.WriteFile(kProfilePath, FullProfile());
  }

  void TearDown() override {
    TestGameFixture::TearDown();
    platform::OverrideUrlOpener({});
  }

  // Makes the next TestGame a real Game, points it at the given data folder through --data_path,
  // and runs platform and game initialisation. A failed init is only recorded with EXPECT, so the
  // caller still gets the game.
  Game& Start(const std::filesystem::path& dataRoot) {
    TestGame::NextHooks().create = [] { return new Game; };
    auto& game = static_cast<Game&>(*app::Application::Instance());
    game.SetArguments({u"--data_path", base::ToWide(dataRoot.string(), base::kEncodingUtf8)});
    EXPECT_EQ(game.PlatformInit(), QL_OK);
    EXPECT_EQ(game.Init(), QL_OK);
    return game;
  }

  // Sets the three fields the level start reads and then loads. The unlock cards are read
  // afterwards, and the main test allows only the unlocksShown part of the profile to change as a
  // result.
  static void Load(KpMap& map, int mode, int episode, int level) {
    map.difficultyMode = mode;
    map.episodeIndex = episode;
    map.levelIndex = level;
    map.loadLevel();
    testing_support::ReadUnlockCards(map);
  }

  // One frame of the game, kept as a picture in the build folder.
  void SaveFrame(Game& game, const std::string& name) {
    // One small tick draws the current screen before the whole design-sized rectangle is read
    // back.
    ASSERT_EQ(game.Tick(0.01f), QL_OK);
    auto& render = static_cast<render::RenderDX9&>(*game.GetRender());
    const std::vector<std::uint32_t> picture = render.GetDevice()->ReadPixels({0, 0, kScreenWidth, kScreenHeight});
    EXPECT_TRUE(testing_support::SavePng(testFolder_ / (name + ".png"), picture, kScreenWidth, kScreenHeight));
  }

  // The output appends to log_, so log_ must outlive the main log's last line, as the field
  // comment says. Logged matches a substring against every line recorded so far.
  void RecordLog() { base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_)); }
  bool Logged(std::u16string_view text) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const base::WString& line) { return line.find(text) != base::WString::npos; });
  }

  // Outlives the log, which writes its last line when the services go.
  std::vector<base::WString> log_;
  // Outlives the game that reads it.
  std::optional<testing_support::LinkedGameData> dataRoot_;
};

// Each spawn point's way to the goal has a route along every lane its waves
// walk.
void ExpectRoutesToTheGoal(const KpMap& map) {
  // The lanes come from the waves, keyed by the default spawn's id. Then each spawn's path to the
  // goal must have a link between each pair of neighbouring points. Each such link must give a
  // non-empty route for every lane that spawn's waves walk.
  const KpPoint* goal = map.findGoalPoint();
  ASSERT_NE(goal, nullptr);
  const std::vector<const KpPoint*> spawns = map.routeMap.spawnPoints();
  ASSERT_FALSE(spawns.empty());
  const KpPoint* defaultSpawn = map.findSpawnPoint();
  const KpWaveLanes lanes(*map.waves, defaultSpawn->id);
  for (const KpPoint* spawn : spawns) {
    const std::vector<int> path = map.findPath(*spawn, *goal);
    // A path of fewer than two points means that spawn cannot reach the goal.
    ASSERT_GE(path.size(), 2u) << "spawn " << spawn->id;
    for (const int lane : lanes.laneKeysFrom(spawn->id)) {
      // Walks each link of the path: points 4, 7, 9 check the links 4-7 and 7-9.
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const KpLink* link = map.findLink(*map.findPoint(path[i]), *map.findPoint(path[i + 1]));
        ASSERT_NE(link, nullptr);
        LaneRoute route;
        map.routeBuilder->getRoute(link, lane, route);
        EXPECT_FALSE(route.empty()) << "spawn " << spawn->id << " lane " << lane << " from point " << path[i];
      }
    }
  }
}

// The baked road image is stamped where the links run and clear elsewhere.
void ExpectRoadDecals(Game& game, const KpMap& map, const std::filesystem::path& png) {
  auto& device = *static_cast<render::RenderDX9&>(*game.GetRender()).GetDevice();
  const int width = map.bakedBackground->GetWidth();
  const int height = map.bakedBackground->GetHeight();
  // The baked texture is the render target only for the read-back. It is released before the size
  // check and the PNG save, so a failing check does not leave it bound.
  ASSERT_EQ(device.SetRenderTarget(map.bakedBackground->GetTexture()->GetDeviceTexture()), platform::DeviceResult::kOk);
  const std::vector<std::uint32_t> picture = device.ReadPixels({0, 0, width, height});
  ASSERT_EQ(device.SetRenderTarget(nullptr), platform::DeviceResult::kOk);
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(width * height));
  EXPECT_TRUE(testing_support::SavePng(png, picture, width, height));
  const auto alphaAt = [&](float x, float y) {
    // The baked image starts at bakedViewRect[0] in map x but at 0 in y, so only x is shifted. A
    // point at x = 300 with the view at 100 reads column 200, and points outside the image count
    // as clear.
    const int px = static_cast<int>(x - map.bakedViewRect[0]);
    const int py = static_cast<int>(y);
    // The top byte of each pixel is taken as its alpha.
    return px < 0 || py < 0 || px >= width || py >= height ? 0u : picture[py * width + px] >> 24;
  };
  int stamped = 0;
  for (const KpLink* link : map.routeMap.links()) {
    CurvePoint middle;
    // Samples the midpoint (t = 0.5) of each link's curve. One stamped midpoint among all the
    // links is enough to pass.
    QuadBezierPoint(middle, *map.routeMap.curveOf(*link), 0.5f);
    stamped += alphaAt(middle.x, middle.y) > 0;
  }
  EXPECT_GT(stamped, 0) << "decals on the roads";
  // The top-left corner of the baked view is expected to lie off every road.
  EXPECT_EQ(alphaAt(map.bakedViewRect[0], 0.0f), 0u) << "nothing in the corner";
}

TEST_F(LevelLoadTest, EveryCampaignLevelLoadsWithItsPicturesAndRoutesAndIsDrawn) {
  Game& game = Start(LF_GAME_DATA_ROOT);
  KpMap& map = *game.getMap();
  RecordLog();
  // As the start writes it past its first frame, which this test never
  // draws.
  map.profile->save();
  const std::string profileBefore = userFolder_.ReadFile(kProfilePath);
  const std::vector<CampaignLevel> levels = CampaignLevels();
  // At least ten levels must be found, so a wrong data root that yields few or no files fails here
  // instead of passing with an empty loop.
  ASSERT_GE(levels.size(), 10u);
  for (const CampaignLevel& level : levels) {
    SCOPED_TRACE(level.name + (level.mode == 3 ? " hardcore" : " normal"));
    Load(map, level.mode, level.episode, level.level);
    ASSERT_TRUE(map.levelLoadError.empty()) << base::ToNarrow(map.levelLoadError, base::kEncodingUtf8);
    // log_ is never cleared between levels, so this checks every load in the run so far.
    EXPECT_FALSE(Logged(u"has no waves")) << "the level before is let go without a word";
    EXPECT_EQ(map.screenState, kScreenPlay);
    EXPECT_EQ(map.gameSpeed, 1.0f);
    // Hardcore starts with 1 life, normal with 25.
    EXPECT_EQ(map.life, level.mode == 3 ? 1.0f : 25.0f);
    EXPECT_FALSE(map.routeMap.points().empty());
    EXPECT_FALSE(map.routeMap.links().empty());
    EXPECT_FALSE(map.spots.empty());
    EXPECT_GT(map.budget, 0);
    EXPECT_EQ(map.wallet->money, map.budget) << "no upgrades bought";
    EXPECT_GT(map.waves->getWaveCount(), 0);

    ASSERT_NE(map.mapImages, nullptr);
    int ground = 0;
    int scenery = 0;
    for (const KpFrameEntry* entry : map.mapImages->frames()) {
      // Frames whose name starts with # are skipped. A leading ^ counts as scenery, and every
      // other frame as ground.
      if (entry->name.starts_with(u'#')) continue;
      EXPECT_NE(entry->image, nullptr) << base::ToNarrow(entry->name, base::kEncodingUtf8);
      (entry->name.starts_with(u'^') ? scenery : ground)++;
    }
    EXPECT_GT(ground, 0) << "a background";
    EXPECT_GT(scenery, 0) << "scenery in front of the units";
    ASSERT_EQ(map.mapImages->spotFrames().size(), map.spots.size());
    for (const KpFrameEntry* spot : map.mapImages->spotFrames()) EXPECT_NE(spot->image, nullptr);
    EXPECT_EQ(map.bakedBackground, nullptr) << "the roads' picture waits for a spell's aim";
    ExpectRoutesToTheGoal(map);

    // Only two normal levels are pictured and baked, which keeps the loop short. The indexes are
    // zero-based, so these are level_01_01 and level_02_03.
    if (level.mode != 3 && ((level.episode == 0 && level.level == 0) || (level.episode == 1 && level.level == 2))) {
      const std::string name = "level_e" + std::to_string(level.episode + 1) + "_l" + std::to_string(level.level + 1);
      SaveFrame(game, name);
      map.bakeBackground();
      ASSERT_NE(map.bakedBackground, nullptr);
      // The baked picture spans the view's width, which is bakedViewRect[2].
      EXPECT_EQ(map.bakedBackground->GetWidth(), static_cast<int>(map.bakedViewRect[2]));
      ExpectRoadDecals(game, map, testFolder_ / (name + "_roads.png"));
    }
  }
  // The cards answered note what they showed; nothing else is written.
  std::string profileAfter = userFolder_.ReadFile(kProfilePath);
  // The unlocksShown block is cut from the new profile, from the start of its opening line to the
  // end of its closing line. Everything else must match the snapshot byte for byte.
  const std::size_t shownFrom = profileAfter.find("<unlocksShown>");
  const std::size_t shownTo = profileAfter.find("</unlocksShown>");
  ASSERT_TRUE(shownFrom != std::string::npos && shownTo != std::string::npos) << profileAfter;
  // rfind gives the newline before the tag, and +1 gives the start of its line. If there is no
  // newline, npos + 1 wraps to 0, the start of the file.
  const std::size_t lineFrom = profileAfter.rfind('\n', shownFrom) + 1;
  profileAfter.erase(lineFrom, profileAfter.find('\n', shownTo) + 1 - lineFrom);
  EXPECT_EQ(profileAfter, profileBefore);

  // Playing the same level again starts it afresh, a combo of kills with it.
  Load(map, 1, 0, 0);
  // Money, the combo, life and one spot's visibility are all disturbed, so restart is shown to
  // reset each of them.
  map.wallet->money = 3;
  map.wallet->onKill(0, 0.0f, 0.0f);
  map.wallet->onKill(0, 0.0f, 0.0f);
  map.wallet->advanceComboClock(0.5f);
  map.life = 2.0f;
  map.mapImages->spotFrames().front()->visible = false;
  map.restart();
  EXPECT_EQ(map.wallet->money, map.budget);
  EXPECT_EQ(map.wallet->comboCount, 0);
  EXPECT_EQ(map.wallet->sinceKill, 0.0f);
  EXPECT_EQ(map.life, 25.0f);
  EXPECT_TRUE(map.mapImages->spotFrames().front()->visible);
}

// The case's text replaces the first normal level. An empty logged skips the log check.
struct BrokenLevel {
  const char* name;
  std::string contents;
  // Files directly in kp/ that the case replaces, by name.
  std::vector<std::pair<std::string, std::string>> dataFiles = {};
  // Part of the log line that tells why, naming the file to mend.
  std::u16string logged = {};
};

// gtest prints only the case name instead of the whole level text.
void PrintTo(const BrokenLevel& c, std::ostream* out) { *out << c.name; }

// Builds count points with ids 0 to count-1, all at (1, 2), and a single link 0-1. With 10000 it
// gives the TenThousandPoints case.
std::string LevelWithPoints(int count) {
  std::string text = "<map><budget>300</budget><points>";
  for (int i = 0; i < count; ++i) text += "<p id=\"" + std::to_string(i) + "\" x=\"1\" y=\"2\"/>";
  return text + "</points><links><l sid=\"0\" eid=\"1\"/></links></map>";
}

// The first level of the campaign as built, with every "from" in its text
// made "to".
std::string FirstLevel(std::string_view from = {}, std::string_view to = {}) {
  // Read in binary, so the text reaches the replacement unchanged.
  std::ifstream in(std::filesystem::path(LF_GAME_DATA_ROOT) / "kp/levels_normal/level_01_01.xml", std::ios::binary);
  std::string level{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With no from, the file is returned as built. Given only from, each match is removed, since to
  // is empty.
  if (from.empty()) return level;
  // The search resumes after the inserted text, so a to that contains from is not replaced again:
  // "a" to "ab" in "aa" gives "abab".
  for (std::size_t at = level.find(from); at != std::string::npos; at = level.find(from, at + to.size()))
    level.replace(at, from.size(), to);
  return level;
}

// The first level with the unit given where its waves send the unit 1.
std::string FirstLevelSending(int unit) {
  // Only the exact enemy element with unit 1, upgrade 1 and that position changes. Other entries
  // for unit 1 stay as they are.
  return FirstLevel(R"(<e id="1" upgrade="1" x="0" y="-65"/>)",
                    R"(<e id=")" + std::to_string(unit) + R"(" upgrade="1" x="0" y="-65"/>)");
}

// Longer than the first level's waves last, however soon its units go.
constexpr float kLevelFrameStep = 0.1f;
// 6000 steps of 0.1 give 600 seconds of game time.
constexpr int kFramesOfALevel = 6000;

// Point 1 is the spawn and point 2 the goal, 900 apart on x. The map is left unclosed so that each
// case appends its links, waves and closing tag.
constexpr const char* kTwoPoints =
    "<map><budget>300</budget><li>kp/data/maps/e1_l1/background.png</li>"
    "<points><p id=\"1\" x=\"0\" y=\"0\"><p name=\"spawn\" value=\"1\"/></p>"
    "<p id=\"2\" x=\"900\" y=\"0\"><p name=\"goal\" value=\"1\"/></p></points>";

// The single link from the spawn point 1 to the goal point 2.
constexpr const char* kRoad = "<links><l sid=\"1\" eid=\"2\"/></links>";

class BrokenLevelTest : public LevelLoadTest, public ::testing::WithParamInterface<BrokenLevel> {
 protected:
  // The built data with the case's first level and data files. The start
  // finds every other level the setup sheet promises.
  std::filesystem::path DataRootWithLevel(const BrokenLevel& level) {
    // own names the kp/ files the case writes itself and is handed to LinkedGameData. The other
    // built data is used as it is.
    std::set<std::string> own;
    for (const auto& file : level.dataFiles) own.insert(file.first);
    // emplace replaces any earlier root. The fixture field keeps it alive for as long as the game
    // reads it.
    testing_support::LinkedGameData& root = dataRoot_.emplace(own);
    root.ReplaceFile("kp/levels_normal/level_01_01.xml", level.contents);
    for (const auto& [name, contents] : level.dataFiles) root.WriteFile("kp/" + name, contents);
    return root.Path();
  }
};

TEST_P(BrokenLevelTest, IsNeitherPlayedNorWonAndLeavesTheProfileAlone) {
  Game& game = Start(DataRootWithLevel(GetParam()));
  KpMap& map = *game.getMap();
  // Started from the level select of its mode, as a player starts it.
  map.difficultyMode = 1;
  map.episodeIndex = 0;
  map.hud->openLevelSelect();
  // The snapshot is taken after the level select opens and before the load, so only the load
  // itself is compared.
  const std::string profileBefore = userFolder_.ReadFile(kProfilePath);
  RecordLog();
  Load(map, 1, 0, 0);
  EXPECT_FALSE(map.levelLoadError.empty());
  // Only cases that name a reason check the log. The line starts with the level's path and "cannot
  // be played: ".
  if (!GetParam().logged.empty()) {
    EXPECT_TRUE(Logged(u"The level 'kp/levels_normal/level_01_01.xml' cannot be played: " + GetParam().logged));
  }
  EXPECT_NE(map.screenState, kScreenPlay);
  EXPECT_NE(map.screenState, kScreenLevelWon);
  EXPECT_NE(map.levelResultCode, kLevelResultWon);
  EXPECT_EQ(map.budget, 0);
  EXPECT_EQ(map.wallet->money, 0);
  EXPECT_TRUE(map.routeMap.points().empty());
  EXPECT_EQ(map.mapImages, nullptr);
  // The player is told why, over the level select the message goes back to.
  ASSERT_EQ(map.hud->windows.size(), 2u);
  EXPECT_NE(dynamic_cast<HUDLevelSelect*>(map.hud->windows.front().get()), nullptr);
  EXPECT_NE(dynamic_cast<HUDModalMessage*>(map.hud->topWindow()), nullptr);
  EXPECT_EQ(map.screenState, kScreenModalMessage);
  EXPECT_EQ(map.savedScreenState, kScreenLevelSelect);
  SaveFrame(game, std::string("level_broken_") + GetParam().name);
  EXPECT_EQ(userFolder_.ReadFile(kProfilePath), profileBefore);

  // However long the game runs on, no wave comes to an end that wins it.
  for (int frame = 0; frame < kFramesOfALevel; ++frame) map.update(kLevelFrameStep);
  EXPECT_NE(map.levelResultCode, kLevelResultWon);
  EXPECT_EQ(userFolder_.ReadFile(kProfilePath), profileBefore);
}

// A level that stops reading while it is played is refused when the player
// plays it again, as it is when chosen: not left loading, at speed 0 and
// without its screens, for good.
class RestartedBrokenLevelTest : public BrokenLevelTest {};

TEST_F(RestartedBrokenLevelTest, GoesBackToTheLevelSelectWithTheReason) {
  // The unchanged first level loads and is played first. Then its file is overwritten with text
  // that is not XML, so only the restart's reload meets the broken file.
  const std::filesystem::path root = DataRootWithLevel(BrokenLevel{"Playable", FirstLevel()});
  Game& game = Start(root);
  KpMap& map = *game.getMap();
  map.hud->openLevelSelect();
  Load(map, 1, 0, 0);
  ASSERT_EQ(map.screenState, kScreenPlay) << base::ToNarrow(map.levelLoadError, base::kEncodingUtf8);
  dataRoot_->WriteFile("kp/levels_normal/level_01_01.xml", "budget 300, points 1 2 3");

  // The pause menu's Restart, confirmed.
  map.openPauseMenu();
  // Each step is followed by a tick before the state is checked.
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  map.onMessageBoxCommand(u"restart");
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  EXPECT_FALSE(map.levelLoadError.empty());
  ASSERT_EQ(map.hud->windows.size(), 2u);
  EXPECT_NE(dynamic_cast<HUDLevelSelect*>(map.hud->windows.front().get()), nullptr);
  EXPECT_NE(dynamic_cast<HUDModalMessage*>(map.hud->topWindow()), nullptr);
  EXPECT_EQ(map.screenState, kScreenModalMessage);
  EXPECT_EQ(map.savedScreenState, kScreenLevelSelect);
  SaveFrame(game, "level_broken_on_restart");
}

// A level needs the spells sheet only when it offers a spell: the first
// level offers none and is played as it was made; the second offers the
// flare, and a spell button that could not be made is refused like a tower.
TEST_F(LevelLoadTest, WithoutItsSpellsSheetALevelIsPlayedOnlyWhenItOffersNoSpell) {
  // Only the spells sheet is the test's own, and it is written empty.
  dataRoot_.emplace(std::set<std::string>{"spells_sheet.csv"});
  dataRoot_->WriteFile("kp/spells_sheet.csv", "");
  Game& game = Start(dataRoot_->Path());
  KpMap& map = *game.getMap();
  RecordLog();
  map.difficultyMode = 1;
  map.episodeIndex = 0;
  map.hud->openLevelSelect();
  Load(map, 1, 0, 0);
  EXPECT_TRUE(map.levelLoadError.empty()) << base::ToNarrow(map.levelLoadError, base::kEncodingUtf8);
  EXPECT_EQ(map.screenState, kScreenPlay);
  // The first level offers no spell, so no spell button is made.
  EXPECT_TRUE(map.hud->spellButtons.empty());

  const std::string profileBefore = userFolder_.ReadFile(kProfilePath);
  // Reopening the level select before the second load gives the refusal its screen to return to.
  map.hud->openLevelSelect();
  Load(map, 1, 0, 1);
  EXPECT_TRUE(
      Logged(u"The level 'kp/levels_normal/level_01_02.xml' cannot be played: the spells sheet "
             u"kp/spells_sheet.csv has no spell of the prototype 3000, which the unlock sheet kp/unlocks.csv "
             u"opens on the level"));
  EXPECT_EQ(map.screenState, kScreenModalMessage);
  EXPECT_NE(dynamic_cast<HUDModalMessage*>(map.hud->topWindow()), nullptr);
  SaveFrame(game, "level_broken_WithoutSpellsWhereOneIsOffered");
  EXPECT_EQ(userFolder_.ReadFile(kProfilePath), profileBefore);
}

// The cases cover unreadable files, bad points and links, and missing roads, goals or waves. They
// also cover sheets that lack or misdescribe what the waves, units and spots refer to, including
// units that bring each other back in a loop, whose log text lists the loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelTest,
    ::testing::Values(
        BrokenLevel{"EmptyFile", ""}, BrokenLevel{"NotXml", "budget 300, points 1 2 3"},
        BrokenLevel{"NoMapRoot", "<level><budget>300</budget></level>"},
        BrokenLevel{"TenThousandPoints", LevelWithPoints(10000)},
        BrokenLevel{"LinkToItself",
                    std::string(kTwoPoints) + "<links><l sid=\"1\" eid=\"1\" anchor_x=\"5\"/></links></map>"},
        BrokenLevel{"UnknownPointId", std::string(kTwoPoints) + "<links><l sid=\"1\" eid=\"7\"/></links></map>"},
        BrokenLevel{"NumbersThatAreNot", std::string(kTwoPoints) + "<links><l sid=\"one\" eid=\"two\"/></links></map>"},
        BrokenLevel{"NoRoadToTheGoal", FirstLevel("<link sid=\"2\" eid=\"3\" anchor_x=\"380\" anchor_y=\"240\"/>")},
        BrokenLevel{"NoGoal", FirstLevel("<p name=\"goal\" value=\"1\"/>")},
        BrokenLevel{"WavesFromAPointItLacks", FirstLevel("spawn=\"1\"", "spawn=\"9\"")},
        BrokenLevel{"NoWaves", std::string(kTwoPoints) + kRoad + "</map>"},
        BrokenLevel{"EmptyWaves", std::string(kTwoPoints) + kRoad + "<waves/></map>"},
        BrokenLevel{"AWaveWithoutUnits",
                    std::string(kTwoPoints) + kRoad + "<waves><wave timeout=\"1\" spawn=\"1\"/></waves></map>"},
        BrokenLevel{"EveryWaveLinkedToOneThatNeverStarts",
                    std::string(kTwoPoints) + kRoad +
                        "<waves><wave timeout=\"1\" spawn=\"1\" linked=\"7\"><e id=\"1\"/></wave></waves></map>"},
        BrokenLevel{"UnitsSheetOfItsHeaderOnly",
                    FirstLevel(),
                    {{"units_sheet.csv", "id;parent;type;levelid;psd;health;speed;cost\n"}},
                    u"the units sheet kp/units_sheet.csv has no unit 1, which wave 1 sends"},
        BrokenLevel{"EmptyUnitsSheet", FirstLevel(), {{"units_sheet.csv", ""}}, u"the units sheet kp/units_sheet.csv"},
        BrokenLevel{"AUnitTheUnitsSheetLacks",
                    FirstLevelSending(77),
                    {},
                    u"the units sheet kp/units_sheet.csv has no unit 77, which wave "},
        BrokenLevel{"EmptyAmmoSheet",
                    FirstLevel(),
                    {{"ammo_sheet.csv", ""}},
                    u"the ammo sheet kp/ammo_sheet.csv has no ammunition 2001, which the tower 10000 needs"},
        BrokenLevel{"AWaveThatSendsATower",
                    FirstLevelSending(10000),
                    {},
                    u"the units sheet kp/units_sheet.csv has no unit 10000, which wave "},
        BrokenLevel{"AUnitThatDoesNotMove",
                    FirstLevel(),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 1, "speed", "0")}},
                    u"the units sheet kp/units_sheet.csv gives the unit 1, which wave 1 sends, the speed 0; the level "
                    u"needs more than 0"},
        BrokenLevel{"AUnitWithoutHealth",
                    FirstLevel(),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 1, "health", "-5")}},
                    u"the units sheet kp/units_sheet.csv gives the unit 1, which wave 1 sends, the health -5"},
        BrokenLevel{"ACarrierWhosePassengersTheUnitsSheetLacks",
                    FirstLevelSending(7),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 11)}},
                    u"the units sheet kp/units_sheet.csv has no unit 11, which the unit 7 lets out"},
        BrokenLevel{"ASummonerWhoseUnitsTheUnitsSheetLacks",
                    FirstLevelSending(12),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 0)}},
                    u"the units sheet kp/units_sheet.csv has no unit 0, which the unit 12 summons"},
        BrokenLevel{"ARaiserWhoseRisenTheUnitsSheetLacks",
                    FirstLevelSending(13),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 39)}},
                    u"the units sheet kp/units_sheet.csv has no unit 39, which the unit 13 raises"},
        BrokenLevel{"APortalThatNeverOpens",
                    FirstLevelSending(12),
                    {{"ammo_sheet.csv", testing_support::SheetWith("ammo_sheet.csv", 2010, "speed", "0")}},
                    u"the ammo sheet kp/ammo_sheet.csv gives the portal 2010, which the unit 12 opens, which wave "},
        BrokenLevel{"PassengersThatCarryPassengers",
                    FirstLevelSending(7),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 11, "carrier", "1")}},
                    u"the units sheet kp/units_sheet.csv makes the unit 11 come back without end through the units "
                    u"it brings: 11, 11"},
        BrokenLevel{"RisenThatCarryWhatRisesAgain",
                    FirstLevelSending(13),
                    {{"units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 39, "carrier", "1")}},
                    u"the units sheet kp/units_sheet.csv makes the unit 39 come back without end through the units "
                    u"it brings: 39, 11, 39"},
        BrokenLevel{
            "ASpotHoldsATowerTheTowersSheetLacks",
            FirstLevel(R"(<spot x="190" y="385">)", R"(<spot x="190" y="385"><p name="tower_id" value="55555"/>)"),
            {},
            u"the towers sheet kp/towers_sheet.csv has no tower 55555, which a spot of the level holds"}),
    testing_support::RowName());

}  // namespace
