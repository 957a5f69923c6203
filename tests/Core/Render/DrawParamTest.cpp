/*
 * Checks the 2D vertex helpers and the text draw parameters. TransformPositions2D and
 * TranslatePositions2D move vertex positions in place; TransformPositions2D skips offsets small
 * enough to be round-off. MapsTexelsOntoPixels tells whether a quad shows its texels one for one
 * on whole pixels of a target. BoxFont reports a fixed measured size and positions one vertex
 * through the DrawTextParam, which shows the anchoring and transform the parameter applied. The
 * later tests check how DrawTextParam copies and assigns, and how Graphics::DrawTextBox fills one
 * in.
 */
#include "Core/Render/DrawParam.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Core/Render/DrawParamQuad.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/DrawUntransformedParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Vertices.h"
#include "tests/Core/Render/GraphicsFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using render::SVertex2D;

// One SVertex2D at (x, y) with z 0, w 1 and zero colour and texture coordinates, so only the
// position changes.
std::array<SVertex2D, 1> PointAt(float x, float y) { return {SVertex2D{x, y, 0.0f, 1.0f, 0, 0, 0.0f, 0.0f}}; }

// An offset applied as (offset, -offset) and the shift that must result.
struct OffsetCase {
  const char* name;
  float offset;
  float expected;
};

class TransformThresholdTest : public ::testing::TestWithParam<OffsetCase> {};

// Offsets this small are taken for round-off and skipped, before a scale
// (a plain translation) and after it alike; a scale always applies.
TEST_P(TransformThresholdTest, SmallOffsetsAreIgnored) {
  // Each case is checked twice: as a plain translation, and as a translation applied after a
  // scale.
  const OffsetCase& c = GetParam();
  math::Transform2D translation;
  translation.Translate(c.offset, -c.offset);
  auto point = PointAt(1.0f, 1.0f);
  // A translation of 1e-4 leaves (1, 1) unchanged, while 3e-4 moves it to (1.0003, 0.9997).
  ASSERT_EQ(render::TransformPositions2D(translation, point.data(), SVertex2D::Format(), 1), QL_OK);
  EXPECT_FLOAT_EQ(point[0].x, 1.0f + c.expected);
  EXPECT_FLOAT_EQ(point[0].y, 1.0f - c.expected);

  // Scaling by (2, 3) and then translating must keep the scale and drop only the small offset.
  math::Transform2D postTranslation;
  postTranslation.Scale(2.0f, 3.0f);
  postTranslation.Translate(c.offset, -c.offset);
  point = PointAt(1.0f, 1.0f);
  ASSERT_EQ(render::TransformPositions2D(postTranslation, point.data(), SVertex2D::Format(), 1), QL_OK);
  // The scale takes (1, 1) to (2, 3), and the offset is added on top when it is large enough.
  EXPECT_FLOAT_EQ(point[0].x, 2.0f + c.expected);
  EXPECT_FLOAT_EQ(point[0].y, 3.0f - c.expected);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TransformThresholdTest,
                         ::testing::Values(OffsetCase{"RoundOff", 1e-4f, 0.0f},
                                           OffsetCase{"JustPastRoundOff", 3e-4f, 3e-4f},
                                           OffsetCase{"Whole", 5.0f, 5.0f}),
                         testing_support::RowName());

// A 16 x 8 texture; the quads are placed on the screen of a target whose
// design units are pixels unless the case says otherwise.
struct TexelCase {
  const char* name;
  render::QuadEdges position;
  render::QuadEdges texels;  // in texels of the texture
  render::RenderState::Target target;
  // Whether MapsTexelsOntoPixels must report the quad as texel-exact.
  bool exact;
};

class TexelMappingTest : public ::testing::TestWithParam<TexelCase> {};

TEST_P(TexelMappingTest, OnlyQuadsThatShowTheirTexelsOneForOneOnWholePixelsAreExact) {
  const TexelCase& c = GetParam();
  constexpr float kWidth = 16.0f;
  constexpr float kHeight = 8.0f;
  // Texel edges become texture coordinates of the 16 x 8 texture: the AtlasRegion texels 8..12
  // across become u 0.5..0.75.
  const render::QuadEdges uv{c.texels.left / kWidth, c.texels.top / kHeight, c.texels.right / kWidth,
                             c.texels.bottom / kHeight};
  SVertex2D quad[4];
  std::uint16_t indices[6];
  render::FillQuad(c.position, uv, 0, 0, 0, quad, indices);
  // The texture size of 16 by 8 is passed so the test can turn the coordinates back into texels.
  EXPECT_EQ(render::MapsTexelsOntoPixels(quad, c.target, 16, 8), c.exact);
}

