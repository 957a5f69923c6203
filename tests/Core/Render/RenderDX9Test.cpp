/*
 * Drives the DX9 renderer end to end through its fixture. Most tests start the Render with Start
 * and draw a frame with Frame, which takes a clear colour and optionally a lambda of draw calls.
 * They then read screen pixels back through Pixel or Picture as 0xAARRGGBB words. Other tests
 * cover render targets, device loss and reset, window activation, present pacing set by an
 * environment variable, start-up checks against overridden device caps, and aspect-ratio
 * reduction.
 */
#include "Core/Render/DX9/RenderDX9.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Core/App/Application.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Shader.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Core/Render/SamePlace.h"

namespace {

// An Application with nothing added, so that app::CreateApplication at the end of the file has a
// concrete type to return.
class TestApplication : public app::Application {};

using render_test::kHeight;
using render_test::kWidth;
using RenderDX9Test = render_test::RenderDX9Fixture;

// Clear colours are given as red, green, blue and alpha in 0..1.
constexpr float kOrange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
constexpr float kBlack[4] = {0, 0, 0, 1};
constexpr float kRed[4] = {1, 0, 0, 1};

TEST_F(RenderDX9Test, AFrameClearsThroughTheRecordedStream) {
  ASSERT_EQ(Start(), QL_OK);
  ASSERT_EQ(Frame(kOrange), QL_OK);
  // Pixel words are 0xAARRGGBB: kOrange's 1, 0.5, 0, 1 come back as alpha FF, red FF, green 7F and
  // blue 00.
  EXPECT_EQ(Pixel(5, 5), 0xFFFF7F00u);
  // A started DX9 Render reports scissor support; the caps test below expects a card without the
  // scissor test not to start.
  EXPECT_TRUE(render_->IsScissorSupported());
}

TEST_F(RenderDX9Test, AnImageQuadCoversItsPixelsOnly) {
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::Texture> texture = WhiteTexture();

  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);
  render::RenderState state;
  state.blendMode = render::kBlendAlpha;
  ASSERT_EQ(Frame(kBlack,
                  [&] {
                    EXPECT_EQ(render_testing::DrawQuad(*render_, state, *shader.Get(), texture.get(), 0xFF00FF00u),
                              QL_OK);
                  }),
            QL_OK);
  // DrawQuad with no position or size fills exactly the pixel at (0, 0): the green quad shows
  // there, and its right and lower neighbours keep the black of the clear.
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(0, 1), 0xFF000000u);
}

// The target's top-left texel is what texture coordinate (0, 0) samples, as
// with any texture: a red dot drawn there shows up in the quad on screen.
TEST_F(RenderDX9Test, WhatIsDrawnIntoATargetDrawsBackAsATexture) {
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::RenderTarget> target;
  ASSERT_EQ(render_->CreateRenderTarget(4, 4, &target, true), QL_OK);
  EXPECT_EQ(target->GetWidth(), 4);
  // A fresh 4 by 4 target reports no hit at (0, 0) before anything is drawn into it.
  EXPECT_FALSE(target->HitTest(0, 0));
  std::unique_ptr<render::Texture> white = WhiteTexture();
  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);

  render::RenderState intoTarget;
  // intoTarget sends draws to the target's record, while the default onScreen state leaves them on
  // the screen.
  intoTarget.target = target->GetTargetRecord();
  render::RenderState onScreen;
  ASSERT_EQ(Frame(kBlack,
                  [&] {
                    // SetTarget comes before Clear so that the black clear lands in the target,
                    // not on the screen.
                    EXPECT_EQ(render_->SetTarget(&intoTarget), QL_OK);
                    EXPECT_EQ(render_->Clear(render::kClearColor, kBlack, 1.0f, 0), QL_OK);
                    // The red dot is drawn with the target's own projection at (0, 0) with size 1.
                    EXPECT_EQ(render_testing::DrawQuad(*render_, intoTarget, *shader.Get(), white.get(), 0xFFFF0000u, 0,
                                                       0, 1, &target->GetProjection()),
                              QL_OK);
                    // The target's texture is then drawn on screen as a quad at (5, 6) of size 2,
                    // tinted plain white so its texels show unchanged.
                    EXPECT_EQ(render_testing::DrawQuad(*render_, onScreen, *shader.Get(), target->GetTexture(),
                                                       0xFFFFFFFFu, 5, 6, 2),
                              QL_OK);
                  }),
            QL_OK);
  // Red must cover the quad from (5, 6) to (6, 7), while (4, 6), just left of it, keeps the black
  // of the screen clear.
  EXPECT_EQ(Pixel(5, 6), 0xFFFF0000u);
  EXPECT_EQ(Pixel(6, 7), 0xFFFF0000u);
  EXPECT_EQ(Pixel(4, 6), 0xFF000000u);
}

