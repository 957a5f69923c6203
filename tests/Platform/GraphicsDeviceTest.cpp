/*
 * Runs every GraphicsDevice case twice, once with the window's own back buffer and once with an
 * off-screen one, chosen through KeepFramesAfterPresent before the device is made. The fixture
 * builds a window, a device and two programs, a solid and a textured one, from GLSL written the
 * way the HLSL translator writes it. The cases draw Direct3D 9 style quads through vertex and
 * index buffers, read pixels back top row first and compare them with pictures built on the CPU.
 * Pixel rects are half open: left and top are in, right and bottom are out. TearDown checks that
 * no case bound anything twice and leaves the global keep-frames flag true.
 */
#include "Platform/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/NativeWindow.h"
#include "Platform/Session.h"

namespace {

using namespace platform;

// The renderer's textured vertex: x y z w, diffuse, specular, u v.
struct Vertex {
  // Position already in pixels, as the renderer passes it; w stays 1 in every quad built here.
  float x, y, z, w;
  // Packed colours, alpha in the top byte; specular is left 0 by every quad built here.
  std::uint32_t diffuse, specular;
  // Texture coordinates, running 0 to 1 across a quad from its top left corner.
  float u, v;
};
// The layout code every draw here gives SetVertexLayout, with a stride of sizeof(Vertex).
constexpr std::uint32_t kVertexFvf = 0x41C2;

// Colours packed as alpha, red, green, blue from the top byte down, the order in which ReadPixels
// returns them and Picture fills them.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Shaders as the HLSL translator writes them: the projection in vertex
// registers 0-3, transposed for a row vector, as D3DX uploads it.
std::string VertexSource() {
  // Attribute locations 0, 2 and 4 carry position, diffuse and the first texture coordinate. The
  // device's fix-up declaration and statement are spliced in around main;
  // ProgramsReportWhyTheyDoNotBuild shows that a vertex shader without them is refused. Each
  // register is dotted with the position, so register n holds row n of the projection.
  return std::string(
             "#version 330 core\n"
             "layout(location = 0) in vec4 lf_Position;\n"
             "layout(location = 2) in vec4 lf_Diffuse;\n"
             "layout(location = 4) in vec2 lf_TexCoord0;\n"
             "uniform vec4 lf_VertexConstants[4];\n") +
         kPositionFixupDeclaration +
         "out vec4 color;\n"
         "out vec2 uv;\n"
         "void main() {\n"
         "  gl_Position = vec4(dot(lf_Position, lf_VertexConstants[0]), dot(lf_Position, lf_VertexConstants[1]),\n"
         "                     dot(lf_Position, lf_VertexConstants[2]), dot(lf_Position, lf_VertexConstants[3]));\n"
         "  color = lf_Diffuse;\n"
         "  uv = lf_TexCoord0;\n" +
         kPositionFixupStatement + "}\n";
}

// The body is one GLSL expression assigned to lf_Color, such as "color" for the solid program or
// its product with the sampled texel for the textured one; lf_PixelConstants lets a body read the
// pixel registers directly.
std::string PixelSource(const char* body) {
  return std::string(
             "#version 330 core\n"
             "in vec4 color;\n"
             "in vec2 uv;\n"
             "uniform sampler2D lf_Sampler0;\n"
             "uniform vec4 lf_PixelConstants[3];\n"
             "out vec4 lf_Color;\n"
             "void main() { lf_Color = ") +
         body + "; }\n";
}

// Two triangles over the pixels of rect, corners moved by -0.5 as the drawing
// code does for Direct3D 9. Clockwise on screen unless asked otherwise.
void AddQuad(std::vector<Vertex>* out, PixelRect rect, std::uint32_t color, float z = 0.0f, bool clockwise = true) {
  // For rect {12, 3, 13, 4}, l is 11.5, r 12.5, t 2.5 and b 3.5, and the tests expect such a quad
  // to cover exactly pixel (12, 3).
  const float l = static_cast<float>(rect.left) - 0.5f, r = static_cast<float>(rect.right) - 0.5f;
  const float t = static_cast<float>(rect.top) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
  // u and v run from 0 at the top left to 1 at the bottom right, so texel row 0 lands on the
  // quad's top rows.
  const Vertex tl{l, t, z, 1, color, 0, 0, 0}, tr{r, t, z, 1, color, 0, 1, 0};
  const Vertex bl{l, b, z, 1, color, 0, 0, 1}, br{r, b, z, 1, color, 0, 1, 1};
  // The clockwise list ends with br at index 5, which the index tests take, with v[0], v[1] and
  // v[2], as the quad's four corners; both orders cover the same two triangles.
  if (clockwise) {
    out->insert(out->end(), {tl, tr, bl, bl, tr, br});
  } else {
    out->insert(out->end(), {tl, bl, tr, bl, br, tr});
  }
}

struct Fill {
  PixelRect rect;
  std::uint32_t color;
};

// Builds the expected picture top row first, with later fills painting over earlier ones; each
// fill must lie within width by height. With width 4, pixel (1, 2) is index 9.
std::vector<std::uint32_t> Picture(int width, int height, std::uint32_t background, std::vector<Fill> fills = {}) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), background);
  for (const Fill& fill : fills) {
    for (int y = fill.rect.top; y < fill.rect.bottom; ++y) {
      for (int x = fill.rect.left; x < fill.rect.right; ++x)
        pixels[static_cast<std::size_t>(y * width + x)] = fill.color;
    }
  }
  return pixels;
}

