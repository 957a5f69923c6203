// On every level of the campaign, on each of the displays players have, the
// radial menu of every spot (the build or buy menu, and the menu of each
// tower line built there at each of its levels and tiers, up to the one that
// is all it can be) is read as it is drawn, from the boxes of its pictures
// and of its prices' glyphs, and keeps the rules that let a reader take no
// price for another item's (TowerMenuRules.h): each price outward from its
// own icon, on the icon's ray, near its edge and far nearer it than any
// other icon; each ability mark nearer its own icon than any other; no price
// or item over another, over the HUD or a wave's face, nor past the design
// area; the sale straight below the tower, unless there is no room there;
// no icon farther than 1.6 times the ring's rules' radius. The menu also
// stands round its own plinth, takes no press on it, keeps off the next
// wave's announcement as it shows with the menu open, and opened again,
// with a popup beside it, is laid out the same way; the popup that tells
// what an upgrade changed stands inside the display and off the HUD; and the
// announcement keeps off the HUD and the spots. The menus open and take
// presses through the map's own handlers without drawing; only the pictures
// of the worst menus are drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/OwnedPointers.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Font.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/Data/DesignArea.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/GameWindow.h"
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
#include "tests/Game/Screens/TowerMenuRules.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

using testing_support::DesignOf;

// The road is stamped about 64 wide along its links; the units walk on it.
constexpr float kRoadHalfWidth = 32.0f;
constexpr int kRoadSamples = 50;
constexpr float kPlace = 0.5f;
// The steps the check walks the sale's icon down by, to the farthest a
// ring's items may stand.
constexpr float kReachStep = 2.0f;
// More than any tower line takes from its build to its top tier.
constexpr int kMostMenusOfALine = 12;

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

// Each rule's worst value over the menus, where it was, and how many menus
// broke it.
struct RuleFigure {
  float value = 0.0f;
  std::string where;
  int broken = 0;
  bool seen = false;
};

