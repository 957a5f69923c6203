// On every level of the campaign, on each of the displays players have, the
// radial menu of every spot (the build or buy menu, the menu of a tower
// built there, and the menu of that tower once a choice of its menu has
// made it all it can be) keeps its icons, marks and price labels inside the
// design area, where the pointer reaches them, off the HUD's counters and buttons and off the next wave's
// announcement as it shows with the menu open; every price stands clear of
// the icons and marks of its menu, its own icon first; the popup that tells
// what the upgrade changed stands inside the display and off the HUD; and
// the announcement keeps off the HUD and the spots.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/Font.h"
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
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"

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

class RadialMenusClearTheHudTest : public testing_support::PointerScenario,
                                   public ::testing::WithParamInterface<ScreenResolution> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().Monitor(); }
  void SetUp() override {
    PointerScenario::SetUp();
    // The start-up's own window messages go first.
    Deliver(8);
  }

  KpMap& map() { return *game().getMap(); }

  // The menu opened by a click on the point, at once fully open.
  KpTowerMenu* OpenMenuAt(DesignPoint point) {
    map().towerMenu.reset();
    Click(point);
    KpTowerMenu* menu = map().towerMenu.get();
    if (menu) menu->update(KpTowerMenu::kPhaseSeconds * 1.5f);
    return menu;
  }

  // The icons, marks and price labels of the open menu, laid out as its
  // drawing lays them out; each price labels the icon before it.
  struct MenuPieces {
    std::vector<Rect> all;
    std::vector<std::pair<Rect, Rect>> pricedIcons;
  };
  MenuPieces MenuRects(KpTowerMenu& menu) {
    MenuPieces pieces;
    for (const auto& item : menu.items) {
      const std::string itemName = "item " + std::to_string(item->id);
      const MenuPoint place = menu.itemPlace(*item);
      const DesignPoint at = DesignOf(map(), place.x, place.y);
      const Rect icon = Rect::Around(at, kIconHalf, kIconHalf, itemName + " icon");
      pieces.all.push_back(icon);
      if (item->proto) {
        std::vector<std::string> marks;
        for (const std::string& addon : item->proto->addons)
          if (AbilityIconKey(addon)) marks.push_back(addon);
        const int count = static_cast<int>(marks.size());
        for (int mark = 0; mark < count; ++mark) {
          const MenuPoint offset = AbilityMarkOffset(mark, count);
          pieces.all.push_back(Rect::Around({at.x + offset.x, at.y + offset.y}, kMarkHalf, kMarkHalf,
                                            itemName + " mark " + marks[static_cast<std::size_t>(mark)]));
        }
      }
      const auto label = menu.priceLabel(*item, map().wallet->money, map().wallet->gems);
      if (!label) continue;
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

  // Each check of an open menu: inside the display, off the HUD, off the
  // announcements it lets show, and its prices clear of its icons.
  void ExpectMenuClear(const std::string& where, KpTowerMenu& menu, const std::vector<Rect>& hud, float& nearest,
                       float& nearestAnnouncement) {
    const MenuPieces pieces = MenuRects(menu);
    ExpectClear(where, pieces.all, Beyond({0.0f, 0.0f, 1024.0f, 768.0f}, "design area"));
    ExpectClear(where, pieces.all, hud, nearest);
    ExpectClear(where, pieces.all, ShownAnnouncementRects());
    nearestAnnouncement = std::min(nearestAnnouncement, NearestGap(pieces.all, AnnouncementRects()));
    ExpectPricesClear(where, pieces);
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
  static void ExpectClear(const std::string& where, const std::vector<Rect>& pieces, const std::vector<Rect>& hud,
                          float& nearest) {
    ExpectClear(where, pieces, hud);
    nearest = std::min(nearest, NearestGap(pieces, hud));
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
      const MenuBox box = PopupShownBox(*popup, keepOut);
      const DesignPoint topLeft = DesignOf(map(), box.left, box.top);
      const DesignPoint bottomRight = DesignOf(map(), box.right, box.bottom);
      rects.push_back({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                       "popup \"" + base::ToNarrow(popup->text, base::kEncodingUtf8) + "\""});
    }
    return rects;
  }

  // The open menu's item that reaches furthest up the tower's tiers.
  static int FurthestTier(const KpTowerMenu& menu) {
    int tier = -1;
    for (const auto& item : menu.items)
      if (item->proto && item->id > tier) tier = item->id;
    return tier;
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

TEST_P(RadialMenusClearTheHudTest, OnEveryLevelAndSpot) {
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    map().wallet->addMoney(1000000);
    map().wallet->gems = 1000;
    const std::vector<Rect> hud = HudRects(*map().hud);
    ASSERT_FALSE(hud.empty());
    // The menus open while the first wave is announced.
    ASSERT_TRUE(level().runUntil([&] { return map().waveHints && !map().waveHints->empty(); }, 120.0f));
    float nearest = std::numeric_limits<float>::max();
    float nearestAnnouncement = std::numeric_limits<float>::max();
    int nearestSpot = 0;
    int nearestAnnouncementSpot = 0;
    const int spots = static_cast<int>(map().mapImages->spotFrames().size());
    // The plinth nearest the bottom right corner, where a ring has the least
    // room: a picture of its build menu, and of its tower's menu with the
    // tiers each price pays for.
    int cornerSpot = 0;
    for (int spot = 1; spot < spots; ++spot) {
      const DesignPoint at = testing_support::SpotPoint(map(), spot);
      const DesignPoint corner = testing_support::SpotPoint(map(), cornerSpot);
      if (at.x + at.y > corner.x + corner.y) cornerSpot = spot;
    }
    const std::string prefix = GetParam().FilePrefix() + "radial_menu_";
    const auto picture = [&](int spot, const std::string& name) {
      if (spot != cornerSpot) return;
      Play(kFrameTime * 6);
      SaveWindow(prefix + name + "_in_the_corner_" + file.name + ".png");
    };
    for (int spot = 0; spot < spots; ++spot) {
      const DesignPoint centre = testing_support::SpotPoint(map(), spot);
      const std::string where = file.name + " spot " + std::to_string(spot);
      KpTowerMenu* menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      const float before = nearest;
      const float beforeAnnouncement = nearestAnnouncement;
      ExpectMenuClear(where + (menu->kind == KpTowerMenu::kBuySpot ? " buy menu" : " build menu"), *menu, hud, nearest,
                      nearestAnnouncement);
      if (menu->kind == KpTowerMenu::kBuySpot) {
        map().towerMenu.reset();
        ASSERT_TRUE(level().buySpot(spot)) << where;
        menu = OpenMenuAt(centre);
        ASSERT_NE(menu, nullptr) << where;
        ExpectMenuClear(where + " build menu", *menu, hud, nearest, nearestAnnouncement);
      }
      picture(spot, "build");
      // The first tower the build menu offers.
      int towerId = 0;
      for (const auto& item : menu->items)
        if (item->proto && towerId == 0) towerId = item->id;
      map().towerMenu.reset();
      ASSERT_NE(level().build(spot, towerId), nullptr) << where;
      menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      EXPECT_EQ(menu->kind, KpTowerMenu::kTower) << where;
      ExpectMenuClear(where + " tower menu", *menu, hud, nearest, nearestAnnouncement);
      picture(spot, "tower");
      // The furthest tier, pressed as a player presses it: its popup tells
      // what changed, and the tower's menu then has nothing more to offer.
      const int tier = FurthestTier(*menu);
      ASSERT_GT(tier, 0) << where;
      const std::optional<DesignPoint> tierItem = testing_support::MenuItemPoint(map(), tier);
      ASSERT_TRUE(tierItem) << where;
      Click(*tierItem);
      ASSERT_EQ(level().towerOn(spot)->tier, tier) << where << ": the press at " << tierItem->x << "," << tierItem->y;
      const std::vector<Rect> popups = PopupRects();
      ExpectClear(where + " upgrade", popups, BeyondTheDisplay());
      ExpectClear(where + " upgrade", popups, hud, nearest);
      menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      ExpectMenuClear(where + " all-it-can-be menu", *menu, hud, nearest, nearestAnnouncement);
      if (nearest < before) nearestSpot = spot;
      if (nearestAnnouncement < beforeAnnouncement) nearestAnnouncementSpot = spot;
    }
    // The pictures of the menus that come nearest the HUD and the
    // announcement, each of a tower at its top tier.
    OpenMenuAt(testing_support::SpotPoint(map(), nearestSpot));
    Play(kFrameTime * 6);
    SaveWindow(prefix + file.name + ".png");
    OpenMenuAt(testing_support::SpotPoint(map(), nearestAnnouncementSpot));
    Play(kFrameTime * 6);
    SaveWindow(prefix + "by_the_announcement_" + file.name + ".png");
    map().towerMenu.reset();

    std::vector<Rect> obstacles = hud;
    for (Rect& place : TowerPlaces()) obstacles.push_back(place);
    ExpectClear(file.name + " announcement", AnnouncementRects(), obstacles);
  }
}

// What the player watches during play stands clear of the HUD on every
// level: the towers on every spot, and the roads wherever the display shows
// them, from the edge where the units walk in.
TEST_P(RadialMenusClearTheHudTest, TowersAndRoadsStayClearOfTheHud) {
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    const std::vector<Rect> hud = HudRects(*map().hud);
    float unused = 0.0f;
    ExpectClear(file.name + " tower", TowerPlaces(), hud, unused);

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
    ExpectClear(file.name, road, hud, unused);
    Play(kFrameTime * 6);
    SaveWindow(GetParam().FilePrefix() + "play_" + file.name + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, RadialMenusClearTheHudTest, ::testing::ValuesIn(kScreenResolutions),
                         testing_support::RowName());

}  // namespace
}  // namespace screens_test
