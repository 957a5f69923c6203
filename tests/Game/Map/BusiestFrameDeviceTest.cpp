// What the campaign's busiest frames ask of the graphics device.

#include <gtest/gtest.h>

#include "Core/Render/DX9/RenderDX9.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Support/BusiestMoment.h"
#include "tests/Support/WindowPicture.h"
#include "tests/Support/WorldScenario.h"

namespace {

class BusiestFrameDeviceTest : public testing_support::WorldScenario {
 protected:
  platform::GraphicsDevice& Device() { return *static_cast<render::RenderDX9&>(*game().GetRender()).GetDevice(); }
};

TEST_F(BusiestFrameDeviceTest, BindsOnlyWhatChangesAndUploadsEachFrameIntoTheStoreItHas) {
  constexpr int kFrames = 20;
  // Well under the fifty and more a frame would take if batching broke (see
  // below); the busiest moment's own count moves with the campaign's waves.
  constexpr std::uint64_t kMaxDrawsPerFrame = 40;
  constexpr std::uint64_t kMaxTextureBindsPerFrame = 50;
  ASSERT_TRUE(testing_support::PlayToBusiestMoment(level()));
  platform::GraphicsDevice& device = Device();
  device.CheckBindings(true);
  device.ClearCounters();
  for (int frame = 0; frame < kFrames; ++frame) ASSERT_FALSE(testing_support::CaptureGameWindow(game()).pixels.empty());
  device.CheckBindings(false);
  const platform::GraphicsCounters& counts = device.GetCounters();
  EXPECT_EQ(counts.redundantBinds, 0u);
  // A frame binds a program once for each run of draws that use it.
  EXPECT_LT(counts.programBinds * 4, counts.draws);
  // Each frame uploads what it wrote, after the last frame's upload: a buffer
  // takes a fresh store only once it is full, many frames apart.
  EXPECT_GE(counts.bufferUploads, static_cast<std::uint64_t>(kFrames));
  EXPECT_LE(counts.bufferStores, 2u);
  // The map's units, towers, shells and interface parts share one atlas and
  // the level's map is one atlas too, so the depth sort seldom changes
  // texture; units of different fills differ only in their vertices, and the
  // hit effects draw their plain particles and then their intense ones. With
  // an atlas per layout, a texture per scenery layer, a fill per draw or the
  // blend mode switched at each effect, a frame would take over fifty draws.
  EXPECT_LE(counts.draws, kFrames * kMaxDrawsPerFrame);
  EXPECT_LE(counts.textureBinds, kFrames * kMaxTextureBindsPerFrame);
}

}  // namespace
