// A decoded picture whose every pixel is opaque replaces what lies beneath
// without blending, and shows the very pixels blending would have given;
// anything that lets the beneath show through still blends. Unblended at
// full colour it is drawn with the copying shader, and a colour that changes
// it still multiplies; shown texel for texel as well, its texels are copied
// into the target without a draw, cut as a draw would be.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/MathRect.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/OpaquePixels.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Support/CaseNames.h"

namespace {

constexpr std::uint32_t kBlueBeneath = 0xFF0000FFu;
constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr std::uint32_t kOrange = 0xFFFF8000u;
constexpr std::array<float, 4> kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kLayerWidth = 4;
constexpr int kLayerHeight = 2;

struct DrawCase {
  const char* name;
  // The image's top left pixel; the others are orange and opaque.
  std::uint32_t corner;
  std::array<float, 4> colour;
  render::BlendMode mode;
  bool blends;
  // The window pixel under the image's top left one, to a step of each
  // channel where it blends.
  std::uint32_t shown;
};

void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

int LargestChannelStep(std::uint32_t a, std::uint32_t b) {
  int step = 0;
  for (int shift = 0; shift < 32; shift += 8)
    step = std::max(step, std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)));
  return step;
}

class LayerFixture : public render_test::RenderDX9Fixture {
 protected:
  // A 4 x 2 layer as a layout gives it: decoded into its texture.
  std::unique_ptr<render::Image> DecodedLayer(std::uint32_t corner) {
    std::vector<std::uint32_t> pixels(kLayerWidth * kLayerHeight, kOrange);
    pixels[0] = corner;
    return DecodedLayer(pixels);
  }

  std::unique_ptr<render::Image> DecodedLayer(const std::vector<std::uint32_t>& pixels, int width = kLayerWidth,
                                              int height = kLayerHeight) {
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    base::MemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const base::ImageInfo layer(u"layer", 0, 0, width, height, 255, 0, true, true, 1.0f);
    std::unique_ptr<render::TextureDX9> texture;
    if (render::TextureDX9::Create(*render_, &texture) != QL_OK) return nullptr;
    auto decoder = render::ImageLoader::Instance()->CreateImageData(stream, u"", texture->GetMaxSide(), &layer);
    if (!decoder || texture->CreateFromImage(*decoder) != QL_OK) return nullptr;
    return std::make_unique<render::Image>(std::move(texture));
  }
};

class OpaqueImageTest : public LayerFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(OpaqueImageTest, BlendsOnlyWhereTheBeneathCanShowThrough) {
  const DrawCase& c = GetParam();
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::Image> image = DecodedLayer(c.corner);
  ASSERT_NE(image, nullptr);
  platform::GraphicsDevice& device = *render_->GetDevice();
  device.CountFills(true);
  device.ClearCounters();
  ASSERT_EQ(Frame(kBlue,
                  [&] {
                    render::Graphics graphics(*render_);
                    ASSERT_EQ(graphics.SetBlendMode(c.mode), QL_OK);
                    graphics.SetColorRGBA(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                    graphics.DrawImage(image.get()).Translate2D(8.0f, 4.0f);
                    // A second picture after it still blends as the context says.
                    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 0.5f);
                    graphics.DrawImage(image.get()).Translate2D(20.0f, 4.0f);
                  }),
            QL_OK);
  const std::vector<platform::DrawFill> fills = device.GetFills();
  device.CountFills(false);
  // Two pictures that both blend are one draw.
  ASSERT_EQ(fills.size(), c.blends ? 1u : 2u);
  EXPECT_EQ(fills.front().blended, c.blends);
  EXPECT_EQ(fills.back().blended, c.mode != render::kBlendOpaque) << "the context's own mode again";
  EXPECT_LE(LargestChannelStep(Pixel(8, 4), c.shown), c.blends ? 1 : 0) << std::hex << Pixel(8, 4);
  EXPECT_EQ(Pixel(7, 4), kBlueBeneath);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, OpaqueImageTest,
    ::testing::Values(
        DrawCase{"OpaqueReplacesWithoutBlending", kOrange, kWhite, render::kBlendAlpha, false, kOrange},
        DrawCase{
            "TintedOpaqueReplacesTinted", kOrange, {1.0f, 0.5f, 1.0f, 1.0f}, render::kBlendAlpha, false, 0xFFFF4000u},
        DrawCase{"UnblendedIsCopied", kOrange, kWhite, render::kBlendOpaque, false, kOrange},
        DrawCase{"OneClearPixelBlends", 0x00FFFFFFu, kWhite, render::kBlendAlpha, true, kBlueBeneath},
        DrawCase{"FadedByItsColourBlends", kOrange, {1.0f, 1.0f, 1.0f, 0.5f}, render::kBlendAlpha, true, 0xFF7F4080u},
        DrawCase{"AddedOnBlends", kOrange, kWhite, render::kBlendAdditive, true, 0xFFFF80FFu}),
    testing_support::RowName());

