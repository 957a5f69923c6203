/*
 * Tests how the render merges draws into batches and skips state the device already has, through a
 * fixture whose device calls are logged as strings. BatchingTest begins a scene in SetUp; Draws
 * ends the frame and keeps only the logged draw calls. A test that loops over cases begins a new
 * scene after each one. StateTest's Flushed clears the log, flushes the state and executes the
 * commands, so it returns only what that single flush sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Render.h"
#include "tests/Core/Render/RenderFixture.h"
#include "tests/Core/Render/SamePlace.h"

namespace {

using render_testing::CallLog;
using render_testing::DrawQuad;
using render_testing::FakeShaderImpl;
using render_testing::FakeTexture;
using render_testing::Matching;
using render_testing::SamePlace;

class BatchingTest : public render_testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_EQ(render.BeginScene(), QL_OK);
  }

  // Ends the frame, so every queued batch reaches the device before the log is filtered.
  CallLog Draws() {
    EXPECT_EQ(FinishFrame(), QL_OK);
    return Matching(render.log, "DeviceDraw");
  }
};

TEST_F(BatchingTest, TwoQuadsOfOneTextureBecomeOneDraw) {
  ASSERT_EQ(DrawQuad(render, state, *shader, &textureA), QL_OK);
  ASSERT_EQ(DrawQuad(render, state, *shader, &textureA), QL_OK);

  // Two quads of one texture make one indexed draw of 4 triangles whose last two numbers, 0 and 8,
  // are the lowest vertex and the vertex count.
  EXPECT_EQ(Draws(), CallLog{"DeviceDrawIndexedPrimitive 3 2 0 4 0 8"});
}

TEST_F(BatchingTest, ATextureOrStateChangeEndsTheBatchAColourChangeDoesNot) {
  struct Case {
    const char* change;
    void (*apply)(render::RenderState& state, bool& otherTexture, std::uint32_t& colour);
    std::size_t draws;
  };
  // Each case changes one thing between two quads. Colour, a scissor rectangle while the scissor
  // is off, and depth writing while the depth test is off leave one draw. A texture or blend mode
  // change gives two.
  const Case cases[] = {
      {"colour", [](render::RenderState&, bool&, std::uint32_t& colour) { colour = 0xFF00FF00u; }, 1},
      {"rectangle of a disabled scissor",
       [](render::RenderState& state, bool&, std::uint32_t&) {
         state.scissorRect = {1, 2, 3, 4};
       },
       1},
      {"write flag of a disabled depth test",
       [](render::RenderState& state, bool&, std::uint32_t&) { state.depthWrite = false; }, 1},
      {"texture", [](render::RenderState&, bool& otherTexture, std::uint32_t&) { otherTexture = true; }, 2},
      {"blend mode",
       [](render::RenderState& state, bool&, std::uint32_t&) { state.blendMode = render::kBlendAdditive; }, 2},
  };
  for (const Case& c : cases) {
    // Each case starts from a default state, so the previous case's change does not carry over.
    state = {};
    ASSERT_EQ(DrawQuad(render, state, *shader, &textureA), QL_OK);
    bool otherTexture = false;
    std::uint32_t colour = 0xFFFFFFFFu;
    c.apply(state, otherTexture, colour);
    ASSERT_EQ(DrawQuad(render, state, *shader, otherTexture ? &textureB : &textureA, colour), QL_OK);

    EXPECT_EQ(Draws().size(), c.draws) << c.change;
    EXPECT_EQ(render.GetReplayedDrawCount(), c.draws) << c.change << ": the replay counts what reached the device";
    ASSERT_EQ(render.BeginScene(), QL_OK);
  }
}

// A batch is filtered by points only when every quad in it shows its texels
// one for one; the choice is sent only when it changes, and never splits a
// batch.
TEST_F(BatchingTest, OnlyABatchOfTexelExactQuadsIsFilteredByPoints) {
  // A helper that draws one quad with the texture and flag given; everything else keeps the
  // defaults.
  const auto draw = [&](render::Texture* texture, bool texelExact) {
    ASSERT_EQ(DrawQuad(render, state, *shader, texture, 0xFFFFFFFF, 0, 0, 1, nullptr, texelExact), QL_OK);
  };
  draw(&textureA, true);
  draw(&textureA, true);
  draw(&textureB, true);
  draw(&textureA, true);
  draw(&textureA, false);
  draw(&textureB, false);
  ASSERT_EQ(FinishFrame(), QL_OK);

  CallLog sampled;
  for (const std::string& call : render.log)
    if (call.starts_with("DeviceSetPointSampling") || call.starts_with("DeviceDraw")) sampled.push_back(call);
  // The first three quads, all exact, are drawn with point sampling on, and it is sent once for
  // two batches. The fourth (exact) and fifth (not exact) quads share texture A and still merge
  // into one draw, which is not point filtered because not every quad in it is exact. The sixth
  // draw then needs no new sampling call.
  EXPECT_EQ(sampled, (CallLog{"DeviceSetPointSampling 1", "DeviceDrawIndexedPrimitive 3 2 0 4 0 8",
                              "DeviceDrawIndexedPrimitive 3 2 12 2 8 4", "DeviceSetPointSampling 0",
                              "DeviceDrawIndexedPrimitive 3 2 18 4 12 8", "DeviceDrawIndexedPrimitive 3 2 30 2 20 4"}));
}

TEST_F(BatchingTest, EachTextureChangeSendsEveryVariableOfTheShader) {
  ASSERT_EQ(DrawQuad(render, state, *shader, &textureA), QL_OK);
  ASSERT_EQ(DrawQuad(render, state, *shader, &textureB), QL_OK);
  ASSERT_EQ(FinishFrame(), QL_OK);

  // Each of the two batches sends the projection matrix and the texture sampler again, even though
  // only the texture changed.
  EXPECT_EQ(Matching(render.log, "Set"),
            (CallLog{"SetMatrix TexturedMult.Proj", "SetTexture TexturedMult.TextureSampler A",
                     "SetMatrix TexturedMult.Proj", "SetTexture TexturedMult.TextureSampler B"}));
}

TEST_F(BatchingTest, OnlyListsThatContinueEachOtherMerge) {
  struct Draw {
    bool indexed;
    std::uint32_t type;
    std::uint32_t start;
    std::uint32_t count;
  };
  struct Case {
    Draw first;
    Draw second;
    CallLog draws;
  };
  // A list merges only when the second draw starts where the first ends: a line uses 2 vertices,
  // so start 2 follows one line from 0, giving "0 2". Three points from 0 end at 3, giving "0 5".
  // Strips and fans never merge, even when contiguous. A triangle list from 0 would continue at 3,
  // so start 4 splits. A plain and an indexed draw stay apart.
  const Case cases[] = {
      {{false, render::kLineList, 0, 1}, {false, render::kLineList, 2, 1}, {"DeviceDrawPrimitive 1 0 2"}},
      {{false, render::kPointList, 0, 3}, {false, render::kPointList, 3, 2}, {"DeviceDrawPrimitive 0 0 5"}},
      {{false, render::kLineStrip, 0, 1},
       {false, render::kLineStrip, 1, 1},
       {"DeviceDrawPrimitive 2 0 1", "DeviceDrawPrimitive 2 1 1"}},
      {{false, render::kTriangleStrip, 0, 2},
       {false, render::kTriangleStrip, 2, 2},
       {"DeviceDrawPrimitive 4 0 2", "DeviceDrawPrimitive 4 2 2"}},
      {{false, render::kTriangleFan, 0, 2},
       {false, render::kTriangleFan, 2, 2},
       {"DeviceDrawPrimitive 5 0 2", "DeviceDrawPrimitive 5 2 2"}},
      {{false, render::kTriangleList, 0, 1},
       {false, render::kTriangleList, 4, 1},
       {"DeviceDrawPrimitive 3 0 1", "DeviceDrawPrimitive 3 4 1"}},
      {{false, render::kTriangleList, 0, 1},
       {true, render::kTriangleList, 3, 1},
       {"DeviceDrawPrimitive 3 0 1", "DeviceDrawIndexedPrimitive 3 2 3 1 0 3"}},
  };
  // An index buffer is bound so that the indexed case has indices to draw from.
  state.shader = shader->GetImplementation();
  state.indexBuffer = render.GetIndexCache16()->GetMainBuffer()->GetImpl();
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  for (const Case& c : cases) {
    for (const Draw& draw : {c.first, c.second}) {
      const QLResultEnum result = draw.indexed ? render.DrawIndexedPrimitive(draw.type, draw.start, draw.count, 0, 3)
                                               : render.DrawPrimitive(draw.type, draw.start, draw.count);
      ASSERT_EQ(result, QL_OK);
    }
    EXPECT_EQ(Draws(), c.draws) << c.first.type;
    ASSERT_EQ(render.BeginScene(), QL_OK);
  }
}

TEST_F(BatchingTest, MergedIndexedDrawsSpanBothVertexRanges) {
  state.shader = shader->GetImplementation();
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  ASSERT_EQ(render.DrawIndexedPrimitive(render::kTriangleList, 0, 2, 4, 4), QL_OK);
  ASSERT_EQ(render.DrawIndexedPrimitive(render::kTriangleList, 6, 2, 0, 4), QL_OK);

  // Start 6 follows start 0 plus 2 triangles of 3 indices, so the draws merge into 4 triangles.
  // Vertices 4..7 and 0..3 combine into lowest vertex 0, count 8.
  EXPECT_EQ(Draws(), CallLog{"DeviceDrawIndexedPrimitive 3 0 0 4 0 8"});
}

class StateTest : public render_testing::RenderFixture {
 protected:
  // What one state flush sends to the device.
  CallLog Flushed() {
    // Clearing first drops what earlier SetState calls or frames logged.
    render.log.clear();
    EXPECT_EQ(render.FlushState(), QL_OK);
    EXPECT_EQ(render.ExecuteCommands(), QL_OK);
    return render.log;
  }
};

TEST_F(StateTest, AnUnforcedCallWithTheSameObjectIsNotCompared) {
  // An unforced call with the pointer it already has returns without looking inside. The blend
  // mode changed through that pointer is then not sent until a forced call compares the fields.
  ASSERT_EQ(render.SetState(&state, false), QL_OK);
  state.blendMode = render::kBlendAlpha;

  ASSERT_EQ(render.SetState(&state, false), QL_OK);
  EXPECT_EQ(Flushed(), CallLog{});

  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  EXPECT_EQ(Flushed(), CallLog{"DeviceSetBlendMode 1"});
}

TEST_F(StateTest, AScissorRectangleIsSentOnlyWhileTheScissorIsEnabled) {
  state.scissorRect = {10, 20, 30, 40};
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  // With the scissor off, a new rectangle is not sent at all.
  EXPECT_EQ(Flushed(), CallLog{});

  state.scissorEnabled = true;
  ASSERT_EQ(render.SetState(&state, true), QL_OK);
  EXPECT_EQ(Flushed(), (CallLog{"DeviceSetScissorEnable 1", "DeviceSetScissorRect 10 20 30 40"}));
}

TEST_F(StateTest, TheScissorFollowsATargetSwitchWhenTheDeviceForgetsIt) {
  for (const bool resend : {false, true}) {
    render.ResetState();
    // The flag is set directly on the render to try both device behaviours: with it off, a target
    // switch sends only the target; with it on, the scissor enable and rectangle follow it.
    render.resendScissorOnTargetChange_ = resend;
    state = {};
    state.scissorEnabled = true;
    state.scissorRect = {1, 2, 3, 4};
    ASSERT_EQ(render.SetState(&state, true), QL_OK);
    Flushed();

    state.target.texture = &textureA;
    ASSERT_EQ(render.SetState(&state, true), QL_OK);
    CallLog expected{"DeviceSetRenderTarget A"};
    if (resend) expected.insert(expected.end(), {"DeviceSetScissorEnable 1", "DeviceSetScissorRect 1 2 3 4"});
    EXPECT_EQ(Flushed(), expected) << resend;
  }
}

TEST_F(StateTest, AfterAResetEverythingWantedIsSentAgain) {
  state.target.texture = &textureA;
  state.blendMode = render::kBlendAlpha;
  ASSERT_EQ(render.SetState(&state, false), QL_OK);
  Flushed();

  // Resetting forgets what the device was sent, so even an unforced call with the same object
  // sends every wanted setting again.
  render.ResetState();
  ASSERT_EQ(render.SetState(&state, false), QL_OK);
  EXPECT_EQ(Flushed(), (CallLog{"DeviceSetRenderTarget A", "DeviceSetBlendMode 1"}));
}

// An object made where a freed one was is new to the device, however equal
// its address: the state names it, and the device binds it.
TEST_F(StateTest, AnObjectMadeWhereAFreedOneWasIsSentToTheDevice) {
  SamePlace<FakeTexture> targets;
  SamePlace<FakeShaderImpl> shaders;
  struct Case {
    const char* slot;
    std::function<void(const char* name)> make;
  };
  const Case cases[] = {
      {"DeviceSetRenderTarget",
       [&](const char* name) { state.target.texture = &targets.Make(&render, render.log, name); }},
      {"DeviceSetShader", [&](const char* name) { state.shader = &shaders.Make(&render, render.log, name); }},
  };
  for (const Case& c : cases) {
    render.ResetState();
    state = {};
    // The second Make puts a new object at the freed one's address. Comparing pointers alone would
    // send nothing, yet the device is expected to bind "second".
    c.make("first");
    ASSERT_EQ(render.SetState(&state, true), QL_OK);
    EXPECT_EQ(Matching(Flushed(), c.slot), CallLog{std::string(c.slot) + " first"});

    c.make("second");
    ASSERT_EQ(render.SetState(&state, true), QL_OK);
    EXPECT_EQ(Matching(Flushed(), c.slot), CallLog{std::string(c.slot) + " second"});
  }
}

}  // namespace
