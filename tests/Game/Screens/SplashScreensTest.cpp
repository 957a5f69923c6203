// The start-up logos: read from their list, shown in turn by time or by
// presses, and followed by the main menu whatever the list holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/KpSplashScreens.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DamagedPictures.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SavePng.h"

namespace {

struct LogoListCase {
  const char* name;
  std::string text;
  std::vector<std::string> logos;
};

void PrintTo(const LogoListCase& c, std::ostream* out) { *out << c.name; }

class LogoListTest : public ::testing::TestWithParam<LogoListCase> {};

TEST_P(LogoListTest, NamesTheImagesOfEveryLine) {
  const LogoListCase& c = GetParam();
  EXPECT_EQ(ReadSplashLogoNames(c.text), c.logos);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LogoListTest,
    ::testing::Values(
        LogoListCase{
            "TheCompanyIsIgnoredAndBlanksAnywhere", " Lamplighters  Guild ; a .png , b.png \n", {"a.png", "b.png"}},
        LogoListCase{"WindowsLineEndsReadAsPlainOnes", "G;a.png,b.png\r\n\r\nH;c.png\r\n", {"a.png", "b.png", "c.png"}},
        LogoListCase{"ALineWithoutImagesIsSkipped", "Lamplighters Guild\nG;a.png\n", {"a.png"}},
        LogoListCase{"EmptyNamesAreSkipped", "G;,a.png,,b.png,\n", {"a.png", "b.png"}},
        LogoListCase{"ThirdFieldsAreIgnored", "G;a.png;later.png\n", {"a.png"}},
        LogoListCase{"AnEmptyListHasNone", "", {}}),
    testing_support::RowName());

class SplashScreensTest : public screens_test::MenuScenario {
 protected:
  KpSplashScreens* Splash() { return Top<KpSplashScreens>(); }

  void RecordTheLog() { base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_)); }

  bool Logged(std::u16string_view text) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const base::WString& line) { return line.find(text) != base::WString::npos; });
  }

  std::vector<base::WString> log_;
};

bool AllBlack(const testing_support::WindowPicture& picture) {
  return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                     [](std::uint32_t argb) { return (argb & 0xFFFFFFu) == 0; });
}

TEST_F(SplashScreensTest, TheGameOpensOnTheTwoLogosWhichLeadToTheMainMenuAfterFiveSeconds) {
  ASSERT_NE(Splash(), nullptr);
  EXPECT_EQ(map().screenState, kScreenSplash);
  ASSERT_EQ(Splash()->logos.size(), 2u) << "the guild's logo and the title card";
  const render::TextureDX9& titleCard = *Splash()->logos[1]->image->GetTexture();
  EXPECT_TRUE(titleCard.WaitsForPixels()) << "the first frame shows the first logo alone";

  Play(1.0f);
  ASSERT_NE(Splash(), nullptr);
  EXPECT_EQ(Splash()->index, 0u);
  EXPECT_EQ(Splash()->logos[0]->phase, SplashImage::kHold);
  SaveWindow("splash_logo.png");

  Play(1.6f);
  ASSERT_NE(Splash(), nullptr);
  EXPECT_EQ(Splash()->index, 1u) << "each logo lasts 2.5 s";
  Play(0.6f);
  EXPECT_FALSE(titleCard.WaitsForPixels()) << "decoded as it first shows";
  SaveWindow("splash_title_card.png");
  Play(1.6f);
  EXPECT_NE(Splash(), nullptr) << "4.8 s in, the second logo fades out";
  Play(0.4f);
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(map().screenState, kScreenMainMenu);
}

struct LogoRateCase {
  const char* name;
  int framesPerSecond;
};

void PrintTo(const LogoRateCase& c, std::ostream* out) { *out << c.name; }

class SplashRateTest : public SplashScreensTest, public ::testing::WithParamInterface<LogoRateCase> {
 protected:
  void Pass(float seconds) { ASSERT_EQ(static_cast<base::Task&>(game()).Update(seconds), QL_OK); }
};