struct PlacedCase {
  const char* name;
  float x, y;
  // A scissor rect of width 0 leaves the test off.
  math::Rect scissor;
};

void PrintTo(const PlacedCase& c, std::ostream* out) { *out << c.name; }

class CopiedImageTest : public LayerFixture, public ::testing::WithParamInterface<PlacedCase> {
 protected:
  // Each texel its own opaque colour, so that a texel off by one shows.
  static std::vector<std::uint32_t> DistinctTexels() {
    std::vector<std::uint32_t> texels;
    for (std::uint32_t i = 0; i < kLayerWidth * kLayerHeight; ++i) texels.push_back(0xFF102030u + i * 0x00101010u);
    return texels;
  }
};

TEST_P(CopiedImageTest, ShowsEachTexelOnItsPixelWithoutADrawCutByTheScissorAndTheEdges) {
  const PlacedCase& c = GetParam();
  ASSERT_EQ(Start(), QL_OK);
  const std::vector<std::uint32_t> texels = DistinctTexels();
  std::unique_ptr<render::Image> image = DecodedLayer(texels);
  ASSERT_NE(image, nullptr);
  platform::GraphicsDevice& device = *render_->GetDevice();
  device.ClearCounters();
  ASSERT_EQ(Frame(kBlue,
                  [&] {
                    render::Graphics graphics(*render_);
                    if (c.scissor.width > 0.0f) graphics.SetScissorRect(c.scissor);
                    graphics.DrawImage(image.get()).Translate2D(c.x, c.y);
                  }),
            QL_OK);
  EXPECT_EQ(device.GetCounters().draws, 0u);

  const std::vector<std::uint32_t> picture = Picture();
  const auto inScissor = [&c](int x, int y) {
    return c.scissor.width <= 0.0f || (x >= c.scissor.x && x < c.scissor.x + c.scissor.width && y >= c.scissor.y &&
                                       y < c.scissor.y + c.scissor.height);
  };
  int wrong = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int u = x - static_cast<int>(c.x);
      const int v = y - static_cast<int>(c.y);
      const bool onImage = u >= 0 && u < kLayerWidth && v >= 0 && v < kLayerHeight && inScissor(x, y);
      const std::uint32_t expected = onImage ? texels[static_cast<std::size_t>(v * kLayerWidth + u)] : kBlueBeneath;
      if (picture[static_cast<std::size_t>(y * width_ + x)] != expected && wrong++ < 4) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                      << picture[static_cast<std::size_t>(y * width_ + x)] << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, CopiedImageTest,
    ::testing::Values(PlacedCase{"Inside", 8.0f, 4.0f, {}}, PlacedCase{"OverTheTopLeftEdges", -2.0f, -1.0f, {}},
                      PlacedCase{
                          "OverTheBottomRightEdges", render_test::kWidth - 3.0f, render_test::kHeight - 1.0f, {}},
                      PlacedCase{"CutByTheScissor", 8.0f, 4.0f, {9.0f, 5.0f, 2.0f, 4.0f}}),
    testing_support::RowName());