::testing::AssertionResult SamePicture(const std::vector<std::uint32_t>& actual,
                                       const std::vector<std::uint32_t>& expected, int width) {
  // A size mismatch, such as the empty result of a refused ReadPixels, fails before any pixel is
  // compared.
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "read " << actual.size() << " pixels";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      // Only the first differing pixel is reported, as (x, y) worked out from its index: with
      // width 32, index 35 is (3, 1).
      return ::testing::AssertionFailure() << "pixel (" << i % width << "," << i / width << ") is " << std::hex
                                           << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Every case draws both into the window's own back buffer, whose rows go
// bottom up, and into an off-screen one that holds the top row first.
enum class BackBuffer { kWindow, kOffScreen };

class GraphicsDeviceTest : public ::testing::TestWithParam<BackBuffer> {
 protected:
  // The window and back buffer size; cases that draw at other sizes pass their own width and
  // height to Use, ReadAll and Picture.
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 24;

  void SetUp() override {
    // Set before Create: the assertion below expects the new device's back buffer to follow this
    // flag.
    GraphicsDevice::KeepFramesAfterPresent(GetParam() == BackBuffer::kOffScreen);
    ASSERT_TRUE(window_.Create("graphics device test", 0, 0, kWidth, kHeight, true));
    device_ = GraphicsDevice::Create(window_.GetHandle(), {kWidth, kHeight, true});
    ASSERT_TRUE(device_);
    // Every case also shows that the device binds nothing GL already has bound.
    device_->CheckBindings(true);
    ASSERT_EQ(device_->IsBackBufferTheWindow(), GetParam() == BackBuffer::kWindow);
    solid_ = MakeProgram("color");
    textured_ = MakeProgram("color * texture(lf_Sampler0, uv)");
    ASSERT_TRUE(solid_ && textured_);
    // Every case starts with the solid program, the projection for the full back buffer, and
    // colour and depth cleared, so a case that draws without its own Use draws in window pixels
    // over black.
    Use(solid_, kWidth, kHeight);
    ASSERT_EQ(device_->Clear(kClearTarget | kClearDepth, kBlack, 1.0f, 0), DeviceResult::kOk);
  }

  void TearDown() override {
    if (device_) {
      // Checked only when SetUp got as far as making a device.
      EXPECT_EQ(device_->GetCounters().redundantBinds, 0u);
    }
    // Clears any cap override, so that none reaches the next case.
    OverrideDeviceCaps(std::nullopt);
    // The programs go before the device, and the device before the window and Shutdown, so nothing
    // the device made outlives it.
    solid_.reset();
    textured_.reset();
    device_.reset();
    window_.Destroy();
    Shutdown();
    // Leaves the global keep-frames flag true, whatever a case set, until the next SetUp sets it
    // again.
    GraphicsDevice::KeepFramesAfterPresent(true);
  }

  std::shared_ptr<GraphicsProgram> MakeProgram(const char* pixelBody) {
    // On failure this returns an empty pointer and fails the current case with the compiler's
    // errors; SetUp asserts on the result.
    std::string errors;
    auto program = device_->CreateProgram(VertexSource(), PixelSource(pixelBody), &errors);
    EXPECT_TRUE(program) << errors;
    return program;
  }

  // The program, with the renderer's orthographic projection for a target of that size.
  void Use(const std::shared_ptr<GraphicsProgram>& program, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Row-major, one row per vertex register: x' = 2x/w - 1 and y' = 1 - 2y/h. With w 32, pixel x
    // 0 maps to -1 and 32 to +1, and y 0, the top, maps to +1.
    const float projection[16] = {2 / w, 0, 0, -1, 0, -2 / h, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    device_->SetProgram(program);
    // Four registers from 0, the ones VertexSource reads; constants stay device state across
    // SetProgram, as ConstantsAreDeviceStateByRegister shows.
    ASSERT_EQ(device_->SetShaderConstants(ShaderStage::kVertex, 0, projection, 4), DeviceResult::kOk);
  }

  std::shared_ptr<GraphicsBuffer> MakeVertices(const std::vector<Vertex>& vertices) {
    // The buffer is sized to the vertices exactly; BindsOnlyWhatChangedSinceTheLastDraw relies on
    // that when it rewrites one quad in place.
    auto buffer = device_->CreateBuffer(BufferKind::kVertex, vertices.size() * sizeof(Vertex));
    std::memcpy(buffer->Lock(), vertices.data(), vertices.size() * sizeof(Vertex));
    // Unlock is called without a byte count here, unlike the partial uploads of
    // EachUploadGoesAfterTheLastUntilTheStoreIsFull.
    EXPECT_TRUE(buffer->Unlock());
    return buffer;
  }

  // A triangle list of all the vertices.
  void Draw(const std::vector<Vertex>& vertices) {
    ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
    // Each Draw makes a new buffer, handed over as a shared pointer that nothing else here holds.
    ASSERT_EQ(device_->SetStreamSource(MakeVertices(vertices), sizeof(Vertex)), DeviceResult::kOk);
    // vertices.size() / 3 triangles from vertex 0: two quads of six vertices each make four
    // triangles.
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 0, static_cast<int>(vertices.size() / 3)),
              DeviceResult::kOk);
  }

  std::shared_ptr<GraphicsTexture> MakeTexture(int width, int height, int levels, TextureFormat format,
                                               const std::vector<std::uint8_t>& level0) {
    // level0 is copied as one run into the locked bits, so it must already be laid out at level
    // 0's pitch; other levels are never written.
    auto texture = device_->CreateTexture(width, height, levels, format);
    LockedLevel locked;
    EXPECT_TRUE(texture->Lock(0, &locked));
    std::memcpy(locked.bits, level0.data(), level0.size());
    EXPECT_TRUE(texture->Unlock(0));
    return texture;
  }

  // What the back buffer keeps of a colour: the window's, like Direct3D 9's
  // X8R8G8B8, has no alpha and reads opaque.
  std::uint32_t Stored(std::uint32_t color) const {
    // In window mode 0x80FFFFFF reads back as 0xFFFFFFFF; off screen it reads back unchanged.
    return device_->IsBackBufferTheWindow() ? color | 0xFF000000 : color;
  }

  std::vector<std::uint32_t> ReadAll(int width = kWidth, int height = kHeight) {
    // Reads from the top left corner; a width or height past the bound target gives an empty
    // result, as after the reset in SimulatedLossResetsAndDrawsAgain.
    return device_->ReadPixels({0, 0, width, height});
  }

  // A white quad drawn over black on the bound target of that size lands
  // where its rect says, top row first.
  void ExpectQuadWhereItsRectSays(int width, int height, const PixelRect& rect) {
    // Rebinds the solid program with the projection for this size, so a case may call this after
    // switching targets or resetting.
    Use(solid_, width, height);
    // Only the colour is cleared; depth is left as it was.
    ASSERT_EQ(device_->Clear(kClearTarget, kBlack, 1.0f, 0), DeviceResult::kOk);
    std::vector<Vertex> quad;
    AddQuad(&quad, rect, kWhite);
    Draw(quad);
    EXPECT_TRUE(SamePicture(ReadAll(width, height), Picture(width, height, kBlack, {{rect, kWhite}}), width));
  }

  // Declared before device_, so it is destroyed after the device even without TearDown's order.
  NativeWindow window_;
  std::unique_ptr<GraphicsDevice> device_;
  // Draws each vertex's diffuse colour unchanged.
  std::shared_ptr<GraphicsProgram> solid_;
  // Multiplies the diffuse colour by what sampler 0 returns.
  std::shared_ptr<GraphicsProgram> textured_;
};

TEST_P(GraphicsDeviceTest, ClearReadsBackExactly) {
  // The renderer's packing of (1, 0.5, 0, 1).
  ASSERT_EQ(device_->Clear(kClearTarget, 0xFFFF7F00, 1.0f, 0), DeviceResult::kOk);
  // Compared with no tolerance, so the clear colour must survive the round trip bit for bit; its
  // alpha is already 0xFF, so both modes expect the same.
  EXPECT_TRUE(SamePicture(ReadAll(), Picture(kWidth, kHeight, 0xFFFF7F00), kWidth));
}

