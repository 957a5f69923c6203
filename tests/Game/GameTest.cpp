// The game object started in-process over a data folder: what it checks,
// reads and draws at start, and what it opens at exit.

#include "Game/Game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/PlayerVolumes.h"
#include "Core/Sound/SoundTags.h"
#include "Core/Widget/BaseBoard.h"
#include "Framework/GameWindow.h"
#include "Platform/Browser.h"
#include "Platform/GraphicsDevice.h"
#include "Platform/MessageBox.h"
#include "Platform/Monitors.h"
#include "tests/Framework/TestGameFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/TempFolder.h"

namespace {

using framework_test::TestGame;
using Picture = std::vector<std::uint32_t>;

// The game with the map's screen state given by the test.
class GameInState : public Game {
 public:
  // Left empty unless a test sets it, as BorderTest does between Start and the Tick that draws, so
  // the frame sees exactly the screen state the case names.
  std::optional<int> state;

 protected:
  // Hands the test's value back in place of the game's own, so the drawing path reads a state
  // chosen by the test.
  std::optional<int> screenState() const override { return state; }
};

// Puts the settings inside one profile named p and makes p current, so the game reads exactly what
// the test passes; ProfilesWith("<fs/>") gives a profile whose only setting is <fs/>.
std::string ProfilesWith(const std::string& settings) {
  return "<Profiles currentProfile=\"p\"><Profile name=\"p\">" + settings + "</Profile></Profiles>";
}

// An fs of false starts the game windowed, as WindowModeTest shows; the tests that are not about
// the window mode build on this profile.
constexpr char kWindowedProfile[] = "<fs v=\"false\"/>";

class GameTest : public framework_test::TestGameFixture {
 protected:
  // The hooks are set after the fixture's own SetUp and before any Start. The create hook makes
  // the next application a GameInState, which Start's cast relies on. Error boxes and opened links
  // go into this fixture's lists instead of the platform.
  void SetUp() override {
    TestGameFixture::SetUp();
    TestGame::NextHooks().create = [] { return new GameInState; };
    platform::OverrideErrorBox(
        [this](const std::string& caption, const std::string& text) { errorBoxes_.push_back(caption + ": " + text); });
    platform::OverrideUrlOpener([this](const std::string& url) { openedLinks_.push_back(url); });
  }

  // The base TearDown runs first, while the overrides still record into this fixture; then both
  // are reset, since their lambdas hold this.
  void TearDown() override {
    TestGameFixture::TearDown();
    platform::OverrideErrorBox({});
    platform::OverrideUrlOpener({});
  }

  // A data folder of the test's own, with that "play.url" unless it is null,
  // and the built files without which the game does not start: the main
  // menu, the texts, the episodes and their levels, the unlocks with the
  // towers they open, and the upgrades.
  base::WString DataFolder(const char* playUrl) {
    // With null, no play.url is written, so a test can put its own kind of entry, or none, under
    // that name.
    if (playUrl) data_.WriteFile("play.url", playUrl);
    // Each needed file is linked from the shipped data root into kp/, so the folder holds only
    // these and play.url.
    std::filesystem::create_directory(data_.Path() / "kp");
    for (const char* needed : {"main_menu.psd", "strings_en.csv", "setup_sheet.csv", "levels_normal", "levels_hardcore",
                               "unlocks.csv", "towers_sheet.csv", "upgrades.xml"})
      std::filesystem::create_symlink(std::filesystem::path(LF_GAME_DATA_ROOT) / "kp" / needed,
                                      data_.Path() / "kp" / needed);
    return data_.Wide("");
  }

  // Writes the profiles where the game reads them, passes the folder as --data_path, then runs
  // PlatformInit and Init in that order. Only Init may give a result other than QL_OK, as QL_FAIL
  // does in NoPlayLinkTest.
  GameInState& Start(const base::WString& dataPath, const std::string& profiles, QLResultEnum expected = QL_OK) {
    userFolder_.WriteFile("Orvane/Lanternfall2/profiles.xml", profiles);
    // The instance was made by the create hook from SetUp, so it is a GameInState.
    auto& game = static_cast<GameInState&>(*app::Application::Instance());
    game.SetArguments({u"--data_path", dataPath});
    EXPECT_EQ(game.PlatformInit(), QL_OK);
    EXPECT_EQ(game.Init(), expected);
    return game;
  }

