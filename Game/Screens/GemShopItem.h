#pragma once

#include <cstdint>
#include <memory>

#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}
namespace purchase {
struct Product;
}
namespace render {
class Graphics;
}
class KpFrameEntry;

// One gem pack of the gem shop: its plate, its price picture in the player's
// language, its badge if it has one and the label that tells the price or
// that the purchase is under way. The whole offer shrinks a little while
// the mouse is over it.
class GemShopItem {
 public:
  static constexpr int kCount = 5;
  // The zoom of an offer under the mouse.
  static constexpr float kHoveredScale = 0.9f;

  // index is 0 to kCount - 1; language picks the price pictures.
  GemShopItem(file::ImageContainer& layout, int index, const base::WString& language);
  ~GemShopItem();
  GemShopItem(const GemShopItem&) = delete;
  GemShopItem& operator=(const GemShopItem&) = delete;

  // Empty without a product in the catalogue.
  base::WString productName() const;
  base::WString priceText() const;
  // The plate less a margin on every side: the plate's rim and the gaps
  // between plates never buy.
  bool holds(std::int32_t x, std::int32_t y) const;
  void update(float dt);
  void draw(render::Graphics& graphics) const;

  int index = 0;
  std::unique_ptr<KpFrameEntry> plate;
  std::unique_ptr<KpFrameEntry> price;
  // Null for the offers without a badge.
  std::unique_ptr<KpFrameEntry> badge;
  // Only its rectangle counts.
  std::unique_ptr<KpFrameEntry> label;
  // Not owned: the catalogue keeps its products for the whole run.
  purchase::Product* product = nullptr;
  float scale = 1.0f;
  bool hovered = false;

 private:
  base::WString labelText() const;
};