TEST_P(GraphicsDeviceTest, OnePixelQuadCoversExactlyItsPixelTopRowFirst) {
  struct Case {
    const char* target;
    int width, height;
  };
  // The back buffer case must come first: the render target set in the second case stays bound
  // until the case ends.
  for (const Case c : {Case{"back buffer", kWidth, kHeight}, Case{"render target", 16, 8}}) {
    SCOPED_TRACE(c.target);
    if (c.width != kWidth) {
      // The 16 by 8 target is smaller than the back buffer, so the projection and the reads both
      // use its size.
      ASSERT_EQ(device_->SetRenderTarget(device_->CreateRenderTarget(c.width, c.height)), DeviceResult::kOk);
    }
    // Pixel (12, 3) lies inside both targets.
    ExpectQuadWhereItsRectSays(c.width, c.height, {12, 3, 13, 4});
  }
}

TEST_P(GraphicsDeviceTest, ViewportAndScissorPlaceDrawsAndClearsTopRowFirst) {
  // The viewport starts at (8, 4) and is 16 by 8; the scissor rect stays in back-buffer pixels.
  const Viewport viewport{8, 4, 16, 8, 0.0f, 1.0f};
  device_->SetViewport(viewport);
  GraphicsRenderStates& states = device_->GetRenderStates();
  states.SetScissorRect({0, 0, kWidth, 10});
  states.SetScissorEnable(true);
  // The clear keeps to both the viewport and the scissor: x 8 to 24 and y 4 to 10, the red rect
  // expected below.
  ASSERT_EQ(device_->Clear(kClearTarget, kRed, 1.0f, 0), DeviceResult::kOk);
  // The projection is for the viewport's size, so quad rects are relative to its corner: {1, 1, 3,
  // 2} lands on {9, 5, 11, 6}.
  Use(solid_, viewport.width, viewport.height);
  std::vector<Vertex> quads;
  AddQuad(&quads, {1, 1, 3, 2}, kWhite);
  // Past the scissor rect's bottom.
  AddQuad(&quads, {2, 6, 4, 7}, kWhite);
  Draw(quads);
  const std::vector<std::uint32_t> expected =
      Picture(kWidth, kHeight, kBlack, {{{8, 4, 24, 10}, kRed}, {{9, 5, 11, 6}, kWhite}});
  EXPECT_TRUE(SamePicture(ReadAll(), expected, kWidth));
  // A 3 by 3 window from (9, 4): row 4 is red, row 5 has the quad's two white pixels and then red
  // at x 11, and row 6 is red again.
  EXPECT_TRUE(
      SamePicture(device_->ReadPixels({9, 4, 12, 7}), {kRed, kRed, kRed, kWhite, kWhite, kRed, kRed, kRed, kRed}, 3));
}

TEST_P(GraphicsDeviceTest, BackBufferIsTheWindowOnlyAtItsSizeWithFramesNotKept) {
  struct Case {
    const char* change;
    int width, height;
    bool keepFrames;
    bool inWindow;
  };
  // Each case resets with its flag, checks where the back buffer is, then flips the flag and
  // presents; only the window-sized case whose frames were kept comes back to the window after the
  // present.
  for (const Case c : {Case{"scaled into the window", 20, 10, false, false},
                       Case{"at the window's size", kWidth, kHeight, false, true},
                       Case{"kept after present", kWidth, kHeight, true, false}}) {
    SCOPED_TRACE(c.change);
    GraphicsDevice::KeepFramesAfterPresent(c.keepFrames);
    // 20 by 10 is smaller than the 32 by 24 window, so that back buffer is off-screen whatever the
    // flag.
    ASSERT_EQ(device_->Reset({c.width, c.height, true}), DeviceResult::kOk);
    EXPECT_EQ(device_->IsBackBufferTheWindow(), c.inWindow);
    // A present moves the back buffer the same way.
    GraphicsDevice::KeepFramesAfterPresent(!c.keepFrames);
    ASSERT_EQ(device_->Present(), DeviceResult::kOk);
    EXPECT_EQ(device_->IsBackBufferTheWindow(), c.width == kWidth && c.keepFrames);
    // What is drawn after the move lands top row first.
    ExpectQuadWhereItsRectSays(c.width, c.height, {3, 1, 5, 2});
  }
}

TEST_P(GraphicsDeviceTest, BlendModes) {
  struct Case {
    const char* name;
    bool blend;
    BlendFactor source, destination;
    std::uint32_t expected;
  };
  // Half-transparent red over blue with alpha 64; alpha always adds up.
  const Case cases[] = {
      {"opaque", false, BlendFactor::kOne, BlendFactor::kZero, 0x80FF0000},
      {"alpha", true, BlendFactor::kSourceAlpha, BlendFactor::kInverseSourceAlpha, 0xC0800064},
      {"additive", true, BlendFactor::kSourceAlpha, BlendFactor::kOne, 0xC08000C8},
  };
  GraphicsRenderStates& states = device_->GetRenderStates();
  // Alpha is blended on its own, one plus one, so both blended cases store the source's 0x80 plus
  // the cleared 0x40, giving 0xC0.
  states.SetSeparateAlphaBlendEnable(true);
  states.SetAlphaBlendFactors(BlendFactor::kOne, BlendFactor::kOne);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each case to blue 0xC8 with alpha 0x40, which the blend takes as the destination.
    ASSERT_EQ(device_->Clear(kClearTarget, 0x400000C8, 1.0f, 0), DeviceResult::kOk);
    states.SetAlphaBlendEnable(c.blend);
    states.SetBlendFactors(c.source, c.destination);
    std::vector<Vertex> quad;
    // In the alpha case red is 0xFF times 0x80/255, about 0x80, and blue is 0xC8 times the
    // inverse, about 0x64; additive keeps all 0xC8 of the blue. With blending off, the quad's own
    // colour, alpha 0x80 included, is written.
    AddQuad(&quad, {0, 0, 2, 2}, 0x80FF0000);
    Draw(quad);
    const std::uint32_t actual = device_->ReadPixels({1, 1, 2, 2}).at(0);
    // Each byte may be off by one, since 0x80/255 is not exactly a half; Stored makes the window
    // run expect alpha 0xFF.
    for (int shift = 0; shift < 32; shift += 8) {
      EXPECT_NEAR((actual >> shift) & 0xFF, (Stored(c.expected) >> shift) & 0xFF, 1) << std::hex << actual;
    }
  }
}

TEST_P(GraphicsDeviceTest, ScissorClipsDrawsAndClears) {
  const PixelRect scissor{4, 2, 9, 6};
  GraphicsRenderStates& states = device_->GetRenderStates();
  states.SetScissorRect(scissor);
  states.SetScissorEnable(true);
  std::vector<Vertex> everything;
  // Covers the whole back buffer, but only the scissor rect's pixels turn white.
  AddQuad(&everything, {0, 0, kWidth, kHeight}, kWhite);
  Draw(everything);
  EXPECT_TRUE(SamePicture(ReadAll(), Picture(kWidth, kHeight, kBlack, {{scissor, kWhite}}), kWidth));
  // The scissor limits the clear too, so the clear leaves black outside {4, 2, 9, 6} rather than
  // turning the whole target red.
  ASSERT_EQ(device_->Clear(kClearTarget, kRed, 1.0f, 0), DeviceResult::kOk);
  EXPECT_TRUE(SamePicture(ReadAll(), Picture(kWidth, kHeight, kBlack, {{scissor, kRed}}), kWidth));
}