// A clear reaches the target that is pending when it is recorded. A target
// baked through its own Graphics stays pending afterwards, so whoever clears
// the screen next names the screen first, as a Graphics over the Render does.
TEST_F(RenderDX9Test, AClearReachesThePendingTargetOnly) {
  ASSERT_EQ(Start(), QL_OK);
  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);
  // Each case bakes a red target, clears black in one of two ways, and draws the target on screen;
  // the pixel at (5, 6) shows which surface the black clear reached.
  const struct {
    const char* name;
    bool throughScreenGraphics;
    std::uint32_t targetAfter;
  } cases[] = {{"a Graphics over the screen clears the screen", true, 0xFFFF0000u},
               {"the Render clears the target still pending", false, 0xFF000000u}};
  for (const auto& [name, throughScreenGraphics, targetAfter] : cases) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(render_->CreateRenderTarget(4, 4, &target, true), QL_OK);
    {
      render::Graphics baking(*target);
      ASSERT_EQ(baking.Clear(render::kClearColor, kRed, 1.0f, 0), QL_OK);
    }
    // The frame is spelled out by hand: BeginScene, then the clear and draw, EndScene, Present,
    // and ExecuteCommands before the pixel is read.
    ASSERT_EQ(render_->BeginScene(), QL_OK);
    if (throughScreenGraphics) {
      // A Graphics over the Render names the screen before it clears, so the target keeps its red:
      // 0xFFFF0000.
      render::Graphics screen(*render_);
      ASSERT_EQ(screen.Clear(render::kClearColor, kBlack, 1.0f, 0), QL_OK);
    } else {
      // A clear through the Render directly lands in the still-pending target, so the quad shows
      // its black: 0xFF000000.
      ASSERT_EQ(render_->Clear(render::kClearColor, kBlack, 1.0f, 0), QL_OK);
    }
    render::RenderState onScreen;
    EXPECT_EQ(render_testing::DrawQuad(*render_, onScreen, *shader.Get(), target->GetTexture(), 0xFFFFFFFFu, 5, 6, 2),
              QL_OK);
    ASSERT_EQ(render_->EndScene(), QL_OK);
    ASSERT_EQ(render_->Present(), QL_OK);
    ASSERT_EQ(render_->ExecuteCommands(), QL_OK);
    EXPECT_EQ(Pixel(5, 6), targetAfter) << name;
  }
}

// Hundreds of quads through the whole road, recording, replay and present;
// the picture is kept as "render-quads.png" beside the test for a look.
TEST_F(RenderDX9Test, ACheckerboardOfQuadsReadsBackPixelForPixel) {
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::Texture> texture = WhiteTexture();
  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);
  render::RenderState state;
  // Packs a cell's colour from its position: red x*8, green y*10, blue 0x40. For x = 3, y = 2 that
  // gives 0xFF181440. The channels stay apart only while x*8 and y*10 stay below 256.
  const auto colourAt = [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 16 | static_cast<std::uint32_t>(y * 10) << 8 | 0x40u;
  };
  ASSERT_EQ(Frame(kBlack,
                  [&] {
                    for (int y = 0; y < kHeight; ++y) {
                      // Starting at y & 1 draws even columns on even rows and odd columns on odd
                      // rows, so exactly the cells with x + y even get a quad.
                      for (int x = (y & 1); x < kWidth; x += 2) {
                        EXPECT_EQ(
                            render_testing::DrawQuad(*render_, state, *shader.Get(), texture.get(), colourAt(x, y),
                                                     static_cast<float>(x), static_cast<float>(y)),
                            QL_OK);
                      }
                    }
                  }),
            QL_OK);

  const std::vector<std::uint32_t> picture = Picture();
  // Picture is row-major, kWidth times kHeight words, and is indexed y * kWidth + x below.
  ASSERT_EQ(picture.size(), std::size_t{kWidth * kHeight});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Cells without a quad must keep the black of the clear.
      const std::uint32_t expected = (x + y) % 2 == 0 ? colourAt(x, y) : 0xFF000000u;
      // ASSERT ends the test at the first wrong pixel and names it by x,y.
      ASSERT_EQ(picture[static_cast<std::size_t>(y * kWidth + x)], expected) << x << "," << y;
    }
  }
  SavePicture("render-quads.png", picture);
}

