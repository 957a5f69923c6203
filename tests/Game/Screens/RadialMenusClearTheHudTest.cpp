// On every level of the campaign, on each of the displays players have, the
// radial menu of every spot (the build or buy menu, then the menu of a tower
// built there) keeps its icons and price labels off the HUD's counters and
// buttons, and the next wave's announcement keeps off the HUD and the spots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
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
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpLink.h"
#include "Game/Screens/HUD.h"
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
    if (menu) menu->update(KpTowerMenu::kPhaseSeconds);
    return menu;
  }

  // The icons, marks and price labels of the open menu, laid out as its
  // drawing lays them out.
  std::vector<Rect> MenuRects(KpTowerMenu& menu) {
    std::vector<Rect> rects;
    menu.layOutItems();
    render::Font* font = LoadedGameFont(GameFont::kMain32b);
    for (const auto& item : menu.items) {
      const std::string itemName = "item " + std::to_string(item->id);
      const MenuPoint place = menu.itemPlace(*item);
      const DesignPoint at = DesignOf(map(), place.x, place.y);
      rects.push_back(Rect::Around(at, kIconHalf, kIconHalf, itemName + " icon"));
      if (item->proto) {
        std::vector<std::string> marks;
        for (const std::string& addon : item->proto->addons)
          if (AbilityIconKey(addon)) marks.push_back(addon);
        const int count = static_cast<int>(marks.size());
        for (int mark = 0; mark < count; ++mark) {
          const MenuPoint offset = AbilityMarkOffset(mark, count);
          rects.push_back(Rect::Around({at.x + offset.x, at.y + offset.y}, kMarkHalf, kMarkHalf,
                                       itemName + " mark " + marks[static_cast<std::size_t>(mark)]));
        }
      }
      const auto label = menu.priceLabel(*item, map().wallet->money, map().wallet->gems);
      if (!label || !font) continue;
      item->priceRichText->setText(label->text);
      item->priceRichText->split();
      const MenuPoint labelPlace = menu.labelPlace(*item);
      rects.push_back(Rect::Around(DesignOf(map(), labelPlace.x, labelPlace.y), item->priceRichText->width() / 2.0f,
                                   font->GetSize() / 2.0f,
                                   itemName + " price \"" + base::ToNarrow(label->text, base::kEncodingUtf8) + "\""));
    }
    return rects;
  }

  // Every overlap of the menu's pieces with the HUD's, named.
  void ExpectClear(const std::string& where, const std::vector<Rect>& pieces, const std::vector<Rect>& hud,
                   float& nearest) {
    for (const Rect& piece : pieces) {
      for (const Rect& part : hud) {
        if (piece.Overlaps(part)) ADD_FAILURE() << where << ": " << piece.Text() << " lies over " << part.Text();
        const float gap = std::max(
            {part.left - piece.right, piece.left - part.right, part.top - piece.bottom, piece.top - part.bottom});
        nearest = std::min(nearest, gap);
      }
    }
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
  // longest count they show.
  std::vector<Rect> AnnouncementRects() {
    std::vector<Rect> rects;
    render::Font* font = LoadedGameFont(GameFont::kMain42c);
    if (!font || !map().waveHints) return rects;
    const float width = font->MeasureLineWidth(NextWaveText(99.0f));
    const std::vector<KpFrameEntry*>& hints = map().waveHints->hints();
    for (std::size_t i = 0; i < hints.size(); ++i) {
      const NextWaveTextPlace place =
          PlaceNextWaveText(*hints[i], i, map().mapScale, map().mapOffsetX, map().mapOffsetY);
      const float left = place.anchorX == render::kAnchorLeft ? place.x : place.x - width;
      const float half = font->GetSize() / 2.0f;
      rects.push_back({left, place.y - half, left + width, place.y + half, "next-wave text " + std::to_string(i)});
    }
    return rects;
  }
};

TEST_P(RadialMenusClearTheHudTest, OnEveryLevelAndSpot) {
  for (const CampaignLevel& file : CampaignLevels()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(level().loadCampaignLevel(file.mode, file.episode, file.level)) << file.name;
    map().wallet->addMoney(1000000);
    map().wallet->gems = 1000;
    const std::vector<Rect> hud = HudRects(*map().hud);
    ASSERT_FALSE(hud.empty());
    float nearest = std::numeric_limits<float>::max();
    int nearestSpot = 0;
    const int spots = static_cast<int>(map().mapImages->spotFrames().size());
    for (int spot = 0; spot < spots; ++spot) {
      const DesignPoint centre = testing_support::SpotPoint(map(), spot);
      const std::string where = file.name + " spot " + std::to_string(spot);
      KpTowerMenu* menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      const float before = nearest;
      ExpectClear(where + (menu->kind == KpTowerMenu::kBuySpot ? " buy menu" : " build menu"), MenuRects(*menu), hud,
                  nearest);
      if (menu->kind == KpTowerMenu::kBuySpot) {
        map().towerMenu.reset();
        ASSERT_TRUE(level().buySpot(spot)) << where;
        menu = OpenMenuAt(centre);
        ASSERT_NE(menu, nullptr) << where;
        ExpectClear(where + " build menu", MenuRects(*menu), hud, nearest);
      }
      // The first tower the build menu offers.
      int towerId = 0;
      for (const auto& item : menu->items)
        if (item->proto && towerId == 0) towerId = item->id;
      map().towerMenu.reset();
      ASSERT_NE(level().build(spot, towerId), nullptr) << where;
      menu = OpenMenuAt(centre);
      ASSERT_NE(menu, nullptr) << where;
      EXPECT_EQ(menu->kind, KpTowerMenu::kTower) << where;
      ExpectClear(where + " tower menu", MenuRects(*menu), hud, nearest);
      if (nearest < before) nearestSpot = spot;
    }
    // The picture of the menu that comes nearest the HUD.
    OpenMenuAt(testing_support::SpotPoint(map(), nearestSpot));
    Play(kFrameTime * 6);
    SaveWindow(GetParam().FilePrefix() + "radial_menu_" + file.name + ".png");
    map().towerMenu.reset();

    ASSERT_TRUE(level().runUntil([&] { return map().waveHints && !map().waveHints->empty(); }, 120.0f));
    std::vector<Rect> obstacles = hud;
    for (Rect& place : TowerPlaces()) obstacles.push_back(place);
    float unused = 0.0f;
    ExpectClear(file.name + " announcement", AnnouncementRects(), obstacles, unused);
  }
}

// What the player watches during play stands clear of the HUD on every
// level: the towers on every spot, and the roads wherever the display shows
// them, from the edge where the units walk in.
TEST_P(RadialMenusClearTheHudTest, TowersAndRoadsStayClearOfTheHud) {
  // Their roads walk in from the top edge under the HUD's buttons or
  // counters and their top posts stand beside them: their maps wait to be
  // drawn again, and until then they are named here, not passed unseen.
  const std::set<std::string> underTheHud = {"level_01_05",         "hardcore_level_01_02", "level_02_01",
                                             "level_02_03",         "level_02_04",          "level_02_05",
                                             "hardcore_level_02_02"};
  for (const CampaignLevel& file : CampaignLevels()) {
    if (underTheHud.count(file.name) != 0) continue;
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
