#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class ParticlesLayer;
class TextLayer;
}  // namespace layer
namespace render {
class Graphics;
class ParticleEmitter;
}  // namespace render
class PlayerProfile;

// One level's plate on the level select: locked, open, finished or finished
// with every star, its number, the stars it earned, a "new" badge while the
// player has not seen it, and a glow round the level to play next. Plates
// stand in rows of seven; an open plate grows while hovered.
class HUDLevelPlate {
 public:
  HUDLevelPlate(PlayerProfile& profile, int episode, int level, int mode, file::ImageContainer& layout);
  ~HUDLevelPlate();
  HUDLevelPlate(const HUDLevelPlate&) = delete;
  HUDLevelPlate& operator=(const HUDLevelPlate&) = delete;

  // Strictly inside: a point on the edge is on no plate.
  bool contains(std::int32_t x, std::int32_t y) const;
  // Locked plates keep their hover.
  void hover(std::int32_t x, std::int32_t y);
  void update(float dt);
  void render(render::Graphics& graphics);

  bool open = false;
  int episode = 0;
  // At least one star is stored.
  bool complete = false;
  // 0 to 3, whatever the profile holds.
  int stars = 0;
  std::unique_ptr<layer::Layer> root;
  std::unique_ptr<layer::ImageLayer> plate;
  std::unique_ptr<layer::TextLayer> number;
  std::unique_ptr<layer::ImageLayer> newBadge;
  std::unique_ptr<layer::TextLayer> newText;
  std::array<std::unique_ptr<layer::ImageLayer>, 3> starLayers;
  std::unique_ptr<layer::ImageLayer> starsPlate;
  std::unique_ptr<layer::ParticlesLayer> particles;
  std::unique_ptr<render::ParticleEmitter> emitter;
  bool hovered = false;
  float scale = 1.0f;
  int level = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

 private:
  void addStars(file::ImageContainer& layout);
  void markNext();
  void addNewBadge(file::ImageContainer& layout);
};