  testing_support::TempFolder data_;
  // Each entry is the caption, a colon and the text, e.g. "Error: File play.url not found!".
  std::vector<std::string> errorBoxes_;
  // Every link the game asked the platform to open, in order.
  std::vector<std::string> openedLinks_;
};

// plant puts whatever the case needs at the play.url path before start; box is the text expected
// after "Error: ".
struct NoPlayLink {
  const char* name;
  std::function<void(const std::filesystem::path& playUrl)> plant;
  const char* box;
};

// The parameter prints as its name alone, since the function member has no printable form.
void PrintTo(const NoPlayLink& c, std::ostream* out) { *out << c.name; }

class NoPlayLinkTest : public GameTest, public ::testing::WithParamInterface<NoPlayLink> {};

// A pipe under the name was "not found", though something is there: the box
// says what stands in the way.
TEST_P(NoPlayLinkTest, TheGameSaysWhyAndStartsNothing) {
  const NoPlayLink& c = GetParam();
  const base::WString data = DataFolder(nullptr);
  // The folder was made without play.url, so only plant decides what stands under that name.
  c.plant(data_.Path() / "play.url");
  const std::string profiles = ProfilesWith(kWindowedProfile);
  // Init must fail, and the checks below show it fails before a render is made, before kp/ is
  // mounted and with the exit code set to 1.
  GameInState& game = Start(data, profiles, QL_FAIL);
  EXPECT_TRUE(game.IsFinishing());
  EXPECT_EQ(game.GetExitCode(), 1);
  EXPECT_EQ(errorBoxes_, std::vector<std::string>{std::string("Error: ") + c.box});
  EXPECT_EQ(game.GetRender(), nullptr);
  EXPECT_FALSE(file::FileManager::Instance()->mounts.contains(u"kp/"));
  // The singletons are shut down here so the last two checks see what the exit did: no link
  // opened, the profiles file unchanged.
  SingletonRegistry::Shutdown();
  EXPECT_TRUE(openedLinks_.empty());
  EXPECT_EQ(userFolder_.ReadFile("Orvane/Lanternfall2/profiles.xml"), profiles) << "nothing is written";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Entries, NoPlayLinkTest,
    ::testing::Values(
        NoPlayLink{"Missing", [](const std::filesystem::path&) {}, "File play.url not found!"},
        NoPlayLink{"ALinkToNothing",
                   [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "gone", p); },
                   "File play.url not found!"},
        NoPlayLink{"APipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                   "File play.url is not a file!"},
        NoPlayLink{"AFolder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                   "File play.url is not a file!"}),
    testing_support::RowName());
// clang-format on

TEST_F(GameTest, TheGamesPackIsMountedOverAnEarlierMount) {
  // A mount for kp/ already set to another file; the start must replace it with data.dat, not keep
  // the first one.
  file::FileManager::Instance()->mounts[u"kp/"] = u"other.dat";
  // A play.url whose URL is empty passes the start-up check and opens nothing at exit.
  Start(DataFolder("[InternetShortcut]\nURL=\n"), ProfilesWith(kWindowedProfile));
  EXPECT_EQ(file::FileManager::Instance()->mounts[u"kp/"], u"data.dat");
  EXPECT_TRUE(errorBoxes_.empty());
}

// windowed is what the window made at start must report from IsWindowed.
struct WindowModeCase {
  const char* name;
  const char* settings;
  bool windowed;
};

class WindowModeTest : public GameTest, public ::testing::WithParamInterface<WindowModeCase> {};

TEST_P(WindowModeTest, TheProfileChoosesTheStartUpWindowMode) {
  GameInState& game = Start(DataFolder("[InternetShortcut]\nURL=\n"), ProfilesWith(GetParam().settings));
  ASSERT_NE(game.GetWindow(), nullptr);
  EXPECT_EQ(game.GetWindow()->IsWindowed(), GetParam().windowed);
}

// By the cases: no fs element means full screen; an fs with no v, or with any v other than true,
// means windowed; of two fs elements only the first is read.
INSTANTIATE_TEST_SUITE_P(Profiles, WindowModeTest,
                         ::testing::Values(WindowModeCase{"NoFsIsFullScreen", "", false},
                                           WindowModeCase{"FsWithoutValueIsWindowed", "<fs/>", true},
                                           WindowModeCase{"FsFalseIsWindowed", "<fs v=\"false\"/>", true},
                                           WindowModeCase{"FsTrueIsFullScreen", "<fs v=\"true\"/>", false},
                                           WindowModeCase{"FsNotABooleanIsWindowed", "<fs v=\"maybe\"/>", true},
                                           WindowModeCase{"OnlyTheFirstFsCounts", "<fs v=\"true\"/><fs v=\"false\"/>",
                                                          false}),
                         testing_support::RowName());

// sound and music are the volumes expected right after start.
struct VolumeCase {
  const char* name;
  const char* settings;
  float sound;
  float music;
};

class VolumeTest : public GameTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, TheSoundTagsPlayAtThePlayersVolumes) {
  // The windowed setting comes first and the case's settings follow it inside the same profile.
  Start(DataFolder("[InternetShortcut]\nURL=\n"), ProfilesWith(std::string(kWindowedProfile) + GetParam().settings));
  w4::PlayerVolumes* volumes = w4::SoundTags::Instance()->GetPlayerVolumes();
  ASSERT_NE(volumes, nullptr);
  EXPECT_FLOAT_EQ(volumes->GetSoundVolume(), GetParam().sound);
  EXPECT_FLOAT_EQ(volumes->GetMusicVolume(), GetParam().music);
}

// By the cases: no element gives 1, an element without v or with unreadable text gives 0, and
// values outside 0 to 1 are clamped, so 7 gives 1 and -2 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Profiles, VolumeTest,
    ::testing::Values(VolumeCase{"NoSettingsIsFullVolume", "", 1.0f, 1.0f},
                      VolumeCase{"ValuesAsWritten", "<sound v=\"0.25\"/><music v=\"0.5\"/>", 0.25f, 0.5f},
                      VolumeCase{"AnElementWithoutValueIsSilent", "<sound/><music/>", 0.0f, 0.0f},
                      VolumeCase{"OutOfRangeIsClamped", "<sound v=\"7\"/><music v=\"-2\"/>", 1.0f, 0.0f},
                      VolumeCase{"UnreadableIsSilent", "<sound v=\"loud\"/><music v=\"nan\"/>", 0.0f, 0.0f}),
    testing_support::RowName());

// The root window hears every key, whichever frame holds the focus.
class KeyRecorder : public widget::BaseBoard {
 public:
  // Holds a reference, so the vector must outlive every key the game sends to this frame.
  explicit KeyRecorder(std::vector<int>& keys) : keys_(keys) {}
  QLResultEnum OnKeyDown(int key) override {
    keys_.push_back(key);
    return QL_OK;
  }
  // Key-ups are stored negated so one list tells down from up: 65 pressed and released gives 65
  // and -65.
  QLResultEnum OnKeyUp(int key) override {
    keys_.push_back(-key);
    return QL_OK;
  }
  // Characters are offset by 1000, so 'a' (97) is stored as 1097, apart from the key code 65 used
  // here.
  QLResultEnum OnChar(char16_t unit) override {
    keys_.push_back(1000 + unit);
    return QL_OK;
  }

