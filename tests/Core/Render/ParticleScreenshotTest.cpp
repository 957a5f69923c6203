#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Support/TempFolder.h"

namespace {

constexpr int kCellWidth = 160;
constexpr int kCellHeight = 120;
constexpr int kColumns = 4;
constexpr int kScreenWidth = kCellWidth * kColumns;
constexpr int kScreenHeight = kCellHeight * 2;

// A handful of the game's effects, one per cell, each at its cell's centre.
const std::vector<std::string> kEffects = {"build",  "upgrade", "portal_1", "hammer",
                                           "active", "mg_00",   "damage_h", "blow_bub"};

class ParticleScreenshotTest : public render_test::GameDataScreenFixture {
 protected:
  ParticleScreenshotTest() : GameDataScreenFixture(kScreenWidth, kScreenHeight) {}

  void TearDown() override {
    emitters_.clear();
    system_.reset();
    GameDataScreenFixture::TearDown();
  }

  // A running emitter of the system's template, at (x, y), played for the
  // seconds.
  void Start(const std::string& name, float x, float y, double seconds) {
    auto emitter = system_->CreateEmitter(name);
    ASSERT_TRUE(emitter) << name;
    emitter->SetPosition(x, y, 1);
    emitter->SetLoopMode(1);
    emitter->SetState(render::ParticleEmitter::kRunning);
    for (double played = 0.0; played < seconds; played += 1.0 / 60.0) emitter->Update(1.0 / 60.0);
    emitters_.push_back(std::move(emitter));
  }

  // The emitters from first on drawn over a blue-grey screen, as the game's
  // layers draw them; the samples they filled are added to filled.
  std::vector<std::uint32_t> Draw(std::size_t first, std::size_t end, std::uint64_t& filled) {
    platform::GraphicsDevice& device = *render_->GetDevice();
    device.CountFills(true);
    device.ClearCounters();
    const float back[4] = {0.25f, 0.35f, 0.5f, 1.0f};
    EXPECT_EQ(Frame(back,
                    [&] {
                      render::Graphics g(*render_);
                      for (std::size_t i = first; i < end; ++i) g.DrawParticles(emitters_[i].get());
                    }),
              QL_OK);
    for (const platform::DrawFill& fill : device.GetFills()) filled += fill.pixels;
    device.CountFills(false);
    return Picture();
  }

  std::unique_ptr<render::ParticleSystem> system_ = std::make_unique<render::ParticleSystem>();
  std::vector<std::unique_ptr<render::ParticleEmitter>> emitters_;
};

TEST_F(ParticleScreenshotTest, EveryEffectShowsParticlesAroundItsPlaceAfterASecond) {
  system_->SetFolder("kp/fx/");
  ASSERT_EQ(system_->LoadFile("fx2.ptc", *render_), QL_OK);
  for (std::size_t i = 0; i < kEffects.size(); ++i) {
    auto emitter = system_->CreateEmitter(kEffects[i]);
    ASSERT_TRUE(emitter) << kEffects[i];
    emitter->SetPosition(static_cast<float>(i % kColumns * kCellWidth + kCellWidth / 2),
                         static_cast<float>(i / kColumns * kCellHeight + kCellHeight / 2), 1);
    emitter->SetLoopMode(1);
    emitter->SetState(render::ParticleEmitter::kRunning);
    for (int frame = 0; frame < 60; ++frame) emitter->Update(1.0 / 60.0);
    emitters_.push_back(std::move(emitter));
  }

  const float black[4] = {0, 0, 0, 1};
  ASSERT_EQ(Frame(black,
                  [&] {
                    render::Graphics g(*render_);
                    EXPECT_EQ(g.SetBlendMode(render::kBlendAlpha), QL_OK);
                    // Through the Graphics, as the game's layers and effects draw them.
                    for (const auto& emitter : emitters_) g.DrawParticles(emitter.get());
                  }),
            QL_OK);
  const std::vector<std::uint32_t> picture = Picture();
  ASSERT_EQ(picture.size(), std::size_t{kScreenWidth * kScreenHeight});
  SavePicture(testFolder_ / "particles.png", picture);

  // The middle half of each cell holds a fair number of lit pixels.
  for (std::size_t i = 0; i < kEffects.size(); ++i) {
    const int left = static_cast<int>(i % kColumns) * kCellWidth + kCellWidth / 4;
    const int top = static_cast<int>(i / kColumns) * kCellHeight + kCellHeight / 4;
    int lit = 0;
    for (int y = top; y < top + kCellHeight / 2; ++y) {
      for (int x = left; x < left + kCellWidth / 2; ++x) {
        if ((picture[static_cast<std::size_t>(y * kScreenWidth + x)] & 0xFFFFFFu) != 0) ++lit;
      }
    }
    EXPECT_GT(lit, 50) << kEffects[i];
  }
}

// The largest difference of any channel of two 0xAARRGGBB pixels.
std::uint32_t ChannelDifference(std::uint32_t a, std::uint32_t b) {
  std::uint32_t most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto x = static_cast<int>((a >> shift) & 0xFFu);
    const auto y = static_cast<int>((b >> shift) & 0xFFu);
    most = std::max(most, static_cast<std::uint32_t>(std::abs(x - y)));
  }
  return most;
}

