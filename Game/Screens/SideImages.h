#pragma once

#include <memory>

namespace render {
class Image;
}

// The strips drawn left and right of a screen narrower than the display;
// each carries on the background of the screen it stands beside.
struct SideImages {
  std::unique_ptr<render::Image> left;
  std::unique_ptr<render::Image> right;

  bool complete() const { return left && right; }
};