struct CoverCase {
  const char* name;
  float x;
  bool drawnFirst;
  bool scissor;
  // Whether the frame's clear reaches the device.
  bool cleared;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class CoveredClearTest : public LayerFixture, public ::testing::WithParamInterface<CoverCase> {};

// A picture copied over the whole window leaves nothing of the clear before
// it to see, so the clear never reaches the device; one that leaves a pixel
// of it, or comes after a draw or under a scissor, keeps it. The picture is
// the same either way.
TEST_P(CoveredClearTest, AClearIsLeftOutOnlyWhereACopyReplacesAllOfIt) {
  const CoverCase& c = GetParam();
  ASSERT_EQ(Start(), QL_OK);
  const std::vector<std::uint32_t> texels(static_cast<std::size_t>(width_ * height_), kOrange);
  std::unique_ptr<render::Image> image = DecodedLayer(texels, width_, height_);
  ASSERT_NE(image, nullptr);
  platform::GraphicsDevice& device = *render_->GetDevice();
  device.ClearCounters();
  ASSERT_EQ(Frame(kBlue,
                  [&] {
                    render::Graphics graphics(*render_);
                    if (c.drawnFirst) graphics.FillRect({0.0f, 0.0f, 1.0f, 1.0f});
                    if (c.scissor) graphics.SetScissorRect({1.0f, 0.0f, 8.0f, 8.0f});
                    graphics.DrawImage(image.get()).Translate2D(c.x, 0.0f);
                  }),
            QL_OK);
  EXPECT_EQ(device.GetCounters().clears, c.cleared ? 1u : 0u);
  EXPECT_EQ(device.GetCounters().draws, c.drawnFirst ? 1u : 0u);
  const std::vector<std::uint32_t> picture = Picture();
  const bool firstColumnShown = c.x <= 0.0f && !c.scissor;
  EXPECT_EQ(picture[0], firstColumnShown ? kOrange : kBlueBeneath) << std::hex << picture[0];
  EXPECT_EQ(picture[static_cast<std::size_t>(2 * width_ + 4)], kOrange) << std::hex;
}

INSTANTIATE_TEST_SUITE_P(Copies, CoveredClearTest,
                         ::testing::Values(CoverCase{"OverTheWholeWindow", 0.0f, false, false, false},
                                           CoverCase{"OnePixelShort", 1.0f, false, false, true},
                                           CoverCase{"AfterADraw", 0.0f, true, false, true},
                                           CoverCase{"UnderAScissor", 0.0f, false, true, true}),
                         testing_support::RowName());

// Off whole pixels, or changed by its colour, a picture needs its draw.
TEST_F(LayerFixture, APictureNotShownTexelForTexelAtFullColourIsDrawn) {
  struct Case {
    const char* name;
    float x;
    std::array<float, 4> colour;
  };
  ASSERT_EQ(Start(), QL_OK);
  std::unique_ptr<render::Image> image = DecodedLayer(kOrange);
  ASSERT_NE(image, nullptr);
  platform::GraphicsDevice& device = *render_->GetDevice();
  for (const Case& c : {Case{"HalfAPixelAlong", 8.5f, kWhite}, Case{"Tinted", 8.0f, {1.0f, 0.5f, 1.0f, 1.0f}}}) {
    device.ClearCounters();
    ASSERT_EQ(Frame(kBlue,
                    [&] {
                      render::Graphics graphics(*render_);
                      graphics.SetColorRGBA(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                      graphics.DrawImage(image.get()).Translate2D(c.x, 4.0f);
                    }),
              QL_OK);
    EXPECT_EQ(device.GetCounters().draws, 1u) << c.name;
  }
}

struct PixelsCase {
  const char* name;
  render::ImageCompression compression;
  std::vector<std::uint8_t> rows;
  bool opaque;
};

void PrintTo(const PixelsCase& c, std::ostream* out) { *out << c.name; }

class OpaquePixelsTest : public ::testing::TestWithParam<PixelsCase> {};

// One 4 x 4 block, or a row of two 0xAARRGGBB pixels, 8 bytes a row.
TEST_P(OpaquePixelsTest, CountsOnlyFullAlphaEverywhereAsOpaque) {
  const PixelsCase& c = GetParam();
  const bool block = c.compression != render::ImageCompression::kNone;
  EXPECT_EQ(render::EveryPixelOpaque(c.compression, c.rows.data(), 8, block ? 4 : 2, block ? 4 : 1), c.opaque);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OpaquePixelsTest,
    ::testing::Values(
        PixelsCase{"FullAlphaPixels", render::ImageCompression::kNone, {1, 2, 3, 255, 4, 5, 6, 255}, true},
        PixelsCase{"OnePixelAlmostFull", render::ImageCompression::kNone, {1, 2, 3, 255, 4, 5, 6, 254}, false},
        PixelsCase{"Dxt5BlockBetweenFullAlphas",
                   render::ImageCompression::kDxt5,
                   {255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   true},
        PixelsCase{"Dxt5BlockReachingItsLowerAlpha",
                   render::ImageCompression::kDxt5,
                   {255, 250, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   false},
        PixelsCase{"Dxt3BlockOfFullNibbles",
                   render::ImageCompression::kDxt3,
                   {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0},
                   true},
        PixelsCase{"Dxt1BlockMayBeTransparent", render::ImageCompression::kDxt1, {0, 255, 0, 0, 0, 0, 0, 0}, false}),
    testing_support::RowName());

}  // namespace
