/*
 * Draws the countdown shown beside each wave hint and, on demand, a debug view of area effects and
 * tower ranges. Each hint's text is placed in screen space by PlaceNextWaveText, while
 * NextWaveTextBox converts that same placement back into map coordinates so popups can avoid it.
 * NextWaveTextAlpha fades a text that an open tower menu covers. Every hint shows one shared
 * countdown string.
 */
#include <string>

#include "Core/Base/MathTransform2D.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MapDrawTexts.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"

namespace {

// Hints left of this x get their text on their right.
constexpr float kScreenMiddleX = 512.0f;
constexpr float kTextGap = 32.0f;
// Each later hint's text rises by this many map units, so the text of index 2 sits 50 above its
// hint's middle.
constexpr float kTextRisePerHint = 25.0f;
// The width of the radius picture at a scale of 1.
constexpr float kRadiusIconSize = 336.0f;
constexpr float kAreaAlpha = 0.5f;

// The drawn width equals size: a size of 168 scales the 336-wide picture by 0.5.
void DrawRadius(render::Graphics& graphics, render::Image* icon, float size, float x, float y) {
  math::Transform2D placement;
  placement.Scale(size / kRadiusIconSize, size / kRadiusIconSize);
  placement.Translate(x, y);
  auto draw = graphics.DrawImage(icon);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(placement);
}

// A blast fades over its life; any other area stays half seen.
float AreaAlpha(const KpModifier& area) {
  // The guard on duration avoids a division by zero. A blast 1 second into a 4-second life draws
  // at 0.75.
  if (area.kind != KpModifier::kAreaDamageKind || area.duration <= 0.0f) return kAreaAlpha;
  return 1.0f - area.elapsed / area.duration;
}

// What the hints say now.
base::WString CurrentNextWaveText(const KpMap& map) {
  // Both waveHints and waves are dereferenced unchecked, so callers test them first.
  return NextWaveText(map.waveHints->nextWaveTime - map.waves->elapsed());
}

}  // namespace

base::WString NextWaveText(float secondsLeft) {
  LocalStrings* strings = LocalStrings::Instance();
  const int left = TruncateToInt(secondsLeft);
  // At zero or fewer seconds the incoming string replaces the countdown. Otherwise the digits are
  // appended to the next-wave string.
  if (left <= 0) return strings->getString(u"game_incoming");
  const std::string seconds = std::to_string(left);
  return strings->getString(u"game_nextwave") + base::WString(seconds.begin(), seconds.end());
}

// Map coordinates are scaled, then offset. For example, a hint middle of y 300 at index 1, with
// scale 2 and offset 10, gives (300 - 25) * 2 + 10 = 560.
NextWaveTextPlace PlaceNextWaveText(const KpFrameEntry& hint, std::size_t index, float mapScale, float mapOffsetX,
                                    float mapOffsetY) {
  NextWaveTextPlace place;
  place.y = (hint.y + hint.height * 0.5f - kTextRisePerHint * static_cast<float>(index)) * mapScale + mapOffsetY;
  // Hints on the left half get left-anchored text running rightward; the others get right-anchored
  // text running leftward, so the text leans toward the middle.
  if (hint.x < kScreenMiddleX) {
    place.x = (hint.x + hint.width * 0.5f + kTextGap) * mapScale + mapOffsetX;
    place.anchorX = render::kAnchorLeft;
  } else {
    place.x = (hint.x - hint.width * 0.5f - kTextGap) * mapScale + mapOffsetX;
    place.anchorX = render::kAnchorRight;
  }
  return place;
}