TEST_F(RenderDX9Test, ALostDeviceIsResetAndDrawsAgain) {
  ASSERT_EQ(Start(), QL_OK);
  // After the simulated loss, each IsReadyToRender call moves the Render one step. The first call
  // finds the device lost and leaves it lost; the second resets it but still reports not ready.
  // The order of the checks below is therefore part of what is tested.
  render_->GetDevice()->SimulateDeviceLoss();
  EXPECT_FALSE(render_->IsReadyToRender()) << "lost";
  EXPECT_TRUE(render_->IsDeviceLost());
  EXPECT_FALSE(render_->IsReadyToRender()) << "reset, drawn from the next frame on";
  EXPECT_FALSE(render_->IsDeviceLost());
  // The frame after the reset draws normally again.
  ASSERT_EQ(Frame(kOrange), QL_OK);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF7F00u);
}

// Full screen, the renderer drops its targets while the window is in the
// background. The way back must bring them back, though this device never
// reports that it was lost: a frame drawn through a target is not black.
TEST_F(RenderDX9Test, AFullScreenWindowBackInFrontDrawsThroughItsTargetsAgain) {
  // Full screen is chosen before Start so that the device is created that way.
  param_.windowed = false;
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::RenderTarget> target;
  ASSERT_EQ(render_->CreateRenderTarget(4, 4, &target, true), QL_OK);
  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);

  // Deactivating the window alone makes the Render report a lost device; reactivating it resets
  // the device, and drawing resumes from the next frame.
  window_.HandleMessage({.type = platform::MessageType::kActivateApp, .flag = false});
  EXPECT_FALSE(render_->IsReadyToRender());
  EXPECT_TRUE(render_->IsDeviceLost());
  window_.HandleMessage({.type = platform::MessageType::kActivateApp, .flag = true});
  EXPECT_FALSE(render_->IsReadyToRender()) << "reset, drawn from the next frame on";
  EXPECT_FALSE(render_->IsDeviceLost());

  render::RenderState intoTarget;
  intoTarget.target = target->GetTargetRecord();
  render::RenderState onScreen;
  ASSERT_EQ(Frame(kBlack,
                  [&] {
                    // The target is cleared red after the reset and drawn on screen. Red at (5, 6)
                    // shows the target works again, and black at (0, 0) shows the screen clear
                    // still applies.
                    EXPECT_EQ(render_->SetTarget(&intoTarget), QL_OK);
                    EXPECT_EQ(render_->Clear(render::kClearColor, kRed, 1.0f, 0), QL_OK);
                    EXPECT_EQ(render_testing::DrawQuad(*render_, onScreen, *shader.Get(), target->GetTexture(),
                                                       0xFFFFFFFFu, 5, 6, 2),
                              QL_OK);
                  }),
            QL_OK);
  EXPECT_EQ(Pixel(5, 6), 0xFFFF0000u);
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}

// A texture may be made at the address of one freed before it; the shader
// must sample the new one, not the picture it had bound.
TEST_F(RenderDX9Test, ATextureMadeWhereAFreedOneWasShowsItsOwnPicture) {
  ASSERT_EQ(Start(), QL_OK);
  resource::ResourceHandle<render::ShaderTextured> shader;
  ASSERT_EQ(render_->GetTexturedMultShader(&shader), QL_OK);
  // SamePlace builds each TextureDX9 at the address of the one before it, so the second round
  // reuses the first texture's address.
  render_testing::SamePlace<render::TextureDX9> place;
  render::RenderState state;
  for (const std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u}) {
    // Make destroys the previous texture before it builds the new one in the same storage.
    render::TextureDX9& texture = place.Make(render_.get());
    // Each texture gets a device texture of that round's colour, red then green, and (0, 0) must
    // show it rather than the red bound earlier.
    texture.SetDeviceTexture(SolidDeviceTexture(colour));
    ASSERT_EQ(
        Frame(kBlack, [&] { EXPECT_EQ(render_testing::DrawQuad(*render_, state, *shader.Get(), &texture), QL_OK); }),
        QL_OK);
    EXPECT_EQ(Pixel(0, 0), colour);
  }
}

TEST_F(RenderDX9Test, AFailingResetKeepsTheDeviceLost) {
  ASSERT_EQ(Start(), QL_OK);
  // Unlike the plain loss above, the device stays lost through two IsReadyToRender calls and
  // leaves the lost state only on the third, which still reports not ready.
  render_->GetDevice()->SimulateDeviceLoss(1);
  EXPECT_FALSE(render_->IsReadyToRender());
  EXPECT_FALSE(render_->IsReadyToRender());
  EXPECT_TRUE(render_->IsDeviceLost());
  EXPECT_FALSE(render_->IsReadyToRender());
  EXPECT_FALSE(render_->IsDeviceLost());
}

