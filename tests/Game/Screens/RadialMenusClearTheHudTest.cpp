// On every level of the campaign, on each of the displays players have, the
// radial menu of every spot (the build or buy menu, and the menu of each
// tower line built there at each of its levels and tiers, up to the one that
// is all it can be) keeps its icons, marks and price labels inside the design
// area, where the pointer reaches them, off the HUD's counters, buttons and
// the rows they stand in, and off the next wave's announcement as it shows
// with the menu open; it stands round its own plinth; every price stands
// beside its own icon, nearer it than any other, and clear of the icons and
// marks of its menu; the items keep off the neighbouring towers where a turn
// of the ring could; the same menu opened again, with a popup beside it and
// over other frames, is laid out the same way; the popup that tells what an
// upgrade changed stands inside the display and off the HUD; and the
// announcement keeps off the HUD and the spots. The checks are geometry:
// the menus open and take presses through the map's own handlers without
// drawing, and only the pictures are drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/Font.h"
#include "Game/Data/DesignArea.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MapDrawTexts.h"
#include "Game/Map/MenuKeepOut.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpLink.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "tests/Game/Data/CampaignLevelFiles.h"
#include "tests/Game/Screens/DisplayScenario.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

using testing_support::DesignOf;
using testing_support::DesignPoint;

// An icon of the menu is as big as the circle that answers a press on it;
// an ability mark is a small badge.
constexpr float kIconHalf = KpTowerMenu::kItemHitRadius;
constexpr float kMarkHalf = 12.0f;
// The road is stamped about 64 wide along its links; the units walk on it.
constexpr float kRoadHalfWidth = 32.0f;
constexpr int kRoadSamples = 50;
// A price touches its icon, or stands at most its own height further out.
constexpr float kPriceGap = 2.0f;
// A ring stands round its plinth; in a corner, five choices with their
// prices take a wider one.
constexpr float kWidestRing = KpTowerMenu::kRadius * 2.2f;
constexpr float kPlace = 0.5f;
// More than any tower line takes from its build to its top tier.
constexpr int kMostMenusOfALine = 12;

struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  std::string name;

  static Rect Around(DesignPoint centre, float halfWidth, float halfHeight, std::string name) {
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight, std::move(name)};
  }
  bool Overlaps(const Rect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  std::string Text() const {
    char text[96];
    std::snprintf(text, sizeof text, "%s (%.0f,%.0f)-(%.0f,%.0f)", name.c_str(), left, top, right, bottom);
    return text;
  }
};

// What the HUD shows during play: its counters, its buttons and the spell
// shelf, in design units.
std::vector<Rect> HudRects(const HUD& hud) {
  std::vector<Rect> rects;
  auto add = [&](const KpFrameEntry& frame, const std::string& kind) {
    rects.push_back({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height,
                     kind + " " + base::ToNarrow(frame.name, base::kEncodingUtf8)});
  };
  for (const auto& image : hud.images)
    if (image->visible && image->image) add(*image, "HUD picture");
  for (const auto& button : hud.buttons)
    if (button->visible) add(*button, "HUD button");
  for (const auto& spell : hud.spellFrames) add(*spell, "spell button");
  return rects;
}