// This inverts PlaceNextWaveText's scale and offset to return map coordinates. The nullopt past
// the last hint ends DrawPopups' loop, and the scale guard prevents a division by zero.
std::optional<MenuBox> NextWaveTextBox(const KpMap& map, std::size_t index) {
  render::Font* font = LoadedGameFont(GameFont::kMain42c);
  if (!font || !map.waveHints || !map.waves || map.mapScale <= 0.0f) return std::nullopt;
  const std::vector<KpFrameEntry*>& hints = map.waveHints->hints();
  if (index >= hints.size()) return std::nullopt;
  const float width = font->MeasureLineWidth(CurrentNextWaveText(map));
  const NextWaveTextPlace place = PlaceNextWaveText(*hints[index], index, map.mapScale, map.mapOffsetX, map.mapOffsetY);
  // Right-anchored text occupies its width to the left of place.x.
  const float left = place.anchorX == render::kAnchorLeft ? place.x : place.x - width;
  const auto onMap = [&map](float screen, float offset) { return (screen - offset) / map.mapScale; };
  // The box is one font size tall, centred on the text's anchor row.
  return MenuBox{onMap(left, map.mapOffsetX), onMap(place.y - font->GetSize() * 0.5f, map.mapOffsetY),
                 onMap(left + width, map.mapOffsetX), onMap(place.y + font->GetSize() * 0.5f, map.mapOffsetY)};
}

// The menu's footprint is relative to its centre, so it is shifted onto the map first. Only
// overlapping text fades, by the menu's openScale.
float NextWaveTextAlpha(const KpMap& map, std::size_t index) {
  const KpTowerMenu* menu = map.towerMenu.get();
  if (!menu || !menu->isOpen) return 1.0f;
  const std::optional<MenuBox> text = NextWaveTextBox(map, index);
  if (!text) return 1.0f;
  const MenuBox& covered = menu->footprint;
  const MenuBox placed{menu->centreX + covered.left, menu->centreY + covered.top, menu->centreX + covered.right,
                       menu->centreY + covered.bottom};
  return text->overlaps(placed) ? 1.0f - menu->openScale() : 1.0f;
}

void DrawNextWaveTexts(render::Graphics& graphics, const KpMap& map) {
  if (!map.waveHints || !map.waves) return;
  const std::vector<KpFrameEntry*>& hints = map.waveHints->hints();
  if (hints.empty()) return;
  const base::WString text = CurrentNextWaveText(map);
  if (render::Font* font = LoadedGameFont(GameFont::kMain42c)) graphics.SetFont(font);
  for (std::size_t i = 0; i < hints.size(); ++i) {
    const float alpha = NextWaveTextAlpha(map, i);
    // A fully faded text is skipped rather than drawn invisibly.
    if (alpha <= 0.0f) continue;
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, alpha);
    const NextWaveTextPlace place = PlaceNextWaveText(*hints[i], i, map.mapScale, map.mapOffsetX, map.mapOffsetY);
    auto draw = graphics.DrawText(text);
    draw->anchorX = place.anchorX;
    draw->anchorY = render::kAnchorMiddle;
    draw.Translate2D(place.x, place.y);
  }
  // The colour is reset so that later draws are not tinted by the last alpha.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawAreaDebugView(render::Graphics& graphics, const KpMap& map) {
  if (!map.radiusIcon) return;
  for (const KpModifier* area : map.areaEffects) {
    // Areas are drawn red, at the alpha AreaAlpha picks.
    graphics.SetColorRGBA(1.0f, 0.0f, 0.0f, AreaAlpha(*area));
    DrawRadius(graphics, map.radiusIcon, area->radius, area->x, area->y);
  }
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  render::Font* font = LoadedGameFont(GameFont::kMain32b);
  if (font) graphics.SetFont(font);
  // Each tower gets its tier's range circle and its level number, with the text's baseline
  // starting at the tower's position.
  for (const KpTower* tower : map.towers) {
    const KpProto* tierProto = tower->getTierProto();
    if (tierProto) DrawRadius(graphics, map.radiusIcon, tierProto->range, tower->x, tower->y);
    if (!font) continue;
    // The level-ups bought widen the reach drawn around the tower.
    const std::string level = std::to_string(tower->level);
    auto draw = graphics.DrawText(base::WString(level.begin(), level.end()));
    draw->anchorX = render::kAnchorLeft;
    draw->anchorY = render::kAnchorBaseline;
    draw.Translate2D(tower->x, tower->y);
  }
}