TEST_P(GraphicsDeviceTest, CullModeDropsTheNamedWinding) {
  struct Case {
    CullMode mode;
    bool clockwiseShown, counterClockwiseShown;
  };
  // Sampled at (1, 1) and (9, 1), pixels inside each quad and away from its edges.
  const PixelRect left{0, 0, 4, 4}, right{8, 0, 12, 4};
  // Each mode names what is dropped: kCounterClockwise drops the right quad, drawn
  // counter-clockwise, and leaves the clockwise left one.
  for (const Case c : {Case{CullMode::kNone, true, true}, Case{CullMode::kCounterClockwise, true, false},
                       Case{CullMode::kClockwise, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Cleared each time, so a quad shown by an earlier mode cannot pass for one shown by this
    // mode.
    ASSERT_EQ(device_->Clear(kClearTarget, kBlack, 1.0f, 0), DeviceResult::kOk);
    device_->GetRenderStates().SetCullMode(c.mode);
    std::vector<Vertex> quads;
    AddQuad(&quads, left, kWhite, 0, true);
    AddQuad(&quads, right, kWhite, 0, false);
    Draw(quads);
    EXPECT_EQ(device_->ReadPixels({1, 1, 2, 2}).at(0), c.clockwiseShown ? kWhite : kBlack);
    EXPECT_EQ(device_->ReadPixels({9, 1, 10, 2}).at(0), c.counterClockwiseShown ? kWhite : kBlack);
  }
}

// The window's own buffers have no depth: a device that asks for Direct3D's
// automatic depth-stencil draws off-screen, with one. Without it, the test
// passes every draw.
TEST_P(GraphicsDeviceTest, DepthTestTakesDirect3DDepthsWhenTheBackBufferHasThem) {
  struct Case {
    bool depthStencil;
    bool enabled;
    float z;
    bool shown;
  };
  // Cleared to 0.5, whatever the write state; the test passes at less or equal.
  for (const Case c : {Case{true, true, 0.25f, true}, Case{true, true, 0.75f, false}, Case{true, false, 0.75f, true},
                       Case{false, true, 0.75f, true}}) {
    SCOPED_TRACE(::testing::Message() << "depth-stencil " << c.depthStencil << ", z " << c.z);
    // The fifth setting asks for the automatic depth-stencil or not; with it, the back buffer is
    // off-screen even in the window run.
    ASSERT_EQ(device_->Reset({kWidth, kHeight, true, PresentInterval::kImmediate, c.depthStencil}), DeviceResult::kOk);
    EXPECT_EQ(device_->IsBackBufferTheWindow(), !c.depthStencil && GetParam() == BackBuffer::kWindow);
    // The program and projection are set again after every Reset, since a reset puts the device's
    // states back at their defaults.
    Use(solid_, kWidth, kHeight);
    device_->GetRenderStates().SetDepthWrite(false);
    ASSERT_EQ(device_->Clear(kClearTarget | kClearDepth, kBlack, 0.5f, 0), DeviceResult::kOk);
    device_->GetRenderStates().SetDepthEnable(c.enabled);
    std::vector<Vertex> quad;
    // z 0.25 passes the test against 0.5 and shows white; z 0.75 fails and leaves black, unless
    // the test is off or there is no depth buffer at all.
    AddQuad(&quad, {0, 0, 2, 2}, kWhite, c.z);
    Draw(quad);
    // Pixel (0, 0) is inside the quad {0, 0, 2, 2}.
    EXPECT_EQ(device_->ReadPixels({0, 0, 1, 1}).at(0), c.shown ? kWhite : kBlack);
  }
}

TEST_P(GraphicsDeviceTest, DrawsQuadsFromTheMiddleOfABuffer) {
  const Fill quads[] = {{{2, 3, 6, 7}, kRed}, {{8, 3, 12, 7}, kGreen}, {{14, 3, 18, 7}, kBlue}};
  const std::vector<std::uint32_t> expected = Picture(kWidth, kHeight, kBlack, {quads[0], quads[1], quads[2]});
  // A quad over everything comes first in the buffer, and must not be drawn.
  std::vector<Vertex> vertices;
  // 24 vertices: the covering quad at 0 to 5, then red, green and blue at 6, 12 and 18.
  AddQuad(&vertices, {0, 0, kWidth, kHeight}, kWhite);
  for (const Fill& quad : quads) AddQuad(&vertices, quad.rect, quad.color);
  ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
  ASSERT_EQ(device_->SetStreamSource(MakeVertices(vertices), sizeof(Vertex)), DeviceResult::kOk);
  // Six triangles from vertex 6: the three coloured quads, skipping the covering one.
  ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 6, 6), DeviceResult::kOk);
  EXPECT_TRUE(SamePicture(ReadAll(), expected, kWidth));

  struct Case {
    BufferKind kind;
    int baseVertex;
  };
  for (const Case c : {Case{BufferKind::kIndex16, 0}, Case{BufferKind::kIndex32, 0}, Case{BufferKind::kIndex16, 4}}) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.baseVertex);
    ASSERT_EQ(device_->Clear(kClearTarget, kBlack, 1.0f, 0), DeviceResult::kOk);
    // Four corners per quad, the covering quad first; six indices per quad.
    std::vector<Vertex> corners;
    // v[0], v[1], v[2] and v[5] are the quad's top left, top right, bottom left and bottom right,
    // in the order AddQuad lists a clockwise quad.
    for (std::size_t quad = 0; quad < vertices.size() / 6; ++quad) {
      const Vertex* v = &vertices[quad * 6];
      corners.insert(corners.end(), {v[0], v[1], v[2], v[5]});
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t quad = 0; quad < corners.size() / 4; ++quad) {
      // Indices 0, 1, 2, 2, 1, 3 rebuild AddQuad's clockwise pair. Subtracting the base vertex
      // makes the red quad's corners indices 0 to 3 when the base is 4, so the expected picture
      // comes out only if the device adds the base back.
      for (const std::uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(quad * 4 + corner - c.baseVertex);
    }
    const int indexSize = c.kind == BufferKind::kIndex16 ? 2 : 4;
    auto buffer = device_->CreateBuffer(c.kind, indices.size() * static_cast<std::size_t>(indexSize));
    auto* bytes = static_cast<std::uint8_t*>(buffer->Lock());
    for (std::size_t i = 0; i < indices.size(); ++i) {
      // Copied from a uint16_t rather than from the first bytes of the uint32_t, so the 16-bit
      // index is right on any byte order.
      const std::uint16_t narrow = static_cast<std::uint16_t>(indices[i]);
      std::memcpy(bytes + i * static_cast<std::size_t>(indexSize),
                  indexSize == 2 ? static_cast<const void*>(&narrow) : &indices[i],
                  static_cast<std::size_t>(indexSize));
    }
    ASSERT_TRUE(buffer->Unlock());
    ASSERT_EQ(device_->SetStreamSource(MakeVertices(corners), sizeof(Vertex)), DeviceResult::kOk);
    ASSERT_EQ(device_->SetIndices(buffer), DeviceResult::kOk);
    // Read in Direct3D 9's order: base vertex, lowest vertex used (4 without a base, 0 with one),
    // 12 vertices in range, indices from 6, and six triangles, which again skips the covering
    // quad's six indices.
    ASSERT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::kTriangleList, c.baseVertex, 4 - c.baseVertex, 12, 6, 6),
              DeviceResult::kOk);
    EXPECT_TRUE(SamePicture(ReadAll(), expected, kWidth));
  }
}