// How many menus lie over their own tower, over another tower or a plinth,
// and stand wider than their rules' radius: no rule, a figure.
struct Coverings {
  int ownTower = 0;
  int neighbours = 0;
  int widened = 0;
};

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

  // Every rule of the open menu, each rule's worst kept with where it was;
  // the sale turns off straight down only where its icon there, at any
  // distance up to the farthest a ring may take, would cross the design
  // area's edge, the HUD or a wave's face. Counts the menus over their own
  // tower, over another tower or a plinth, and wider than their rules'.
  void CheckRules(const std::string& where, KpTowerMenu& menu, const std::vector<NamedBox>& hud,
                  std::array<RuleFigure, kMenuRules>& figures, std::array<int, kMenuRules>& gaveWay,
                  Coverings& coverings) {
    const DrawnMenu drawn = ReadDrawnMenu(map(), menu);
    const MenuScene scene = SceneOf(map(), menu, hud);
    const MenuMeasures measures = MeasureMenu(drawn, scene);
    for (std::size_t rule = 0; rule < kMenuRules; ++rule) {
      const MenuRuleRow& row = kMenuRuleRows[rule];
      const float value = measures.values[rule];
      RuleFigure& figure = figures[rule];
      if (!figure.seen || (row.highestIsWorst ? value > figure.value : value < figure.value)) {
        figure = {value, where + ": " + measures.what[rule], figure.broken, true};
      }
      if (Keeps(static_cast<MenuRule>(rule), value)) continue;
      ++figure.broken;
      if (!row.mayGiveWay) {
        ADD_FAILURE() << where << ": " << row.name << " " << value << " (bound " << row.bound
                      << "): " << measures.what[rule];
      } else {
        ++gaveWay[rule];
      }
    }
    if (!Keeps(kSaleOffDown, measures.values[kSaleOffDown])) ExpectNoRoomBelow(where, menu, scene);
    coverings.ownTower += Covers(drawn, scene.ownTower) ? 1 : 0;
    std::vector<NamedBox> others = scene.towers;
    others.insert(others.end(), scene.plinths.begin(), scene.plinths.end());
    coverings.neighbours += Covers(drawn, others) ? 1 : 0;
    coverings.widened += menu.ringRadius() > RulesRadius(menu) + kPlace ? 1 : 0;
  }

  // The sale's icon straight below the tower crosses the design area's edge,
  // the HUD or a wave's face at every distance a ring may take.
  void ExpectNoRoomBelow(const std::string& where, const KpTowerMenu& menu, const MenuScene& scene) {
    std::vector<NamedBox> obstacles = scene.hud;
    for (const auto* list : {&scene.faces, &scene.beyond})
      obstacles.insert(obstacles.end(), list->begin(), list->end());
    const float rulesRadius = RulesRadius(menu);
    for (float distance = rulesRadius; distance <= rulesRadius * kMenuRuleRows[kRingReach].bound;
         distance += kReachStep) {
      const std::optional<NamedBox> sale = SaleIconBelow(map(), menu, distance);
      ASSERT_TRUE(sale) << where;
      if (std::none_of(obstacles.begin(), obstacles.end(), [&](const NamedBox& box) { return sale->Overlaps(box); })) {
        ADD_FAILURE() << where << ": the sale turns off straight down though its icon " << distance
                      << " below the tower keeps clear";
        return;
      }
    }
  }

  // The ring's centre on the plinth.
  void ExpectRoundThePlinth(const std::string& where, const KpTowerMenu& menu, DesignPoint plinth) {
    const DesignPoint centre = DesignOf(map(), menu.centreX, menu.centreY);
    EXPECT_NEAR(centre.x, plinth.x, kPlace) << where;
    EXPECT_NEAR(centre.y, plinth.y, kPlace) << where;
  }

  // Every overlap of the pieces with the others, named.
  static void ExpectClear(const std::string& where, const std::vector<NamedBox>& pieces,
                          const std::vector<NamedBox>& others) {
    for (const NamedBox& piece : pieces)
      for (const NamedBox& part : others)
        if (piece.Overlaps(part)) ADD_FAILURE() << where << ": " << piece.Text() << " lies over " << part.Text();
  }

  std::vector<NamedBox> BeyondTheDisplay() { return Beyond(game().GetLayout().visibleArea, "display"); }

  // The popups where the map draws them, each with its text.
  std::vector<NamedBox> PopupRects() {
    std::vector<NamedBox> rects;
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
  std::vector<NamedBox> TowerPlaces() {
    std::vector<NamedBox> places;
    for (std::size_t spot = 0; spot < map().mapImages->spotFrames().size(); ++spot) {
      const testing_support::TowerPlace place = testing_support::TowerPlaceOf(map(), static_cast<int>(spot));
      places.push_back({place.left, place.top, place.right, place.bottom, "spot " + std::to_string(spot)});
    }
    return places;
  }

  // The announcements beside the hints of the first wave, as wide as the
  // longest count they show; with a menu open, those the map still draws.
  std::vector<NamedBox> AnnouncementRects(bool onlyShown = false) {
    std::vector<NamedBox> rects;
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

  // The open menu's icons, marks and glyphs as drawn.
  std::vector<NamedBox> MenuPieces(const KpTowerMenu& menu) {
    std::vector<NamedBox> pieces;
    for (const DrawnItem& item : ReadDrawnMenu(map(), menu).items) {
      pieces.push_back(item.icon);
      pieces.insert(pieces.end(), item.marks.begin(), item.marks.end());
      pieces.insert(pieces.end(), item.glyphs.begin(), item.glyphs.end());
    }
    return pieces;
  }
};

TEST_P(RadialMenusClearTheHudTest, OnEveryLevelAndSpot) {
  std::array<RuleFigure, kMenuRules> figures;
  // On each spot, how many of its menus each rule gave way on.
  std::map<std::string, std::array<int, kMenuRules>> gaveWay;
  std::string spotName;
  // The worst menu of each rule, kept as shown and written once at the end:
  // a picture is slow to draw and write.
  std::array<testing_support::WindowPicture, kMenuRules> worstPictures;
  const auto worstValues = [&figures] {
    std::array<std::string, kMenuRules> values;
    for (std::size_t rule = 0; rule < kMenuRules; ++rule) values[rule] = figures[rule].where;
    return values;
  };
  int menus = 0;
  Coverings coverings;
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    map().wallet->addMoney(1000000);
    map().wallet->gems = 1000;
    const std::vector<NamedBox> hud = HudBoxesAndRows(*map().hud);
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
    // Every rule of the menu open on the plinth; a click on the plinth,
    // which closes it; then the menu opened again, a frame at a time, with a
    // popup rising over it, laid out as before. A menu worse than any before
    // by a rule is drawn.
    const auto check = [&](const std::string& where, DesignPoint plinth) {
      KpTowerMenu* menu = map().towerMenu.get();
      ASSERT_NE(menu, nullptr) << where;
      const std::array<std::string, kMenuRules> before = worstValues();
      CheckRules(where, *menu, hud, figures, gaveWay[spotName], coverings);
      ExpectRoundThePlinth(where, *menu, plinth);
      ExpectClear(where, MenuPieces(*menu), AnnouncementRects(true));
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
      const std::array<std::string, kMenuRules> after = worstValues();
      if (after == before) return;
      // The sparkles of the walk's many builds, a few frames apart, would
      // cover the picture: a player meets one at a time.
      DeleteAllPointersAndFree(map().towerEmitters);
      Play(kFrameTime);
      const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
      for (std::size_t rule = 0; rule < kMenuRules; ++rule)
        if (after[rule] != before[rule]) worstPictures[rule] = shown;
    };
    for (int spot = 0; spot < spots; ++spot) {
      const DesignPoint centre = testing_support::SpotPoint(map(), spot);
      const std::string where = file.name + " spot " + std::to_string(spot);
      spotName = where;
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
          const KpMenuItem* next = testing_support::NextStepItem(*map().towerMenu, furthest);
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
          const std::vector<NamedBox> popups = PopupRects();
          ExpectClear(stage + " upgrade", popups, BeyondTheDisplay());
          ExpectClear(stage + " upgrade", popups, hud);
        }
      }
    }
    map().towerMenu.reset();

    std::vector<NamedBox> obstacles = hud;
    for (NamedBox& place : TowerPlaces()) obstacles.push_back(place);
    ExpectClear(file.name + " announcement", AnnouncementRects(), obstacles);
  }
  const std::string prefix = GetParam().FilePrefix() + "radial_menu_rule_";
  std::printf("%s: %d menus\n", GetParam().name, menus);
  for (std::size_t rule = 0; rule < kMenuRules; ++rule) {
    const MenuRuleRow& row = kMenuRuleRows[rule];
    const RuleFigure& figure = figures[rule];
    std::printf("  %-42s bound %6.2f  worst %8.2f  broken by %4d menus  at %s\n", row.name, row.bound, figure.value,
                figure.broken, figure.where.c_str());
    const testing_support::WindowPicture& shown = worstPictures[rule];
    if (shown.pixels.empty()) continue;
    EXPECT_TRUE(testing_support::SavePng(testFolder_ / (prefix + row.pictureName + ".png"), shown.pixels, shown.width,
                                         shown.height))
        << row.name;
  }
  std::printf("  menus over their own tower %d, over another tower or a plinth %d, wider than their rules' ring %d\n",
              coverings.ownTower, coverings.neighbours, coverings.widened);
  std::printf("  where rules gave way, by spot (menus):\n");
  for (const auto& [spot, rules] : gaveWay) {
    std::string line;
    for (std::size_t rule = 0; rule < kMenuRules; ++rule)
      if (rules[rule] > 0)
        line +=
            std::string(line.empty() ? "" : "; ") + kMenuRuleRows[rule].name + " (" + std::to_string(rules[rule]) + ")";
    if (!line.empty()) std::printf("    %s: %s\n", spot.c_str(), line.c_str());
  }
}