 private:
  std::vector<int>& keys_;
};

TEST_F(GameTest, KeysGoStraightToTheRootWindow) {
  GameInState& game = Start(DataFolder("[InternetShortcut]\nURL=\n"), ProfilesWith(kWindowedProfile));
  // The game's own root window is on the stack before the recorder replaces
  // it, and goes with the stack.
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  std::vector<int> keys;
  // The recorder becomes the root window; the keys below go to it with no tick in between.
  ASSERT_EQ(game.SetMainFrame(new KeyRecorder(keys)), QL_OK);
  EXPECT_EQ(game.OnKeyDown(65), QL_OK);
  EXPECT_EQ(game.OnChar(u'a'), QL_OK);
  EXPECT_EQ(game.OnKeyUp(65), QL_OK);
  // Down, char and up must arrive in the order sent and unchanged: 65, 1097, -65.
  EXPECT_EQ(keys, (std::vector<int>{65, 1000 + 'a', -65}));
}

// file is the whole content of play.url; opened is the list of links expected at exit.
struct PlayLinkCase {
  const char* name;
  const char* file;
  std::vector<std::string> opened;
};

class PlayLinkTest : public GameTest, public ::testing::WithParamInterface<PlayLinkCase> {};

TEST_P(PlayLinkTest, AtExitTheLinkOfPlayUrlIsOpened) {
  Start(DataFolder(GetParam().file), ProfilesWith(kWindowedProfile));
  // Nothing is opened during the start; the link is opened only when the singletons shut down.
  EXPECT_TRUE(openedLinks_.empty());
  SingletonRegistry::Shutdown();
  EXPECT_EQ(openedLinks_, GetParam().opened);
}

// By the cases: section and key names match in any case, spaces around the value are trimmed, CRLF
// and LF both end lines, and a URL outside the section, an empty value or an empty file opens
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Links, PlayLinkTest,
    ::testing::Values(PlayLinkCase{"EmptyLinkOpensNothing", "[InternetShortcut]\r\nURL=\r\n", {}},
                      PlayLinkCase{"ALinkIsOpened",
                                   "[InternetShortcut]\r\nURL=https://example.org/play\r\n",
                                   {"https://example.org/play"}},
                      PlayLinkCase{"KeysInAnyCaseAndSpacesAround",
                                   "\xEF\xBB\xBF[internetshortcut]\n  url = https://a.example \n",
                                   {"https://a.example"}},
                      PlayLinkCase{"ALinkOutsideTheSectionIsNotOpened", "[Other]\nURL=https://example.org\n", {}},
                      PlayLinkCase{"UnreadableTextOpensNothing", "\x01\xFF\xFE garbage without lines", {}},
                      PlayLinkCase{"AnEmptyFileOpensNothing", "", {}}),
    testing_support::RowName());

