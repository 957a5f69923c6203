#include "Framework/GameApplication.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/Delegate.h"
#include "Core/Base/DelegateBindings.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/PsdFolder.h"
#include "Core/File/TextFile.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameWindow.h"
#include "Platform/GraphicsDevice.h"
#include "Platform/Monitors.h"
#include "Platform/Session.h"
#include "Platform/ShaderCompiler.h"
#include "Platform/WindowFrame.h"
#include "tests/Framework/TestGameFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/TempFolder.h"

namespace {

using framework_test::TestGame;
using framework_test::TestGameFixture;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlack = 0xFF000000u;

// A main frame that paints a red square over design (0, 0) to (size, size),
// failing its draw while asked to.
class PaintedBoard : public widget::BaseBoard {
 public:
  explicit PaintedBoard(float size) : size_(size) {
    layer::Layer::DrawDelegateRef paint;
    paint.Reset(new base::MemberDelegate2<PaintedBoard, render::Graphics*, layer::Layer*, QLResultEnum>(
        this, &PaintedBoard::Paint));
    GetLayer()->SetBeforeDraw(paint);
  }

  static inline int failuresLeft = 0;

 private:
  QLResultEnum Paint(render::Graphics* graphics, layer::Layer*) {
    if (failuresLeft > 0) {
      --failuresLeft;
      return QL_FAIL;
    }
    graphics->SetColorRGBA(1, 0, 0, 1);
    graphics->FillRect({0, 0, size_, size_});
    return QL_OK;
  }

  float size_;
};

// A main frame with one 30 x 30 button at design (10, 20) that counts its
// clicks.
class ButtonBoard : public widget::BaseBoard, public widget::ButtonListener {
 public:
  ButtonBoard() {
    auto* rect = new layer::RectHitLayer;
    rect->SetRect(0, 0, 30, 30);
    rect->SetPosition(10, 20, 0);
    button.SetLayer(rect, true, false);
    auto* mediator = new widget::ButtonMediator;
    EXPECT_EQ(mediator->Attach(&button, true), QL_OK);
    rect->SetListener(mediator);
    button.SetButtonListener(this);
    EXPECT_EQ(AddChild(&button), QL_OK);
  }
  ~ButtonBoard() override { EXPECT_EQ(RemoveChild(&button), QL_OK); }

  QLResultEnum OnButtonClick(widget::Button*) override {
    ++clicks;
    return QL_OK;
  }

  widget::Button button;
  int clicks = 0;
};

// Keeps every broadcast purchase outcome while it lives.
class PurchaseResults {
 public:
  explicit PurchaseResults(std::vector<TPurchaseResult>& heard) : heard_(heard) {
    purchase::PurchaseResultDelegate(this).Reset(
        new base::MemberDelegate1<PurchaseResults, TPurchaseResult&, void>(this, &PurchaseResults::Hear));
  }
  ~PurchaseResults() { purchase::PurchaseResultDelegate(this) = {}; }

 private:
  void Hear(TPurchaseResult& result) { heard_.push_back(result); }

  std::vector<TPurchaseResult>& heard_;
};

class GameApplicationTest : public TestGameFixture {
 protected:
  void TearDown() override {
    TestGameFixture::TearDown();
    PaintedBoard::failuresLeft = 0;
  }

  // The start-up as WinMain runs it, without the main loop.
  TestGame& Start(const std::vector<base::WString>& arguments) {
    auto& game = static_cast<TestGame&>(*app::Application::Instance());
    game.SetArguments(arguments);
    EXPECT_EQ(game.PlatformInit(), QL_OK);
    initResult_ = game.Init();
    return game;
  }

  // The game paints a square of the size as its main frame.
  TestGame& StartPainting(float size) {
    TestGame::NextHooks().postInit = [size] {
      return framework::GameApplication::Instance()->SetMainFrame(new PaintedBoard(size));
    };
    return Start({u"--data_path", dataFolder_.Wide("")});
  }

  // Passes of the main loop, as Run makes them: each hands the window one
  // message and draws a frame.
  static void RunPasses(TestGame& game, int passes = 16) {
    for (int i = 0; i < passes; ++i) ASSERT_EQ(static_cast<base::Task&>(game).Update(0.01f), QL_OK);
  }