// The HUD's pieces and each row they stand in, from its first piece to its
// last (a piece belongs to a row that holds more than half its height): a
// price between the ember counter and the buttons reads as the HUD's. The
// roads and towers may show between them.
std::vector<Rect> HudRectsAndRows(const HUD& hud) {
  std::vector<Rect> rects = HudRects(hud);
  std::vector<Rect> pieces = rects;
  std::sort(pieces.begin(), pieces.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
  std::vector<Rect> rows;
  for (const Rect& piece : pieces) {
    if (!rows.empty() && std::min(piece.bottom, rows.back().bottom) - piece.top > (piece.bottom - piece.top) / 2.0f) {
      Rect& row = rows.back();
      row = {std::min(row.left, piece.left), row.top, std::max(row.right, piece.right),
             std::max(row.bottom, piece.bottom), "HUD row"};
    } else {
      rows.push_back({piece.left, piece.top, piece.right, piece.bottom, "HUD row"});
    }
  }
  rects.insert(rects.end(), rows.begin(), rows.end());
  return rects;
}

// A campaign level as the level runner loads it.
struct CampaignLevel {
  std::string name;
  int mode = 1;
  int episode = 0;
  int level = 0;
};

std::vector<CampaignLevel> CampaignLevels() {
  std::vector<CampaignLevel> levels;
  for (const std::filesystem::path& file : campaign_test::CampaignLevelFiles()) {
    CampaignLevel level;
    level.mode = file.parent_path().filename() == "levels_hardcore" ? 3 : 1;
    level.name = (level.mode == 3 ? "hardcore_" : "") + file.stem().string();
    if (std::sscanf(file.filename().c_str(), "level_%d_%d.xml", &level.episode, &level.level) != 2) continue;
    --level.episode;
    --level.level;
    levels.push_back(level);
  }
  return levels;
}

class RadialMenusClearTheHudTest : public DisplayScenario {
 protected:
  // A press and its release on the point, handed to the map as the window
  // hands them, with no frame drawn.
  void ClickOnMap(DesignPoint point) {
    map().onPress(static_cast<int>(point.x), static_cast<int>(point.y));
    map().onClick(static_cast<int>(point.x), static_cast<int>(point.y));
  }
  // The menu a click on the point opens, updated until it stands open: in
  // one frame, or in several.
  KpTowerMenu* OpenMenuAt(DesignPoint point, int frames = 1) {
    map().towerMenu.reset();
    ClickOnMap(point);
    KpTowerMenu* menu = map().towerMenu.get();
    for (int frame = 0; menu && frame < frames; ++frame)
      menu->update(KpTowerMenu::kPhaseSeconds * 1.5f / static_cast<float>(frames));
    return menu;
  }

  // Where the menu put its items and prices, as a player would find them
  // again.
  struct LaidOut {
    std::vector<std::array<float, 4>> items;
    float radius = 0.0f;

    bool operator==(const LaidOut&) const = default;
  };
  static LaidOut LaidOutOf(const KpTowerMenu& menu) {
    LaidOut laidOut{{}, menu.ringRadius()};
    for (const auto& item : menu.items)
      laidOut.items.push_back({static_cast<float>(item->id), item->angle, item->labelOffset.x, item->labelOffset.y});
    return laidOut;
  }

  // The icons, marks and price labels of the open menu, laid out as its
  // drawing lays them out; each price labels the icon before it.
  struct MenuPieces {
    std::vector<Rect> all;
    // The icons and marks, each with its item's place in the menu.
    std::vector<std::pair<Rect, std::size_t>> shapes;
    std::vector<Rect> icons;
    std::vector<std::pair<Rect, Rect>> pricedIcons;
  };
  MenuPieces MenuRects(KpTowerMenu& menu, bool withPrices = true) {
    MenuPieces pieces;
    for (std::size_t index = 0; index < menu.items.size(); ++index) {
      const KpMenuItem* item = menu.items[index].get();
      const std::string itemName = "item " + std::to_string(item->id);
      const MenuPoint place = menu.itemPlace(*item);
      const DesignPoint at = DesignOf(map(), place.x, place.y);
      const Rect icon = Rect::Around(at, kIconHalf, kIconHalf, itemName + " icon");
      pieces.all.push_back(icon);
      pieces.shapes.emplace_back(icon, index);
      pieces.icons.push_back(icon);
      if (item->proto) {
        std::vector<std::string> marks;
        for (const std::string& addon : item->proto->addons)
          if (AbilityIconKey(addon)) marks.push_back(addon);
        const int count = static_cast<int>(marks.size());
        for (int mark = 0; mark < count; ++mark) {
          const MenuPoint offset = AbilityMarkOffset(mark, count);
          const Rect markRect = Rect::Around({at.x + offset.x, at.y + offset.y}, kMarkHalf, kMarkHalf,
                                             itemName + " mark " + marks[static_cast<std::size_t>(mark)]);
          pieces.all.push_back(markRect);
          pieces.shapes.emplace_back(markRect, index);
        }
      }
      const auto label = menu.priceLabel(*item, map().wallet->money, map().wallet->gems);
      if (!label || !withPrices) continue;
      // Measured in the font the price is drawn in.
      item->priceRichText->setText(label->text);
      item->priceRichText->split();
      const MenuPoint labelPlace = menu.labelPlace(*item);
      const Rect price = Rect::Around(DesignOf(map(), labelPlace.x, labelPlace.y), item->priceRichText->width() / 2.0f,
                                      item->priceRichText->height() / 2.0f,
                                      itemName + " price \"" + base::ToNarrow(label->text, base::kEncodingUtf8) + "\"");
      pieces.all.push_back(price);
      pieces.pricedIcons.emplace_back(price, icon);
    }
    return pieces;
  }

  // Every price that lies over its own icon, or over any other piece of its
  // menu: white on the pale icons, it could not be read.
  static void ExpectPricesClear(const std::string& where, const MenuPieces& pieces) {
    for (const auto& [price, icon] : pieces.pricedIcons) {
      if (price.Overlaps(icon)) ADD_FAILURE() << where << ": " << price.Text() << " lies over its own icon";
      for (const Rect& piece : pieces.all)
        if (piece.name != price.name && piece.name != icon.name && price.Overlaps(piece))
          ADD_FAILURE() << where << ": " << price.Text() << " lies over " << piece.Text();
    }
  }

  // How far the open menu strays, and where: its furthest price from its
  // own icon, its widest ring, and its nearest approach to the HUD and to
  // the next wave's announcement (below 0 where it overlaps).
  struct Worst {
    float value = 0.0f;
    std::string where;
  };
  struct Figures {
    Worst priceGap;
    Worst ring;
    Worst nearestHud{std::numeric_limits<float>::max(), {}};
    Worst nearestAnnouncement{std::numeric_limits<float>::max(), {}};
    // Prices that stand out from their icon rather than touching it, and
    // rings wider than the edge rule's.
    int pricesOut = 0;
    int widerRings = 0;
  };

  // Each check of an open menu: inside the display, off the HUD, off the
  // announcements it lets show, round its own plinth, its prices beside
  // their icons and clear of the rest, and its items off the neighbouring
  // towers where a turn of the ring keeps them off.
  void ExpectMenuClear(const std::string& where, KpTowerMenu& menu, DesignPoint plinth, const std::vector<Rect>& hud,
                       Figures& figures) {
    const MenuPieces pieces = MenuRects(menu);
    ExpectClear(where, pieces.all, Beyond({0.0f, 0.0f, kDesignWidth, kDesignHeight}, "design area"));
    ExpectClear(where, pieces.all, hud);
    ExpectClear(where, pieces.all, ShownAnnouncementRects());
    const auto nearer = [&where](Worst& nearest, float gap) {
      if (gap < nearest.value) nearest = {gap, where};
    };
    nearer(figures.nearestHud, NearestGap(pieces.all, hud));
    nearer(figures.nearestAnnouncement, NearestGap(pieces.all, AnnouncementRects()));
    ExpectPricesClear(where, pieces);
    ExpectPricesByTheirIcons(where, pieces, figures.priceGap, figures.pricesOut);
    ExpectRoundThePlinth(where, menu, plinth, figures.ring);
    if (menu.ringRadius() > KpTowerMenu::kRadius * 1.3f + kPlace) ++figures.widerRings;
    ExpectOffNeighbours(where, menu, pieces, hud);
  }

  // Each price nearer its own icon than any other, and no further from it
  // than its own height.
  static void ExpectPricesByTheirIcons(const std::string& where, const MenuPieces& pieces, Worst& worst,
                                       int& pricesOut) {
    for (const auto& [price, icon] : pieces.pricedIcons) {
      const float gap = Gap(price, icon);
      EXPECT_LE(gap, kPriceGap + (price.bottom - price.top) + kPlace)
          << where << ": " << price.Text() << " stands " << gap << " from its icon";
      if (gap > worst.value) worst = {gap, where + ": " + price.Text()};
      if (gap > kPriceGap + kPlace) ++pricesOut;
      for (const Rect& other : pieces.icons)
        if (other.name != icon.name && Gap(price, other) <= gap)
          ADD_FAILURE() << where << ": " << price.Text() << " stands " << Gap(price, other) << " from " << other.Text()
                        << ", no further than " << gap << " from its own icon";
    }
  }

  // The ring's centre on the plinth, its icons all as far from it, no
  // further than the edge rule's ring.
  void ExpectRoundThePlinth(const std::string& where, const KpTowerMenu& menu, DesignPoint plinth, Worst& widest) {
    const DesignPoint centre = DesignOf(map(), menu.centreX, menu.centreY);
    EXPECT_NEAR(centre.x, plinth.x, kPlace) << where;
    EXPECT_NEAR(centre.y, plinth.y, kPlace) << where;
    for (const auto& item : menu.items) {
      const MenuPoint place = menu.itemPlace(*item);
      const DesignPoint at = DesignOf(map(), place.x, place.y);
      const float distance = std::hypot(at.x - plinth.x, at.y - plinth.y);
      EXPECT_LE(distance, kWidestRing + kPlace)
          << where << ": item " << item->id << " stands " << distance << " from its plinth";
      if (distance > widest.value) widest = {distance, where + ": item " + std::to_string(item->id)};
    }
  }

  // The towers on the other spots, each as tall as it shows.
  std::vector<Rect> NeighbourRects(const KpTower* own) {
    std::vector<Rect> rects;
    for (const KpTower* tower : map().towers) {
      if (tower == own) continue;
      const DesignPoint at = DesignOf(map(), tower->x, tower->y);
      rects.push_back(
          {at.x - KpTower::kShownHalfWidth, at.y - KpTower::kShownRise, at.x + KpTower::kShownHalfWidth,
           at.y + KpTower::kShownFoot,
           "the tower at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y))});
    }
    return rects;
  }

  // An icon or mark over a neighbouring tower, while some turn of the same
  // ring keeps every icon and mark in the design area, off the HUD, apart
  // and off all the neighbours.
  void ExpectOffNeighbours(const std::string& where, KpTowerMenu& menu, const MenuPieces& pieces,
                           const std::vector<Rect>& hud) {
    const std::vector<Rect> neighbours = NeighbourRects(menu.tower);
    const auto coveredBy = [&neighbours](const MenuPieces& shown) -> const Rect* {
      for (const auto& [shape, item] : shown.shapes)
        for (const Rect& neighbour : neighbours)
          if (shape.Overlaps(neighbour)) return &neighbour;
      return nullptr;
    };
    const Rect* covered = coveredBy(pieces);
    if (!covered) return;
    std::vector<Rect> keepOut = Beyond({0.0f, 0.0f, kDesignWidth, kDesignHeight}, "design area");
    keepOut.insert(keepOut.end(), hud.begin(), hud.end());
    std::vector<float> angles;
    for (const auto& item : menu.items) angles.push_back(item->angle);
    for (float turn = 5.0f; turn < 360.0f; turn += 5.0f) {
      for (std::size_t i = 0; i < menu.items.size(); ++i) menu.items[i]->angle = angles[i] + turn;
      const MenuPieces turned = MenuRects(menu, false);
      bool clear = !coveredBy(turned);
      for (const auto& [shape, item] : turned.shapes) {
        for (const Rect& box : keepOut) clear = clear && !shape.Overlaps(box);
        for (const auto& [other, otherItem] : turned.shapes)
          clear = clear && (item == otherItem || !shape.Overlaps(other));
      }
      if (!clear) continue;
      ADD_FAILURE() << where << ": an item covers " << covered->Text() << " though the ring turned by " << turn
                    << " degrees keeps off every neighbour";
      break;
    }
    for (std::size_t i = 0; i < menu.items.size(); ++i) menu.items[i]->angle = angles[i];
  }

  // The shortest distance between the two; 0 where they touch or overlap.
  static float Gap(const Rect& a, const Rect& b) {
    const float x = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float y = std::max({0.0f, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(x, y);
  }

  // How near the pieces come to the others; below 0 where they overlap.
  static float NearestGap(const std::vector<Rect>& pieces, const std::vector<Rect>& others) {
    float nearest = std::numeric_limits<float>::max();
    for (const Rect& piece : pieces)
      for (const Rect& part : others)
        nearest = std::min(nearest, std::max({part.left - piece.right, piece.left - part.right, part.top - piece.bottom,
                                              piece.top - part.bottom}));
    return nearest;
  }

  // Every overlap of the menu's pieces with the others, named.
  static void ExpectClear(const std::string& where, const std::vector<Rect>& pieces, const std::vector<Rect>& others) {
    for (const Rect& piece : pieces)
      for (const Rect& part : others)
        if (piece.Overlaps(part)) ADD_FAILURE() << where << ": " << piece.Text() << " lies over " << part.Text();
  }

  // What lies past each edge of the area: the display, or the design area
  // every display shows, the only part where the pointer reaches the map.
  static std::vector<Rect> Beyond(const std::array<float, 4>& area, const std::string& name) {
    constexpr float kFar = 100000.0f;
    const auto& [x, y, width, height] = area;
    return {{-kFar, -kFar, x, kFar, "past the " + name + "'s left edge"},
            {x + width, -kFar, kFar, kFar, "past the " + name + "'s right edge"},
            {-kFar, -kFar, kFar, y, "past the " + name + "'s top edge"},
            {-kFar, y + height, kFar, kFar, "past the " + name + "'s bottom edge"}};
  }
  std::vector<Rect> BeyondTheDisplay() { return Beyond(game().GetLayout().visibleArea, "display"); }

  // The popups where the map draws them, each with its text.
  std::vector<Rect> PopupRects() {
    std::vector<Rect> rects;
    const std::vector<MenuBox> keepOut = PopupKeepOut(map());
    for (const KpPopup* popup : map().popups->popups()) {
      const PopupBox box = popup->extent(LoadedGameFont(GameFont::kMain42c));
      const PopupShift shift = PopupPlacement(*popup, keepOut);
      const DesignPoint topLeft = DesignOf(map(), box.left + shift.x, box.top + shift.y);
      const DesignPoint bottomRight = DesignOf(map(), box.right + shift.x, box.bottom + shift.y);
      rects.push_back({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                       "popup \"" + base::ToNarrow(popup->text, base::kEncodingUtf8) + "\""});
    }
    return rects;
  }

  // The spots' plinths with a tower's height above each.
  std::vector<Rect> TowerPlaces() {
    std::vector<Rect> places;
    for (std::size_t spot = 0; spot < map().mapImages->spotFrames().size(); ++spot) {
      const testing_support::TowerPlace place = testing_support::TowerPlaceOf(map(), static_cast<int>(spot));
      places.push_back({place.left, place.top, place.right, place.bottom, "spot " + std::to_string(spot)});
    }
    return places;
  }

  // The announcements beside the hints of the first wave, as wide as the
  // longest count they show; with a menu open, those the map still draws.
  std::vector<Rect> AnnouncementRects(bool onlyShown = false) {
    std::vector<Rect> rects;
    render::Font* font = LoadedGameFont(GameFont::kMain42c);
    if (!font || !map().waveHints) return rects;
    const float width = font->MeasureLineWidth(NextWaveText(99.0f));
    const std::vector<KpFrameEntry*>& hints = map().waveHints->hints();
    for (std::size_t i = 0; i < hints.size(); ++i) {
      if (onlyShown && NextWaveTextAlpha(map(), i) <= 0.0f) continue;
      const NextWaveTextPlace place =
          PlaceNextWaveText(*hints[i], i, map().mapScale, map().mapOffsetX, map().mapOffsetY);
      const float left = place.anchorX == render::kAnchorLeft ? place.x : place.x - width;
      const float half = font->GetSize() / 2.0f;
      rects.push_back({left, place.y - half, left + width, place.y + half, "next-wave text " + std::to_string(i)});
    }
    return rects;
  }
  std::vector<Rect> ShownAnnouncementRects() { return AnnouncementRects(true); }
};

// The item that takes the tower a step further: its level-up, else its next
// tier or, asked for, its furthest at the price of the tiers between; none
// once the tower is all it can be.
const KpMenuItem* NextStep(const KpTowerMenu& menu, bool furthest) {
  const KpMenuItem* chosen = nullptr;
  for (const auto& item : menu.items) {
    if (!item->proto) continue;
    if (!chosen || (furthest ? item->id > chosen->id : item->id < chosen->id)) chosen = item.get();
  }
  return chosen;
}

TEST_P(RadialMenusClearTheHudTest, OnEveryLevelAndSpot) {
  Figures figures;
  // The worst menu of each kind, kept as shown and written once at the end:
  // a picture is slow to draw and write.
  std::array<testing_support::WindowPicture, 4> worstPictures;
  constexpr std::array<const char*, 4> kWorstNames = {"furthest_price", "widest_ring", "nearest_the_hud",
                                                      "nearest_the_announcement"};
  const auto worstValues = [&figures] {
    return std::array<float, 4>{figures.priceGap.value, figures.ring.value, -figures.nearestHud.value,
                                -figures.nearestAnnouncement.value};
  };
  int menus = 0;
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    map().wallet->addMoney(1000000);
    map().wallet->gems = 1000;
    const std::vector<Rect> hud = HudRectsAndRows(*map().hud);
    ASSERT_FALSE(hud.empty());
    // The menus open while the first wave is announced.
    ASSERT_TRUE(level().runUntil([&] { return map().waveHints && !map().waveHints->empty(); }, 120.0f));
    const int spots = static_cast<int>(map().mapImages->spotFrames().size());
    // The plinth nearest the bottom right corner, where a ring has the least
    // room: its first tower line is pressed through the window, as a player
    // presses it.
    int cornerSpot = 0;
    for (int spot = 1; spot < spots; ++spot) {
      const DesignPoint at = testing_support::SpotPoint(map(), spot);
      const DesignPoint corner = testing_support::SpotPoint(map(), cornerSpot);
      if (at.x + at.y > corner.x + corner.y) cornerSpot = spot;
    }
    // Every check of the menu open on the plinth; a click on the plinth,
    // which closes it; then the menu opened again, a frame at a time, with a
    // popup rising over it, laid out as before. A menu worse than any before
    // in a way the pictures show is drawn.
    const auto check = [&](const std::string& where, DesignPoint plinth) {
      KpTowerMenu* menu = map().towerMenu.get();
      ASSERT_NE(menu, nullptr) << where;
      const std::array<float, 4> before = worstValues();
      ExpectMenuClear(where, *menu, plinth, hud, figures);
      const LaidOut first = LaidOutOf(*menu);
      // Nothing of the menu answers a press on the plinth, and a click on it
      // closes the menu and buys nothing.
      for (const auto& [dx, dy] : {std::pair{0, 0}, {-24, 0}, {24, 0}, {0, -24}, {0, 24}})
        EXPECT_EQ(menu->itemAt(static_cast<int>(plinth.x) + dx, static_cast<int>(plinth.y) + dy), -1)
            << where << ": a press on the plinth at " << dx << "," << dy << " from its middle finds an item";
      const int money = map().wallet->money;
      ClickOnMap(plinth);
      EXPECT_EQ(map().wallet->money, money) << where << ": a click on the plinth paid for something";
      EXPECT_TRUE(!map().towerMenu || map().towerMenu->phase == KpTowerMenu::kClosing)
          << where << ": a click on the plinth left its menu open";
      map().popups->add(plinth.x, plinth.y, 4)->text = u"+ 99";
      menu = OpenMenuAt(plinth, 5);
      ASSERT_NE(menu, nullptr) << where;
      EXPECT_TRUE(LaidOutOf(*menu) == first) << where << ": opened again, the menu is laid out otherwise";
      map().popups->clear();
      ++menus;
      const std::array<float, 4> after = worstValues();
      if (after == before) return;
      Play(kFrameTime);
      const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
      for (std::size_t kind = 0; kind < after.size(); ++kind)
        if (after[kind] > before[kind]) worstPictures[kind] = shown;
    };
    for (int spot = 0; spot < spots; ++spot) {
      const DesignPoint centre = testing_support::SpotPoint(map(), spot);
      const std::string where = file.name + " spot " + std::to_string(spot);
      KpTowerMenu* menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      if (menu->kind == KpTowerMenu::kBuySpot) {
        check(where + " buy menu", centre);
        map().towerMenu.reset();
        ASSERT_TRUE(level().buySpot(spot)) << where;
        menu = OpenMenuAt(centre);
      }
      check(where + " build menu", centre);
      ASSERT_NE(map().towerMenu, nullptr) << where;
      std::vector<int> lines;
      for (const auto& item : map().towerMenu->items)
        if (item->proto) lines.push_back(item->id);
      ASSERT_FALSE(lines.empty()) << where;
      // Each line from its build to all it can be. On every other plinth the
      // first line takes its furthest tier at once, at the price of the
      // tiers between; the others climb a tier at a time.
      for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string lineWhere = where + " tower " + std::to_string(lines[line]);
        map().towerMenu.reset();
        if (level().towerOn(spot)) {
          ASSERT_TRUE(level().sell(spot)) << lineWhere;
        }
        ASSERT_NE(level().build(spot, lines[line]), nullptr) << lineWhere;
        const bool furthest = line == 0 && spot % 2 == 0;
        for (int step = 0;; ++step) {
          ASSERT_LT(step, kMostMenusOfALine) << lineWhere;
          KpTower* tower = level().towerOn(spot);
          ASSERT_NE(tower, nullptr) << lineWhere;
          const std::string stage =
              lineWhere + " level " + std::to_string(tower->level) + " tier " + std::to_string(tower->tier);
          menu = OpenMenuAt(centre);
          ASSERT_NE(menu, nullptr) << stage;
          check(stage, centre);
          ASSERT_NE(map().towerMenu, nullptr) << stage;
          const KpMenuItem* next = NextStep(*map().towerMenu, furthest);
          if (!next) break;
          const std::optional<DesignPoint> point = testing_support::MenuItemPoint(map(), next->id);
          ASSERT_TRUE(point) << stage;
          const int level = tower->level;
          const int tier = tower->tier;
          if (spot == cornerSpot && line == 0)
            Click(*point);
          else
            ClickOnMap(*point);
          ASSERT_TRUE(tower->level != level || tower->tier != tier)
              << stage << ": the press at " << point->x << "," << point->y << " took the tower no further";
          if (tower->tier == tier) continue;
          // The popup that tells what the tier changed.
          const std::vector<Rect> popups = PopupRects();
          ExpectClear(stage + " upgrade", popups, BeyondTheDisplay());
          ExpectClear(stage + " upgrade", popups, hud);
        }
      }
    }
    map().towerMenu.reset();

    std::vector<Rect> obstacles = hud;
    for (Rect& place : TowerPlaces()) obstacles.push_back(place);
    ExpectClear(file.name + " announcement", AnnouncementRects(), obstacles);
  }
  const std::string prefix = GetParam().FilePrefix() + "radial_menu_";
  for (std::size_t kind = 0; kind < worstPictures.size(); ++kind) {
    const testing_support::WindowPicture& shown = worstPictures[kind];
    EXPECT_TRUE(testing_support::SavePng(testFolder_ / (prefix + kWorstNames[kind] + ".png"), shown.pixels, shown.width,
                                         shown.height))
        << kWorstNames[kind];
  }
  std::printf(
      "%s: %d menus; %d prices stand out from their icon, the furthest %.1f (%s); %d rings are wider than the edge "
      "rule's, the widest %.1f (%s); nearest the HUD %.1f (%s); nearest the announcement %.1f (%s)\n",
      GetParam().name, menus, figures.pricesOut, figures.priceGap.value, figures.priceGap.where.c_str(),
      figures.widerRings, figures.ring.value, figures.ring.where.c_str(), figures.nearestHud.value,
      figures.nearestHud.where.c_str(), figures.nearestAnnouncement.value, figures.nearestAnnouncement.where.c_str());
}

// What the player watches during play stands clear of the HUD on every
// level: the towers on every spot, and the roads wherever the display shows
// them, from the edge where the units walk in.
TEST_P(RadialMenusClearTheHudTest, TowersAndRoadsStayClearOfTheHud) {
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    const std::vector<Rect> hud = HudRects(*map().hud);
    ExpectClear(file.name + " tower", TowerPlaces(), hud);

    const auto& [shownX, shownY, shownWidth, shownHeight] = game().GetLayout().visibleArea;
    std::vector<Rect> road;
    for (const KpLink* link : map().routeMap.links()) {
      const std::optional<QuadCurve> curve = map().routeMap.curveOf(*link);
      if (!curve) continue;
      for (int step = 0; step <= kRoadSamples; ++step) {
        CurvePoint point;
        QuadBezierPoint(point, *curve, static_cast<float>(step) / kRoadSamples);
        const DesignPoint at = DesignOf(map(), point.x, point.y);
        if (at.x < shownX || at.x > shownX + shownWidth || at.y < shownY || at.y > shownY + shownHeight) continue;
        road.push_back(Rect::Around(at, kRoadHalfWidth, kRoadHalfWidth,
                                    "road " + std::to_string(link->startId) + ">" + std::to_string(link->endId)));
      }
    }
    ExpectClear(file.name, road, hud);
    Play(kFrameTime * 6);
    SaveWindow(GetParam().FilePrefix() + "play_" + file.name + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, RadialMenusClearTheHudTest, ::testing::ValuesIn(kScreenResolutions),
                         testing_support::RowName());

}  // namespace
}  // namespace screens_test
