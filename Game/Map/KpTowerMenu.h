#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Base/NoCopy.h"
#include "Game/Map/KpTowerMenuLayout.h"

namespace render {
class Graphics;
class Image;
}  // namespace render

class AttributedString;
class KpFrameEntry;
class KpMap;
class KpProto;
class KpTower;

// The coins the cheapest choice that improves the standing tower asks in its
// menu: a level-up, or a tier with the tiers between; none when the menu
// offers none.
std::optional<int> CheapestImprovement(const KpTower& tower);

// One choice of the radial tower menu: a tower to build, the spot to buy,
// selling, a level-up or a tier to upgrade to.
class KpMenuItem : base::NoCopy {
 public:
  KpMenuItem();
  ~KpMenuItem();

  // The picture of the item's prototype; not owned, null for none.
  render::Image* icon = nullptr;
  // "ui/context_money" and "ui/context_gem" of "kp/ui", drawn for '$' and
  // '#' in the price.
  render::Image* moneyIcon = nullptr;
  render::Image* gemIcon = nullptr;
  std::unique_ptr<AttributedString> priceRichText;
  // The buy-spot item's price, such as "$120; #2"; empty for every other.
  std::string priceText;
  // The stars of the tiers a tier's price pays for on the way, lowest
  // first: the item shows their badges. Empty for the next tier and for
  // every other item.
  std::vector<int> tiersOnTheWay;
  // Degrees: 0 points down, 90 right, 180 up, 270 left.
  float angle = 0.0f;
  // What the item stands for: a prototype id (build), 1 (buy, level-up), 0
  // (sell) or a tier's level id (upgrade).
  int id = 0;
  // Its place among the menu's items, from 1; 0 for selling.
  int slot = 0;
  float price = 0.0f;
  // Where the price stands from the icon, once the menu has laid out its
  // prices; the price moves with its icon as the ring opens and closes.
  MenuPoint labelOffset;
  // The plate the price is drawn on, from where the price is drawn, once
  // laid out; a press on it is a press on the item.
  MenuBox priceBox;
  // A copy of the prototype the item offers, with the bought upgrades
  // applied: a reload of the sheets never pulls it away under the menu.
  std::unique_ptr<KpProto> proto;
};

// The ring of choices that opens around a build spot or a tower. The map
// holds at most one; it opens and closes over 0.2 s each, answers presses
// only while open, and the map's drawing deletes it once it has closed.
class KpTowerMenu : base::NoCopy {
 public:
  enum Kind { kTower = 0, kBuild = 1, kBuySpot = 2, kLevelUp = 3 };
  enum Phase { kOpening = 0, kOpen = 2, kClosing = 3 };
  static constexpr float kPhaseSeconds = 0.2f;
  static constexpr float kRadius = 80.0f;
  // Near a screen edge the ring is this much wider.
  static constexpr float kEdgeRadiusFactor = 1.3f;
  static constexpr float kItemHitRadius = 32.0f;
  // The id of the item that sells the menu's tower.
  static constexpr int kSellId = 0;
  // The id of the mark a tower with no tier left to take shows where its
  // next tier would stand: no choice, so no press finds it.
  static constexpr int kMaxedId = -2;

  // Plays "context_in"; the opener fills the menu.
  KpTowerMenu();
  // A menu that no player opened: it plays nothing and tells the tutorial
  // nothing.
  struct Unheard {};
  explicit KpTowerMenu(Unheard);
  ~KpTowerMenu();

  // The top-level towers unlocked for the level, each with its upgraded
  // price, on the upper half of the ring.
  void openBuildMenu(int spotIndex, KpFrameEntry* spotImage);
  // The one item that buys the spot, priced in money and gems.
  void openBuySpotMenu(KpFrameEntry* spotImage);
  // Selling, and the level-up or the tiers the tower may reach, each tier
  // priced with the tiers between. A gold tower pays its income as it earns
  // it, so there is never gathered gold to pay out here.
  void openTowerMenu(KpTower* tower);