  static std::uint32_t Pixel(TestGame& game, int x, int y) {
    auto* render = static_cast<render::RenderDX9*>(game.GetRender());
    return render->GetDevice()->ReadPixels({x, y, x + 1, y + 1}).at(0);
  }

  testing_support::TempFolder dataFolder_;
  QLResultEnum initResult_ = QL_OK;
  // Outlives the log, which writes its last line when the services go.
  std::vector<base::WString> log_;
};

struct ArgumentCase {
  const char* name;
  std::vector<base::WString> arguments;
  bool starts;
};

class StartUpArgumentsTest : public GameApplicationTest, public ::testing::WithParamInterface<ArgumentCase> {};

// "--data_path" and "--pack" take exactly one value; a wrong count ends the
// program with a code the caller sees.
TEST_P(StartUpArgumentsTest, ChecksTheCommandLine) {
  TestGame& game = Start(GetParam().arguments);
  EXPECT_EQ(initResult_ == QL_OK, GetParam().starts);
  EXPECT_EQ(game.GetExitCode() == 0, GetParam().starts);
  EXPECT_EQ(game.IsFinishing(), !GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartUpArgumentsTest,
                         ::testing::Values(ArgumentCase{"None", {}, true},
                                           ArgumentCase{"DataPathAlone", {u"--data_path"}, false},
                                           ArgumentCase{"DataPathWithTwo", {u"--data_path", u"a", u"b"}, false},
                                           ArgumentCase{"PackAlone", {u"--pack"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameApplicationTest, TheDataPathBecomesTheCurrentFolderAndTheLogGoesToTheUserFolder) {
  TestGame& game = Start({u"--data_path", dataFolder_.Wide("")});
  ASSERT_EQ(initResult_, QL_OK);
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dataFolder_.Path()));
  EXPECT_TRUE(std::filesystem::exists(userFolder_.Path() / "Maker/Product/log.html"));
  EXPECT_NE(game.GetWindow(), nullptr);
  EXPECT_NE(game.GetFrameManager(), nullptr);
}

// The log file opens after the data root is chosen; what went wrong with the
// root is still written there.
TEST_F(GameApplicationTest, ADataPathThatCannotBeEnteredIsSaidInTheLogFile) {
  const base::WString missing = dataFolder_.Wide("missing");
  Start({u"--data_path", missing});
  ASSERT_EQ(initResult_, QL_OK);
  const std::string log = ReadFileToString(userFolder_.Wide("Maker/Product/log.html"));
  EXPECT_NE(log.find(base::ToNarrow(missing, base::kEncodingUtf8) + "' cannot be made the current folder"),
            std::string::npos);
}

TEST_F(GameApplicationTest, PackModeBuildsEveryMountedFolderAndEnds) {
  dataFolder_.WriteFile("kp/a.txt", "abc");
  dataFolder_.WriteFile("kp/b/c.txt", "de");
  const base::WString root = dataFolder_.Wide("");
  file::FileManager::Instance()->mounts[root + u"kp/"] = root + u"data.dat";
  int postInits = 0;
  TestGame::NextHooks().postInit = [&postInits] {
    ++postInits;
    return QL_OK;
  };
  TestGame& game = Start({u"--pack", u"data"});
  EXPECT_EQ(initResult_, QL_OK);
  EXPECT_EQ(game.GetExitCode(), 0);
  EXPECT_TRUE(game.IsFinishing());
  EXPECT_EQ(postInits, 0);
  ASSERT_TRUE(std::filesystem::exists(dataFolder_.Path() / "data.dat"));
  // The folder itself goes: what is read now comes from the pack.
  std::filesystem::remove_all(dataFolder_.Path() / "kp");
  EXPECT_EQ(ReadFileToString(root + u"kp/b/c.txt"), "de");
}

TEST_F(GameApplicationTest, AFrameDrawsTheMainFrameWhereTheLayoutPutsTheDesign) {
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  // 1366 x 768 windowed at 1:1: design x 0 is window x 171.
  EXPECT_FALSE(game.GetOffscreenTarget());
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  EXPECT_EQ(Pixel(game, 172, 1), kRed);
  EXPECT_EQ(Pixel(game, 169, 1), kBlack);
  EXPECT_EQ(Pixel(game, 176, 1), kBlack);
}

// An image layer of a layer folder lands at its place in the layout.
TEST_F(GameApplicationTest, AnImageLayerIsPlacedAtItsLayoutRectangle) {
  // A 2 x 1 TGA, top row first, of two opaque white pixels.
  const std::string tga = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x20\x28", 18) + std::string(8, '\xFF');
  dataFolder_.WriteFile("ui/play.tga", tga);
  dataFolder_.WriteFile("ui/layers.xml", R"(<Layers><Layer name="play" x="10" y="20" width="2" height="1"/></Layers>)");
  TestGame& game = Start({u"--data_path", dataFolder_.Wide("")});
  ASSERT_EQ(initResult_, QL_OK);
  file::PsdFolder layout(u"ui", file::FileManager::Instance());
  ASSERT_EQ(layout.Load(), QL_OK);

  layer::ImageLayer* layer = nullptr;
  base::ImageInfo description;
  ASSERT_EQ(game.CreateImageLayer(u"play", &layout, &layer, &description), QL_OK);
  const std::unique_ptr<layer::ImageLayer> owned(layer);
  EXPECT_FLOAT_EQ(layer->GetPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(layer->GetPosition().y, 20.0f);
  EXPECT_EQ(description.name, u"play");
  ASSERT_NE(layer->GetImage(), nullptr);
  EXPECT_EQ(layer->GetImage()->GetWidth(), 2);
  EXPECT_EQ(game.CreateImageLayer(u"missing", &layout, &layer), QL_FAIL);
}

TEST_F(GameApplicationTest, ANotReadyDeviceSkipsTheWholeFrame) {
  int updates = 0;
  TestGame::NextHooks().update = [&updates](float) {
    ++updates;
    return QL_OK;
  };
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  EXPECT_EQ(updates, 1);
  static_cast<render::RenderDX9*>(game.GetRender())->GetDevice()->SimulateDeviceLoss();
  EXPECT_EQ(game.Tick(0.01f), QL_OK);
  EXPECT_EQ(updates, 1);
}

TEST_F(GameApplicationTest, AFrameAfterAFailedFrameBeginsAndDraws) {
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  PaintedBoard::failuresLeft = 1;
  EXPECT_EQ(game.Tick(0.01f), QL_FAIL);
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  EXPECT_EQ(Pixel(game, 172, 1), kRed);
}

// Full screen on 1920 x 1080: the design is drawn into a 1365 x 768 target,
// which is stretched by about 1.4066 around the screen's centre.
TEST_F(GameApplicationTest, ATallScreenDrawsThroughTheOffscreenTarget) {
  TestGame::NextHooks().windowed = false;
  TestGame& game = StartPainting(100);
  ASSERT_EQ(initResult_, QL_OK);
  ASSERT_NE(game.GetOffscreenTarget(), nullptr);
  EXPECT_EQ(game.GetOffscreenTarget()->GetWidth(), 1365);
  ASSERT_EQ(game.Tick(0.01f), QL_OK);
  // Design x 0 lands on screen x 960 - 512 * 1365 / 1920 ... about 240.
  EXPECT_EQ(Pixel(game, 300, 70), kRed);
  EXPECT_EQ(Pixel(game, 230, 70), kBlack);
  EXPECT_EQ(Pixel(game, 300, 150), kBlack);
}

TEST_F(GameApplicationTest, ASwitchOfScreenModeLogsItsStepsInOrderAndRebuildsTheTarget) {
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  std::vector<base::WString>& log = log_;

  ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  EXPECT_FALSE(game.GetWindow()->IsWindowed());
  EXPECT_NE(game.GetOffscreenTarget(), nullptr);
  ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  EXPECT_TRUE(game.GetWindow()->IsWindowed());
  EXPECT_EQ(game.GetOffscreenTarget(), nullptr);
  // The renderer logs its own steps between these.
  std::erase_if(log, [](const base::WString& line) {
    return !line.starts_with(u"mR") && !line.starts_with(u"mW") && !line.starts_with(u"SwitchWindowMode");
  });
  EXPECT_EQ(log, (std::vector<base::WString>{u"mRender->PrepareSwitchScreenMode()\n", u"SwitchWindowMode(false)\n",
                                             u"mRender->SwitchScreenMode()\n", u"mRender->PrepareSwitchScreenMode()\n",
                                             u"mWindow->SetWindowedSize()\n", u"mRender->SwitchScreenMode()\n",
                                             u"SwitchWindowMode(true)\n"}));
  EXPECT_EQ(game.Tick(0.01f), QL_OK);
}

// The store answers on its own turn in the main loop; without that turn a
// product would stay busy forever.
TEST_F(GameApplicationTest, APurchaseIsAnsweredWithinOnePassOfTheMainLoop) {
  dataFolder_.WriteFile("kp/inapp.xml", R"(<xml><Product name="buy_50_cr" text="50" type="consumable"/></xml>)");
  TestGame& game = Start({u"--data_path", dataFolder_.Wide("")});
  ASSERT_EQ(initResult_, QL_OK);
  RunPasses(game, 1);
  purchase::PurchaseSystem* purchases = purchase::PurchaseSystem::Instance();
  purchases->LoadCatalogue(u"kp/inapp.xml");
  purchase::Product* product = purchases->FindProduct(u"buy_50_cr");
  ASSERT_NE(product, nullptr);
  std::vector<TPurchaseResult> heard;
  PurchaseResults recorder(heard);

  purchases->Buy(product, nullptr);
  EXPECT_TRUE(product->busy);
  EXPECT_TRUE(heard.empty());
  RunPasses(game, 1);
  EXPECT_FALSE(product->busy);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].product, product);
  EXPECT_EQ(heard[0].result, purchase::kPurchaseFailed);
}

// The button-up of a button held while the window loses the focus goes to
// another program: the press ends there, and nothing is clicked.
TEST_F(GameApplicationTest, APressEndedByAFocusLossClicksNothing) {
  TestGame::NextHooks().postInit = [] { return framework::GameApplication::Instance()->SetMainFrame(new ButtonBoard); };
  TestGame& game = Start({u"--data_path", dataFolder_.Wide("")});
  ASSERT_EQ(initResult_, QL_OK);
  RunPasses(game);
  auto& board = static_cast<ButtonBoard&>(*game.GetMainFrame());
  const std::uint32_t window = game.GetWindow()->GetNativeWindow().GetId();
  using testing_support::PostMouseButton;
  // Windowed at 1:1, design x 0 is window x 171: (196, 35) is on the button.
  testing_support::PostMouseMove(window, 196, 35);
  PostMouseButton(window, 196, 35, true, true);
  PostMouseButton(window, 196, 35, true, false);
  RunPasses(game);
  ASSERT_EQ(board.clicks, 1);

  PostMouseButton(window, 196, 35, true, true);
  RunPasses(game);
  ASSERT_EQ(board.button.GetVisualState(), widget::kButtonPressed);
  testing_support::PostWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
  RunPasses(game);
  EXPECT_EQ(board.clicks, 1);
  EXPECT_EQ(game.GetFrameManager()->GetCapture().widget, nullptr);
  EXPECT_EQ(board.button.GetVisualState(), widget::kButtonHover);

  // Back in the window, a release whose press was cancelled clicks nothing
  // either.
  testing_support::PostWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PostMouseButton(window, 196, 35, true, false);
  RunPasses(game);
  EXPECT_EQ(board.clicks, 1);
}

// The window system resized the window: the frame showed stretched over the
// new size, but the mouse was read in the old layout, and a click on one
// button hit another.
TEST_F(GameApplicationTest, AWindowResizedFromOutsideReadsTheMouseAsItShowsTheFrame) {
  TestGame::NextHooks().postInit = [] { return framework::GameApplication::Instance()->SetMainFrame(new ButtonBoard); };
  TestGame& game = Start({u"--data_path", dataFolder_.Wide("")});
  ASSERT_EQ(initResult_, QL_OK);
  RunPasses(game);
  auto& board = static_cast<ButtonBoard&>(*game.GetMainFrame());
  platform::NativeWindow& native = game.GetWindow()->GetNativeWindow();
  int width = 0;
  int height = 0;
  native.GetClientSize(&width, &height);
  SDL_SetWindowSize(native.GetHandle(), width * 2, height * 2);
  RunPasses(game);
  const auto click = [&](int x, int y) {
    testing_support::PostMouseMove(native.GetId(), x, y);
    testing_support::PostMouseButton(native.GetId(), x, y, true, true);
    testing_support::PostMouseButton(native.GetId(), x, y, true, false);
    RunPasses(game);
    return board.clicks;
  };
  // (196, 35), on the button at 1:1, lies twice as far from the corner now.
  EXPECT_EQ(click(392, 70), 1);
  EXPECT_EQ(click(196, 35), 1);
}

struct WindowPlaceCase {
  const char* name;
  platform::MonitorBounds monitor;
  platform::WindowFrame frame;
  bool windowed;
  app::WindowPosition position;
  app::WindowSize window;
};

class WindowPlaceTest : public GameApplicationTest, public ::testing::WithParamInterface<WindowPlaceCase> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().monitor; }
};

