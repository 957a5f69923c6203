#include "tests/Game/Screens/TowerMenuRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "Core/Base/MathRect.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Image.h"
#include "Game/Data/DesignArea.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MenuItemPictures.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpTower.h"
#include "tests/Support/MapPoints.h"

namespace screens_test {

using testing_support::DesignOf;

namespace {

constexpr float kFar = 100000.0f;
constexpr float kDegreesPerRadian = 180.0f / 3.14159265f;
// Float rounding a rule lets pass.
constexpr float kRounding = 0.01f;

NamedBox Around(DesignPoint centre, float halfWidth, float halfHeight, std::string name) {
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight, std::move(name)};
}

// A box of map units on the screen.
NamedBox OnScreen(const KpMap& map, const math::Rect& box, std::string name) {
  const DesignPoint topLeft = DesignOf(map, box.x, box.y);
  const DesignPoint bottomRight = DesignOf(map, box.x + box.width, box.y + box.height);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, std::move(name)};
}

NamedBox PictureAt(const KpMap& map, const render::Image* picture, DesignPoint at, float fallbackHalf,
                   std::string name) {
  const float halfWidth = picture ? static_cast<float>(picture->GetWidth()) * 0.5f : fallbackHalf;
  const float halfHeight = picture ? static_cast<float>(picture->GetHeight()) * 0.5f : fallbackHalf;
  return Around(at, halfWidth * map.mapScale, halfHeight * map.mapScale, std::move(name));
}

// The icon and marks of the item drawn at that angle and distance.
void AddItemPictures(const KpMap& map, const KpTowerMenu& menu, const KpMenuItem& item, float angle, float distance,
                     DrawnItem& drawn) {
  const MenuItemPictures pictures = ItemPictures(map, menu, item);
  const std::string name = "item " + std::to_string(item.id);
  const MenuPoint place = PointOnMenuRing(menu.centreX, menu.centreY, angle, distance);
  drawn.place = DesignOf(map, place.x, place.y);
  drawn.icon = PictureAt(map, pictures.face, drawn.place, KpTowerMenu::kItemHitRadius, name + " icon");
  const int count = static_cast<int>(pictures.marks.size());
  for (int j = 0; j < count; ++j) {
    const MenuPoint offset = AbilityMarkOffset(j, count, angle);
    const DesignPoint at = DesignOf(map, place.x + offset.x, place.y + offset.y);
    drawn.marks.push_back(
        PictureAt(map, pictures.marks[static_cast<std::size_t>(j)], at, kAbilityMarkHalf, name + " mark"));
  }
}

struct Nearest {
  float value = std::numeric_limits<float>::max();
  std::string what;

  void Take(float candidate, const NamedBox& a, const NamedBox& b) {
    if (candidate >= value) return;
    value = candidate;
    what = a.Text() + " and " + b.Text();
  }
};

void NearestOf(const std::vector<NamedBox>& pieces, const std::vector<NamedBox>& others, Nearest& nearest) {
  for (const NamedBox& piece : pieces)
    for (const NamedBox& other : others) nearest.Take(Separation(piece, other), piece, other);
}

}  // namespace

const std::array<MenuRuleRow, kMenuRules> kMenuRuleRows = {{
    {"price leans off its icon's ray (degrees)", "price_lean", true, 30.0f, false},
    {"nearest glyph from its icon's edge", "price_gap", true, 10.0f, false},
    {"price from another price", "price_by_price", false, 0.0f, false},
    {"price from an icon or mark", "price_by_item", false, 0.0f, false},
    {"item from another item", "item_by_item", false, 0.0f, false},
    {"menu from its own tower", "own_tower", false, 0.0f, false},
    {"menu from other towers", "other_towers", false, 0.0f, true},
    {"menu from the plinths", "plinths", false, 0.0f, true},
    {"menu from the HUD", "hud", false, 0.0f, false},
    {"menu inside the design area", "design_area", false, 0.0f, false},
    {"ring's radius over its rules' radius", "widest_ring", true, 1.0f, true},
}};

std::string NamedBox::Text() const {
  char text[160];
  std::snprintf(text, sizeof text, "%s (%.0f,%.0f)-(%.0f,%.0f)", name.c_str(), left, top, right, bottom);
  return text;
}

float Separation(const NamedBox& a, const NamedBox& b) {
  return std::max({b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom});
}

float Gap(const NamedBox& a, const NamedBox& b) {
  const float x = std::max({0.0f, b.left - a.right, a.left - b.right});
  const float y = std::max({0.0f, b.top - a.bottom, a.top - b.bottom});
  return std::hypot(x, y);
}

std::vector<NamedBox> Beyond(const std::array<float, 4>& area, const std::string& name) {
  const auto& [x, y, width, height] = area;
  return {{-kFar, -kFar, x, kFar, "past the " + name + "'s left edge"},
          {x + width, -kFar, kFar, kFar, "past the " + name + "'s right edge"},
          {-kFar, -kFar, kFar, y, "past the " + name + "'s top edge"},
          {-kFar, y + height, kFar, kFar, "past the " + name + "'s bottom edge"}};
}