TEST_P(GraphicsDeviceTest, RefusesDrawsItCannotMake) {
  std::vector<Vertex> quad;
  // One quad: six vertices, two triangles.
  AddQuad(&quad, {0, 0, 1, 1}, kWhite);
  auto vertices = MakeVertices(quad);
  ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
  ASSERT_EQ(device_->SetStreamSource(vertices, sizeof(Vertex)), DeviceResult::kOk);
  // Two triangles from vertex 1 would need vertices 1 to 6, one past the six the buffer holds.
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 1, 2), DeviceResult::kInvalidCall);
  // Refused while no index buffer has ever been set on this device.
  EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::kTriangleList, 0, 0, 6, 0, 2), DeviceResult::kInvalidCall);
  // Left locked: a draw that reads a locked buffer is refused, even one that fits.
  vertices->Lock();
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 0, 2), DeviceResult::kInvalidCall);
  EXPECT_EQ(device_->SetVertexLayout(0x44), DeviceResult::kInvalidCall);
  // An index buffer is refused as a vertex stream.
  EXPECT_EQ(device_->SetStreamSource(device_->CreateBuffer(BufferKind::kIndex16, 12), 2), DeviceResult::kInvalidCall);
}

TEST_P(GraphicsDeviceTest, ConstantsAreDeviceStateByRegister) {
  // Reads pixel register 2 directly, so its colour is whatever that register holds at draw time.
  auto fromConstant = MakeProgram("lf_PixelConstants[2]");
  const float green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
  // Set before the program is in use: the constants belong to the device, not to a program.
  ASSERT_EQ(device_->SetShaderConstants(ShaderStage::kPixel, 2, green, 1), DeviceResult::kOk);
  std::vector<Vertex> first, second, third;
  AddQuad(&first, {0, 0, 1, 1}, kWhite);
  AddQuad(&second, {1, 0, 2, 1}, kWhite);
  AddQuad(&third, {2, 0, 3, 1}, kWhite);
  Use(fromConstant, kWidth, kHeight);
  Draw(first);
  // Set while another program is in use, it still reaches this one.
  Use(solid_, kWidth, kHeight);
  ASSERT_EQ(device_->SetShaderConstants(ShaderStage::kPixel, 2, blue, 1), DeviceResult::kOk);
  // The solid program ignores register 2, so the second quad is white.
  Draw(second);
  Use(fromConstant, kWidth, kHeight);
  Draw(third);
  EXPECT_EQ(device_->ReadPixels({0, 0, 3, 1}), (std::vector<std::uint32_t>{kGreen, kWhite, kBlue}));
  EXPECT_EQ(device_->SetShaderConstants(ShaderStage::kPixel, 255, green, 2), DeviceResult::kInvalidCall);
}

TEST_P(GraphicsDeviceTest, ProgramsReportWhyTheyDoNotBuild) {
  std::string errors;
  EXPECT_FALSE(device_->CreateProgram(VertexSource(), PixelSource("undefined_name"), &errors));
  // The errors name the stage that failed.
  EXPECT_NE(errors.find("pixel shader"), std::string::npos) << errors;
  const std::string withoutFixup =
      "#version 330 core\nlayout(location = 0) in vec4 p;\nvoid main() { gl_Position = p; }\n";
  // A vertex shader without the device's fix-up declaration and statement is refused, and the
  // errors say why.
  EXPECT_FALSE(device_->CreateProgram(withoutFixup, PixelSource("vec4(1.0)"), &errors));
  EXPECT_NE(errors.find("fix-up"), std::string::npos) << errors;
}

TEST_P(GraphicsDeviceTest, SamplesAnArgbTextureFromItsFirstRow) {
  // Two levels, only the first written: a mip filter must still see it.
  const std::uint32_t texels[] = {kRed, kGreen, kBlue, 0x80FFFFFF};
  std::vector<std::uint8_t> bytes(sizeof(texels));
  std::memcpy(bytes.data(), texels, sizeof(texels));
  ASSERT_EQ(device_->SetTexture(0, MakeTexture(2, 2, 2, TextureFormat::kArgb8, bytes)), DeviceResult::kOk);
  ASSERT_TRUE(
      device_->GetSamplers().SetFilters(0, TextureFilter::kLinear, TextureFilter::kLinear, TextureFilter::kLinear));
  ASSERT_TRUE(device_->GetSamplers().SetAddress(0, TextureAddress::kClamp, TextureAddress::kClamp));
  Use(textured_, kWidth, kHeight);
  std::vector<Vertex> quad;
  // The expected values are the texels themselves, so each of the four pixels must sample one
  // texel's centre: (10, 10) reads red and (11, 11) the half-transparent white.
  AddQuad(&quad, {10, 10, 12, 12}, kWhite);
  Draw(quad);
  // The texture's first row shows on the picture's top row.
  EXPECT_EQ(device_->ReadPixels({10, 10, 12, 12}),
            (std::vector<std::uint32_t>{kRed, kGreen, kBlue, Stored(0x80FFFFFF)}));
}

// The discarded draw that makes the driver let go of a texture deleted after
// the last draw shows nothing and leaves the device as it was: the textured
// and the plain draws after it land as before.
TEST_P(GraphicsDeviceTest, GivingBackTexturesLetGoShowsNothingAndLeavesDrawingAsItWas) {
  const std::uint32_t texels[] = {kGreen, kGreen, kGreen, kGreen};
  std::vector<std::uint8_t> bytes(sizeof(texels));
  std::memcpy(bytes.data(), texels, sizeof(texels));
  ASSERT_EQ(device_->SetTexture(0, MakeTexture(2, 2, 1, TextureFormat::kArgb8, bytes)), DeviceResult::kOk);
  Use(textured_, kWidth, kHeight);
  std::vector<Vertex> textured;
  AddQuad(&textured, {2, 2, 6, 6}, kWhite);
  Draw(textured);
  ASSERT_EQ(device_->SetTexture(0, nullptr), DeviceResult::kOk);

  // Called after the texture is unbound; the picture read next must still be the green quad on
  // black.
  EXPECT_EQ(device_->ReturnTexturesLetGo(), DeviceResult::kOk);
  EXPECT_TRUE(SamePicture(ReadAll(), Picture(kWidth, kHeight, kBlack, {{{2, 2, 6, 6}, kGreen}}), kWidth));
  // A new texture bound afterwards is sampled as before.
  ASSERT_EQ(device_->SetTexture(0, MakeTexture(2, 2, 1, TextureFormat::kArgb8, bytes)), DeviceResult::kOk);
  std::vector<Vertex> again;
  AddQuad(&again, {10, 2, 12, 4}, kWhite);
  Draw(again);
  EXPECT_TRUE(SamePicture(device_->ReadPixels({10, 2, 12, 4}), Picture(2, 2, kGreen), 2));
  // Switches to the solid program and clears, so this checks plain drawing after the textured
  // draws.
  ExpectQuadWhereItsRectSays(kWidth, kHeight, {20, 10, 24, 14});
}