// A player who chose a window gets one only where it fits the screen's free
// area with the frame the window manager draws round it, centred there;
// elsewhere the game starts full screen, and the options would refuse the
// window. The frame is added round the client area, never taken out of it,
// however often the modes switch.
TEST_P(WindowPlaceTest, AWindowIsMadeOnlyWhereItFitsWithItsFrame) {
  const WindowPlaceCase& c = GetParam();
  platform::OverrideWindowFrame(c.frame);
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  framework::GameWindow& window = *game.GetWindow();
  const auto clientSize = [&] {
    app::WindowSize size;
    window.GetNativeWindow().GetClientSize(&size.width, &size.height);
    return size;
  };
  ASSERT_EQ(window.IsWindowed(), c.windowed);
  EXPECT_EQ(game.WindowExceedsScreen(), !c.windowed);
  EXPECT_EQ(window.GetPosition().x, c.position.x);
  EXPECT_EQ(window.GetPosition().y, c.position.y);
  EXPECT_EQ(window.GetWindowSize().width, c.window.width);
  EXPECT_EQ(window.GetWindowSize().height, c.window.height);
  EXPECT_EQ(window.GetClientSize().width, c.windowed ? 1366 : c.monitor.width);
  EXPECT_EQ(window.GetClientSize().height, c.windowed ? 768 : c.monitor.height);
  if (!c.windowed) return;
  EXPECT_EQ(clientSize().width, 1366);
  EXPECT_EQ(clientSize().height, 768);

  // The window system says where the client area went; the position kept is
  // the frame's.
  RunPasses(game);
  testing_support::PostWindowEvent(window.GetNativeWindow().GetId(), SDL_WINDOWEVENT_MOVED, 300, 220);
  RunPasses(game);
  EXPECT_EQ(window.GetPosition().x, 300 - c.frame.left);
  EXPECT_EQ(window.GetPosition().y, 220 - c.frame.top);
  ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  ASSERT_TRUE(window.IsWindowed());
  EXPECT_EQ(window.GetWindowSize().width, c.window.width);
  EXPECT_EQ(window.GetWindowSize().height, c.window.height);
  EXPECT_EQ(clientSize().width, 1366);
  EXPECT_EQ(clientSize().height, 768);
}

