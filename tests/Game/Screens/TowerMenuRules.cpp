/*
 * Checks a tower menu's layout, as drawn, against a fixed table of rules. ReadDrawnMenu turns each
 * menu item into design-space boxes: its icon, its ability marks, its price glyphs and its price
 * plate. SceneOf, fed by HudBoxesAndRows, gathers what the menu must keep clear of: towers,
 * plinths, the HUD, the next wave's faces, and four boxes that fill everything outside the design
 * area. MeasureMenu reduces a drawn menu and a scene to one value per rule, plus the text of the
 * box or pair that set it. Keeps then judges each value against its row's bound.
 */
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
#include "Game/World/KpWaveHints.h"
#include "tests/Support/MapPoints.h"

namespace screens_test {

using testing_support::DesignOf;

namespace {

// Boxes that reach this far stand in for half-planes in Beyond.
constexpr float kFar = 100000.0f;
constexpr float kDegreesPerRadian = 180.0f / 3.14159265f;
// Float rounding a rule lets pass.
constexpr float kRounding = 0.01f;

// With zero halves this makes a point-sized box, which MeasureMenu uses for a mark's middle.
NamedBox Around(DesignPoint centre, float halfWidth, float halfHeight, std::string name) {
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight, std::move(name)};
}

// A box of map units on the screen.
NamedBox OnScreen(const KpMap& map, const math::Rect& box, std::string name) {
  // Both corners go through DesignOf, so the box's size follows the map's scale as well as its
  // position.
  const DesignPoint topLeft = DesignOf(map, box.x, box.y);
  const DesignPoint bottomRight = DesignOf(map, box.x + box.width, box.y + box.height);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, std::move(name)};
}

// Halves come from the picture's size in map units times mapScale. For example, a 40×20 picture at
// mapScale 1.5 gives halves of 30 and 15. Without a picture, fallbackHalf is used for both halves.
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
  // Each mark is placed at the item's ring point plus AbilityMarkOffset, which depends on the
  // mark's index, the mark count and the angle.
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

// Keeps the smallest candidate seen and names the pair that gave it. A tie keeps the earlier pair.
// A rule that never gets a pair keeps float max and an empty name.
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

// Keeps looks rows up by MenuRule, so their order must match that enum's indices.
const std::array<MenuRuleRow, kMenuRules> kMenuRuleRows = {{
    {"price leans off its icon's ray (degrees)", "price_lean", true, 30.0f, false},
    {"nearest glyph from its icon's edge", "price_gap", true, 10.0f, false},
    {"price from another icon over from its own (times)", "price_own_icon", false, 1.5f, false},
    {"mark from another icon less from its own", "mark_own_icon", false, 0.0f, false},
    {"price from another price", "price_by_price", false, 0.0f, false},
    {"price from an icon or mark", "price_by_item", false, 0.0f, false},
    {"item from another item", "item_by_item", false, 0.0f, false},
    {"menu from the HUD", "hud", false, 0.0f, false},
    {"menu from the next wave's faces", "wave_faces", false, 0.0f, false},
    {"menu inside the design area", "design_area", false, 0.0f, false},
    {"sale off straight down (degrees)", "sale", true, 15.0f, true},
    {"farthest icon over the rules' radius", "ring_reach", true, 1.6f, false},
}};

std::string NamedBox::Text() const {
  // snprintf cuts the text at 159 characters. Coordinates are rounded to whole numbers.
  char text[160];
  std::snprintf(text, sizeof text, "%s (%.0f,%.0f)-(%.0f,%.0f)", name.c_str(), left, top, right, bottom);
  return text;
}

float Separation(const NamedBox& a, const NamedBox& b) {
  // This is the largest of the four signed edge gaps. It is positive when the boxes are apart on
  // either axis and negative when they overlap. For example, a.right 10 and b.left 14 give 4,
  // while overlaps of 3 in x and 5 in y give −3.
  return std::max({b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom});
}