// What the player watches during play stands clear of the HUD on every
// level: the towers on every spot, and the roads wherever the display shows
// them, from the edge where the units walk in.
TEST_P(RadialMenusClearTheHudTest, TowersAndRoadsStayClearOfTheHud) {
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    std::vector<NamedBox> hud = HudBoxesAndRows(*map().hud);
    hud.erase(std::remove_if(hud.begin(), hud.end(), [](const NamedBox& box) { return box.name == "HUD row"; }),
              hud.end());
    ExpectClear(file.name + " tower", TowerPlaces(), hud);

    const auto& [shownX, shownY, shownWidth, shownHeight] = game().GetLayout().visibleArea;
    std::vector<NamedBox> road;
    for (const KpLink* link : map().routeMap.links()) {
      const std::optional<QuadCurve> curve = map().routeMap.curveOf(*link);
      if (!curve) continue;
      for (int step = 0; step <= kRoadSamples; ++step) {
        CurvePoint point;
        QuadBezierPoint(point, *curve, static_cast<float>(step) / kRoadSamples);
        const DesignPoint at = DesignOf(map(), point.x, point.y);
        if (at.x < shownX || at.x > shownX + shownWidth || at.y < shownY || at.y > shownY + shownHeight) continue;
        road.push_back({at.x - kRoadHalfWidth, at.y - kRoadHalfWidth, at.x + kRoadHalfWidth, at.y + kRoadHalfWidth,
                        "road " + std::to_string(link->startId) + ">" + std::to_string(link->endId)});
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