constexpr platform::WindowFrame kCaptionFrame{1, 1, 20, 1};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlaceTest,
    ::testing::Values(
        WindowPlaceCase{"FramedOnAWideScreenAboveAPanel", {0, 0, 1920, 1080, 0, 0, 1920, 1040, true}, kCaptionFrame,
                        true, {276, 125}, {1368, 789}},
        WindowPlaceCase{"FramedOnALaptopScreen", {0, 0, 1366, 768, 0, 0, 1366, 768, true}, kCaptionFrame,
                        false, {0, 0}, {1366, 768}},
        WindowPlaceCase{"UnframedOnALaptopScreen", {0, 0, 1366, 768, 0, 0, 1366, 768, true}, {},
                        true, {0, 0}, {1366, 768}},
        WindowPlaceCase{"UnframedOnALaptopScreenAboveAPanel", {0, 0, 1366, 768, 0, 0, 1366, 740, true}, {},
                        false, {0, 0}, {1366, 768}}),
    testing_support::RowName());
// clang-format on

constexpr platform::MonitorBounds kWideScreen{0, 0, 1920, 1080, 0, 0, 1920, 1080, true};

// The design's widest client area in the caption frame, 1368 x 789 framed.
void ExpectFramedWindowAt(framework::GameWindow& window, app::WindowPosition at) {
  EXPECT_EQ(window.GetPosition().x, at.x);
  EXPECT_EQ(window.GetPosition().y, at.y);
  EXPECT_EQ(window.GetWindowSize().width, 1368);
  EXPECT_EQ(window.GetWindowSize().height, 789);
  EXPECT_EQ(window.GetClientSize().width, 1366);
  EXPECT_EQ(window.GetClientSize().height, 768);
}