std::vector<NamedBox> HudBoxesAndRows(const HUD& hud) {
  std::vector<NamedBox> boxes;
  const auto add = [&](const KpFrameEntry& frame, const std::string& kind) {
    boxes.push_back({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height,
                     kind + " " + base::ToNarrow(frame.name, base::kEncodingUtf8)});
  };
  for (const auto& image : hud.images)
    if (image->visible && image->image) add(*image, "HUD picture");
  for (const auto& button : hud.buttons)
    if (button->visible) add(*button, "HUD button");
  for (const auto& spell : hud.spellFrames) add(*spell, "spell button");
  std::vector<NamedBox> pieces = boxes;
  std::sort(pieces.begin(), pieces.end(), [](const NamedBox& a, const NamedBox& b) { return a.top < b.top; });
  std::vector<NamedBox> rows;
  for (const NamedBox& piece : pieces) {
    if (!rows.empty() && std::min(piece.bottom, rows.back().bottom) - piece.top > (piece.bottom - piece.top) / 2.0f) {
      NamedBox& row = rows.back();
      row = {std::min(row.left, piece.left), row.top, std::max(row.right, piece.right),
             std::max(row.bottom, piece.bottom), "HUD row"};
    } else {
      rows.push_back({piece.left, piece.top, piece.right, piece.bottom, "HUD row"});
    }
  }
  boxes.insert(boxes.end(), rows.begin(), rows.end());
  return boxes;
}

DrawnMenu ReadDrawnMenu(const KpMap& map, const KpTowerMenu& menu) {
  DrawnMenu drawn;
  drawn.centre = DesignOf(map, menu.centreX, menu.centreY);
  drawn.radius = menu.ringRadius() * menu.openScale() * map.mapScale;
  drawn.rulesRadius = KpTowerMenu::kRadius * (menu.nearEdge() ? KpTowerMenu::kEdgeRadiusFactor : 1.0f) * map.mapScale;
  for (const std::unique_ptr<KpMenuItem>& item : menu.items) {
    DrawnItem shown;
    shown.id = item->id;
    AddItemPictures(map, menu, *item, item->angle, menu.ringRadius() * menu.openScale(), shown);
    if (menu.priceText(*item)) {
      const MenuPoint label = menu.labelPlace(*item);
      const std::string name = "item " + std::to_string(item->id) + " price \"" +
                               base::ToNarrow(item->priceRichText->text(), base::kEncodingUtf8) + "\" glyph";
      for (const math::Rect& glyph : item->priceRichText->drawnBoxes()) {
        const math::Rect withRim{label.x + glyph.x - kPriceRimWidth, label.y + glyph.y - kPriceRimWidth,
                                 glyph.width + 2.0f * kPriceRimWidth, glyph.height + 2.0f * kPriceRimWidth};
        shown.glyphs.push_back(OnScreen(map, withRim, name));
      }
    }
    drawn.items.push_back(std::move(shown));
  }
  return drawn;
}

MenuScene SceneOf(const KpMap& map, const KpTowerMenu& menu, const std::vector<NamedBox>& hud) {
  MenuScene scene;
  for (const KpTower* tower : map.towers) {
    const std::optional<math::Rect> shown = tower->shownBox();
    if (!shown) continue;
    const DesignPoint at = DesignOf(map, tower->x, tower->y);
    const std::string name =
        "the tower at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
    (tower == menu.tower ? scene.ownTower : scene.towers).push_back(OnScreen(map, *shown, name));
  }
  for (const KpFrameEntry* spot : map.mapImages->spotFrames()) {
    if (!spot->visible) continue;
    scene.plinths.push_back(OnScreen(map, {spot->x, spot->y, spot->width, spot->height},
                                     "the plinth " + base::ToNarrow(spot->name, base::kEncodingUtf8)));
  }
  scene.hud = hud;
  scene.beyond = Beyond({0.0f, 0.0f, kDesignWidth, kDesignHeight}, "design area");
  return scene;
}

