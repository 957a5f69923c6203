#pragma once

#include <memory>

// What the engine's frames are measured against: the same textured quads
// drawn with plain OpenGL the plainest way a programmer would write it, one
// vertex and index upload, one program, one texture, one draw, alpha blended,
// then waiting for GL to finish. With 32 x 32 quads of a 256 x 256 texture it
// stands for a frame of sprites from one atlas; with 20 x 32 quads of a
// 512 x 512 texture for a frame of glyphs from one font page.
namespace raw_gl {

struct QuadSet {
  // Of the square texture, which the quads' cells tile.
  int textureSize;
  // On the screen and in the texture alike: each quad shows one cell texel
  // for pixel.
  int quadWidth;
  int quadHeight;
};

inline constexpr QuadSet kSpriteQuads{256, 32, 32};
inline constexpr QuadSet kGlyphQuads{512, 20, 32};

// A window of its own with a GL context and an off-screen target of the
// given size, like the engine's back buffer. The quads are laid out as the
// engine's sprite benchmark lays out its sprites.
class QuadFrame {
 public:
  // Null when no GL 3.3 core context can be had.
  static std::unique_ptr<QuadFrame> Create(const QuadSet& set, int width, int height);
  ~QuadFrame();
  QuadFrame(const QuadFrame&) = delete;
  QuadFrame& operator=(const QuadFrame&) = delete;

  // Clears, fills, uploads and draws count quads, and returns once GL has
  // drawn them.
  void Draw(int count);

  struct Objects;

 private:
  explicit QuadFrame(std::unique_ptr<Objects> objects);

  std::unique_ptr<Objects> objects_;
};

}  // namespace raw_gl