constexpr render::RenderState::Target kScreen{};
// The fourth value, 171, is a whole-pixel offset of the target, unlike the 0.5 of kOddOffset.
constexpr render::RenderState::Target kWideScreen{nullptr, 1.0f, 1.0f, 171.0f, 0.0f};
constexpr render::RenderState::Target kHalfScale{nullptr, 0.5f, 0.5f, 0.0f, 0.0f};
constexpr render::RenderState::Target kOddOffset{nullptr, 1.0f, 1.0f, 0.5f, 0.0f};

// WholeTexture spans 16 x 8 pixels for 16 x 8 texels, so it is exact. Stretched spans 32 pixels
// across for 16 texels, so it is not. On the half-scale target, 32 x 16 design units become 16 x 8
// pixels, so it is exact. HalfTexelRegion starts at texel 0.5, and NothingWide has zero width.
INSTANTIATE_TEST_SUITE_P(
    Placements, TexelMappingTest,
    ::testing::Values(TexelCase{"WholeTexture", {10, 20, 26, 28}, {0, 0, 16, 8}, kScreen, true},
                      TexelCase{"AtlasRegion", {3, 4, 7, 6}, {8, 2, 12, 4}, kScreen, true},
                      TexelCase{"Mirrored", {10, 20, 26, 28}, {16, 0, 0, 8}, kScreen, true},
                      TexelCase{"WholeOffsetOfAWideScreen", {10, 20, 26, 28}, {0, 0, 16, 8}, kWideScreen, true},
                      TexelCase{"DrawnLargeOnAHalfScaleTarget", {10, 20, 42, 36}, {0, 0, 16, 8}, kHalfScale, true},
                      TexelCase{"HalfPixelAcross", {10.5f, 20, 26.5f, 28}, {0, 0, 16, 8}, kScreen, false},
                      TexelCase{"HalfPixelOffsetOfTheTarget", {10, 20, 26, 28}, {0, 0, 16, 8}, kOddOffset, false},
                      TexelCase{"Stretched", {10, 20, 42, 28}, {0, 0, 16, 8}, kScreen, false},
                      TexelCase{"HalfTexelRegion", {10, 20, 14, 22}, {0.5f, 0, 4.5f, 2}, kScreen, false},
                      TexelCase{"NothingWide", {10, 20, 10, 28}, {0, 0, 0, 8}, kScreen, false}),
    testing_support::RowName());

TEST(TurnedQuadTest, IsNeverTexelExact) {
  SVertex2D quad[4];
  std::uint16_t indices[6];
  render::FillQuad({0, 0, 16, 8}, {0, 0, 1, 1}, 0, 0, 0, quad, indices);
  // A quarter turn about the top-left corner keeps every corner on a whole pixel.
  for (SVertex2D& corner : quad) corner = {-corner.y, corner.x, 0, 1, 0, 0, corner.u, corner.v};
  // Mapping (x, y) to (-y, x) takes the corners (16, 0) and (0, 8) to (0, 16) and (-8, 0). They
  // stay on whole pixels, yet the quad must not count as exact.
  EXPECT_FALSE(render::MapsTexelsOntoPixels(quad, kScreen, 16, 8));
}

// The rotation goes through the full matrix rather than the offset-only path.
TEST(TransformPositionsTest, ARotationGoesThroughTheMatrix) {
  math::Transform2D transform;
  transform.RotateDegrees(90.0f);
  transform.Translate(10.0f, 0.0f);
  auto point = PointAt(1.0f, 0.0f);
  ASSERT_EQ(render::TransformPositions2D(transform, point.data(), SVertex2D::Format(), 1), QL_OK);
  EXPECT_NEAR(point[0].x, 10.0f, 1e-5f);
  // Only the magnitude of y is checked, so the test holds whichever way a positive angle turns.
  EXPECT_NEAR(std::fabs(point[0].y), 1.0f, 1e-5f);
}

// A position element of two components is left untouched; the SVertex2D position moves in x and y
// and keeps w at 1.
TEST(TranslatePositionsTest, OnlyPositionsOfThreeOrFourComponentsMove) {
  auto point = PointAt(1.0f, 2.0f);
  ASSERT_EQ(render::TranslatePositions2D(3.0f, 4.0f, point.data(), SVertex2D::Format(), 1), QL_OK);
  EXPECT_FLOAT_EQ(point[0].x, 4.0f);
  EXPECT_FLOAT_EQ(point[0].y, 6.0f);
  EXPECT_FLOAT_EQ(point[0].w, 1.0f);

  // A format whose single position element declares only two components.
  const render::VertexFormat flat(0, 2 * sizeof(float), 0, 0, {{"pos", 0, 8, render::kElementPositionXYZ, 2}});
  float xy[2] = {1.0f, 2.0f};
  ASSERT_EQ(render::TranslatePositions2D(3.0f, 4.0f, xy, flat, 1), QL_OK);
  EXPECT_FLOAT_EQ(xy[0], 1.0f);
  EXPECT_FLOAT_EQ(xy[1], 2.0f);
}