// Every frame moves a fade by its whole time, one that making the menu holds
// up as much as any: at any rate the two logos last five seconds of frames,
// give or take the frame that ends each of their six phases.
TEST_P(SplashRateTest, EveryFrameMovesTheLogosByItsWholeTimeSoTheTwoLastFiveSecondsAtAnyRate) {
  ASSERT_NE(Splash(), nullptr);
  const float frame = 1.0f / static_cast<float>(GetParam().framesPerSecond);
  const float before = Splash()->logos[0]->timer;
  ASSERT_EQ(Splash()->logos[0]->phase, SplashImage::kFadeIn);
  constexpr float kHeldFrame = 0.15f;
  Pass(frame);
  Pass(kHeldFrame);
  ASSERT_NE(Splash(), nullptr);
  ASSERT_EQ(Splash()->logos[0]->phase, SplashImage::kFadeIn);
  EXPECT_NEAR(Splash()->logos[0]->timer, before + frame + kHeldFrame, 1e-4f) << "the held frame counts whole";

  float shown = before + frame + kHeldFrame;
  constexpr float kLongestWait = 20.0f;
  while (Splash() && shown < kLongestWait) {
    Pass(frame);
    shown += frame;
  }
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);
  constexpr int kPhases = 6;
  EXPECT_GE(shown, 5.0f - 1e-3f);
  EXPECT_LE(shown, 5.0f + kPhases * frame);
}

INSTANTIATE_TEST_SUITE_P(Rates, SplashRateTest,
                         ::testing::Values(LogoRateCase{"ThreeFrames", 3}, LogoRateCase{"EightFrames", 8},
                                           LogoRateCase{"TwentyFourFrames", 24}),
                         testing_support::RowName());

// Clicked away at once, the logos leave no frame to read ahead in: the main
// menu's frames read what the first level needs before the player gets to it.
TEST_F(SplashScreensTest, EachPressSkipsALogoAndTheLastPressOpensTheMainMenu) {
  Play(0.3f);
  Click(kAnywhere);
  ASSERT_NE(Splash(), nullptr);
  EXPECT_EQ(Splash()->index, 1u);
  EXPECT_EQ(Splash()->logos[1]->phase, SplashImage::kFadeIn) << "the next logo starts from its beginning";
  Click(kAnywhere);
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(map().screenState, kScreenMainMenu);
  EXPECT_EQ(hud().windows.size(), 1u) << "the logos close without opening a second menu";

  const auto spritesReady = [this] { return map().brushImage && !map().brushImage->GetTexture()->WaitsForPixels(); };
  // A frame of the menu reads until its share is spent, so this is not a
  // measure of time.
  constexpr int kMostMenuFrames = 3600;
  for (int frame = 0; frame < kMostMenuFrames && !spritesReady(); ++frame) Play(kFrameTime);
  EXPECT_TRUE(spritesReady());
  EXPECT_NE(Top<HUDMainMenu>(), nullptr) << "still the menu";
}

// The logos' frames make only the menu, its labels' font pages included, and
// the frame that shows it reads nothing for the levels: a long frame of
// reading or decoding would hold up the press that ends the logos and the
// menu the player waits for.
TEST_F(SplashScreensTest, TheLogosMakeTheWholeMenuAndTheLevelsAreReadOnlyOnceItIsOnScreen) {
  Play(2.0f);
  ASSERT_NE(Splash(), nullptr);
  const HUDMainMenu* menu = hud().mainMenuAhead();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->whole()) << "the logos' frames made the menu";
  ASSERT_FALSE(menu->buttonList.empty());
  for (const auto& button : menu->buttonList) {
    ASSERT_NE(button->font.Get(), nullptr) << base::ToNarrow(button->name, base::kEncodingUtf8);
    EXPECT_FALSE(button->font->PagesWaitForPixels()) << base::ToNarrow(button->name, base::kEncodingUtf8);
  }
  ASSERT_NE(menu->font.Get(), nullptr);
  EXPECT_FALSE(menu->font->PagesWaitForPixels()) << "the greeting's font";
  EXPECT_EQ(map().brushImage, nullptr) << "nothing of the levels is read while the logos play";

  ClickThroughTheLogos();
  ASSERT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(map().brushImage, nullptr) << "the menu's first frame is drawn before any reading";

  Play(1.0f);
  EXPECT_NE(map().brushImage, nullptr) << "the menu's frames read the shared sprites";
}