float Gap(const NamedBox& a, const NamedBox& b) {
  // Gives the straight-line distance between the boxes, or zero when they touch or overlap. For
  // example, apart by 3 in x and 4 in y gives 5.
  const float x = std::max({0.0f, b.left - a.right, a.left - b.right});
  const float y = std::max({0.0f, b.top - a.bottom, a.top - b.bottom});
  return std::hypot(x, y);
}

// The four boxes together cover everything outside the area. Separation from them is negative once
// a piece crosses an edge.
std::vector<NamedBox> Beyond(const std::array<float, 4>& area, const std::string& name) {
  const auto& [x, y, width, height] = area;
  return {{-kFar, -kFar, x, kFar, "past the " + name + "'s left edge"},
          {x + width, -kFar, kFar, kFar, "past the " + name + "'s right edge"},
          {-kFar, -kFar, kFar, y, "past the " + name + "'s top edge"},
          {-kFar, y + height, kFar, kFar, "past the " + name + "'s bottom edge"}};
}

// Collects visible HUD pictures that have an image, visible buttons, and every spell frame. It
// then adds merged row boxes, so the gaps between pieces on one row also count as HUD.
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
  // The pieces are sorted in a copy, so the returned boxes keep their gathering order ahead of the
  // rows.
  std::vector<NamedBox> pieces = boxes;
  std::sort(pieces.begin(), pieces.end(), [](const NamedBox& a, const NamedBox& b) { return a.top < b.top; });
  std::vector<NamedBox> rows;
  for (const NamedBox& piece : pieces) {
    // A piece joins the last row when the stretch from its top to the lower of the two bottoms is
    // more than half its height. For example, a row spanning 0–40 and a piece spanning 10–50
    // overlap by 30, which is more than 20, so the row grows to 0–50.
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

float RulesRadius(const KpTowerMenu& menu) {
  // Menus where nearEdge() holds are judged against a radius scaled by kEdgeRadiusFactor.
  return KpTowerMenu::kRadius * (menu.nearEdge() ? KpTowerMenu::kEdgeRadiusFactor : 1.0f);
}

DrawnMenu ReadDrawnMenu(const KpMap& map, const KpTowerMenu& menu) {
  DrawnMenu drawn;
  drawn.centre = DesignOf(map, menu.centreX, menu.centreY);
  // The radius is in design units here, to match the item places that MeasureMenu divides by it.
  drawn.rulesRadius = RulesRadius(menu) * map.mapScale;
  for (const std::unique_ptr<KpMenuItem>& item : menu.items) {
    DrawnItem shown;
    shown.id = item->id;
    // An item counts as the sale only on a tower's menu, with the sell id and no proto.
    shown.sale = menu.tower && item->id == KpTowerMenu::kSellId && !item->proto;
    // The ring distance is scaled by openScale(), so a menu that is still opening is measured as
    // it is drawn.
    AddItemPictures(map, menu, *item, item->angle, menu.ringRadius() * menu.openScale(), shown);
    if (menu.priceText(*item)) {
      const MenuPoint label = menu.labelPlace(*item);
      const std::string name = "item " + std::to_string(item->id) + " price \"" +
                               base::ToNarrow(item->priceRichText->text(), base::kEncodingUtf8) + "\" glyph";
      for (const math::Rect& glyph : item->priceRichText->drawnBoxes()) {
        // Each glyph is grown by kPriceRimWidth on every side and shifted by the label's place.
        const math::Rect withRim{label.x + glyph.x - kPriceRimWidth, label.y + glyph.y - kPriceRimWidth,
                                 glyph.width + 2.0f * kPriceRimWidth, glyph.height + 2.0f * kPriceRimWidth};
        shown.glyphs.push_back(OnScreen(map, withRim, name));
      }
      const MenuBox& plate = item->priceBox;
      shown.plate =
          OnScreen(map, {label.x + plate.left, label.y + plate.top, plate.right - plate.left, plate.bottom - plate.top},
                   "item " + std::to_string(item->id) + " price plate");
    }
    drawn.items.push_back(std::move(shown));
  }
  return drawn;
}

MenuScene SceneOf(const KpMap& map, const KpTowerMenu& menu, const std::vector<NamedBox>& hud) {
  MenuScene scene;
  for (const KpTower* tower : map.towers) {
    // Towers without a shownBox are skipped. The menu's own tower is kept apart from the others.
    const std::optional<math::Rect> shown = tower->shownBox();
    if (!shown) continue;
    const DesignPoint at = DesignOf(map, tower->x, tower->y);
    const std::string name =
        "the tower at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
    (tower == menu.tower ? scene.ownTower : scene.towers).push_back(OnScreen(map, *shown, name));
  }
  for (const KpFrameEntry* spot : map.mapImages->spotFrames()) {
    // Hidden plinths are skipped.
    if (!spot->visible) continue;
    scene.plinths.push_back(OnScreen(map, {spot->x, spot->y, spot->width, spot->height},
                                     "the plinth " + base::ToNarrow(spot->name, base::kEncodingUtf8)));
  }
  scene.hud = hud;
  scene.faces = WaveFaces(map);
  scene.beyond = Beyond({0.0f, 0.0f, kDesignWidth, kDesignHeight}, "design area");
  return scene;
}

std::vector<NamedBox> WaveFaces(const KpMap& map) {
  std::vector<NamedBox> faces;
  // With no wave hints the list stays empty, so the wave-face rule keeps float max.
  if (!map.waveHints) return faces;
  for (const KpFrameEntry* face : map.waveHints->hints())
    faces.push_back(OnScreen(map, {face->x, face->y, face->width, face->height}, "the next wave's face"));
  return faces;
}

MenuMeasures MeasureMenu(const DrawnMenu& menu, const MenuScene& scene) {
  std::array<Nearest, kMenuRules> nearest;
  MenuMeasures measures;
  // Gathers every piece of every item, checked at the end against the HUD, the faces and the
  // design area.
  std::vector<NamedBox> everything;
  float lean = 0.0f;
  float glyphGap = 0.0f;
  float saleOff = 0.0f;
  float reach = 0.0f;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const DrawnItem& item = menu.items[i];
    everything.push_back(item.icon);
    everything.insert(everything.end(), item.marks.begin(), item.marks.end());
    everything.insert(everything.end(), item.glyphs.begin(), item.glyphs.end());
    if (item.plate) everything.push_back(*item.plate);
    const float rayX = item.place.x - menu.centre.x;
    const float rayY = item.place.y - menu.centre.y;
    // Reach is the item's distance as a share of rulesRadius. Ties go to the later item because of
    // >=.
    const float distance = std::hypot(rayX, rayY) / menu.rulesRadius;
    if (distance >= reach) {
      reach = distance;
      measures.what[kRingReach] = item.icon.Text();
    }
    if (item.sale) {
      // atan2(rayX, rayY) is zero when the item lies straight along +y from the centre. It is 90°
      // when the item lies straight to the side.
      saleOff = std::abs(std::atan2(rayX, rayY)) * kDegreesPerRadian;
      measures.what[kSaleOffDown] = item.icon.Text();
    }
    std::vector<NamedBox> otherIcons;
    for (std::size_t j = 0; j < menu.items.size(); ++j)
      if (j != i) otherIcons.push_back(menu.items[j].icon);
    for (const NamedBox& mark : item.marks) {
      // Only the mark's centre is compared. The value goes negative when that centre is nearer
      // another item's icon than its own.
      const NamedBox middle =
          Around({(mark.left + mark.right) * 0.5f, (mark.top + mark.bottom) * 0.5f}, 0.0f, 0.0f, mark.name);
      const float own = Gap(middle, item.icon);
      for (const NamedBox& icon : otherIcons) nearest[kMarkNearerItsIcon].Take(Gap(middle, icon) - own, mark, icon);
    }
    if (!item.glyphs.empty()) {
      NamedBox whole = item.glyphs.front();
      for (const NamedBox& glyph : item.glyphs) {
        whole.left = std::min(whole.left, glyph.left);
        whole.top = std::min(whole.top, glyph.top);
        whole.right = std::max(whole.right, glyph.right);
        whole.bottom = std::max(whole.bottom, glyph.bottom);
      }
      const float priceX = (whole.left + whole.right) * 0.5f - item.place.x;
      const float priceY = (whole.top + whole.bottom) * 0.5f - item.place.y;
      // Lean is the angle between the centre-to-item ray and the item-to-price line. A price
      // pointing straight outward gives 0°. The clamp keeps rounding from pushing acos past ±1.
      const float cosine = std::clamp(
          (rayX * priceX + rayY * priceY) / (std::hypot(rayX, rayY) * std::hypot(priceX, priceY)), -1.0f, 1.0f);
      const float degrees = std::acos(cosine) * kDegreesPerRadian;
      if (degrees >= lean) {
        lean = degrees;
        measures.what[kLeanOffTheRay] = whole.name;
      }
      float gap = std::numeric_limits<float>::max();
      // The nearest glyph sets the price's gap to its own icon. The largest such gap over all
      // items is the value reported.
      for (const NamedBox& glyph : item.glyphs) gap = std::min(gap, Gap(glyph, item.icon));
      if (gap >= glyphGap) {
        glyphGap = gap;
        measures.what[kGlyphFromItsIcon] = whole.name;
      }
      for (const NamedBox& glyph : item.glyphs)
        for (const NamedBox& icon : otherIcons)
          nearest[kPriceNearerItsIcon].Take(Gap(glyph, icon) / std::max(gap, kRounding), glyph, icon);
    }
    // Prices are checked against the icons and marks of every item, the price's own item included.
    // Price-to-price and item-to-item pairs only use j > i, so each pair is measured once.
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
  NearestOf(everything, scene.hud, nearest[kMenuFromTheHud]);
  NearestOf(everything, scene.faces, nearest[kMenuFromTheWaveFaces]);
  NearestOf(everything, scene.beyond, nearest[kMenuInsideTheDesignArea]);
  // Names already set by the largest-value rules are kept. Their values are overwritten just
  // below.
  for (std::size_t rule = 0; rule < kMenuRules; ++rule) {
    measures.values[rule] = nearest[rule].value;
    if (measures.what[rule].empty()) measures.what[rule] = nearest[rule].what;
  }
  measures.values[kLeanOffTheRay] = lean;
  measures.values[kGlyphFromItsIcon] = glyphGap;
  measures.values[kSaleOffDown] = saleOff;
  measures.values[kRingReach] = reach;
  return measures;
}

bool Keeps(MenuRule rule, float value) {
  const MenuRuleRow& row = kMenuRuleRows[rule];
  // A value within kRounding past the bound still passes.
  return row.highestIsWorst ? value <= row.bound + kRounding : value >= row.bound - kRounding;
}

bool Covers(const DrawnMenu& menu, const std::vector<NamedBox>& boxes) {
  // Price plates are not among the pieces tested here.
  for (const DrawnItem& item : menu.items) {
    std::vector<NamedBox> pieces = item.marks;
    pieces.push_back(item.icon);
    pieces.insert(pieces.end(), item.glyphs.begin(), item.glyphs.end());
    for (const NamedBox& piece : pieces)
      for (const NamedBox& box : boxes)
        if (piece.Overlaps(box)) return true;
  }
  return false;
}

std::optional<NamedBox> SaleIconBelow(const KpMap& map, const KpTowerMenu& menu, float distance) {
  for (const std::unique_ptr<KpMenuItem>& item : menu.items) {
    if (!menu.tower || item->id != KpTowerMenu::kSellId || item->proto) continue;
    DrawnItem drawn;
    // Lays out the sell item at angle zero and the given distance and returns its icon box. The
    // result is nullopt when the menu has no tower or no plain sell item.
    AddItemPictures(map, menu, *item, 0.0f, distance, drawn);
    return drawn.icon;
  }
  return std::nullopt;
}

}  // namespace screens_test