// A byte of alpha per texel samples as white with that alpha, and the draw's
// colour tints it: rows three bytes long, written in two bands from memory
// five bytes apart, and through Lock.
TEST_P(GraphicsDeviceTest, SamplesAnAlphaTextureAsWhiteWithItsAlpha) {
  // Two rows of three alpha bytes, each followed by two bytes of padding, so the rows start five
  // bytes apart.
  const std::uint8_t rows[] = {0xFF, 0x80, 0x00, 0, 0, 0x40, 0xFF, 0x20, 0, 0};
  auto written = device_->CreateTexture(3, 2, 1, TextureFormat::kAlpha8);
  ASSERT_TRUE(written);
  // An alpha-only texture reports that it cannot be copied.
  EXPECT_FALSE(written->CanBeCopied());
  // Row 1 first, then row 0: bands may come in any order, each read at a pitch of 5.
  EXPECT_TRUE(written->WriteRows(0, 1, 1, rows + 5, 5));
  EXPECT_TRUE(written->WriteRows(0, 0, 1, rows, 5));
  auto locked = device_->CreateTexture(3, 2, 1, TextureFormat::kAlpha8);
  ASSERT_TRUE(locked);
  LockedLevel level;
  ASSERT_TRUE(locked->Lock(0, &level));
  // Lock gives tight rows of three bytes, so the copy leaves the padding out.
  ASSERT_EQ(level.pitch, 3);
  for (int row = 0; row < 2; ++row) std::memcpy(static_cast<std::uint8_t*>(level.bits) + row * 3, rows + row * 5, 3);
  ASSERT_TRUE(locked->Unlock(0));

  Use(textured_, kWidth, kHeight);
  std::vector<std::uint32_t> white, green;
  // The expected alphas in the order ReadPixels returns them: row 0, then row 1.
  for (const std::uint32_t alpha : {0xFF, 0x80, 0x00, 0x40, 0xFF, 0x20}) {
    white.push_back(Stored(alpha << 24 | 0xFFFFFF));
    // The green quad keeps its alpha from the texel and its colour from the vertex.
    green.push_back(Stored(alpha << 24 | (kGreen & 0xFFFFFF)));
  }
  // Both textures must sample the same, whichever way they were filled.
  for (const auto& texture : {written, locked}) {
    ASSERT_EQ(device_->SetTexture(0, texture), DeviceResult::kOk);
    std::vector<Vertex> quad;
    // Each quad is the texture's size: white over (0, 0) to (2, 1), green over (4, 0) to (6, 1).
    AddQuad(&quad, {0, 0, 3, 2}, kWhite);
    AddQuad(&quad, {4, 0, 7, 2}, kGreen);
    Draw(quad);
    EXPECT_EQ(device_->ReadPixels({0, 0, 3, 2}), white);
    EXPECT_EQ(device_->ReadPixels({4, 0, 7, 2}), green);
  }
}

TEST_P(GraphicsDeviceTest, SamplesCompressedBlocks) {
  // Colour 0 red, colour 1 blue; texel row 1 takes colour 1, the others colour 0.
  const std::vector<std::uint8_t> colorBlock = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0x00, 0x00};
  // DXT3 and DXT5 blocks put eight bytes of alpha ahead of the same eight-byte colour block that
  // makes up all of a DXT1 block.
  const std::vector<std::uint8_t> opaqueDxt3(8, 0xFF);
  const std::vector<std::uint8_t> opaqueDxt5 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
  struct Case {
    TextureFormat format;
    std::vector<std::uint8_t> alpha;
  };
  const Case cases[] = {
      {TextureFormat::kDxt1, {}}, {TextureFormat::kDxt3, opaqueDxt3}, {TextureFormat::kDxt5, opaqueDxt5}};
  // The textured program with a white vertex colour shows the texels as they are.
  Use(textured_, kWidth, kHeight);
  // Three levels, only the first written: a mip filter must still see it.
  ASSERT_TRUE(
      device_->GetSamplers().SetFilters(0, TextureFilter::kLinear, TextureFilter::kLinear, TextureFilter::kLinear));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    std::vector<std::uint8_t> block = c.alpha;
    // One block covers all of the 4 by 4 level 0.
    block.insert(block.end(), colorBlock.begin(), colorBlock.end());
    ASSERT_EQ(device_->SetTexture(0, MakeTexture(4, 4, 3, c.format, block)), DeviceResult::kOk);
    std::vector<Vertex> quad;
    AddQuad(&quad, {0, 0, 4, 4}, kWhite);
    Draw(quad);
    // Texel row 1 becomes picture row 1, blue; the other rows are red.
    EXPECT_TRUE(SamePicture(ReadAll(4, 4), Picture(4, 4, kRed, {{{0, 1, 4, 2}, kBlue}}), 4));
  }
}

// A level written a band of rows at a time, from the caller's own rows and
// in any order, samples as one written whole: pixel rows from memory wider
// than the level, and rows of blocks, whose last band covers the level's
// bottom rows only in part.
TEST_P(GraphicsDeviceTest, RowsWrittenInBandsSampleAsTheWholeLevel) {
  Use(textured_, kWidth, kHeight);
  // Rows 0 and 1 red, rows 2 and 3 blue, each row pitched at three texels.
  const std::uint32_t pixels[] = {kRed, kRed, 0, kRed, kRed, 0, kBlue, kBlue, 0, kBlue, kBlue, 0};
  auto argb = device_->CreateTexture(2, 4, 1, TextureFormat::kArgb8);
  ASSERT_TRUE(argb);
  // Rows 2 and 3 go first, then rows 0 and 1.
  EXPECT_TRUE(argb->WriteRows(0, 2, 2, pixels + 6, 12));
  EXPECT_TRUE(argb->WriteRows(0, 0, 2, pixels, 12));
  ASSERT_EQ(device_->SetTexture(0, argb), DeviceResult::kOk);
  std::vector<Vertex> quad;
  AddQuad(&quad, {0, 0, 2, 4}, kWhite);
  Draw(quad);
  EXPECT_TRUE(SamePicture(ReadAll(2, 4), Picture(2, 4, kRed, {{{0, 2, 2, 4}, kBlue}}), 2));

  // Colour 0 red, colour 1 blue: an all-red block row above a block of which
  // only the first texel row shows, blue.
  const std::vector<std::uint8_t> opaque = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> red = opaque;
  for (const std::uint8_t byte : {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00}) red.push_back(byte);
  std::vector<std::uint8_t> blue = opaque;
  for (const std::uint8_t byte : {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55}) blue.push_back(byte);
  // Five texel rows need two rows of 4 by 4 blocks; the level is one block wide, so a row of DXT5
  // blocks is 16 bytes.
  auto blocks = device_->CreateTexture(4, 5, 1, TextureFormat::kDxt5);
  ASSERT_TRUE(blocks);
  EXPECT_FALSE(blocks->WriteRows(0, 1, 1, blue.data(), 32)) << "compressed rows lie tight";
  // Block rows 1 and 2 would run past the second row, which is the last.
  EXPECT_FALSE(blocks->WriteRows(0, 1, 2, blue.data(), 16)) << "beyond the level's rows of blocks";
  EXPECT_TRUE(blocks->WriteRows(0, 1, 1, blue.data(), 16));
  EXPECT_TRUE(blocks->WriteRows(0, 0, 1, red.data(), 16));
  ASSERT_EQ(device_->SetTexture(0, blocks), DeviceResult::kOk);
  quad.clear();
  AddQuad(&quad, {0, 0, 4, 5}, kWhite);
  Draw(quad);
  // The second block row holds only texel row 4, so picture row 4 is blue and rows 0 to 3 are red.
  EXPECT_TRUE(SamePicture(ReadAll(4, 5), Picture(4, 5, kRed, {{{0, 4, 4, 5}, kBlue}}), 4));
}