// The log says the logos are on screen with the first frame that shows a
// pixel of one, which a player can see and click: the frames of the start
// before the fade from black has begun are black, and say nothing.
TEST_F(SplashScreensTest, TheLogosAreSaidToBeOnScreenWithTheFirstFrameThatShowsOne) {
  game().SetFramesPerDraw(1);
  RecordTheLog();
  Deliver(1);
  EXPECT_TRUE(AllBlack(testing_support::ReadGameWindow(game()))) << "the fade has not begun";
  EXPECT_FALSE(Logged(u"The logos are on screen"));

  Play(kFrameTime);
  const testing_support::WindowPicture shown = testing_support::ReadGameWindow(game());
  EXPECT_FALSE(AllBlack(shown));
  EXPECT_TRUE(Logged(u"The logos are on screen"));
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / "splash_logos_mark.png", shown.pixels, shown.width, shown.height));
}

struct BrokenListCase {
  const char* name;
  // Null writes no list at all.
  const char* list;
  std::size_t logos;
  std::u16string_view logged;
};

void PrintTo(const BrokenListCase& c, std::ostream* out) { *out << c.name; }

class SplashBrokenListTest : public SplashScreensTest, public ::testing::WithParamInterface<BrokenListCase> {};

// The list is read from a data root of the test's own, with one logo image
// that exists.
TEST_P(SplashBrokenListTest, LogsWhatItSkipsAndTheMainMenuStillOpens) {
  const BrokenListCase& c = GetParam();
  RecordTheLog();
  std::unique_ptr<KpSplashScreens> splash;
  {
    testing_support::DataRoot root;
    std::filesystem::create_directories(root.Path() / "logo");
    const std::vector<std::uint32_t> pixels(64 * 32, 0xFFFFB347u);
    ASSERT_TRUE(testing_support::SavePng(root.Path() / "logo/present.png", pixels, 64, 32));
    if (c.list) root.WriteFile("logo/logo.ini", c.list);
    splash = std::make_unique<KpSplashScreens>(hud());
  }
  EXPECT_EQ(splash->logos.size(), c.logos);
  EXPECT_TRUE(Logged(c.logged));

  hud().closeAllWindows();
  hud().pushWindow(std::move(splash));
  Play(3.0f);
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(map().screenState, kScreenMainMenu);
}

INSTANTIATE_TEST_SUITE_P(Lists, SplashBrokenListTest,
                         ::testing::Values(BrokenListCase{"NoList", nullptr, 0, u"logo/logo.ini"},
                                           BrokenListCase{"AMissingImageIsLeftOut", "G;missing.png,present.png", 1,
                                                          u"logo/missing.png"},
                                           BrokenListCase{"NoImageNames", "Lamplighters Guild", 0, u"names no images"},
                                           BrokenListCase{"NotText", "\x01\x02;\xff\xfe", 0, u"could not be loaded"}),
                         testing_support::RowName());

// A later logo is read when its turn comes: one whose header reads but whose
// pixels do not is left out as a missing one is, instead of showing black
// for its two and a half seconds.
TEST_F(SplashScreensTest, ALaterLogoDamagedPastItsHeaderIsLeftOut) {
  RecordTheLog();
  testing_support::DataRoot root;
  // The game's own data beside the logos: the menu after them writes in its
  // fonts.
  std::filesystem::create_directory_symlink(std::filesystem::path(LF_GAME_DATA_ROOT) / "kp", root.Path() / "kp");
  std::filesystem::create_directories(root.Path() / "logo");
  const std::vector<std::uint32_t> pixels(64 * 32, 0xFFFFB347u);
  ASSERT_TRUE(testing_support::SavePng(root.Path() / "logo/present.png", pixels, 64, 32));
  root.WriteFile("logo/damaged.png", testing_support::PngFailingItsChecksum(root.ReadFile("logo/present.png")));
  root.WriteFile("logo/logo.ini", "G;present.png,damaged.png");
  auto splash = std::make_unique<KpSplashScreens>(hud());
  ASSERT_EQ(splash->logos.size(), 2u) << "its header reads";

  hud().closeAllWindows();
  hud().pushWindow(std::move(splash));
  Play(3.0f);
  EXPECT_TRUE(Logged(u"The logo 'logo/damaged.png' cannot be read whole and is skipped"));
  EXPECT_NE(Top<HUDMainMenu>(), nullptr) << "the menu follows the first logo";
}

}  // namespace
