/*
 * Benchmarks drawing sprites through the renderer: recording a frame's draw calls, replaying them,
 * filling the same quads by hand, and a whole frame next to plain GL. Each renderer benchmark
 * makes its own BenchmarkScreen and SpriteScene; Record runs BeginScene, Clear, the draws and
 * EndScene, and Replay runs Present and ExecuteCommands, with PauseTiming and ResumeTiming picking
 * which half is timed. Any failed call aborts the process through Require.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Core/Render/DrawParamQuad.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Vertices.h"
#include "benchmarks/Core/Render/BenchmarkScreen.h"
#include "benchmarks/Platform/RawGlQuads.h"

namespace {

using render_bench::BenchmarkScreen;

constexpr int kSpriteSize = 32;
constexpr float kBlack[4] = {0, 0, 0, 1};

// Sprites spread over the screen, each a 32 x 32 cell of a 256 x 256 atlas
// or a whole 32 x 32 texture.
struct SpriteScene {
  explicit SpriteScene(BenchmarkScreen& screen) {
    atlas = screen.MakeImage(256, 256, 0xFFFFFFFFu);
    for (std::size_t i = 0; i < textures.size(); ++i) {
      // 0x40 << i shifts by bits: the textures get blue 0x40 and 0x80, then green 0x01 and 0x02,
      // so the four differ.
      textures[i] = screen.MakeImage(kSpriteSize, kSpriteSize, 0xFF000000u | static_cast<std::uint32_t>(0x40 << i));
    }
  }

  static render::Point Place(int i) {
    // The moduli keep each sprite whole on the screen, x within 0..991 and y within 0..735; i = 30
    // gives 1110 % 992 = 118 and 1590 % 736 = 118.
    return {static_cast<float>((i * 37) % (render_bench::kScreenWidth - kSpriteSize)),
            static_cast<float>((i * 53) % (render_bench::kScreenHeight - kSpriteSize))};
  }

  void Draw(render::Graphics& graphics, int count, bool interleaved) const {
    for (int i = 0; i < count; ++i) {
      const render::Point at = Place(i);
      if (interleaved) {
        // Four textures taken in turn change the texture at every draw; the atlas path keeps one.
        graphics.DrawImage(textures[static_cast<std::size_t>(i) % textures.size()].get()).Translate2D(at.x, at.y);
      } else {
        // Cells run eight to a row over 64 cells: i = 9 takes the cell at 32, 32, and i = 64
        // starts again at 0, 0.
        const math::Rect cell{static_cast<float>(i % 8 * kSpriteSize), static_cast<float>(i / 8 % 8 * kSpriteSize),
                              kSpriteSize, kSpriteSize};
        graphics.DrawImageRegion(atlas.get(), cell).Translate2D(at.x, at.y);
      }
    }
  }

  std::unique_ptr<render::Image> atlas;
  std::array<std::unique_ptr<render::Image>, 4> textures;
};

// A frame that fails measures nothing: the run stops rather than time it.
void Require(QLResultEnum result) {
  if (result == QL_OK) return;
  std::fputs("a benchmark frame failed\n", stderr);
  // Aborting rather than skipping stops every later benchmark as well.
  std::abort();
}

void Record(render::Render& render, const SpriteScene& scene, int count, bool interleaved) {
  Require(render.BeginScene());
  Require(render.Clear(render::kClearColor, kBlack, 1.0f, 0));
  {
    // The Graphics ends its life inside this block, before EndScene.
    render::Graphics graphics(render);
    scene.Draw(graphics, count, interleaved);
  }
  Require(render.EndScene());
}

void Replay(render::Render& render) {
  Require(render.Present());
  Require(render.ExecuteCommands());
}

// range(0): sprites; range(1): 1 for four textures taken in turn, 0 for one
// atlas.
void BM_RecordSprites(benchmark::State& state) {
  BenchmarkScreen screen;
  if (!screen.Start()) return state.SkipWithError("no renderer");
  const SpriteScene scene(screen);
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Only recording is timed; the replay still runs so each iteration ends a whole frame.
    Record(screen.GetRender(), scene, count, state.range(1) != 0);
    state.PauseTiming();
    Replay(screen.GetRender());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RecordSprites)->ArgNames({"sprites", "interleaved"})->ArgsProduct({{6000}, {0, 1}});
// A larger frame, limited to five iterations.
BENCHMARK(BM_RecordSprites)->ArgNames({"sprites", "interleaved"})->Args({100000, 0})->Iterations(5);

void BM_ReplaySprites(benchmark::State& state) {
  BenchmarkScreen screen;
  if (!screen.Start()) return state.SkipWithError("no renderer");
  const SpriteScene scene(screen);
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Here recording is paused and only the replay is timed.
    Record(screen.GetRender(), scene, count, state.range(1) != 0);
    state.ResumeTiming();
    Replay(screen.GetRender());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReplaySprites)->ArgNames({"sprites", "interleaved"})->ArgsProduct({{6000}, {0, 1}});

// What recording is measured against: the same quads written straight into
// an array.
void BM_FillVertexArray(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  // Four vertices and six indices per quad, as FillQuad writes them.
  std::vector<render::SVertex2D> vertices(count * 4);
  std::vector<std::uint16_t> indices(count * 6);
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const render::Point at = SpriteScene::Place(static_cast<int>(i));
      const render::QuadEdges position{at.x - 0.5f, at.y - 0.5f, at.x + kSpriteSize - 0.5f, at.y + kSpriteSize - 0.5f};
      // Texture corners 0..0.125 are one 32-pixel cell of the 256-pixel atlas; i * 4 % 65536 keeps
      // the base vertex within 16-bit indices, wrapping at i = 16384.
      render::FillQuad(position, {0.0f, 0.0f, 0.125f, 0.125f}, 0xFFFFFFFFu, 0x00FFu, i * 4 % 65536, &vertices[i * 4],
                       &indices[i * 6]);
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillVertexArray)->ArgName("sprites")->Arg(6000);

// A whole frame of sprites from one atlas: recorded, replayed, and drawn
// by GL (a pixel read waits for it), next to the same quads in plain GL.
void BM_SpriteFrame(benchmark::State& state) {
  BenchmarkScreen screen;
  if (!screen.Start()) return state.SkipWithError("no renderer");
  const SpriteScene scene(screen);
  const auto count = static_cast<int>(state.range(0));
  render::RenderDX9& render = screen.GetRender();
  const auto frame = [&] {
    Record(render, scene, count, false);
    Require(render.ExecuteCommands());
    benchmark::DoNotOptimize(render.GetDevice()->ReadPixels({0, 0, 1, 1}));
  };
  // The driver compiles its code for the frame's states at their first draw.
  frame();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpriteFrame)->ArgName("sprites")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// range(1): 0 for sprites from one atlas, 1 for glyphs from one font page.
void BM_RawGlQuads(benchmark::State& state) {
  const auto frame = raw_gl::QuadFrame::Create(state.range(1) != 0 ? raw_gl::kGlyphQuads : raw_gl::kSpriteQuads,
                                               render_bench::kScreenWidth, render_bench::kScreenHeight);
  if (!frame) return state.SkipWithError("no GL 3.3 context");
  const auto count = static_cast<int>(state.range(0));
  // One untimed draw before the loop, as the sprite frame has its warm-up.
  frame->Draw(count);
  for (auto _ : state) frame->Draw(count);
  state.SetItemsProcessed(state.iterations() * count);
}
// Sprite quads at three counts, plus one glyph run of 10000 quads.
BENCHMARK(BM_RawGlQuads)
    ->ArgNames({"quads", "glyphs"})
    ->ArgsProduct({{1000, 10000, 50000}, {0}})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