TEST_P(GraphicsDeviceTest, RenderTargetIsSampledTopRowFirst) {
  // A 4 by 4 target, drawn into and then sampled as a texture.
  auto target = device_->CreateRenderTarget(4, 4);
  ASSERT_TRUE(target);
  LockedLevel locked;
  // A render target cannot be locked.
  EXPECT_FALSE(target->Lock(0, &locked));
  ASSERT_EQ(device_->SetRenderTarget(target), DeviceResult::kOk);
  Use(solid_, 4, 4);
  std::vector<Vertex> halves;
  AddQuad(&halves, {0, 0, 4, 2}, kRed);
  AddQuad(&halves, {0, 2, 4, 4}, kBlue);
  Draw(halves);
  // nullptr makes the back buffer the target again.
  ASSERT_EQ(device_->SetRenderTarget(nullptr), DeviceResult::kOk);
  ASSERT_EQ(device_->SetTexture(0, target), DeviceResult::kOk);
  Use(textured_, kWidth, kHeight);
  std::vector<Vertex> quad;
  AddQuad(&quad, {0, 0, 4, 4}, kWhite);
  Draw(quad);
  // Red stays on top: the target is drawn top row first and sampled top row first.
  EXPECT_TRUE(SamePicture(ReadAll(4, 4), Picture(4, 4, kRed, {{{0, 2, 4, 4}, kBlue}}), 4));
}

TEST_P(GraphicsDeviceTest, TextureLocksOneWholeLevelAtATime) {
  // 8 by 4 gives four levels: 8 by 4, 4 by 2, 2 by 1 and 1 by 1.
  auto texture = device_->CreateTexture(8, 4, 4, TextureFormat::kDxt5);
  ASSERT_TRUE(texture);
  LockedLevel locked;
  ASSERT_TRUE(texture->Lock(1, &locked));
  // Level 1 is 4 by 2, one block wide, and a DXT5 block row is 16 bytes.
  EXPECT_EQ(locked.pitch, 16);
  // Only one level may be locked at a time, and only the locked level can be unlocked.
  EXPECT_FALSE(texture->Lock(0, &locked));
  EXPECT_FALSE(texture->Unlock(0));
  EXPECT_TRUE(texture->Unlock(1));
  // Level 4 would be a fifth level of four.
  EXPECT_FALSE(texture->Lock(4, &locked));
  // Five levels are more than an 8 by 4 texture has, whatever the format.
  EXPECT_FALSE(device_->CreateTexture(8, 4, 5, TextureFormat::kArgb8));
}

TEST_P(GraphicsDeviceTest, SimulatedLossResetsAndDrawsAgain) {
  std::vector<Vertex> quad;
  AddQuad(&quad, {1, 1, 2, 2}, kWhite);
  auto vertices = MakeVertices(quad);
  device_->SimulateDeviceLoss(1);
  // After the simulated loss, Present reports it, and the cooperative level passes from lost to
  // not reset on the next call.
  EXPECT_EQ(device_->Present(), DeviceResult::kDeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceResult::kDeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceResult::kDeviceNotReset);
  // The first Reset after the loss fails for want of video memory and leaves the device not reset;
  // the second one succeeds.
  EXPECT_EQ(device_->Reset({20, 10, true}), DeviceResult::kOutOfVideoMemory);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceResult::kDeviceNotReset);
  // The reset also makes the back buffer 20 by 10, the size the reads below use.
  ASSERT_EQ(device_->Reset({20, 10, true}), DeviceResult::kOk);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceResult::kOk);

  // States are back at their defaults; objects made before are still good.
  Use(solid_, 20, 10);
  ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
  ASSERT_EQ(device_->SetStreamSource(vertices, sizeof(Vertex)), DeviceResult::kOk);
  ASSERT_EQ(device_->Clear(kClearTarget | kClearDepth, kBlack, 1.0f, 0), DeviceResult::kOk);
  ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 0, 2), DeviceResult::kOk);
  // The buffer made before the loss is drawn from after it.
  EXPECT_TRUE(SamePicture(ReadAll(20, 10), Picture(20, 10, kBlack, {{{1, 1, 2, 2}, kWhite}}), 20));
  // 21 columns is one past the 20-wide back buffer, so nothing is read.
  EXPECT_TRUE(device_->ReadPixels({0, 0, 21, 10}).empty());
  EXPECT_EQ(device_->Present(), DeviceResult::kOk);
}

