#pragma once

namespace particles {

struct FrameOutline;

// Sets the outline's triangles to those whose inner edges are the shortest in
// all. The software rasteriser shades each 4x4 block an inner edge crosses
// once for every triangle beside it, and a large, translucent particle is
// mostly such shading twice over: a fan from one corner crosses its frame
// with five long edges. A frame's particles are square, so lengths in the
// frame's fractions are lengths on screen.
void TriangulateOutline(FrameOutline& outline);

}  // namespace particles
