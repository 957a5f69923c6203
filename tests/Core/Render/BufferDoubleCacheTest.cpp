/*
 * Checks render::BufferDoubleCache over 2D vertex buffers taken from a fake render. Allocation
 * only works between BeginFrame and EndFrame. Within a frame, ranges are handed out back to back
 * from the start of a main buffer that stays locked until EndFrame. What no longer fits goes to
 * overflow buffers, and later frames reuse them instead of adding more. The tests fix the main
 * buffer at 40960 vertices and overflow batches at 10240.
 */
#include "Core/Render/BufferDoubleCache.h"

#include <gtest/gtest.h>

#include "Core/Render/Vertices.h"
#include "tests/Core/Render/FakeDevice.h"

namespace {

using Cache = render::BufferDoubleCache<render::VertexBuffer<render::SVertex2D>>;

class BufferDoubleCacheTest : public ::testing::Test {
 protected:
  // The cache is only taken from the render after its screen is set up.
  void SetUp() override {
    ASSERT_EQ(render.InitScreen(), QL_OK);
    cache = render::VertexCacheOf<render::SVertex2D>(render);
    ASSERT_NE(cache, nullptr);
  }

  render_testing::FakeRender render;
  Cache* cache = nullptr;
  render::SVertex2D* vertices = nullptr;
  Cache::Range range;
};

TEST_F(BufferDoubleCacheTest, HandsOutConsecutiveRangesOfTheMainBuffer) {
  ASSERT_EQ(cache->BeginFrame(), QL_OK);

  ASSERT_EQ(cache->Allocate(4, &vertices, &range), QL_OK);
  EXPECT_EQ(range.first, 0u);
  EXPECT_EQ(range.buffer, cache->GetMainBuffer());
  // A handed-out range keeps its buffer locked while the frame is open, so the vertices stay
  // writable.
  EXPECT_FALSE(range.buffer->GetImpl()->IsNotLocked());
  ASSERT_EQ(cache->Allocate(4, &vertices, &range), QL_OK);
  EXPECT_EQ(range.first, 4u);

  ASSERT_EQ(cache->EndFrame(), QL_OK);
  // EndFrame unlocks the main buffer, and the next frame starts again at vertex 0.
  EXPECT_TRUE(range.buffer->GetImpl()->IsNotLocked());
  ASSERT_EQ(cache->BeginFrame(), QL_OK);
  ASSERT_EQ(cache->Allocate(4, &vertices, &range), QL_OK);
  EXPECT_EQ(range.first, 0u);
}

TEST_F(BufferDoubleCacheTest, WorksOnlyWithinOneFrame) {
  EXPECT_EQ(cache->Allocate(4, &vertices, &range), QL_FAIL);
  EXPECT_EQ(cache->EndFrame(), QL_FAIL);
  ASSERT_EQ(cache->BeginFrame(), QL_OK);
  EXPECT_EQ(cache->BeginFrame(), QL_FAIL);
  ASSERT_EQ(cache->EndFrame(), QL_OK);
  EXPECT_EQ(cache->Allocate(4, &vertices, &range), QL_FAIL);
}

TEST_F(BufferDoubleCacheTest, WhatTheMainBufferCannotTakeGoesToOverflowBuffers) {
  ASSERT_EQ(cache->BeginFrame(), QL_OK);
  // This leaves exactly 2 free vertices in the main 40960-vertex buffer.
  ASSERT_EQ(cache->Allocate(40960 - 2, &vertices, &range), QL_OK);

  struct Case {
    std::uint32_t count;
    std::uint32_t capacity;
  };
  // The batch size, then more than a batch: both drawn, neither dropped.
  for (const Case& c : {Case{10240, 10240}, Case{10241, 10241}}) {
    ASSERT_EQ(cache->Allocate(c.count, &vertices, &range), QL_OK) << c.count;
    EXPECT_NE(range.buffer, cache->GetMainBuffer());
    EXPECT_EQ(range.first, 0u);
    // Overflow capacity is the larger of the batch size and the request.
    EXPECT_EQ(range.buffer->GetImpl()->GetCapacity(), c.capacity);
    vertices[c.count - 1].x = 1.0f;  // the whole range is writable
  }
  // A request that fits the 2 vertices left in the main buffer still goes there after overflow
  // buffers are in use.
  ASSERT_EQ(cache->Allocate(2, &vertices, &range), QL_OK);
  EXPECT_EQ(range.buffer, cache->GetMainBuffer());
  EXPECT_EQ(cache->GetOverflowCount(), 2u);
}

TEST_F(BufferDoubleCacheTest, LaterFramesFillTheOverflowBuffersOfEarlierOnesAgain) {
  // 30000 quads of 4 vertices make 120000 vertices per frame.
  constexpr std::uint32_t kQuads = 30000;  // about three main buffers
  std::size_t overflowAfterFirstFrame = 0;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(cache->BeginFrame(), QL_OK);
    for (std::uint32_t i = 0; i < kQuads; ++i) ASSERT_EQ(cache->Allocate(4, &vertices, &range), QL_OK);
    ASSERT_EQ(cache->EndFrame(), QL_OK);
    // The overflow count set in the first frame must not change in later frames, so buffers are
    // reused rather than added.
    if (frame == 0) overflowAfterFirstFrame = cache->GetOverflowCount();
    EXPECT_EQ(cache->GetOverflowCount(), overflowAfterFirstFrame) << frame;
  }
  // 40960 vertices in the main buffer, then batches of 10240.
  EXPECT_EQ(overflowAfterFirstFrame, 8u);
}

}  // namespace