// A large particle is drawn as its frame's outline, which leaves out the
// frame's clear corners. The same effects drawn as whole quads, from the
// same file without its outlines, give the same picture: the fog blended by
// its alpha, turned by its spin and grown several times its frame, partly
// beyond the screen's edge, and glints and glows added. The rasteriser
// interpolates texture coordinates triangle by triangle, so a pixel sampled
// through another triangle of the same particle may round its filter weight
// the other way: one step in a channel, at a few pixels in ten thousand.
// A pixel the outline left out that the quad lit would differ by far more.
TEST_F(ParticleScreenshotTest, OutlinedParticlesDrawThePictureOfWholeQuadsWithFewerFills) {
  std::ifstream in("kp/fx/fx2.ptc", std::ios::binary);
  const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(built.find("outline=\""), std::string::npos) << "the built file gives its frames' outlines";
  const testing_support::TempFolder folder;
  folder.WriteFile("whole.ptc", std::regex_replace(built, std::regex(" outline=\"[^\"]*\""), ""));
  std::filesystem::copy_file("kp/fx/fx2_atlas.png", folder.Path() / "fx2_atlas.png");

  struct Placed {
    const char* effect;
    float x, y;
    double seconds;
  };
  const Placed kPlaced[] = {{"fog_01", 320.0f, 150.0f, 3.0}, {"fog_01", 30.0f, 10.0f, 5.0},
                            {"build", 120.0f, 60.0f, 0.3},   {"active", 500.0f, 70.0f, 1.0},
                            {"blik_6", 560.0f, 180.0f, 0.2}, {"blik_1", 420.0f, 120.0f, 0.5}};
  system_->SetFolder("kp/fx/");
  ASSERT_EQ(system_->LoadFile("fx2.ptc", *render_), QL_OK);
  for (const Placed& placed : kPlaced) Start(placed.effect, placed.x, placed.y, placed.seconds);
  // The templates of the same names are replaced: each instance made from
  // them plays as the one made from the built file did.
  system_->SetFolder(folder.Path().string() + "/");
  ASSERT_EQ(system_->LoadFile("whole", *render_), QL_OK);
  for (const Placed& placed : kPlaced) Start(placed.effect, placed.x, placed.y, placed.seconds);

  const std::size_t half = std::size(kPlaced);
  std::uint64_t outlinedFills = 0;
  std::uint64_t wholeFills = 0;
  const std::vector<std::uint32_t> outlined = Draw(0, half, outlinedFills);
  const std::vector<std::uint32_t> whole = Draw(half, 2 * half, wholeFills);
  SavePicture(testFolder_ / "particles_outlined.png", outlined);
  ASSERT_EQ(outlined.size(), whole.size());
  std::size_t lit = 0;
  std::size_t differ = 0;
  std::uint32_t most = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] != whole[0]) ++lit;
    const std::uint32_t difference = ChannelDifference(outlined[i], whole[i]);
    if (difference != 0) ++differ;
    most = std::max(most, difference);
  }
  EXPECT_GT(lit, whole.size() / 2) << "the effects cover most of the screen";
  EXPECT_LE(most, 1u);
  EXPECT_LT(differ, lit / 2000) << "of " << lit << " lit pixels";
  EXPECT_LT(outlinedFills, wholeFills * 4 / 5) << "the outlines leave out a fifth or more";
}

}  // namespace
