/*
 * Checks render::CommandBuffer and the replay of a recorded frame by the test render of
 * RenderFixture. GrownCapacity computes the capacity the buffer grows to, and writes grow it while
 * keeping earlier bytes. State changes and draws are recorded as opcodes and payloads, then
 * replayed in order as device calls that the render appends to its call log. After a replay the
 * buffer position returns to 0. A slot forced to fail stops the replay, returns its code, and
 * makes the next frame send all state again.
 */
#include "Core/Render/CommandBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/Core/Render/RenderFixture.h"

namespace {

using render::CommandBuffer;
using render_testing::CallLog;
using render_testing::Matching;

// The new capacity is half as much again as the current one when that covers the request;
// otherwise it is the request plus 1024. Anything past 32 bits is clamped to 0xFFFFFFFF.
TEST(CommandBufferTest, GrowsByHalfOrToTheRequestAndOneKilobyteWithoutPassing4GiB) {
  struct Case {
    std::uint32_t current;
    std::uint32_t requested;
    std::uint32_t expected;
  };
  // Traced: 0 and 4 give 0, which is too small, so 4 + 1024 = 1028. 1028 and 1100 give 1542. 1028
  // and 2000 give 1542, which is below 2000, so 2000 + 1024 = 3024. 0xC0000000 grown by half, and
  // 0xFFFFFF00 + 1024, both overflow and clamp.
  for (const Case& c : {Case{0, 4, 1028}, Case{1028, 1100, 1542}, Case{1028, 2000, 3024},
                        Case{0xC0000000u, 0xC0000001u, 0xFFFFFFFFu}, Case{16, 0xFFFFFF00u, 0xFFFFFFFFu}}) {
    EXPECT_EQ(CommandBuffer::GrownCapacity(c.current, c.requested), c.expected) << c.current << " " << c.requested;
  }
}

TEST(CommandBufferTest, WritesGrowTheBufferAndKeepWhatWasRecorded) {
  // needed is the total number of bytes written, the 4-byte int plus the rest. It reaches the same
  // capacities as the 1028-byte cases of GrownCapacity.
  for (const auto& [needed, expected] : {std::pair{1100u, 1542u}, std::pair{2000u, 3024u}}) {
    CommandBuffer buffer;
    const std::int32_t first = 17;
    ASSERT_TRUE(render::WriteField(buffer, first));
    // GetSize reports capacity: one 4-byte write into an empty buffer grows it to 1028.
    ASSERT_EQ(buffer.GetSize(), 1028u);
    const std::vector<unsigned char> rest(needed - 4, 0xAB);
    ASSERT_EQ(buffer.Write(rest.data(), static_cast<std::uint32_t>(rest.size())), rest.size());
    EXPECT_EQ(buffer.GetSize(), expected);
    std::int32_t kept = 0;
    // The first 4 bytes must still hold 17 after growth, so growing copies what was already
    // written.
    std::memcpy(&kept, buffer.GetData(), sizeof kept);
    EXPECT_EQ(kept, first);
  }
}

class ReplayTest : public render_testing::RenderFixture {
 protected:
  // Copies only the bytes written so far, up to the write position, not the whole capacity.
  std::vector<unsigned char> Recorded() {
    const auto& commands = render.GetCommandBuffer();
    return {commands.GetData(), commands.GetData() + commands.GetPosition()};
  }
};

TEST_F(ReplayTest, ReplaysTheFrameInRecordedOrderAndRewinds) {
  const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  ASSERT_EQ(render.BeginScene(), QL_OK);
  ASSERT_EQ(render.Clear(render::kClearColor, colour, 1.0f, 0), QL_OK);

  // FinishFrame replays the recording; the clear must reach the device between begin and end
  // scene, and present comes last.
  EXPECT_EQ(FinishFrame(), QL_OK);

  EXPECT_EQ(render.log,
            (CallLog{"DeviceBeginScene", "DeviceClear 1 1.000000 1.000000 1.000000 0", "DeviceEndScene", "DoPresent"}));
  EXPECT_EQ(render.GetCommandBuffer().GetPosition(), 0u);
}

TEST_F(ReplayTest, DepthCarriesTheWriteFlagOnlyWhenEnabled) {
  state.depthEnabled = true;
  state.depthWrite = true;
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  ASSERT_EQ(render.FlushState(), QL_OK);
  // A depth command is the four-byte opcode 14, low byte first, followed by an enabled byte and,
  // only when enabled, a write byte.
  EXPECT_EQ(Recorded(), (std::vector<unsigned char>{14, 0, 0, 0, 1, 1}));

  state.depthEnabled = false;
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  ASSERT_EQ(render.FlushState(), QL_OK);
  // With depth off, only the single 0 byte follows the opcode, so the command is 5 bytes instead
  // of 6.
  EXPECT_EQ(Recorded(), (std::vector<unsigned char>{14, 0, 0, 0, 1, 1, 14, 0, 0, 0, 0}));

  EXPECT_EQ(render.ExecuteCommands(), QL_OK);
  // The shorter command replays with write off as well, even though state.depthWrite is still
  // true.
  EXPECT_EQ(render.log, (CallLog{"DeviceSetDepth 1 1", "DeviceSetDepth 0 0"}));
}

TEST_F(ReplayTest, SkipsUnlistedOpcodesWithoutAPayload) {
  // Bare 32-bit opcodes with no payload; replay skips each one and still reaches the present after
  // them.
  for (const std::int32_t unlisted : {20, 21, -1}) ASSERT_TRUE(render::WriteField(render.GetCommandBuffer(), unlisted));
  ASSERT_EQ(render.Present(), QL_OK);

  EXPECT_EQ(render.ExecuteCommands(), QL_OK);
  EXPECT_EQ(render.log, CallLog{"DoPresent"});
}

// A failure during replay stops it at the failing call and returns that call's code. The command
// buffer is rewound either way.
TEST_F(ReplayTest, AFailingSlotStopsTheReplayAndTheNextFrameSendsEverythingAgain) {
  resource::ResourceHandle<render::Shader> geom;
  ASSERT_EQ(render.GetGeomShader(&geom), QL_OK);
  render::RenderState lines;
  lines.shader = geom->GetImplementation();
  const auto drawLine = [&] {
    ASSERT_EQ(render.SetState(&lines, true), QL_OK);
    ASSERT_EQ(render.DrawPrimitive(render::kLineList, 0, 1), QL_OK);
  };
  ASSERT_EQ(render.BeginScene(), QL_OK);
  ASSERT_EQ(render_testing::DrawQuad(render, state, *shader, &textureA), QL_OK);
  drawLine();
  // failSlot names the device call to fail, and failCode is the result it returns, which
  // FinishFrame passes on.
  render.failSlot = "DeviceSetShader";
  render.failCode = static_cast<QLResultEnum>(7);

  EXPECT_EQ(FinishFrame(), 7);
  EXPECT_EQ(render.log.back(), "DeviceSetShader TexturedMult");
  // The replay stopped at the quad's shader, so the line drawn after it was never sent.
  EXPECT_EQ(render.GetCommandBuffer().GetPosition(), 0u);

  // The same states again, in the other order: only a Render that forgot
  // what it had recorded sends them.
  render.failSlot.clear();
  ASSERT_EQ(render.BeginScene(), QL_OK);
  // After the failed frame, recording starts again at the begin-scene opcode.
  EXPECT_EQ(Recorded().front(), render::kOpBeginScene);
  drawLine();
  ASSERT_EQ(render_testing::DrawQuad(render, state, *shader, &textureA), QL_OK);
  EXPECT_EQ(FinishFrame(), QL_OK);
  // Every state is sent again in full, including null targets and buffers and zeroed sampling,
  // blend, scissor and depth settings. This is what a render shows when it no longer assumes the
  // device already holds them.
  EXPECT_EQ(Matching(render.log, "DeviceSet"),
            (CallLog{"DeviceSetRenderTarget null", "DeviceSetShader Geom", "DeviceSetVertexBuffer null",
                     "DeviceSetIndexBuffer null", "DeviceSetPointSampling 0", "DeviceSetBlendMode 0",
                     "DeviceSetScissorEnable 0", "DeviceSetScissorRect 0 0 0 0", "DeviceSetDepth 0 0",
                     "DeviceSetShader TexturedMult", "DeviceSetVertexFormat 0", "DeviceSetVertexBuffer vb0",
                     "DeviceSetIndexBuffer ib0"}));
  EXPECT_EQ(Matching(render.log, "SetTexture"), CallLog{"SetTexture TexturedMult.TextureSampler A"});
  EXPECT_EQ(Matching(render.log, "DeviceDraw"),
            (CallLog{"DeviceDrawPrimitive 1 0 1", "DeviceDrawIndexedPrimitive 3 2 0 2 0 4"}));
}

// A replay that fails while the scene is still open must leave the render out of the scene, and a
// new frame must then record and replay normally.
TEST_F(ReplayTest, AFailedReplayInTheMiddleOfAFrameClosesItsCaches) {
  ASSERT_EQ(render.BeginScene(), QL_OK);
  ASSERT_EQ(render_testing::DrawQuad(render, state, *shader, &textureA), QL_OK);
  render.failSlot = "DeviceBeginScene";
  // The fake device fails begin scene, so the replay fails before the quad is drawn.
  EXPECT_EQ(render.ExecuteCommands(), QL_FAIL);
  EXPECT_FALSE(render.IsInScene());

  render.failSlot.clear();
  EXPECT_EQ(render.BeginScene(), QL_OK);
  ASSERT_EQ(render_testing::DrawQuad(render, state, *shader, &textureA), QL_OK);
  EXPECT_EQ(FinishFrame(), QL_OK);
}

}  // namespace
