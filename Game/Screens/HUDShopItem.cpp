/*
 * Builds and runs one upgrade's plate in the shop list: an image layer placed where the layout
 * puts the plate, carrying an icon, a scaled name, a row of stars over empty sockets, a two-image
 * buy button, a description and a gem price. Every child is positioned relative to the plate's
 * corner read from the layout, so plateLeft_ and plateTop_ must be set before plateImage or
 * makeBuyButton runs. refresh reads the stored level and the gems and sets the stars, price,
 * colour, description and button. hover, update and release drive the lit image, the grow
 * animation and the purchase. buy stores the new level, spends the gems, refreshes and saves the
 * profile.
 */
#include "Game/Screens/HUDShopItem.h"

#include <algorithm>
#include <string>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DrawParam.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/TextKeys.h"
#include "Game/Data/UpgradeList.h"
#include "Game/DecimalText.h"
#include "Game/Map/KpMap.h"
#include "Game/PriceLook.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ScreenLayers.h"
#include "Game/World/KpWallet.h"

namespace {

constexpr const char16_t* kPlate = u"item_plate/Layer_1";
constexpr const char16_t* kBuyLit = u"item_plate/buy_ac";
constexpr float kIconX = 53.0f, kIconY = 58.0f;
// The fonts are drawn at their full size, for which a plate is too low: the
// name and the next step's two lines are drawn smaller, the name on its own
// line, the description on the plate's lower half as far as the buy button.
constexpr float kTextX = 140.0f, kNameY = 14.0f, kDescriptionY = 52.0f;
// PlateText divides the width by the scale, so the name's unscaled box is 333 / 0.75 = 444 and
// draws 333 wide.
constexpr float kNameWidth = 333.0f, kNameScale = 0.75f;
constexpr float kDescriptionWidth = 500.0f, kDescriptionScale = 0.55f;
// The plate's face lies inside its ink line and brass band; a description
// that takes two lines starts higher, so that the second stays on the face
// with room to spare.
constexpr float kFaceRim = 8.0f, kDescriptionRoom = 3.0f;
constexpr float kPriceX = 775.0f, kPriceY = 55.0f, kPriceWidth = 70.0f;
// A one-step upgrade fills the whole row of stars once it is bought.
constexpr std::size_t kSingleStepStars = 6;
// A longer upgrade shows only this many stars and logs it once, when its plate is built.
constexpr std::size_t kMaxStars = 10;
constexpr float kHoverScale = 1.1f;
// From 1.0 the button reaches 1.1 in 0.2 s while hovered and falls back in 0.1 s at the shrink
// rate.
constexpr float kGrowPerSecond = 0.5f;
constexpr float kShrinkPerSecond = 1.0f;

base::WString Text(const base::WString& key) { return LocalStrings::Instance()->getString(key); }

// The box width is the drawn one, whatever the scale.
std::unique_ptr<layer::TextLayer> PlateText(GameFont font, float boxWidth, std::uint32_t alignment,
                                            float scale = 1.0f) {
  // The layer gets the unscaled box: 500 at scale 0.55 becomes about 909, which shrinks back to
  // 500 once drawn.
  auto text =
      std::make_unique<layer::TextLayer>(TextLayerFont(font), base::WString{}, boxWidth / scale, 0.0f, alignment, true);
  text->SetScale(scale, scale, 1.0f);
  return text;
}

// Centred on its own origin, so that a scaled parent grows it about its middle.
std::unique_ptr<layer::ImageLayer> CentredImage(file::ImageContainer& layout, const char16_t* path) {
  std::unique_ptr<layer::ImageLayer> image = NewImageLayer(layout, path);
  const LayerSize size = SizeOfPsdLayer(layout, path);
  // An image 100 by 40 sits at (-50, -20), so the origin is its middle.
  image->SetPosition(-size.width / 2.0f, -size.height / 2.0f, 0.0f);
  return image;
}

}  // namespace

HUDShopItem::HUDShopItem(KpMap& map, file::ImageContainer& layout, const UpgradeDef& upgrade, std::int32_t shopMode,
                         ShopListBand band)
    : upgradeId(upgrade.id), mode(shopMode), plate(NewImageLayer(layout, kPlate)), map_(map), band_(band) {
  // Without the plate layer, the corner stays at 0 and the height at 0, which placeDescription
  // takes as no plate.
  if (const base::ImageInfo* corner = FindPsdLayer(layout, kPlate)) {
    plateLeft_ = corner->rect.x;
    plateTop_ = corner->rect.y;
    plateHeight_ = corner->rect.height;
  }
  plate->SetPosition(plateLeft_, plateTop_, 0.0f);
  icon = NewImageLayer(layout, u"icons/" + upgrade.icon);
  icon->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  icon->SetPosition(kIconX, kIconY, 0.0f);
  plate->AddChild(icon.get());

  name = PlateText(GameFont::kMain42c, kNameWidth, render::kAlignLeft, kNameScale);
  name->SetText(Text(UpgradeNameKey(upgradeId)));
  name->SetPosition(kTextX, kNameY, 0.0f);
  name->SnapToPixel();
  plate->AddChild(name.get());

  // Stars and button use plateImage or the corner fields, which must already hold the plate's
  // corner.
  makeStars(layout, upgrade.steps.size());
  makeBuyButton(layout);

  description = PlateText(GameFont::kMain32b, kDescriptionWidth, render::kAlignLeft, kDescriptionScale);
  description->SetPosition(kTextX, kDescriptionY, 0.0f);
  plate->AddChild(description.get());
  gemIcon = plateImage(layout, u"item_plate/grem");
  plate->AddChild(gemIcon.get());
  price = PlateText(GameFont::kMain42c, kPriceWidth, render::kAlignCenter);
  price->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  price->SetPosition(kPriceX, kPriceY, 0.0f);
  plate->AddChild(price.get());

  // The first check uses the definition passed in; refresh repeats it against the map's own
  // upgrade list.
  maxed = !upgrade.getStep(boughtLevel() + 1);
  // Only the idle image shows until a hover lights the button.
  buyLit->SetVisible(false);
  refresh();
}