// Lays every text out as one box of a fixed size and positions a single
// vertex at its top-left corner, as a font positions its glyph quads.
class BoxFont : public render::Font {
 public:
  // The base of 7 is what the baseline anchor moves by; a size of 9 is set, but no expectation
  // here depends on it.
  BoxFont() {
    base_ = 7.0f;
    size_ = 9.0f;
  }
  // Release succeeds and does nothing.
  QLResultEnum Release() override { return QL_OK; }
  QLResultEnum DrawText(render::Graphics*, render::DrawTextParam* param, const base::WString&,
                        const render::TextFormat&, float outSize[2]) override {
    // The measured size comes from width and height, which the tests change to steer the
    // anchoring.
    outSize[0] = width;
    outSize[1] = height;
    corner = PointAt(0.0f, 0.0f);
    // The single vertex at the origin is handed to the parameter, which moves it for the anchors
    // and any transform; the result stays in corner.
    return param->PositionVertices(corner.data(), SVertex2D::Format(), 1);
  }
  bool HasGlyph(char16_t) const override { return true; }

  // The measured text size is 5 x 5 unless a test sets it.
  float width = 5.0f;
  float height = 5.0f;
  // The vertex after the parameter has positioned it, read by the tests.
  std::array<SVertex2D, 1> corner{};

 protected:
  QLResultEnum DoLoad() override { return QL_OK; }
  QLResultEnum DoUnload() override { return QL_OK; }
};

// The anchors and the shift of the text's top-left corner they must give for a 5 x 5 box.
struct AnchorCase {
  const char* name;
  std::int32_t anchorX;
  std::int32_t anchorY;
  float dx;
  float dy;
};

class TextAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

