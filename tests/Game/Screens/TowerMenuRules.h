#pragma once

// The rules a tower menu keeps so that a reader cannot take a price for
// another item's, measured on the menu as it is drawn: the box of each icon
// and ability mark picture where the drawing puts it, the box of each glyph
// of each price as the font lays it out, with its dark rim, the HUD, the
// next wave's faces and the design area. The bounds are set by the rules,
// not by what the menus show.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/Support/PointerScenario.h"

class HUD;
class KpMap;
class KpTowerMenu;

namespace screens_test {

using testing_support::DesignPoint;

// A box of the screen in design units, named for the messages.
struct NamedBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  std::string name;

  bool Overlaps(const NamedBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  std::string Text() const;
};

// How far apart two boxes stand: their widest gap along x or y; below 0 by
// the depth of their overlap along its shallower axis.
float Separation(const NamedBox& a, const NamedBox& b);
// The shortest distance between them; 0 where they touch or overlap.
float Gap(const NamedBox& a, const NamedBox& b);

// What lies past each edge of the area.
std::vector<NamedBox> Beyond(const std::array<float, 4>& area, const std::string& name);

// What the HUD shows during play, its counters, its buttons and the spell
// shelf, and each row they stand in, from its first piece to its last (a
// piece belongs to a row that holds more than half its height): a price
// between the ember counter and the buttons reads as the HUD's.
std::vector<NamedBox> HudBoxesAndRows(const HUD& hud);

// An item of the open menu as it is drawn.
struct DrawnItem {
  int id = 0;
  // The item that sells the menu's tower.
  bool sale = false;
  DesignPoint place;
  NamedBox icon;
  std::vector<NamedBox> marks;
  // Empty for an item without a price.
  std::vector<NamedBox> glyphs;
  // The plate its price is drawn on; none for an item without a price.
  std::optional<NamedBox> plate;
};
struct DrawnMenu {
  DesignPoint centre;
  // The radius the ring's rules give it: 80, or 1.3 times that near a
  // screen edge.
  float rulesRadius = 0.0f;
  std::vector<DrawnItem> items;
};
DrawnMenu ReadDrawnMenu(const KpMap& map, const KpTowerMenu& menu);
// The radius a menu's ring has by its rules, in map units.
float RulesRadius(const KpTowerMenu& menu);

// What a menu stands among: its own tower's drawn frames, the other towers'
// and the plinths the map shows, the HUD, the next wave's faces that show and
// what lies past the design area.
struct MenuScene {
  std::vector<NamedBox> ownTower;
  std::vector<NamedBox> towers;
  std::vector<NamedBox> plinths;
  std::vector<NamedBox> hud;
  std::vector<NamedBox> faces;
  std::vector<NamedBox> beyond;
};
MenuScene SceneOf(const KpMap& map, const KpTowerMenu& menu, const std::vector<NamedBox>& hud);

// The next wave's faces the map shows, where a press calls the wave.
std::vector<NamedBox> WaveFaces(const KpMap& map);

// The rules, each a row of the check.
enum MenuRule : std::size_t {
  // Degrees between the ray from the menu's centre through an icon and the
  // way from the icon to the middle of its price's glyphs.
  kLeanOffTheRay,
  // From an icon's edge to the nearest glyph of its price.
  kGlyphFromItsIcon,
  // How many times farther the price's glyphs stand from any other icon's
  // edge than its nearest glyph from its own icon's.
  kPriceNearerItsIcon,
  // From the middle of an ability mark: the nearest other icon's edge less
  // its own icon's.
  kMarkNearerItsIcon,
  // The separations: below 0 where the two overlap.
  kPriceFromPrice,
  kPriceFromAnItem,
  kItemFromItem,
  kMenuFromTheHud,
  kMenuFromTheWaveFaces,
  kMenuInsideTheDesignArea,
  // Degrees between straight down and the way from the menu's centre, its
  // tower, to the icon of the sale.
  kSaleOffDown,
  // The farthest icon from the centre over the radius the ring's rules give
  // it: 80, or 1.3 times that near a screen edge.
  kRingReach,
  kMenuRules,
};

struct MenuRuleRow {
  const char* name;
  // The picture of the worst menu by the rule is named after this.
  const char* pictureName;
  // The worst value is the highest, else the lowest.
  bool highestIsWorst;
  // The value a menu may reach and not pass.
  float bound;
  // Where the check finds that no ring could keep the rule, it gives way.
  bool mayGiveWay;
};
extern const std::array<MenuRuleRow, kMenuRules> kMenuRuleRows;

// Each rule's worst value on one menu, and what it was measured between.
struct MenuMeasures {
  std::array<float, kMenuRules> values{};
  std::array<std::string, kMenuRules> what;
};
MenuMeasures MeasureMenu(const DrawnMenu& menu, const MenuScene& scene);

// Whether the value keeps the rule's bound.
bool Keeps(MenuRule rule, float value);

// Whether an icon, mark or glyph of the menu lies over one of the boxes.
bool Covers(const DrawnMenu& menu, const std::vector<NamedBox>& boxes);

// The box of the sale's icon, as the drawing would draw it straight below
// the menu's centre at that distance in map units; none for a menu without
// a sale.
std::optional<NamedBox> SaleIconBelow(const KpMap& map, const KpTowerMenu& menu, float distance);

}  // namespace screens_test