struct DesktopChangeCase {
  const char* name;
  bool startsWindowed;
  // Where the player put the frame, for a window moved before full screen.
  std::optional<app::WindowPosition> moved;
  // The work area once a panel came, while the game was full screen.
  platform::MonitorBounds afterwards;
  bool windowed;
  app::WindowPosition position;
};

void PrintTo(const DesktopChangeCase& c, std::ostream* out) { *out << c.name; }

class DesktopChangeTest : public GameApplicationTest, public ::testing::WithParamInterface<DesktopChangeCase> {
 protected:
  platform::MonitorBounds Monitor() const override { return kWideScreen; }
};

// A panel may come while the game runs full screen. The window the player
// then asks for is laid out on the work area as it is now: refused where it
// does not fit any more, centred where it has no place of its own, and
// where the player put it otherwise, moved the least that takes it out
// from under the panel.
TEST_P(DesktopChangeTest, TheWindowIsLaidOutOnTheWorkAreaAsItIsNow) {
  const DesktopChangeCase& c = GetParam();
  platform::OverrideWindowFrame(kCaptionFrame);
  TestGame::NextHooks().windowed = c.startsWindowed;
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  framework::GameWindow& window = *game.GetWindow();
  if (c.startsWindowed) {
    if (c.moved) {
      testing_support::PostWindowEvent(window.GetNativeWindow().GetId(), SDL_WINDOWEVENT_MOVED,
                                       c.moved->x + kCaptionFrame.left, c.moved->y + kCaptionFrame.top);
      RunPasses(game);
    }
    ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  }
  ASSERT_FALSE(window.IsWindowed());
  platform::OverrideMonitors(std::vector<platform::MonitorBounds>{c.afterwards});
  EXPECT_EQ(game.WindowExceedsScreen(), !c.windowed);
  ASSERT_EQ(game.SwitchScreenMode(), QL_OK);
  ASSERT_EQ(window.IsWindowed(), c.windowed);
  if (c.windowed) ExpectFramedWindowAt(window, c.position);
}

