#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer
class KpMap;
class UpgradeDef;

// The band of the design area where the shop's list shows between its header
// and footer: a buy button scrolled under either is not there to be pressed.
struct ShopListBand {
  std::int32_t top = 0;
  std::int32_t bottom = 0;
};

// One upgrade's plate in the upgrade shop: its icon and name, a star per
// bought step, the next step's description and gem price and the button that
// buys it. The plate's layers hang on the plate image, which the shop puts
// into its scrolling list.
class HUDShopItem {
 public:
  HUDShopItem(KpMap& map, file::ImageContainer& layout, const UpgradeDef& upgrade, std::int32_t mode,
              ShopListBand band);
  ~HUDShopItem();
  HUDShopItem(const HUDShopItem&) = delete;
  HUDShopItem& operator=(const HUDShopItem&) = delete;

  // The stars, the description and the price from the stored level and gems.
  void refresh();
  // The buy button grows while hovered and shrinks back after.
  void update(float dt);
  void hover(std::int32_t x, std::int32_t y);
  // A release on the buy button buys the next step.
  void release(std::int32_t x, std::int32_t y);
  // The next step when the gems cover it; otherwise the gem shop is offered
  // when the game offers it. The shop's plates show the outcome either way.
  void buy();
  // Strictly inside the buy button as it is drawn, within the list's band.
  bool hitsBuyButton(std::int32_t x, std::int32_t y) const;

  std::int32_t upgradeId = 0;
  // The upgrade has no further step.
  bool maxed = false;
  std::int32_t mode = 0;
  float buyScale = 1.0f;
  bool buyHovered = false;
  std::unique_ptr<layer::ImageLayer> plate;
  std::unique_ptr<layer::ImageLayer> icon;
  std::unique_ptr<layer::TextLayer> name;
  // One empty socket under each star: the row holds as many places as the
  // upgrade has steps, so a bought-out upgrade shows a full row.
  std::vector<std::unique_ptr<layer::ImageLayer>> starSockets;
  std::vector<std::unique_ptr<layer::ImageLayer>> stars;
  std::unique_ptr<layer::Layer> buyButton;
  std::unique_ptr<layer::ImageLayer> buyIdle;
  std::unique_ptr<layer::ImageLayer> buyLit;
  std::unique_ptr<layer::TextLayer> description;
  std::unique_ptr<layer::ImageLayer> gemIcon;
  std::unique_ptr<layer::TextLayer> price;

 private:
  // The index of the last bought step, -1 for none, in every mode.
  int boughtLevel() const;
  const UpgradeDef* definition() const;
  void makeStars(file::ImageContainer& layout, std::size_t stepCount);
  void makeBuyButton(file::ImageContainer& layout);
  void showStars(int level);
  void placeDescription();
  // Children of the plate, placed where the layout puts them on its plate.
  std::unique_ptr<layer::ImageLayer> plateImage(file::ImageContainer& layout, const char16_t* path);

  KpMap& map_;
  ShopListBand band_;
  bool singleStep_ = false;
  float plateLeft_ = 0.0f;
  float plateTop_ = 0.0f;
  float plateHeight_ = 0.0f;
  float buyWidth_ = 0.0f;
  float buyHeight_ = 0.0f;
};