TEST_F(RenderDX9Test, FramesArePresentedAtTheDisplaysRefreshUnlessTheRunIsUnpaced) {
  // A run is unpaced when LF_UNPACED_FRAMES is set: unpaced runs present immediately, and other
  // runs at the display's refresh.
  struct Case {
    const char* run;
    bool unpaced;
    platform::PresentInterval interval;
  };
  const Case cases[] = {{"a player's", false, platform::PresentInterval::kDisplay},
                        {"a test's or a benchmark's", true, platform::PresentInterval::kImmediate}};
  // The variable's value from outside is kept here and set back, or unset again, after the loop.
  const char* const given = std::getenv("LF_UNPACED_FRAMES");
  const std::string kept = given ? given : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    // The variable is set or unset before Start, because the interval is checked straight after
    // Start.
    if (c.unpaced) {
      setenv("LF_UNPACED_FRAMES", "1", 1);
    } else {
      unsetenv("LF_UNPACED_FRAMES");
    }
    ASSERT_EQ(Start(), QL_OK);
    EXPECT_EQ(render_->GetDevice()->GetPresentParameters().interval, c.interval);
    // The interval must survive PrepareSwitchScreenMode followed by SwitchScreenMode with the same
    // parameters.
    ASSERT_EQ(render_->PrepareSwitchScreenMode(), QL_OK);
    ASSERT_EQ(render_->SwitchScreenMode(param_), QL_OK);
    EXPECT_EQ(render_->GetDevice()->GetPresentParameters().interval, c.interval) << "after a screen-mode switch";
    // Dropping the Render lets the next case Start a fresh one under the changed environment.
    render_.reset();
  }
  if (given) {
    setenv("LF_UNPACED_FRAMES", kept.c_str(), 1);
  } else {
    unsetenv("LF_UNPACED_FRAMES");
  }
}

// One row of the start-up card check: the shader models, vertex index limit and scissor support
// put into the caps, then whether Start succeeds and whether the Application is marked
// render-failed.
struct CapsCase {
  const char* name;
  platform::ShaderModel vertex;
  platform::ShaderModel pixel;
  std::uint32_t maxVertexIndex;
  bool scissorTest;
  bool starts;
  bool renderFailed;
};

// Lets gtest print a row by its name alone.
void PrintTo(const CapsCase& row, std::ostream* out) { *out << row.name; }

class RenderCapsTest : public RenderDX9Test, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(RenderCapsTest, StartUpChecksTheCard) {
  platform::DeviceCaps caps;
  caps.maxTextureWidth = caps.maxTextureHeight = 4096;
  caps.maxVertexIndex = GetParam().maxVertexIndex;
  caps.vertexShader = GetParam().vertex;
  caps.pixelShader = GetParam().pixel;
  caps.scissorTest = GetParam().scissorTest;
  // The caps are overridden before Start so that its card checks see them.
  platform::OverrideDeviceCaps(caps);
  EXPECT_EQ(Start() == QL_OK, GetParam().starts);
  // In every row, render-failed and finishing are expected to be both true or both false.
  EXPECT_EQ(app::Application::Instance()->IsRenderFailed(), GetParam().renderFailed);
  EXPECT_EQ(app::Application::Instance()->IsFinishing(), GetParam().renderFailed);
}

// Only the 1.4 pixel shader row marks the render as failed. The 65534 vertex index limit and the
// missing scissor test stop Start without that mark, and shader model 2.0 with full caps starts.
INSTANTIATE_TEST_SUITE_P(Cards, RenderCapsTest,
                         ::testing::Values(CapsCase{"PixelShader14", {1, 1}, {1, 4}, 0xFFFFFF, true, false, true},
                                           CapsCase{"Shaders20", {2, 0}, {2, 0}, 0xFFFFFF, true, true, false},
                                           CapsCase{"VertexIndex65534", {2, 0}, {2, 0}, 65534, true, false, false},
                                           CapsCase{"NoScissorTest", {2, 0}, {2, 0}, 0xFFFFFF, false, false, false}),
                         [](const ::testing::TestParamInfo<CapsCase>& info) { return std::string(info.param.name); });

TEST(AspectRatioTest, Reduces) {
  const struct {
    int a, b, numerator, denominator;
  } cases[] = {{1024, 768, 4, 3}, {1366, 768, 683, 384}, {1920, 1080, 16, 9}, {0, 0, 0, 0}, {5, 0, 1, 0}};
  for (const auto& c : cases) {
    const render::AspectRatio ratio(c.a, c.b);
    EXPECT_EQ(ratio.numerator, c.numerator) << c.a << "x" << c.b;
    EXPECT_EQ(ratio.denominator, c.denominator) << c.a << "x" << c.b;
  }
}

}  // namespace

// Defines app::CreateApplication for this test binary, returning the empty TestApplication.
app::Application* app::CreateApplication() { return new TestApplication; }