  KpMenuItem* addItem(int slot, int id);
  // The id of the item within kItemHitRadius of the map point, -1 for none;
  // only an open menu answers.
  int itemAt(int x, int y);
  // Whether the map point lies on an icon or a price, where the ring shows
  // it now or where it stands open, whatever the phase: a press there is the
  // menu's alone, even while it opens or closes.
  bool covers(int x, int y) const;
  float priceOf(int id) const;
  // The whole coins the item asks, as its price shows them: a level-up its
  // tier's cost.
  int coinsAsked(const KpMenuItem& item) const;
  // Starts the closing animation once.
  void close();
  // The phases advance on the unscaled frame time and the items take their
  // places; a menu without items marks itself closed.
  void update(float dt);

  // The range preview and the tower, drawn with the level under the HUD: a
  // wide reach never covers the HUD's buttons.
  void drawUnderHud(render::Graphics& graphics);
  // Each item with its ability marks and price, over the HUD.
  void draw(render::Graphics& graphics);
  // The reach of the tower or the hovered choice around the spot.
  void drawRangePreview(render::Graphics& graphics);

  // A centre this near a screen edge turns the ring into a half circle
  // facing away from it, 1.3 times as wide.
  bool nearEdge() const;
  // The distance of the items from the centre once the ring is open: the
  // edge rule's until the first layout chose the ring.
  float ringRadius() const;
  // How far the ring has opened, 0 to 1: the items' distance and alpha.
  float openScale() const;
  // Lays the items and prices out among the running game's HUD, screen
  // edges and wave faces (MenuKeepOut).
  void layOut();
  // The first time: gives every item its angle on the arc (near an edge the
  // half circle facing away from it), turns a tower's ring so that its sale
  // stands straight below the tower, and keeps the ring clear of the
  // keep-out boxes (KeptClearLayout), each price on a plate outward from its
  // icon. The menu keeps that layout while it lasts: an item never runs from
  // the pointer, and the same menu opened again in the same place is laid
  // out the same way.
  void layOutAround(const std::vector<MenuBox>& keepOut = {});
  // Where the item's icon stands now, and its price label.
  MenuPoint itemPlace(const KpMenuItem& item) const;
  MenuPoint labelPlace(const KpMenuItem& item) const;
  // What the item's icon and its price cover, in map units, with the ring
  // that far from the centre: ringRadius() once open, times openScale()
  // while it opens or closes. The icon's is the square round its hit circle;
  // an item without a price has none.
  MenuBox iconBoxAt(const KpMenuItem& item, float reach) const;
  std::optional<MenuBox> priceBoxAt(const KpMenuItem& item, float reach) const;
  // What each of its ability marks covers, as the running map draws them.
  std::vector<MenuBox> markBoxesAt(const KpMenuItem& item, float reach) const;
  // The icons, marks and prices where they show now.
  std::vector<MenuBox> shownBoxes() const;
  // The price the item shows; none for the sell item.
  std::optional<base::WString> priceText(const KpMenuItem& item) const;
  // The price and its colour for that money and those gems.
  std::optional<MenuPriceLabel> priceLabel(const KpMenuItem& item, int money, int gems) const;

  std::vector<std::unique_ptr<KpMenuItem>> items;
  int phase = kOpening;
  float phaseTime = 0.0f;
  bool edgeLayoutDone = false;
  int kind = kBuild;
  // The item under the pointer, -1 for none.
  int hoverId = -1;
  // The item the last hit test found; not owned.
  KpMenuItem* hoverItem = nullptr;
  // Not owned.
  KpTower* tower = nullptr;
  KpFrameEntry* spotEntry = nullptr;
  float arcStart = 0.0f;
  float arcEnd = 360.0f;
  float radius = kRadius;
  // Set by the first layout, which chose the ring the items keep; the
  // ring's radius as a factor of radius: 1.3 near an edge, or wider where
  // its items cannot keep clear at that radius.
  bool laidOut = false;
  float chosenFactor = 1.0f;
  float centreX = 0.0f;
  float centreY = 0.0f;
  // What the fully open menu covers with its icons, ability marks and
  // price plates, in map units from its centre.
  MenuBox footprint;
  // Cleared once the closing animation has ended; the map then deletes it.
  bool isOpen = true;

 private:
  // The items on the arc, or the half circle near an edge, before any
  // turn away from what they would cover.
  void layOutOnArc();
  // The first item whose icon lies within kItemHitRadius of the point, else
  // the first whose price covers it, with the ring that far from the
  // centre; the "Max" of a tower grown to its top only when asked.
  KpMenuItem* itemUnder(float x, float y, float reach, bool withMaxedMark) const;
};
