#pragma once

#include <array>
#include <functional>
#include <vector>

#include "Core/Base/WString.h"

namespace render {
class Font;
class Graphics;
class Image;
}  // namespace render

// What a popup covers, or how far it is moved, in map units.
struct PopupBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};
struct PopupShift {
  float x = 0.0f;
  float y = 0.0f;
};

// A short text with an optional icon that rises from a map point and fades.
class KpPopup {
 public:
  enum Kind { kPlain = 0, kImmune = 2, kMoney = 4 };

  KpPopup(float x, float y, int kind);

  void update(float dt);
  // Moved by the shift from where the popup stands, in the graphics' font.
  void draw(render::Graphics& graphics, PopupShift shift = {});
  // Its icon and its text in that font, where it stands now.
  PopupBox extent(render::Font* font) const;

  bool alive = true;
  // Not owned.
  render::Image* icon = nullptr;
  base::WString text;
  float x;
  float y;
  int kind;
  // The coins a coin popup counts; 0 for every other.
  int coins = 0;
  float life = 0.75f;
  float elapsed = 0.0f;
  float velocityX = 0.0f;
  float velocityY = -1.0f;
};

// The map's popups in creation order; owns them.
class KpPopupList {
 public:
  KpPopupList();
  KpPopupList(const KpPopupList&) = delete;
  KpPopupList& operator=(const KpPopupList&) = delete;
  ~KpPopupList();

  // The caller sets the text of the popup it gets.
  KpPopup* add(float x, float y, int kind);
  // The popup in place of any of its kind that started at the same point
  // and still rises from it: the newer words stand alone.
  KpPopup* replace(float x, float y, int kind);
  // Coins paid at the point, counted into a coin popup that still shows
  // there: kills in one blast read as one sum, not a heap of numbers.
  KpPopup* addCoins(float x, float y, int coins);
  void update(float dt);
  // In the font the caller set, each popup moved as the placement says: the
  // world does not know what stands over the map.
  using Placement = std::function<PopupShift(const KpPopup&)>;
  void draw(render::Graphics& graphics, const Placement& placement = {});
  void clear();

  const std::vector<KpPopup*>& popups() const { return popups_; }

 private:
  // By kind, 0 to 4; not owned.
  std::array<render::Image*, 5> icons_{};
  std::vector<KpPopup*> popups_;
};
