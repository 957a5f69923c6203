#include "Game/Map/MenuKeepOut.h"

#include <array>
#include <optional>

#include "Framework/GameApplication.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/ShiftClear.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// Far enough past an edge to hold any price or popup.
constexpr float kBeyond = 10000.0f;
// A tower stands on its plinth's middle, its lantern or barrel high above.
constexpr float kTowerHalfWidth = 36.0f;
constexpr float kTowerRise = 96.0f;
constexpr float kTowerFoot = 24.0f;

// The stretch of the design space the display shows; the design area
// itself, which every display shows, without a running application.
std::array<float, 4> ShownArea() {
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application) return {0.0f, 0.0f, kDesignWidth, kDesignHeight};
  const std::array<float, 4>& area = application->GetLayout().visibleArea;
  if (area[2] <= 0.0f || area[3] <= 0.0f) return {0.0f, 0.0f, kDesignWidth, kDesignHeight};
  return area;
}

MenuBox FromPopup(const PopupBox& box) { return {box.left, box.top, box.right, box.bottom}; }

// The HUD's counters, buttons and spell sockets, in screen units.
std::vector<MenuBox> HudBoxes(const KpMap& map) {
  std::vector<MenuBox> boxes;
  if (!map.hud) return boxes;
  const auto add = [&](const KpFrameEntry& frame) {
    boxes.push_back({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height});
  };
  for (const auto& image : map.hud->images)
    if (image->visible && image->image) add(*image);
  for (const auto& button : map.hud->buttons)
    if (button->visible) add(*button);
  for (const auto& spell : map.hud->spellFrames) add(*spell);
  return boxes;
}

// Past the area's edges and over the HUD, in map units.
std::vector<MenuBox> KeepOutAround(const KpMap& map, const std::array<float, 4>& area) {
  if (map.mapScale <= 0.0f) return {};
  const auto onMap = [&map](const MenuBox& box) {
    return MenuBox{(box.left - map.mapOffsetX) / map.mapScale, (box.top - map.mapOffsetY) / map.mapScale,
                   (box.right - map.mapOffsetX) / map.mapScale, (box.bottom - map.mapOffsetY) / map.mapScale};
  };
  const auto& [shownX, shownY, shownWidth, shownHeight] = area;
  const float shownRight = shownX + shownWidth;
  const float shownBottom = shownY + shownHeight;
  std::vector<MenuBox> boxes = {
      onMap({-kBeyond, -kBeyond, shownX, kBeyond}), onMap({shownRight, -kBeyond, kBeyond, kBeyond}),
      onMap({-kBeyond, -kBeyond, kBeyond, shownY}), onMap({-kBeyond, shownBottom, kBeyond, kBeyond})};
  for (const MenuBox& hud : HudBoxes(map)) boxes.push_back(onMap(hud));
  return boxes;
}

}  // namespace

std::vector<MenuBox> MenuKeepOut(const KpMap& map) {
  return KeepOutAround(map, {0.0f, 0.0f, kDesignWidth, kDesignHeight});
}

std::vector<MenuBox> PopupKeepOut(const KpMap& map) { return KeepOutAround(map, ShownArea()); }

std::vector<MenuBox> MenuNeighbours(const KpMap& map, const KpTower* own) {
  std::vector<MenuBox> boxes;
  for (const KpTower* tower : map.towers)
    if (tower != own)
      boxes.push_back(
          {tower->x - kTowerHalfWidth, tower->y - kTowerRise, tower->x + kTowerHalfWidth, tower->y + kTowerFoot});
  if (!map.popups || map.popups->popups().empty()) return boxes;
  const std::vector<MenuBox> keepOut = PopupKeepOut(map);
  for (const KpPopup* popup : map.popups->popups()) boxes.push_back(PopupShownBox(*popup, keepOut));
  return boxes;
}

MenuBox PopupShownBox(const KpPopup& popup, const std::vector<MenuBox>& keepOut) {
  const MenuBox box = FromPopup(popup.extent(LoadedGameFont(GameFont::kMain42c)));
  const MenuPoint shift = ShiftClear(box, keepOut);
  return {box.left + shift.x, box.top + shift.y, box.right + shift.x, box.bottom + shift.y};
}

std::vector<MenuBox> HealthBarKeepOut(const KpMap& map) { return HudBoxes(map); }

MenuPoint HealthBarShift(const KpEnemy& unit, const std::vector<MenuBox>& keepOut) {
  const std::optional<math::Rect> bar = unit.healthBar();
  if (!bar) return {};
  return ShiftClear({bar->x, bar->y, bar->x + bar->width, bar->y + bar->height}, keepOut);
}

PopupShift PopupPlacement(const KpPopup& popup, const std::vector<MenuBox>& keepOut) {
  const MenuPoint shift = ShiftClear(FromPopup(popup.extent(LoadedGameFont(GameFont::kMain42c))), keepOut);
  return {shift.x, shift.y};
}
