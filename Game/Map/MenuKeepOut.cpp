#include "Game/Map/MenuKeepOut.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "Game/Data/DesignArea.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/ShiftClear.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaveHints.h"

namespace {

// Far enough past an edge to hold any price or popup.
constexpr float kBeyond = 10000.0f;
// A popup keeps this far inside the display's edges, as the HUD's plates do.
constexpr float kPopupEdgeRoom = 8.0f;

// The rows the HUD's pieces stand in, each from its first piece to its last:
// a price between the counters and the buttons would be read as the HUD's.
// A piece shares a row that holds more than half its height.
std::vector<MenuBox> HudRows(std::vector<MenuBox> pieces) {
  std::sort(pieces.begin(), pieces.end(), [](const MenuBox& a, const MenuBox& b) { return a.top < b.top; });
  std::vector<MenuBox> rows;
  for (const MenuBox& piece : pieces) {
    const float height = piece.bottom - piece.top;
    if (!rows.empty() && std::min(piece.bottom, rows.back().bottom) - piece.top > height * 0.5f)
      rows.back() = rows.back().joined(piece);
    else
      rows.push_back(piece);
  }
  return rows;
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

// Past the area's edges and over the HUD's rows, in map units.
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
  std::vector<MenuBox> hud;
  for (const MenuBox& piece : HudBoxes(map)) hud.push_back(onMap(piece));
  const std::vector<MenuBox> rows = HudRows(std::move(hud));
  boxes.insert(boxes.end(), rows.begin(), rows.end());
  return boxes;
}

}  // namespace

// A popup comes and goes, so it never moves a menu; it shows under the menu.
std::vector<MenuBox> MenuKeepOut(const KpMap& map) {
  std::vector<MenuBox> boxes = KeepOutAround(map, {0.0f, 0.0f, kDesignWidth, kDesignHeight});
  if (map.waveHints)
    for (const KpFrameEntry* face : map.waveHints->hints())
      boxes.push_back({face->x, face->y, face->x + face->width, face->y + face->height});
  return boxes;
}

std::vector<MenuBox> PopupKeepOut(const KpMap& map) {
  const auto [x, y, width, height] = ShownDesignArea();
  return KeepOutAround(
      map, {x + kPopupEdgeRoom, y + kPopupEdgeRoom, width - 2.0f * kPopupEdgeRoom, height - 2.0f * kPopupEdgeRoom});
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
