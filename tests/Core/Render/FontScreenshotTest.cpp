/*
 * Draws a three-line text with each of the game's bitmap fonts onto a black 800 x 320 screen,
 * reads the picture back and checks it against glyph boxes worked out here from the font's own
 * metrics. Every box must hold a lit pixel, no lit pixel may fall outside all boxes, and a
 * measuring pass must report the same boxes within a pixel. A second suite draws one word with
 * each of the nine anchor pairs and checks that the lit pixels move by the offset the anchor
 * derives from the measured width and height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Core/Base/Utf.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Support/CaseNames.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 320;
// The pen start for both the draw's translation and ExpectedQuads, so screen pixels and computed
// boxes share one origin.
constexpr float kOriginX = 16.0f;
constexpr float kOriginY = 12.0f;
// Brighter than this counts as text on the black background.
constexpr std::uint32_t kLit = 0x40;

// ASCII with kerning pairs, Cyrillic, Latin-1, and a character no font has.
const base::WString kText = u"AVATAR Toy 42\nЁлка, привет\nÇà ÿ ß Æ №";

struct Box {
  int left, top, right, bottom;  // right and bottom excluded
};

// Where each glyph's quad must land: the lines are one line advance apart,
// left-aligned at the origin, each glyph kerned against the one before it.
std::vector<Box> ExpectedQuads(const render::BMFont& font) {
  // The pen walk runs in float and truncates only each box's corner, so rounding never builds up
  // along a line.
  std::vector<Box> boxes;
  float penY = kOriginY;
  char16_t previous = 0;
  float penX = kOriginX;
  for (const char16_t c : kText) {
    // A line break returns the pen to the left origin, moves it down one line advance and becomes
    // the glyph the next one is kerned against.
    if (c == u'\n') {
      penX = kOriginX;
      penY += font.GetLineAdvance();
      previous = c;
      continue;
    }
    const auto found = font.GetGlyphs().find(c);
    // A character the font lacks is skipped entirely: no box, no advance, and previous is left
    // alone, so the next glyph kerns against the character before the missing one.
    if (found == font.GetGlyphs().end()) continue;
    const render::BMFontGlyph& glyph = found->second;
    // A space gets no kerning and no box, but it still advances the pen and becomes previous.
    if (c != u' ') {
      penX += glyph.KerningAfter(previous);
      // Example: pen at 16, kerning -2 and xOffset 1 give left = int(15.0f) = 15, and a glyph 20
      // wide gives right = 35.
      const int left = static_cast<int>(penX + glyph.xOffset);
      const int top = static_cast<int>(penY + glyph.yOffset);
      boxes.push_back({left, top, left + static_cast<int>(glyph.width), top + static_cast<int>(glyph.height)});
    }
    penX += glyph.xAdvance;
    previous = c;
  }
  return boxes;
}

// Tests only bits 8 to 15 of the ARGB pixel against a strict threshold: 0xFF404040 is dark,
// 0xFF414141 is lit.
bool Lit(std::uint32_t argb) { return ((argb >> 8) & 0xFFu) > kLit; }

class FontScreenshotTest : public render_test::GameDataScreenFixture,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  FontScreenshotTest() : GameDataScreenFixture(kScreenWidth, kScreenHeight) {}
};

TEST_P(FontScreenshotTest, TextPixelsLieWhereTheLayoutPutsTheGlyphs) {
  auto font = GameFont(base::WideFromUtf8Lenient(GetParam()));
  ASSERT_TRUE(font);

  const float black[4] = {0, 0, 0, 1};
  // Frame clears to black and then runs the lambda, whose draw parameter draws when its statement
  // ends.
  ASSERT_EQ(Frame(black,
                  [&] {
                    render::Graphics g(*render_);
                    g.SetFont(font.Get());
                    g.DrawText(kText).Translate2D(kOriginX, kOriginY);
                  }),
            QL_OK);
  const std::vector<std::uint32_t> picture = Picture();
  // The size check guards the row-major indexing in at below.
  ASSERT_EQ(picture.size(), std::size_t{kScreenWidth * kScreenHeight});
  // Kept as font-<name>.png in the test folder so a failing layout can be looked at.
  SavePicture(testFolder_ / (std::string("font-") + GetParam() + ".png"), picture);
  const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * kScreenWidth + x)]; };

  const std::vector<Box> boxes = ExpectedQuads(*font.Get());
  // More than 20 boxes means most glyphs were found, so the coverage and stray checks below can't
  // pass on a near-empty layout.
  ASSERT_GT(boxes.size(), 20u);
  for (const Box& box : boxes) {
    bool any = false;
    // Each box needs at least one lit pixel; both loops stop at the first one found.
    for (int y = box.top; y < box.bottom && !any; ++y) {
      for (int x = box.left; x < box.right && !any; ++x) any = Lit(at(x, y));
    }
    EXPECT_TRUE(any) << "nothing drawn in " << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
  }
  int stray = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (!Lit(at(x, y))) continue;
      // A lit pixel counts as placed if any box holds it, so overlapping glyph boxes are fine.
      const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      });
      if (!inside) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << "text pixels outside every glyph's quad";

  // A measure lays the glyphs out as the draw does.
  std::vector<math::Rect> measured;
  {
    // The block ends the measuring parameter's life, and only then are measured and the outputs
    // filled.
    auto measure = font->CreateTextParam(kText);
    measure->outGlyphBoxes = &measured;
    // Same translation as the draw, so measured rects are in screen coordinates and line up with
    // boxes.
    measure.Translate2D(kOriginX, kOriginY);
  }
  // One measured rect per box, in the same glyph order, so they can be compared by index.
  ASSERT_EQ(measured.size(), boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // A one-pixel tolerance allows for ExpectedQuads truncating corners that the measure keeps as
    // floats.
    EXPECT_NEAR(measured[i].x, static_cast<float>(boxes[i].left), 1.0f) << i;
    EXPECT_NEAR(measured[i].y, static_cast<float>(boxes[i].top), 1.0f) << i;
    EXPECT_NEAR(measured[i].x + measured[i].width, static_cast<float>(boxes[i].right), 1.0f) << i;
    EXPECT_NEAR(measured[i].y + measured[i].height, static_cast<float>(boxes[i].bottom), 1.0f) << i;
  }
  font.Release();
}

INSTANTIATE_TEST_SUITE_P(GameFonts, FontScreenshotTest,
                         ::testing::Values("main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_80", "main_42_3"),
                         testing_support::ParamName());

// name becomes the generated test name; the two anchors are render anchor constants.
struct AnchorCase {
  const char* name;
  std::int32_t anchorX;
  std::int32_t anchorY;
};

class TextAnchorScreenshotTest : public render_test::GameDataScreenFixture,
                                 public ::testing::WithParamInterface<AnchorCase> {
 protected:
  static constexpr float kAnchorPointX = 160.0f;
  static constexpr float kAnchorPointY = 120.0f;

  // The anchor point (160, 120) is the centre of this 320 x 240 screen.
  TextAnchorScreenshotTest() : GameDataScreenFixture(320, 240) {}

  render_test::PixelBox DrawAnchored(render::Font* font, std::int32_t anchorX, std::int32_t anchorY) {
    const float black[4] = {0, 0, 0, 1};
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    EXPECT_EQ(Frame(black,
                    [&] {
                      render::Graphics g(*render_);
                      g.SetFont(font);
                      auto draw = g.DrawText(kAnchoredText).Translate2D(kAnchorPointX, kAnchorPointY);
                      // Set on the kept parameter before it draws at the end of the lambda.
                      draw->anchorX = anchorX;
                      draw->anchorY = anchorY;
                    }),
              QL_OK);
    return LitBox(Picture());
  }

  const base::WString kAnchoredText = u"HHHH";
};

// The anchor moves the text's measured box onto the point: centring floors
// the half width and the half height, as the text anchors do.
TEST_P(TextAnchorScreenshotTest, TheLitPixelsSitInTheBoxTheAnchorPlacesOnThePoint) {
  // The anchored width and height are measured with main_32_1, the font the word is drawn with.
  auto font = GameFont(u"main_32_1");
  ASSERT_TRUE(font);
  float width = 0.0f;
  float height = 0.0f;
  {
    auto measure = font->CreateTextParam(kAnchoredText);
    measure->outWidth = &width;
    measure->outHeight = &height;
  }
  // A zero width would make every horizontal offset zero and the test vacuous.
  ASSERT_GT(width, 0.0f);
  const AnchorCase& c = GetParam();
  int dx = 0;
  if (c.anchorX == render::kAnchorRight) dx = -static_cast<int>(width);
  // Example: width 57 gives dx = floor(-28.5) = -29, while Middle below with height 37 gives dy =
  // -floor(18.5) = -18, so X centring rounds left and Y centring rounds toward zero.
  if (c.anchorX == render::kAnchorCenter) dx = static_cast<int>(std::floor(-0.5f * width));
  int dy = 0;
  if (c.anchorY == render::kAnchorBottom) dy = -static_cast<int>(height);
  if (c.anchorY == render::kAnchorMiddle) dy = -static_cast<int>(std::floor(0.5f * height));

  // The left-top draw is the reference; the anchored lit box must be exactly that box shifted by
  // (dx, dy).
  const render_test::PixelBox topLeft = DrawAnchored(font.Get(), render::kAnchorLeft, render::kAnchorTop);
  const render_test::PixelBox anchored = DrawAnchored(font.Get(), c.anchorX, c.anchorY);
  EXPECT_EQ(anchored,
            (render_test::PixelBox{topLeft.left + dx, topLeft.top + dy, topLeft.right + dx, topLeft.bottom + dy}));
  // The anchored lit pixels must also lie inside the measured box placed at the anchor point, its
  // far edges rounded up: a width of 57.3 allows 58 pixels.
  const int boxLeft = static_cast<int>(kAnchorPointX) + dx;
  const int boxTop = static_cast<int>(kAnchorPointY) + dy;
  EXPECT_GE(anchored.left, boxLeft);
  EXPECT_GE(anchored.top, boxTop);
  EXPECT_LE(anchored.right, boxLeft + static_cast<int>(std::ceil(width)));
  EXPECT_LE(anchored.bottom, boxTop + static_cast<int>(std::ceil(height)));
  font.Release();
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAnchorScreenshotTest,
                         ::testing::Values(AnchorCase{"LeftTop", render::kAnchorLeft, render::kAnchorTop},
                                           AnchorCase{"LeftMiddle", render::kAnchorLeft, render::kAnchorMiddle},
                                           AnchorCase{"LeftBottom", render::kAnchorLeft, render::kAnchorBottom},
                                           AnchorCase{"CentreTop", render::kAnchorCenter, render::kAnchorTop},
                                           AnchorCase{"CentreMiddle", render::kAnchorCenter, render::kAnchorMiddle},
                                           AnchorCase{"CentreBottom", render::kAnchorCenter, render::kAnchorBottom},
                                           AnchorCase{"RightTop", render::kAnchorRight, render::kAnchorTop},
                                           AnchorCase{"RightMiddle", render::kAnchorRight, render::kAnchorMiddle},
                                           AnchorCase{"RightBottom", render::kAnchorRight, render::kAnchorBottom}),
                         [](const ::testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

}  // namespace