TEST_F(GameTest, APlayUrlGoneBeforeTheExitOpensNothing) {
  Start(DataFolder("[InternetShortcut]\nURL=https://example.org\n"), ProfilesWith(kWindowedProfile));
  // Removed after the start: what opens at exit depends on the file as it is then.
  std::filesystem::remove(data_.Path() / "play.url");
  SingletonRegistry::Shutdown();
  EXPECT_TRUE(openedLinks_.empty());
}

// A 2 x 2 image, white in every pixel.
std::unique_ptr<render::Image> WhiteImage(render::Render& render) {
  std::unique_ptr<render::TextureDX9> texture;
  // Any failure returns null, which the caller asserts against.
  if (render::TextureDX9::Create(render, &texture) != QL_OK || texture->CreateDynamic(2, 2) != QL_OK) return nullptr;
  std::uint32_t size = 0;
  int pitch = 0;
  void* bits = nullptr;
  // Lock gives the bits and the pitch, the bytes in one row, which may be more than two pixels'
  // worth.
  if (texture->Lock(&size, &pitch, &bits) != QL_OK) return nullptr;
  auto* row = static_cast<std::uint8_t*>(bits);
  // Rows are stepped by the pitch, not by the width; each row gets two 32-bit white pixels.
  for (int y = 0; y < 2; ++y, row += pitch) std::fill_n(reinterpret_cast<std::uint32_t*>(row), 2, 0xFFFFFFFFu);
  if (texture->Unlock() != QL_OK) return nullptr;
  return std::make_unique<render::Image>(std::move(texture));
}

