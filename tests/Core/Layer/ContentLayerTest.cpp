/*
 * Tests image, text and particle layers against a FakeRender: bounds from anchors, pixel lookup
 * under a point, ownership of images, and that drawing leaves the Graphics state as it found it.
 * BoxFont measures every text as one fixed box and notes what the Graphics held while it drew;
 * SizedImage builds an image whose texture has only a size. SetUp starts the screen and a scene,
 * and TearDown drops the Graphics before ending the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Core/Base/IgnoreResult.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "tests/Core/Render/FakeDevice.h"

namespace {

// Measures every text as one box of a fixed size, and notes the font the
// Graphics had while drawing.
class BoxFont : public render::Font {
 public:
  QLResultEnum Release() override { return QL_OK; }
  // Called without a Graphics it only measures, so draws counts real draws apart from measuring.
  QLResultEnum DrawText(render::Graphics* g, render::DrawTextParam*, const base::WString&,
                        const render::TextFormat& format, float outSize[2]) override {
    outSize[0] = width;
    outSize[1] = height;
    if (g) {
      ++draws;
      fontWhileDrawing = g->GetFont();
      blendWhileDrawing = g->GetState().blendMode;
      boxWidthDrawn = format.boxWidth;
    }
    return QL_OK;
  }
  bool HasGlyph(char16_t) const override { return true; }

  // Not a whole number, so snapping to pixels shows in the position.
  float width = 20.6f;
  float height = 10.0f;
  int draws = 0;
  render::Font* fontWhileDrawing = nullptr;
  std::uint32_t blendWhileDrawing = 0;
  float boxWidthDrawn = 0.0f;

 protected:
  QLResultEnum DoLoad() override { return QL_OK; }
  QLResultEnum DoUnload() override { return QL_OK; }
};

// An image of a size whose texture exists only as that size.
render::Image* SizedImage(int width, int height) {
  // No device is given, so the texture only records the size.
  auto texture = std::make_unique<render::TextureDX9>(nullptr);
  base::IgnoreResult(texture->CreateRenderTarget(width, height), "only the size is wanted, and there is no device");
  return new render::Image(std::move(texture));
}

class ContentLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(render.InitScreen(), QL_OK);
    graphics = std::make_unique<render::Graphics>(render);
    ASSERT_EQ(render.BeginScene(), QL_OK);
  }
  void TearDown() override {
    // The Graphics goes before the scene ends.
    graphics.reset();
    EXPECT_EQ(render.EndScene(), QL_OK);
  }

  render_testing::FakeRender render;
  std::unique_ptr<render::Graphics> graphics;
  BoxFont font;
  // The handle points at the fixture's font, which the text layers draw with.
  resource::ResourceHandle<render::Font> fontHandle{&font};
};

TEST_F(ContentLayerTest, ImageBoundsFollowTheAnchors) {
  struct Case {
    std::int32_t anchorX, anchorY;
    float minX, maxX, minY, maxY;
  };
  // For a 64 by 32 image: left and top give 0..64 and 0..32, right and bottom give -64..0 and
  // -32..0, centre and middle give -32..32 and -16..16.
  const Case cases[] = {
      {render::kAnchorLeft, render::kAnchorTop, 0, 64, 0, 32},
      {render::kAnchorRight, render::kAnchorBottom, -64, 0, -32, 0},
      {render::kAnchorCenter, render::kAnchorMiddle, -32, 32, -16, 16},
  };
  for (const Case& c : cases) {
    layer::ImageLayer layer;
    // true makes the layer own the image.
    layer.SetImage(SizedImage(64, 32), true);
    layer.SetAnchor(c.anchorX, c.anchorY);
    layer.UpdateLocalBounds();
    const math::AABB& bounds = layer.GetLocalBounds();
    EXPECT_EQ(bounds.min.x, c.minX);
    EXPECT_EQ(bounds.max.x, c.maxX);
    EXPECT_EQ(bounds.min.y, c.minY);
    EXPECT_EQ(bounds.max.y, c.maxY);
  }
}

TEST_F(ContentLayerTest, CentredImageTestsThePixelUnderThePointOnce) {
  layer::ImageLayer layer;
  layer.SetImage(SizedImage(64, 32), true);
  layer.SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  int x = -1;
  int y = -1;
  // Centred, the point (0, 0) falls at pixel (32, 16).
  ASSERT_TRUE(layer.PixelAt({0.0f, 0.0f, 0.0f}, x, y));
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 16);
  // Just short of the left edge, the half pixel still lands inside.
  ASSERT_TRUE(layer.PixelAt({-32.4f, -16.4f, 0.0f}, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(layer.PixelAt({-32.6f, 0.0f, 0.0f}, x, y));
  // A point far outside is refused too.
  EXPECT_FALSE(layer.PixelAt({1e30f, 0.0f, 0.0f}, x, y));
}

TEST_F(ContentLayerTest, ReplacingAnImageDeletesOnlyAnOwnedOne) {
  std::unique_ptr<render::Image> borrowed(SizedImage(4, 4));
  layer::ImageLayer layer;
  // false leaves the image borrowed, so replacing it must not delete it.
  layer.SetImage(borrowed.get(), false);
  layer.SetImage(SizedImage(8, 8), true);
  // The borrowed image is still alive after being replaced.
  EXPECT_EQ(borrowed->GetWidth(), 4);
  // The owned one goes here; the sanitizer build sees a leak otherwise.
  layer.SetImage(borrowed.get(), false);
  EXPECT_EQ(layer.GetImage(), borrowed.get());
}

TEST_F(ContentLayerTest, DrawingLeavesTheGraphicsAsItFoundIt) {
  math::Transform outer;
  // Each of these is set to a value the layers change, so a value left behind would show.
  graphics->SetTransform(&outer);
  graphics->SetColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
  graphics->SetTint(0.25f);
  ASSERT_EQ(graphics->SetBlendMode(render::kBlendAlpha), QL_OK);
  ASSERT_EQ(graphics->GetFont(), nullptr);
  const std::int32_t mode = graphics->GetTexturedShaderMode();

  layer::ImageLayer image;
  image.SetImage(SizedImage(8, 8), true);
  image.SetAdditive(true);
  image.SetTinted(true);
  image.SetTintAmount(0.75f);
  // A box width of 120, which the font should see while drawing.
  layer::TextLayer text(fontHandle, u"Play", 120.0f, 0.0f, render::kAlignLeft, true);
  text.SetAdditive(true);
  layer::Layer root;
  root.AddChild(&image);
  root.AddChild(&text);
  // Root renders both children in turn.
  ASSERT_EQ(root.Render(graphics.get()), QL_OK);

  EXPECT_EQ(font.draws, 1);
  EXPECT_EQ(font.fontWhileDrawing, &font);
  // The text is additive, so the blend mode is additive while it draws; afterwards the alpha blend
  // is back.
  EXPECT_EQ(font.blendWhileDrawing, render::kBlendAdditive);
  EXPECT_EQ(font.boxWidthDrawn, 120.0f);
  EXPECT_EQ(graphics->GetTransform(), &outer);
  const math::Point4& colour = graphics->GetColor();
  EXPECT_EQ(colour.r, 0.1f);
  EXPECT_EQ(colour.a, 0.4f);
  EXPECT_EQ(graphics->GetTint(), 0.25f);
  EXPECT_EQ(graphics->GetTexturedShaderMode(), mode);
  EXPECT_EQ(graphics->GetFont(), nullptr);
  EXPECT_EQ(graphics->GetState().blendMode, render::kBlendAlpha);
  // Detached before the end of the scope, since root is destroyed before the children declared
  // above it.
  root.RemoveChild(&image);
  root.RemoveChild(&text);
}

TEST_F(ContentLayerTest, EmptyTextHasEmptyBoundsAndDrawsNothing) {
  layer::TextLayer text(fontHandle, u"", 0.0f, 0.0f, render::kAlignLeft, true);
  text.UpdateLocalBounds();
  // An empty text has an empty box and never calls the font to draw.
  EXPECT_TRUE(layer::IsEmptyBox(text.GetLocalBounds()));
  EXPECT_EQ(text.Draw(graphics.get()), QL_OK);
  EXPECT_EQ(font.draws, 0);
}

TEST_F(ContentLayerTest, TextBoundsAreTheAnchoredBox) {
  layer::TextLayer text(fontHandle, u"Play", 0.0f, 0.0f, render::kAlignLeft, true);
  // Anchored right and bottom, the 20.6 by 10 box runs from -20.6 to 0 and from -10 to 0.
  text.SetAnchor(render::kAnchorRight, render::kAnchorBottom);
  text.UpdateLocalBounds();
  const math::AABB& bounds = text.GetLocalBounds();
  EXPECT_FLOAT_EQ(bounds.min.x, -20.6f);
  EXPECT_FLOAT_EQ(bounds.max.x, 0.0f);
  EXPECT_FLOAT_EQ(bounds.min.y, -10.0f);
}

TEST_F(ContentLayerTest, SnapToPixelPutsTheTextBoxOnWholePixels) {
  layer::TextLayer text(fontHandle, u"Play", 0.0f, 0.0f, render::kAlignLeft, true);
  text.SetAnchor(render::kAnchorRight, render::kAnchorTop);
  text.SetPosition(10.3f, 5.0f, 0.0f);
  // The box's left edge, 10.3 - 20.6 = -10.3, moves down to -11, putting the position at 9.6; y is
  // already whole.
  text.SnapToPixel();
  EXPECT_NEAR(text.GetPosition().x, 9.6f, 1e-5f);
  EXPECT_EQ(text.GetPosition().y, 5.0f);
  EXPECT_FLOAT_EQ(text.GetPosition().x - 20.6f, -11.0f);
}

TEST_F(ContentLayerTest, ParticlesNeverHitAndWithoutEmitterDrawNothing) {
  layer::ParticlesLayer particles;
  EXPECT_FALSE(particles.HitTestPoint({0.0f, 0.0f, 0.0f}));
  // The command buffer position is taken before the draw, so an unmoved position shows nothing was
  // recorded.
  const std::uint32_t recorded = render.GetCommandBuffer().GetPosition();
  const render::RenderState state = graphics->GetState();
  EXPECT_EQ(particles.Draw(graphics.get()), QL_OK);
  EXPECT_EQ(render.GetCommandBuffer().GetPosition(), recorded);
  EXPECT_EQ(graphics->GetState().blendMode, state.blendMode);
}

}  // namespace