HUDShopItem::~HUDShopItem() = default;

// Layout coordinates are absolute, so the plate's corner is subtracted to make the image a child
// position; a missing layer leaves it at 0, 0.
std::unique_ptr<layer::ImageLayer> HUDShopItem::plateImage(file::ImageContainer& layout, const char16_t* path) {
  std::unique_ptr<layer::ImageLayer> image = NewImageLayer(layout, path);
  if (const base::ImageInfo* place = FindPsdLayer(layout, path))
    image->SetPosition(place->rect.x - plateLeft_, place->rect.y - plateTop_, 0.0f);
  return image;
}

void HUDShopItem::makeStars(file::ImageContainer& layout, std::size_t stepCount) {
  singleStep_ = stepCount == 1;
  // A one-step upgrade still gets a full row of 6 stars, all lit together once its single step is
  // bought.
  std::size_t count = singleStep_ ? kSingleStepStars : stepCount;
  // With 12 steps, 10 stars are made and the rest go unshown.
  if (count > kMaxStars) {
    QL_LOG(u"Upgrade %d has %d steps; its plate shows the first %d as stars\n")
        .AddArg(upgradeId)
        .AddArg(static_cast<int>(stepCount))
        .AddArg(static_cast<int>(kMaxStars));
    count = kMaxStars;
  }
  for (std::size_t k = 1; k <= count; ++k) {
    // The star's layout name is built from its 1-based number, e.g. k = 3 gives
    // "item_plate/stars/star_03".
    const base::WString path = u"item_plate/stars/star_0" + DecimalText(static_cast<long long>(k));
    stars.push_back(plateImage(layout, path.c_str()));
    // Each socket takes its star's position, so the two overlap; the socket is added to the plate
    // before its star.
    starSockets.push_back(plateImage(layout, u"item_plate/stars/clear_star"));
    const math::Point3& place = stars.back()->GetPosition();
    starSockets.back()->SetPosition(place.x, place.y, place.z);
    plate->AddChild(starSockets.back().get());
    plate->AddChild(stars.back().get());
  }
  // Lights the stars for the level already bought at construction.
  showStars(boughtLevel());
}

// The button layer sits at the centre of the lit image's layout rect, and both images are centred
// on it, so scaling grows it about its middle.
void HUDShopItem::makeBuyButton(file::ImageContainer& layout) {
  buyButton = std::make_unique<layer::Layer>();
  if (const base::ImageInfo* place = FindPsdLayer(layout, kBuyLit)) {
    // These sizes drive the hit test: with no lit layer they stay 0 and hitsBuyButton, using
    // strict bounds, never hits.
    buyWidth_ = place->rect.width;
    buyHeight_ = place->rect.height;
    buyButton->SetPosition(place->rect.x - plateLeft_ + buyWidth_ / 2.0f, place->rect.y - plateTop_ + buyHeight_ / 2.0f,
                           0.0f);
  }
  buyIdle = CentredImage(layout, u"item_plate/buy_in");
  buyLit = CentredImage(layout, kBuyLit);
  buyButton->AddChild(buyIdle.get());
  buyButton->AddChild(buyLit.get());
  plate->AddChild(buyButton.get());
}

int HUDShopItem::boughtLevel() const {
  // Any stored level below -1 reads as -1, and no profile means nothing bought.
  return map_.profile ? std::max(map_.profile->getStoredUpgradeLevel(upgradeId), -1) : -1;
}

// Null when the map has no upgrade list; callers then treat the upgrade as maxed.
const UpgradeDef* HUDShopItem::definition() const { return map_.upgrades ? map_.upgrades->find(upgradeId) : nullptr; }

void HUDShopItem::showStars(int level) {
  for (std::size_t k = 0; k < stars.size(); ++k)
    stars[k]->SetVisible(singleStep_ ? level >= 0 : static_cast<int>(k) <= level);
}