// The framed window is 1368 x 789. Panels: 100 high at the top, 350 at the
// bottom.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Panels, DesktopChangeTest,
    ::testing::Values(
        DesktopChangeCase{"StartedFullScreenTheWindowIsCentredInTheWorkArea", false, std::nullopt,
                          {0, 0, 1920, 1080, 0, 100, 1920, 980, true}, true, {276, 195}},
        DesktopChangeCase{"AWindowTheLayoutPlacedIsCentredAgain", true, std::nullopt,
                          {0, 0, 1920, 1080, 0, 100, 1920, 980, true}, true, {276, 195}},
        DesktopChangeCase{"AWindowThePlayerPlacedKeepsItsPlace", true, app::WindowPosition{300, 140},
                          {0, 0, 1920, 1080, 0, 100, 1920, 980, true}, true, {300, 140}},
        DesktopChangeCase{"AWindowThePlayerPlacedUnderThePanelComesOutBelowIt", true, app::WindowPosition{300, 40},
                          {0, 0, 1920, 1080, 0, 100, 1920, 980, true}, true, {300, 100}},
        DesktopChangeCase{"APanelThatLeavesNoRoomKeepsTheFullScreen", true, std::nullopt,
                          {0, 0, 1920, 1080, 0, 0, 1920, 730, true}, false, {}}),
    testing_support::RowName());
// clang-format on