// Channels of two colours differ by at most one step.
bool Near(std::uint32_t a, std::uint32_t b) {
  // Each of the four 8-bit channels is compared on its own: 0xFFFFB038 matches 0xFFFFB137, but not
  // 0xFFFFB03A, whose last channel is 2 away.
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
  }
  return true;
}

// The shipped shader over a white quad drawn in a vertex colour: color2 tints
// it, and white leaves it alone.
TEST_F(GameTest, TheEnemyShaderTintsTheColourByColor2) {
  GameInState& game = Start(base::ToWide(LF_GAME_DATA_ROOT, base::kEncodingUtf8), ProfilesWith(kWindowedProfile));
  TMobShader* shader = game.getMobShader();
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->GetColor2(), nullptr);
  auto& render = static_cast<render::RenderDX9&>(*game.GetRender());
  std::unique_ptr<render::Image> white = WhiteImage(render);
  ASSERT_NE(white, nullptr);
  // The expected pixels are the product of color2 and the vertex colour (1, 1, 0.5, 1), read back
  // as ARGB: white color2 leaves 0xFFFFFF80; (1, 0xB0/255, 0x70/255) gives FF, B0 and 0x70 * 0.5 =
  // 0x38; pure blue zeroes red and green and keeps 0x80.
  const struct {
    math::Point4 color2;
    std::uint32_t pixel;
  } cases[] = {{{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFF80u},
               {{1.0f, 0xB0 / 255.0f, 0x70 / 255.0f, 1.0f}, 0xFFFFB038u},
               {{0.0f, 0.0f, 1.0f, 1.0f}, 0xFF000080u}};
  constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (const auto& [color2, pixel] : cases) {
    shader->GetColor2()->Set(color2);
    // Each case draws a whole frame of its own: clear, quad, end, present, then read back.
    ASSERT_TRUE(render.IsReadyToRender());
    ASSERT_EQ(render.BeginScene(), QL_OK);
    {
      render::Graphics graphics(render);
      EXPECT_EQ(graphics.Clear(render::kClearColor, kBlack, 1.0f, 0), QL_OK);
      graphics.SetColorRGBA(1.0f, 1.0f, 0.5f, 1.0f);
      ASSERT_EQ(graphics.SetTexturedShader(shader), QL_OK);
      // The 2 x 2 image scaled by 8 covers 16 x 16 pixels, the count expected below.
      graphics.DrawImage(white.get()).Scale(8.0f);
    }
    ASSERT_EQ(render.EndScene(), QL_OK);
    ASSERT_EQ(render.Present(), QL_OK);
    ASSERT_EQ(render.ExecuteCommands(), QL_OK);
    // Read only after EndScene, Present and ExecuteCommands have all succeeded, over the whole
    // 1366 x 768 screen.
    const Picture picture = render.GetDevice()->ReadPixels({0, 0, 1366, 768});
    const auto inside = std::count_if(picture.begin(), picture.end(), [&](std::uint32_t p) { return Near(p, pixel); });
    // Exactly 256 pixels must match: fewer means a wrong tint, more means the colour reached
    // pixels outside the quad.
    EXPECT_EQ(inside, 16 * 16) << std::hex << "expected 0x" << pixel << " in the quad";
  }
}