MenuMeasures MeasureMenu(const DrawnMenu& menu, const MenuScene& scene) {
  std::array<Nearest, kMenuRules> nearest;
  MenuMeasures measures;
  std::vector<NamedBox> everything;
  float lean = 0.0f;
  float glyphGap = 0.0f;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const DrawnItem& item = menu.items[i];
    everything.push_back(item.icon);
    everything.insert(everything.end(), item.marks.begin(), item.marks.end());
    everything.insert(everything.end(), item.glyphs.begin(), item.glyphs.end());
    if (!item.glyphs.empty()) {
      NamedBox whole = item.glyphs.front();
      for (const NamedBox& glyph : item.glyphs) {
        whole.left = std::min(whole.left, glyph.left);
        whole.top = std::min(whole.top, glyph.top);
        whole.right = std::max(whole.right, glyph.right);
        whole.bottom = std::max(whole.bottom, glyph.bottom);
      }
      const float rayX = item.place.x - menu.centre.x;
      const float rayY = item.place.y - menu.centre.y;
      const float priceX = (whole.left + whole.right) * 0.5f - item.place.x;
      const float priceY = (whole.top + whole.bottom) * 0.5f - item.place.y;
      const float cosine = std::clamp(
          (rayX * priceX + rayY * priceY) / (std::hypot(rayX, rayY) * std::hypot(priceX, priceY)), -1.0f, 1.0f);
      const float degrees = std::acos(cosine) * kDegreesPerRadian;
      if (degrees >= lean) {
        lean = degrees;
        measures.what[kLeanOffTheRay] = whole.name;
      }
      float gap = std::numeric_limits<float>::max();
      for (const NamedBox& glyph : item.glyphs) gap = std::min(gap, Gap(glyph, item.icon));
      if (gap >= glyphGap) {
        glyphGap = gap;
        measures.what[kGlyphFromItsIcon] = whole.name;
      }
    }
    for (std::size_t j = 0; j < menu.items.size(); ++j) {
      const DrawnItem& other = menu.items[j];
      std::vector<NamedBox> otherPieces = other.marks;
      otherPieces.push_back(other.icon);
      NearestOf(item.glyphs, otherPieces, nearest[kPriceFromAnItem]);
      if (j <= i) continue;
      NearestOf(item.glyphs, other.glyphs, nearest[kPriceFromPrice]);
      std::vector<NamedBox> pieces = item.marks;
      pieces.push_back(item.icon);
      NearestOf(pieces, otherPieces, nearest[kItemFromItem]);
    }
  }
  NearestOf(everything, scene.ownTower, nearest[kMenuFromItsTower]);
  NearestOf(everything, scene.towers, nearest[kMenuFromOtherTowers]);
  NearestOf(everything, scene.plinths, nearest[kMenuFromPlinths]);
  NearestOf(everything, scene.hud, nearest[kMenuFromTheHud]);
  NearestOf(everything, scene.beyond, nearest[kMenuInsideTheDesignArea]);
  for (std::size_t rule = 0; rule < kMenuRules; ++rule) {
    measures.values[rule] = nearest[rule].value;
    if (measures.what[rule].empty()) measures.what[rule] = nearest[rule].what;
  }
  measures.values[kLeanOffTheRay] = lean;
  measures.values[kGlyphFromItsIcon] = glyphGap;
  measures.values[kRingWidening] = menu.radius / menu.rulesRadius;
  return measures;
}

bool Keeps(MenuRule rule, float value) {
  const MenuRuleRow& row = kMenuRuleRows[rule];
  return row.highestIsWorst ? value <= row.bound + kRounding : value >= row.bound - kRounding;
}

DrawnMenu TurnedDrawnMenu(const KpMap& map, const KpTowerMenu& menu, float degrees) {
  DrawnMenu drawn = ReadDrawnMenu(map, menu);
  const float radians = degrees * kMenuDegreesToRadians;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const KpMenuItem& item = *menu.items[i];
    DrawnItem turned;
    turned.id = item.id;
    AddItemPictures(map, menu, item, item.angle + degrees, menu.ringRadius(), turned);
    // The glyphs turn round the icon by as much as the icon round the centre.
    const DesignPoint from = drawn.items[i].place;
    for (const NamedBox& glyph : drawn.items[i].glyphs) {
      const float x = (glyph.left + glyph.right) * 0.5f - from.x;
      const float y = (glyph.top + glyph.bottom) * 0.5f - from.y;
      // Angles grow from down towards right: the turn of a point (x, y).
      const float turnedX = x * std::cos(radians) + y * std::sin(radians);
      const float turnedY = -x * std::sin(radians) + y * std::cos(radians);
      const float dx = turned.place.x + turnedX - (glyph.left + glyph.right) * 0.5f;
      const float dy = turned.place.y + turnedY - (glyph.top + glyph.bottom) * 0.5f;
      turned.glyphs.push_back({glyph.left + dx, glyph.top + dy, glyph.right + dx, glyph.bottom + dy, glyph.name});
    }
    drawn.items[i] = std::move(turned);
  }
  return drawn;
}

std::vector<std::vector<NamedBox>> RulesRingPieces(const KpMap& map, const KpTowerMenu& menu, float degrees) {
  const float rulesRadius = KpTowerMenu::kRadius * (menu.nearEdge() ? KpTowerMenu::kEdgeRadiusFactor : 1.0f);
  const float step = 360.0f / static_cast<float>(std::max<std::size_t>(menu.items.size(), 1));
  std::vector<std::vector<NamedBox>> items;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    DrawnItem turned;
    AddItemPictures(map, menu, *menu.items[i], static_cast<float>(i) * step + degrees, rulesRadius, turned);
    items.push_back(turned.marks);
    items.back().push_back(turned.icon);
  }
  return items;
}

}  // namespace screens_test
