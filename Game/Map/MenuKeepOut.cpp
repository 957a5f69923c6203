#include "Game/Map/MenuKeepOut.h"

#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// Far enough past an edge to hold any price.
constexpr float kBeyond = 10000.0f;

}  // namespace

std::vector<MenuBox> MenuKeepOut(const KpMap& map) {
  if (map.mapScale <= 0.0f) return {};
  const auto onMap = [&map](float left, float top, float right, float bottom) {
    return MenuBox{(left - map.mapOffsetX) / map.mapScale, (top - map.mapOffsetY) / map.mapScale,
                   (right - map.mapOffsetX) / map.mapScale, (bottom - map.mapOffsetY) / map.mapScale};
  };
  std::vector<MenuBox> boxes = {
      onMap(-kBeyond, -kBeyond, 0.0f, kBeyond), onMap(kDesignWidth, -kBeyond, kBeyond, kBeyond),
      onMap(-kBeyond, -kBeyond, kBeyond, 0.0f), onMap(-kBeyond, kDesignHeight, kBeyond, kBeyond)};
  if (!map.hud) return boxes;
  const auto add = [&](const KpFrameEntry& frame) {
    boxes.push_back(onMap(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height));
  };
  for (const auto& image : map.hud->images)
    if (image->visible && image->image) add(*image);
  for (const auto& button : map.hud->buttons)
    if (button->visible) add(*button);
  for (const auto& spell : map.hud->spellFrames) add(*spell);
  return boxes;
}