// A background baked into a render target just before the loading screen
// stays in the target: the loading screen clears the screen only.
TEST_F(GameTest, TheLoadingScreenShowsItsPictureAndLeavesABakedTargetAlone) {
  GameInState& game = Start(base::ToWide(LF_GAME_DATA_ROOT, base::kEncodingUtf8), ProfilesWith(kWindowedProfile));
  auto& render = static_cast<render::RenderDX9&>(*game.GetRender());
  std::unique_ptr<render::RenderTarget> background;
  ASSERT_EQ(render.CreateRenderTarget(4, 4, &background, true), QL_OK);
  constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  {
    // Graphics over the target, not the screen, so the red clear lands in the target only.
    render::Graphics baking(*background);
    ASSERT_EQ(baking.Clear(render::kClearColor, kRed, 1.0f, 0), QL_OK);
  }

  game.drawLoadingScreen();
  const Picture loading = render.GetDevice()->ReadPixels({0, 0, 1366, 768});
  // The size is asserted first, so the count below runs over a full screen.
  ASSERT_EQ(loading.size(), std::size_t{1366 * 768});
  // The picture has no black of its own: a pixel of the clear's black is one
  // the picture left uncovered, or a block of it read as transparent.
  EXPECT_EQ(std::count(loading.begin(), loading.end(), 0xFF000000u), 0);
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / "game_loading_screen.png", loading, 1366, 768));

  ASSERT_EQ(render.BeginScene(), QL_OK);
  {
    render::Graphics screen(render);
    constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(screen.Clear(render::kClearColor, kBlack, 1.0f, 0), QL_OK);
    // Scale 4 makes the 4 x 4 target 16 x 16 on screen, so 256 red pixels show only if the loading
    // screen left the target's red in place.
    screen.DrawImage(background.get()).Scale(4.0f);
  }
  ASSERT_EQ(render.EndScene(), QL_OK);
  ASSERT_EQ(render.Present(), QL_OK);
  ASSERT_EQ(render.ExecuteCommands(), QL_OK);
  const Picture shown = render.GetDevice()->ReadPixels({0, 0, 1366, 768});
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xFFFF0000u), 16 * 16);
}

// state is handed to the game as its screen state; sidesShown says whether the left border must be
// mostly lit.
struct BorderCase {
  const char* name;
  std::optional<int> state;
  bool sidesShown;
};

class BorderTest : public GameTest, public ::testing::WithParamInterface<BorderCase> {};

// On a 21:9 screen in full screen the design is pillar-boxed: the menus show
// the side strips there, other screens leave the borders black.
TEST_P(BorderTest, TheSideStripsFillTheBordersOfTheMenus) {
  constexpr int kWidth = 2560, kHeight = 1080;
  // A single monitor of 2560 x 1080 is set before the start, so full screen takes that size.
  platform::OverrideMonitors(
      std::vector<platform::MonitorBounds>{{0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, true}});
  GameInState& game = Start(base::ToWide(LF_GAME_DATA_ROOT, base::kEncodingUtf8), ProfilesWith("<fs v=\"true\"/>"));
  // Without side-bar borders at this aspect there would be no strips to check.
  ASSERT_TRUE(game.GetLayout().bordersAreSideBars);
  // Set after the start and before the one Tick that draws, so the drawn frame is the case's
  // screen.
  game.state = GetParam().state;
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  auto& render = static_cast<render::RenderDX9&>(*game.GetRender());
  const Picture picture = render.GetDevice()->ReadPixels({0, 0, kWidth, kHeight});
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kWidth * kHeight));
  const auto& border = game.GetLayout().borders[0];
  // border[0] + border[2] is taken as the left border's right edge; the count runs over x from 0
  // up to it, on every row.
  const int borderRight = static_cast<int>(border[0] + border[2]);
  // Over 10 pixels wide, so the half-lit rule below is not decided by a sliver.
  ASSERT_GT(borderRight, 10);
  int lit = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < borderRight; ++x) lit += picture[static_cast<std::size_t>(y * kWidth + x)] != 0xFF000000u;
  }
  // More than half the border lit counts as strips shown; a border 400 wide needs over 216000 lit
  // pixels out of 432000.
  EXPECT_EQ(lit > borderRight * kHeight / 2, GetParam().sidesShown) << lit << " lit pixels";
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / (std::string("game_borders_") + GetParam().name + ".png"), picture,
                                       kWidth, kHeight));
}

INSTANTIATE_TEST_SUITE_P(States, BorderTest,
                         ::testing::Values(BorderCase{"LevelSelectShowsTheStrips", 6, true},
                                           BorderCase{"UpgradeShopShowsTheStrips", 8, true},
                                           BorderCase{"PlayLeavesTheBordersBlack", 0, false},
                                           BorderCase{"NoMapLeavesTheBordersBlack", std::nullopt, false}),
                         testing_support::RowName());

}  // namespace