// Centring rounds toward the top left, so that text stays on whole pixels.
TEST_P(TextAnchorTest, MovesTheTextByItsMeasuredSize) {
  // CentreMiddle moves x by -3, half of 5 rounded toward the left. RightBottom moves by the full 5
  // in both axes, and LeftBaseline moves up by the base of 7.
  const AnchorCase& c = GetParam();
  BoxFont font;
  const base::WString text = u"box";
  {
    // The checks run after this block closes, when pending has been destroyed and the text laid
    // out with the anchors set inside it.
    render::DrawUntransformedParam<render::DrawTextParam> pending(render::DrawTextParam(nullptr, &text, &font));
    pending->anchorX = c.anchorX;
    pending->anchorY = c.anchorY;
  }
  // The corner is read only after the block, where the pending draw has ended.
  EXPECT_FLOAT_EQ(font.corner[0].x, c.dx);
  EXPECT_FLOAT_EQ(font.corner[0].y, c.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAnchorTest,
    ::testing::Values(AnchorCase{"LeftTop", render::kAnchorLeft, render::kAnchorTop, 0.0f, 0.0f},
                      AnchorCase{"CentreMiddle", render::kAnchorCenter, render::kAnchorMiddle, -3.0f, -2.0f},
                      AnchorCase{"RightBottom", render::kAnchorRight, render::kAnchorBottom, -5.0f, -5.0f},
                      AnchorCase{"LeftBaseline", render::kAnchorLeft, render::kAnchorBaseline, 0.0f, -7.0f}),
    testing_support::RowName());

// The right anchor moves the 10-wide text left by 10, and the translation by (100, 50) follows.
// The bounds run from x 90 to 100 and from y 50 to 50 + 4.
TEST(DrawTextParamTest, AMeasuringDrawFillsTheOutValuesWithTheLastParametersTransform) {
  BoxFont font;
  font.width = 10.0f;
  font.height = 4.0f;
  const base::WString text = u"box";
  float width = 0.0f;
  float height = 0.0f;
  math::AABB bounds;
  {
    render::DrawUntransformedParam<render::DrawTextParam> pending(render::DrawTextParam(nullptr, &text, &font));
    pending->outWidth = &width;
    pending->outHeight = &height;
    pending->outBounds = &bounds;
    pending->anchorX = render::kAnchorRight;
    // The translation is applied through the pending parameter, so the out values report the
    // transformed position.
    pending.Translate2D(100.0f, 50.0f);
  }
  EXPECT_FLOAT_EQ(width, 10.0f);
  EXPECT_FLOAT_EQ(height, 4.0f);
  // 100 minus the measured width of 10.
  EXPECT_FLOAT_EQ(bounds.min.x, 90.0f);
  EXPECT_FLOAT_EQ(bounds.max.x, 100.0f);
  EXPECT_FLOAT_EQ(bounds.min.y, 50.0f);
  EXPECT_FLOAT_EQ(bounds.max.y, 54.0f);
  EXPECT_FLOAT_EQ(font.corner[0].x, 90.0f);
}

// Copying keeps the out pointers but resets measuredSize to 0, so a copy does not report a size it
// never measured.
TEST(DrawTextParamTest, ACopyHasMeasuredNothingAndIsNotDrawing) {
  BoxFont font;
  const base::WString text = u"box";
  render::DrawTextParam payload(nullptr, &text, &font);
  payload.measuredSize[0] = 3.0f;
  float width = 0.0f;
  payload.outWidth = &width;
  // The source has measured 3 across; the copy starts at 0.
  const render::DrawTextParam copy(payload);
  EXPECT_FLOAT_EQ(copy.measuredSize[0], 0.0f);
  EXPECT_EQ(copy.outWidth, &width);
}

// Assign takes the text, font, format, anchors and out pointers from the source. It clears the
// target's measured size and its link to a draw in progress.
TEST(DrawTextParamTest, AssignTakesEverythingButWhatTheDrawLeftBehind) {
  BoxFont font;
  BoxFont otherFont;
  const base::WString text = u"box";
  const base::WString otherText = u"other";
  float width = 0.0f;
  math::AABB bounds;
  render::DrawTextParam source(nullptr, &text, &font);
  source.format.characterSpacing = 2.0f;
  source.anchorX = render::kAnchorCenter;
  source.anchorY = render::kAnchorBaseline;
  source.outWidth = &width;
  source.outBounds = &bounds;
  render::DrawTextParam target(nullptr, &otherText, &otherFont);
  target.measuredSize[0] = 3.0f;
  target.measuredSize[1] = 4.0f;
  render::DrawUntransformedParam<render::DrawTextParam> drawing(render::DrawTextParam(nullptr, &text, &font));
  target.currentParam = &drawing;

  // The target already held a measured size of 3 x 4 and pointed at a pending draw.
  target.Assign(source);
  EXPECT_EQ(target.text, &text);
  EXPECT_EQ(target.font, &font);
  EXPECT_FLOAT_EQ(target.format.characterSpacing, 2.0f);
  EXPECT_EQ(target.anchorX, render::kAnchorCenter);
  EXPECT_EQ(target.anchorY, render::kAnchorBaseline);
  EXPECT_EQ(target.outWidth, &width);
  // outHeight becomes null because the source's is null: the out pointers are copied as they are,
  // null included.
  EXPECT_EQ(target.outHeight, nullptr);
  EXPECT_EQ(target.outBounds, &bounds);
  // The measured size is reset rather than kept from the target or copied from the source.
  EXPECT_FLOAT_EQ(target.measuredSize[0], 0.0f);
  EXPECT_FLOAT_EQ(target.measuredSize[1], 0.0f);
  EXPECT_EQ(target.currentParam, nullptr);
}

using DrawTextThroughGraphicsTest = render_testing::GraphicsFixture;

// DrawTextBox uses the font set on the graphics and stores the box width, first-line indent,
// alignment and single-word justification in the parameter's format.
TEST_F(DrawTextThroughGraphicsTest, TextUsesTheCurrentFontAndTheBoxFormat) {
  BoxFont font;
  graphics->SetFont(&font);
  const base::WString text = u"box";
  float width = 0.0f;
  // The temporary returned here draws when the statement ends, filling width with BoxFont's
  // measured 5.
  graphics->DrawTextBox(text, 120.0f, 6.0f, render::kAlignCenter, false)->outWidth = &width;
  EXPECT_FLOAT_EQ(width, 5.0f);
  // The arguments are the text, a box width of 120, a first-line indent of 6, the alignment and
  // false for justifying single words.
  auto pending = graphics->DrawTextBox(text, 120.0f, 6.0f, render::kAlignCenter, false);
  EXPECT_EQ(pending->font, &font);
  EXPECT_FLOAT_EQ(pending->format.boxWidth, 120.0f);
  EXPECT_FLOAT_EQ(pending->format.firstLineIndent, 6.0f);
  EXPECT_EQ(pending->format.alignment, render::kAlignCenter);
  EXPECT_FALSE(pending->format.justifySingleWords);
}

}  // namespace