TEST_P(GraphicsDeviceTest, BindsOnlyWhatChangedSinceTheLastDraw) {
  struct Counts {
    // The expected rise in each counter for the second draw, in the order the loop checks them.
    std::uint64_t program, texture, buffer, attributes, uniforms, uploads;
  };
  struct Case {
    const char* change;
    std::function<void()> make;
    Counts expected;
    std::uint32_t shown;
  };
  const auto quadOf = [](std::uint32_t color) {
    std::vector<Vertex> quad;
    AddQuad(&quad, {0, 0, 2, 2}, color);
    return quad;
  };
  const auto white = MakeTexture(1, 1, 1, TextureFormat::kArgb8, {0xFF, 0xFF, 0xFF, 0xFF});
  const auto green = MakeTexture(1, 1, 1, TextureFormat::kArgb8, {0x00, 0xFF, 0x00, 0xFF});
  std::shared_ptr<GraphicsBuffer> vertices;
  // vertices is captured by reference and set by the loop before each case's make runs.
  const Case cases[] = {
      {"nothing", [] {}, {0, 0, 0, 0, 0, 0}, kWhite},
      {"the same program, constants and texture set again",
       [&] {
         Use(textured_, kWidth, kHeight);
         ASSERT_EQ(device_->SetTexture(0, white), DeviceResult::kOk);
       },
       {0, 0, 0, 0, 0, 0},
       kWhite},
      {"another texture",
       [&] { ASSERT_EQ(device_->SetTexture(0, green), DeviceResult::kOk); },
       {0, 1, 0, 0, 0, 0},
       kGreen},
      {"another program", [&] { Use(solid_, kWidth, kHeight); }, {1, 0, 0, 0, 1, 0}, kWhite},
      {"other constants", [&] { Use(textured_, kWidth * 2, kHeight * 2); }, {0, 0, 0, 0, 1, 0}, kWhite},
      // The buffer holds just the quad: its new store starts where the old one did.
      {"new vertices in the same buffer",
       [&] {
         // Writes the blue quad over the white one in the buffer the stream already uses.
         std::memcpy(vertices->Lock(), quadOf(kBlue).data(), 6 * sizeof(Vertex));
         ASSERT_TRUE(vertices->Unlock());
       },
       {0, 0, 0, 0, 0, 1},
       kBlue},
      {"another vertex buffer",
       [&] { ASSERT_EQ(device_->SetStreamSource(MakeVertices(quadOf(kRed)), sizeof(Vertex)), DeviceResult::kOk); },
       {0, 0, 1, 1, 0, 1},
       kRed},
      // clang-format off
      {"a texture filled in between", [&] { MakeTexture(1, 1, 1, TextureFormat::kArgb8, {0, 0, 0xFF, 0xFF}); },
       {0, 0, 0, 0, 0, 0}, kWhite},
      // clang-format on
      {"a program made in between", [&] { MakeProgram("vec4(0.0, 0.0, 1.0, 1.0)"); }, {0, 0, 0, 0, 0, 0}, kWhite},
  };
  // Every case starts from the same drawn state: the textured program, the white texture, a fresh
  // white quad and one draw. The counters are cleared after that, so only what the case changes
  // before the second draw is counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Use(textured_, kWidth, kHeight);
    ASSERT_EQ(device_->SetTexture(0, white), DeviceResult::kOk);
    vertices = MakeVertices(quadOf(kWhite));
    ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
    ASSERT_EQ(device_->SetStreamSource(vertices, sizeof(Vertex)), DeviceResult::kOk);
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 0, 2), DeviceResult::kOk);
    device_->ClearCounters();
    c.make();
    // The second draw has the same arguments, so only what make changed should be bound or
    // uploaded.
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::kTriangleList, 0, 2), DeviceResult::kOk);
    const GraphicsCounters& counts = device_->GetCounters();
    EXPECT_EQ(counts.draws, 1u);
    EXPECT_EQ(counts.programBinds, c.expected.program);
    EXPECT_EQ(counts.textureBinds, c.expected.texture);
    EXPECT_EQ(counts.bufferBinds, c.expected.buffer);
    EXPECT_EQ(counts.attributeSetups, c.expected.attributes);
    EXPECT_EQ(counts.uniformUploads, c.expected.uniforms);
    EXPECT_EQ(counts.bufferUploads, c.expected.uploads);
    EXPECT_EQ(counts.redundantBinds, 0u);
    // Pixel (0, 0) shows the case's texture, program or vertex colour; the solid program ignores
    // the texture, so "another program" shows white.
    EXPECT_EQ(device_->ReadPixels({0, 0, 1, 1}).at(0), c.shown);
  }
}

TEST_P(GraphicsDeviceTest, EachUploadGoesAfterTheLastUntilTheStoreIsFull) {
  // Room for three quads; each frame writes one quad from the start and
  // draws it a column further on, so every draw must read its own upload.
  const std::uint32_t colors[] = {kRed, kGreen, kBlue, kWhite, kRed};
  // Three quads of four 32-byte vertices: 384 bytes.
  auto vertices = device_->CreateBuffer(BufferKind::kVertex, 3 * 4 * sizeof(Vertex));
  // Three quads of six 16-bit indices: 36 bytes.
  auto indices = device_->CreateBuffer(BufferKind::kIndex16, 3 * 6 * sizeof(std::uint16_t));
  ASSERT_EQ(device_->SetVertexLayout(kVertexFvf), DeviceResult::kOk);
  ASSERT_EQ(device_->SetStreamSource(vertices, sizeof(Vertex)), DeviceResult::kOk);
  ASSERT_EQ(device_->SetIndices(indices), DeviceResult::kOk);
  device_->ClearCounters();
  std::vector<Fill> fills;
  for (int frame = 0; frame < 5; ++frame) {
    // Frame n fills pixel (2n, 0), so the frames fill columns 0, 2, 4, 6 and 8.
    const PixelRect rect{2 * frame, 0, 2 * frame + 1, 1};
    std::vector<Vertex> quad;
    AddQuad(&quad, rect, colors[frame]);
    // The four corners, as in DrawsQuadsFromTheMiddleOfABuffer, indexed 0, 1, 2, 2, 1, 3.
    const Vertex corners[] = {quad[0], quad[1], quad[2], quad[5]};
    const std::uint16_t order[] = {0, 1, 2, 2, 1, 3};
    std::memcpy(vertices->Lock(), corners, sizeof(corners));
    // Unlock takes the number of bytes written, 128 here, so only that much is uploaded.
    ASSERT_TRUE(vertices->Unlock(sizeof(corners)));
    std::memcpy(indices->Lock(), order, sizeof(order));
    ASSERT_TRUE(indices->Unlock(sizeof(order)));
    // Each frame draws from index 0 and vertex 0 of what it just wrote, so a draw that read an
    // older upload would show the wrong colour or place.
    ASSERT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::kTriangleList, 0, 0, 4, 0, 2), DeviceResult::kOk);
    fills.push_back({rect, colors[frame]});
  }
  EXPECT_TRUE(SamePicture(ReadAll(), Picture(kWidth, kHeight, kBlack, fills), kWidth));
  const GraphicsCounters& counts = device_->GetCounters();
  // Two uploads a frame for five frames.
  EXPECT_EQ(counts.bufferUploads, 10u);
  // 5 × (128 + 12) = 700 bytes: only the parts that were written.
  EXPECT_EQ(counts.uploadedBytes, 5 * (4 * sizeof(Vertex) + 6 * sizeof(std::uint16_t)));
  // Vertices at 0, 128 and 256 before the store starts over; indices at 0
  // and 16.
  EXPECT_EQ(counts.bufferStores, 2u + 3u);
}

// Each TEST_P runs once with each back buffer, its name ending in Window or OffScreen.
INSTANTIATE_TEST_SUITE_P(BackBuffers, GraphicsDeviceTest,
                         ::testing::Values(BackBuffer::kWindow, BackBuffer::kOffScreen),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                           return info.param == BackBuffer::kWindow ? "Window" : "OffScreen";
                         });

}  // namespace