struct LateFrameCase {
  const char* name;
  platform::MonitorBounds monitor;
  bool windowed;
  app::WindowPosition position;
};

void PrintTo(const LateFrameCase& c, std::ostream* out) { *out << c.name; }

class LateFrameTest : public GameApplicationTest, public ::testing::WithParamInterface<LateFrameCase> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().monitor; }
};

// A window manager that was still starting, or too busy to answer, frames
// the window only once it is mapped: it puts the frame where the window was
// asked to be and the client area inside it. The window is laid out again
// as the start would have laid it out with that frame: centred, or full
// screen where the framed window does not fit.
TEST_P(LateFrameTest, AFrameDrawnOnceTheWindowIsMappedLaysItOutAgain) {
  const LateFrameCase& c = GetParam();
  platform::OverrideWindowFrame(platform::WindowFrame{});
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  framework::GameWindow& window = *game.GetWindow();
  ASSERT_TRUE(window.IsWindowed());
  const app::WindowPosition asked = window.GetPosition();
  RunPasses(game);
  platform::OverrideWindowFrame(kCaptionFrame);
  testing_support::PostWindowEvent(window.GetNativeWindow().GetId(), SDL_WINDOWEVENT_MOVED,
                                   asked.x + kCaptionFrame.left, asked.y + kCaptionFrame.top);
  RunPasses(game);
  ASSERT_EQ(window.IsWindowed(), c.windowed);
  if (c.windowed) ExpectFramedWindowAt(window, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LateFrameTest,
    ::testing::Values(
        LateFrameCase{"CentredAgainAboveAPanel", {0, 0, 1920, 1080, 0, 0, 1920, 1040, true}, true, {276, 125}},
        LateFrameCase{"FullScreenOnALaptopScreen", {0, 0, 1366, 768, 0, 0, 1366, 768, true}, false, {}}),
    testing_support::RowName());

struct DisplaySteps {
  const char* name;
  bool windowed;
  platform::WindowFrame frame;
};

void PrintTo(const DisplaySteps& c, std::ostream* out) { *out << c.name; }

class DisplaySizeTest : public GameApplicationTest, public ::testing::WithParamInterface<DisplaySteps> {
 protected:
  platform::MonitorBounds Monitor() const override { return Display(1920, 1080); }
  static platform::MonitorBounds Display(int width, int height) {
    return {0, 0, width, height, 0, 0, width, height, true};
  }
};

// The display takes another resolution while the game runs: the screen is
// laid out again for it as a start would lay it out. Full screen covers the
// display; a window stays a window, centred, where it fits with its frame,
// and is full screen where it does not, until it fits again. At every size
// the painted square is square and where the 768 units of the design's
// height cover the display's, and the mouse reads the point it shows.
TEST_P(DisplaySizeTest, TheScreenFollowsTheDisplaysResolution) {
  const DisplaySteps& c = GetParam();
  platform::OverrideWindowFrame(c.frame);
  TestGame::NextHooks().windowed = c.windowed;
  TestGame& game = StartPainting(300);
  ASSERT_EQ(initResult_, QL_OK);
  framework::GameWindow& window = *game.GetWindow();
  const int frameWidth = c.frame.left + c.frame.right;
  const int frameHeight = c.frame.top + c.frame.bottom;
  for (const auto& [width, height] : {std::pair{1920, 1080}, {1366, 768}, {1024, 768}, {2560, 1440}, {1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    platform::OverrideMonitors(std::vector<platform::MonitorBounds>{Display(width, height)});
    testing_support::PostDisplayChange();
    RunPasses(game, 2);
    const bool fits = 1366 + frameWidth <= width && 768 + frameHeight <= height;
    ASSERT_EQ(window.IsWindowed(), c.windowed && fits);
    // The back buffer's size; the offscreen video driver keeps a full-screen
    // window at the size of its own display.
    const int clientWidth = window.GetClientSize().width;
    const int clientHeight = window.GetClientSize().height;
    if (window.IsWindowed()) {
      EXPECT_EQ(window.GetPosition().x, (width - 1366 - frameWidth) / 2);
      EXPECT_EQ(window.GetPosition().y, (height - 768 - frameHeight) / 2);
      ASSERT_EQ(clientWidth, 1366);
      ASSERT_EQ(clientHeight, 768);
      int shownWidth = 0;
      int shownHeight = 0;
      window.GetNativeWindow().GetClientSize(&shownWidth, &shownHeight);
      EXPECT_EQ(shownWidth, 1366);
      EXPECT_EQ(shownHeight, 768);
    } else {
      ASSERT_EQ(clientWidth, width);
      ASSERT_EQ(clientHeight, height);
    }
    // Every display here is as wide as the design's 4:3 or wider and no
    // wider than its widest: the design's height fills the client area's,
    // centred across.
    const float scale = static_cast<float>(clientHeight) / 768.0f;
    const float designLeft = (static_cast<float>(clientWidth) - 1024.0f * scale) / 2.0f;
    auto* render = static_cast<render::RenderDX9*>(game.GetRender());
    const std::vector<std::uint32_t> pixels = render->GetDevice()->ReadPixels({0, 0, clientWidth, clientHeight});
    int left = clientWidth;
    int right = -1;
    int top = clientHeight;
    int bottom = -1;
    for (int y = 0; y < clientHeight; ++y) {
      for (int x = 0; x < clientWidth; ++x) {
        if (pixels[static_cast<std::size_t>(y * clientWidth + x)] != kRed) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_LE(left, right) << "the square is drawn";
    const float shownWidth = static_cast<float>(right - left + 1);
    const float shownHeight = static_cast<float>(bottom - top + 1);
    EXPECT_NEAR(shownWidth / shownHeight, 1.0f, 0.02f) << "the square is not squashed";
    EXPECT_NEAR(shownHeight, 300.0f * scale, 2.0f);
    EXPECT_NEAR(static_cast<float>(left), designLeft, 2.0f);
    EXPECT_EQ(top, 0);
    const input::Point middle = game.GetLayout().ToDesign(
        {(static_cast<float>(left + right) + 1.0f) / 2.0f, (static_cast<float>(top + bottom) + 1.0f) / 2.0f});
    EXPECT_NEAR(middle.x, 150.0f, 2.0f);
    EXPECT_NEAR(middle.y, 150.0f, 2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplaySizeTest,
                         ::testing::Values(DisplaySteps{"FullScreen", false, {}},
                                           DisplaySteps{"FramedWindow", true, kCaptionFrame},
                                           DisplaySteps{"UnframedWindow", true, {}}),
                         testing_support::RowName());

struct OffScreenCase {
  const char* name;
  app::WindowPosition moved;
  app::WindowPosition kept;
};

class WindowOffScreenTest : public GameApplicationTest, public ::testing::WithParamInterface<OffScreenCase> {};

// A window the player placed keeps its place when the display shrinks while
// it still stands wholly on it; one that would stand off the display is
// moved onto it the least way.
TEST_P(WindowOffScreenTest, AWindowLeftOffASmallerDisplayIsPutBackOnIt) {
  const OffScreenCase& c = GetParam();
  platform::OverrideWindowFrame(kCaptionFrame);
  TestGame& game = StartPainting(4);
  ASSERT_EQ(initResult_, QL_OK);
  framework::GameWindow& window = *game.GetWindow();
  ASSERT_TRUE(window.IsWindowed());
  testing_support::PostWindowEvent(window.GetNativeWindow().GetId(), SDL_WINDOWEVENT_MOVED,
                                   c.moved.x + kCaptionFrame.left, c.moved.y + kCaptionFrame.top);
  RunPasses(game);
  platform::OverrideMonitors(std::vector<platform::MonitorBounds>{{0, 0, 1600, 900, 0, 0, 1600, 870, true}});
  testing_support::PostDisplayChange();
  RunPasses(game, 2);
  ASSERT_TRUE(window.IsWindowed());
  ExpectFramedWindowAt(window, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowOffScreenTest,
                         ::testing::Values(OffScreenCase{"StillOnTheDisplay", {200, 50}, {200, 50}},
                                           OffScreenCase{"OffTheRightAndTheBottom", {500, 300}, {232, 81}},
                                           OffScreenCase{"OffTheLeftAndTheTop", {-40, -10}, {0, 0}}),
                         testing_support::RowName());

}  // namespace
