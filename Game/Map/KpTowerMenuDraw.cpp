// The tower menu on the screen: the reach preview and the tower, under the
// HUD, then the ring of choices with their marks and prices over it.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Base/MathTransform2D.h"
#include "Core/Render/DrawCentred.h"
#include "Core/Render/DrawOnDarkRim.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/GameWindow.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MenuItemPictures.h"
#include "Game/RunningGameMap.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"

namespace {

constexpr int kCircleSegments = 36;
constexpr float kCircleSegmentDegrees = 10.0f;
// The reach picture's diameter at scale 1.
constexpr float kRadiusImageSize = 336.0f;
constexpr float kPulseGrowth = 1.125f;
constexpr math::Point4 kRangeRing{0.71f, 0.63f, 0.31f, 1.0f};
constexpr math::Point4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The ink of the art's outlines, a little see-through: a price's plate.
constexpr math::Point4 kPricePlate{0.05f, 0.06f, 0.1f, 0.75f};

// 36 straight pieces.
void DrawCircle(render::Graphics& graphics, float x, float y, float r) {
  for (int k = 1; k <= kCircleSegments; ++k) {
    const float from = kCircleSegmentDegrees * static_cast<float>(k - 1) * kMenuDegreesToRadians;
    const float to = kCircleSegmentDegrees * static_cast<float>(k) * kMenuDegreesToRadians;
    graphics.DrawLine({x + r * std::cos(from), y + r * std::sin(from)}, {x + r * std::cos(to), y + r * std::sin(to)});
  }
}

// A spot without a range factor leaves the reach as it is, as for the
// tower that stands on it.
float RangeFactor(const KpFrameEntry& spotImage) {
  const KpSpot* spot = spotImage.spot;
  const float factor = spot && spot->properties ? spot->properties->getFloat("radius_mult") : 0.0f;
  return factor != 0.0f ? factor : 1.0f;
}

const KpMenuItem* ItemWithId(const KpTowerMenu& menu, int id) {
  for (const std::unique_ptr<KpMenuItem>& item : menu.items)
    if (item->id == id) return item.get();
  return nullptr;
}

// The diameter the preview shows: the hovered tower's or tier's, else the
// tower's own; none for the other menus and a build menu with no choice
// under the pointer.
std::optional<float> PreviewRange(const KpTowerMenu& menu) {
  if (menu.kind == KpTowerMenu::kBuild) {
    const KpMenuItem* hovered = menu.hoverId > 0 ? ItemWithId(menu, menu.hoverId) : nullptr;
    if (hovered && hovered->proto) return hovered->proto->range;
    return std::nullopt;
  }
  if (menu.kind != KpTowerMenu::kTower || !menu.tower) return std::nullopt;
  if (menu.hoverItem && menu.hoverItem->proto) return menu.hoverItem->proto->range;
  KpMap* map = RunningGameMap();
  const KpProto* tierProto = menu.tower->getTierProto();
  if (!map || !tierProto) return std::nullopt;
  if (const std::unique_ptr<KpProto> upgraded = map->upgradedProto(tierProto->id)) return upgraded->range;
  return tierProto->range;
}

void DrawItemPictures(render::Graphics& graphics, const MenuItemPictures& pictures, MenuPoint at, float angle) {
  DrawCentred(graphics, pictures.face, at.x, at.y);
  if (pictures.face) {
    const float halfWidth = static_cast<float>(pictures.face->GetWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(pictures.face->GetHeight()) * 0.5f;
    const int count = static_cast<int>(pictures.tiersOnTheWay.size());
    for (int i = 0; i < count; ++i) {
      render::Image* badge = pictures.tiersOnTheWay[static_cast<std::size_t>(i)];
      if (!badge) continue;
      const float badgeHalf = static_cast<float>(badge->GetWidth()) * 0.5f * kTierOnTheWayScale;
      const MenuBadgePlace place =
          TierOnTheWayPlace(i, count, halfWidth, halfHeight, badgeHalf, AbilityMarksAbove(angle));
      DrawCentred(graphics, badge, at.x + place.x, at.y + place.y, kTierOnTheWayScale);
    }
  }
  const int count = static_cast<int>(pictures.marks.size());
  for (int j = 0; j < count; ++j) {
    const MenuPoint offset = AbilityMarkOffset(j, count, angle);
    DrawCentred(graphics, pictures.marks[static_cast<std::size_t>(j)], at.x + offset.x, at.y + offset.y);
  }
}

}  // namespace

// Both rings pulse the same way: one that grows from the centre to a little
// past the reach once a second, fading as it goes.
void KpTowerMenu::drawRangePreview(render::Graphics& graphics) {
  if (phase == kClosing || !spotEntry) return;
  const std::optional<float> range = PreviewRange(*this);
  KpMap* map = RunningGameMap();
  if (!range || !map) return;
  const float factor = RangeFactor(*spotEntry);
  const float x = spotEntry->x + spotEntry->width * 0.5f;
  const float y = spotEntry->y + spotEntry->height * 0.5f;
  const float reach = *range * factor * 0.5f;
  graphics.SetColor(kWhite);
  DrawCentred(graphics, map->radiusIcon, x, y, *range / kRadiusImageSize * factor);
  graphics.SetColor(kRangeRing);
  DrawCircle(graphics, x, y, reach);
  const float pulse = phaseTime - std::floor(phaseTime);
  graphics.SetColorRGBA(0.0f, 0.36f, 0.125f, 1.0f - pulse);
  DrawCircle(graphics, x, y, reach * kPulseGrowth * pulse);
  graphics.SetColor(kWhite);
}

void KpTowerMenu::drawUnderHud(render::Graphics& graphics) {
  if (!isOpen) return;
  drawRangePreview(graphics);
  if (tower && phase != kClosing) tower->drawInMenu(graphics);
}

void KpTowerMenu::draw(render::Graphics& graphics) {
  if (!isOpen) return;
  const float scale = openScale();
  KpMap* map = RunningGameMap();
  if (!map || !map->wallet) return;
  const int money = map->wallet->money;
  const int gems = map->wallet->gems;
  if (render::Font* font = LoadedGameFont(GameFont::kMain32b)) graphics.SetFont(font);
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    const MenuPoint at = itemPlace(*item);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, scale);
    DrawItemPictures(graphics, ItemPictures(*map, *this, *item), at, item->angle);
    if (const std::optional<MenuPriceLabel> label = priceLabel(*item, money, gems)) {
      const MenuPoint labelAt = labelPlace(*item);
      const MenuBox& plate = item->priceBox;
      graphics.SetColor(kPricePlate);
      graphics.FillRect(
          {labelAt.x + plate.left, labelAt.y + plate.top, plate.right - plate.left, plate.bottom - plate.top});
      graphics.SetColor(label->colour);
      DrawOnDarkRim(graphics, kPriceRimWidth, [&](float dx, float dy) {
        math::Transform2D placement;
        placement.Translate(labelAt.x + dx, labelAt.y + dy);
        item->priceRichText->draw(&graphics, placement);
      });
    }
    graphics.SetColor(kWhite);
  }
}