void HUDShopItem::refresh() {
  const int level = boughtLevel();
  showStars(level);
  const UpgradeDef* upgrade = definition();
  // The next step to buy is level + 1; level -1 offers step 0.
  const UpgradeStep* next = upgrade ? upgrade->getStep(level + 1) : nullptr;
  maxed = !next;
  // A maxed plate hides its button, price and gem, keeping only the completion text.
  buyIdle->SetVisible(!maxed);
  price->SetVisible(!maxed);
  gemIcon->SetVisible(!maxed);
  if (maxed) {
    // Clearing the hover lets update shrink the button back, since hover returns early while
    // maxed.
    buyHovered = false;
    buyLit->SetVisible(false);
    description->SetText(Text(UpgradeCompleteKey(upgradeId)));
  } else {
    price->SetText(DecimalText(next->costR));
    // The colour here reads the gems from the profile, while buy checks the wallet's gems.
    const bool affordable = map_.profile && map_.profile->getGems() >= next->costR;
    // Lit is only switched off here; a later hover over the button switches it back on.
    if (!affordable) buyLit->SetVisible(false);
    price->SetColor(affordable ? kAffordablePrice : kTooDearPrice);
    description->SetText(Text(UpgradeStepKey(upgradeId, level + 1)));
  }
  // Placement depends on the text just set, so it must follow it.
  placeDescription();
}

// A layout without its plate leaves the description where it starts.
void HUDShopItem::placeDescription() {
  // With a plate 110 high, a description 60 high scales to 33, so 110 - 8 - 3 - 33 = 66 and min
  // keeps 52; at 100 high it scales to 55 and the top rises to 44.
  float top = kDescriptionY;
  if (plateHeight_ > 0.0f) {
    // Bounds are refreshed so they measure the text just set, not the previous one.
    description->UpdateBounds();
    // The description is drawn scaled, so its unscaled bounds are scaled to plate units.
    const float bottom = description->GetLocalBounds().max.y * kDescriptionScale;
    top = std::min(top, plateHeight_ - kFaceRim - kDescriptionRoom - bottom);
  }
  description->SetPosition(kTextX, top, 0.0f);
  description->SnapToPixel();
}

void HUDShopItem::update(float dt) {
  // Eases between 1.0 and kHoverScale; the scale is applied every frame, steady or not.
  buyScale = buyHovered ? std::min(buyScale + kGrowPerSecond * dt, kHoverScale)
                        : std::max(buyScale - kShrinkPerSecond * dt, 1.0f);
  buyButton->SetScale(buyScale, buyScale, 1.0f);
}

// The button is drawn about its centre, grown by the hover scale, wherever
// the list has scrolled it.
bool HUDShopItem::hitsBuyButton(std::int32_t x, std::int32_t y) const {
  // Outside the band, under the header or footer, nothing hits even over the button.
  if (y < band_.top || y > band_.bottom) return false;
  // The plate's parent is the scrolling list; only its vertical offset is added, the list moving
  // only up and down.
  const layer::Layer* list = plate->GetParent();
  const float listY = list ? list->GetPosition().y : 0.0f;
  const float centreX = plate->GetPosition().x + buyButton->GetPosition().x;
  const float centreY = plate->GetPosition().y + listY + buyButton->GetPosition().y;
  // A button 100 wide at scale 1.1 hits within 55 of its centre.
  const float halfWidth = buyWidth_ * buyScale / 2.0f, halfHeight = buyHeight_ * buyScale / 2.0f;
  const auto px = static_cast<float>(x), py = static_cast<float>(y);
  return centreX - halfWidth < px && px < centreX + halfWidth && centreY - halfHeight < py && py < centreY + halfHeight;
}

void HUDShopItem::hover(std::int32_t x, std::int32_t y) {
  // A maxed plate keeps its button dark and its hover flag as refresh left it.
  if (maxed) return;
  buyHovered = hitsBuyButton(x, y);
  buyLit->SetVisible(buyHovered);
}

void HUDShopItem::release(std::int32_t x, std::int32_t y) {
  // Every release inside the button clicks and calls buy, even when maxed; buy then only refreshes
  // the top window.
  if (!hitsBuyButton(x, y)) return;
  w4::SoundTags::Instance()->Play(kClickSoundTag);
  buy();
}

void HUDShopItem::buy() {
  const UpgradeDef* upgrade = definition();
  const int level = boughtLevel();
  // The level is read again rather than cached, so a stored level changed elsewhere is honoured.
  const UpgradeStep* next = upgrade ? upgrade->getStep(level + 1) : nullptr;
  // Nothing is bought without a wallet and a profile, or when no step follows.
  if (!maxed && next && map_.wallet && map_.profile) {
    if (map_.wallet->gems >= next->costR) {
      // The new level is stored before the gems are spent, then the plate refreshes and only then
      // is the profile saved.
      map_.profile->setUpgradeLevel(upgradeId, level + 1);
      map_.wallet->spendGems(next->costR);
      refresh();
      map_.profile->save();
    } else if (GemShopOfferActive()) {
      map_.hud->showModalDialog(Text(u"gemShopDialogTitle"), Text(u"gemShopDialogText"), -1);
      map_.screenState = kScreenShopGemOffer;
      map_.nameReturnMarker = mode == 1 ? u"shop1" : u"shop0";
    } else {
      PlayRefusal();
    }
  }
  // Runs whether or not anything was bought.
  map_.hud->refreshTopWindow();
}
