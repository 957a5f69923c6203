/*
 * Draws towers and works out the boxes they cover. currentFrame picks a frame from the state, the
 * animation clock and the facing. FramePlacement turns that frame into a transform that stands the
 * sprite's base point on the tower's draw position, and PlacedBox reads the covered box back from
 * that transform. draw queues a copy of the frame in the world's ground queue, drawOverlay adds
 * star badges, pickups and the boost icon in screen space, and drawInMenu draws straight through a
 * temporary map-to-screen transform. drawnBox and shownBox use the same placement, so their boxes
 * match what draw puts up.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>

#include "Core/Base/MathTransform.h"
#include "Core/Base/MathTransform2D.h"
#include "Core/Render/DrawCentred.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Data/SpriteExtent.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"
#include "Game/World/MobShader.h"
#include "Game/World/TowerAnimation.h"

namespace {

// Frames per facing in a rotating tower's unnamed group.
constexpr int kFramesPerDirection = 4;
// The map's draw list of the ground, where towers and walking units are
// sorted by their feet.
constexpr std::size_t kGroundQueue = 1;
constexpr int kMaxStarBadges = 11;
constexpr float kStarBadgeOffsetX = 15.0f;
constexpr float kBoostIconRise = 50.0f;

// Places the frame of a sprite of size width x height so that its base point
// (or, without one, the middle of its lower half) stands on (x, y).
math::Transform2D FramePlacement(const KpFrameEntry& frame, const KpFrameEntry* basePoint, float width, float height,
                                 float x, float y) {
  // The translations add up: sprite 100 × 120, frame at (10, 20) sized 80 × 100, base point (50,
  // 110) and target (300, 400) give a centre of (40 + 10 − 50 + 300, 10 + 350) = (300, 360),
  // putting the base point, 90 down the frame, at y 400.
  math::Transform2D placement;
  placement.Translate(frame.width * 0.5f, frame.height * 0.5f);
  placement.Translate(frame.x, frame.y);
  placement.Translate(-width * 0.5f, -height * 0.5f);
  if (basePoint)
    placement.Translate(width * 0.5f - basePoint->x + x, height * 0.5f - basePoint->y + y);
  else
    placement.Translate(x, y - height * 0.5f);
  return placement;
}

// The box a frame placed by FramePlacement covers.
math::Rect PlacedBox(const KpFrameEntry& frame, const math::Transform2D& placement) {
  // Only the translation is read; it is the frame's centre, as FramePlacement sets no scale or
  // turn.
  const math::Transform2D::Vector2& centre = placement.GetTranslation();
  return {centre.x - frame.width * 0.5f, centre.y - frame.height * 0.5f, frame.width, frame.height};
}

struct ScreenPoint {
  float x;
  float y;
};

ScreenPoint ToScreen(const KpWorld& world, float x, float y) {
  // Map units to screen: scaled by mapScale, then shifted by the map offset.
  return {x * world.mapScale + world.mapOffsetX, y * world.mapScale + world.mapOffsetY};
}

}  // namespace

const KpFrameEntry* KpTower::currentFrame(const KpProto& tierProto, bool inMenu) const {
  const TowerAnimation animation(tierProto);
  // Animation step from the clock: 0.35 seconds at 10 fps is step 3.
  const auto step = static_cast<std::size_t>(std::max(0.0f, std::floor(animationTime * animation.fps())));
  // The facing comes from angle, not directionIndex; each facing owns four frames starting at 4 ×
  // its index.
  const auto directionStart = static_cast<std::size_t>(kFramesPerDirection * TowerAnimation::directionOf(angle));
  if (state == kFiring) {
    if (tierProto.rotating)
      return animation.frameAt("", directionStart + std::min<std::size_t>(step, kFramesPerDirection - 1));
    return animation.frameAtOrLast("blast", step);
  }
  if (state == kWaitingForShell && !inMenu && !tierProto.rotating)
    return animation.frameAtOrLast("blast", step > 0 ? step - 1 : 0);
  if (tierProto.rotating) return animation.frameAtOrLast("", directionStart);
  const KpFrameEntry* idle = animation.frameAt("idle", step);
  // An idle step beyond the group falls back to the first idle frame; no idle group gives null.
  return idle ? idle : animation.frameAt("idle", 0);
}

void KpTower::draw(render::Graphics& graphics) {
  const KpProto* tierProto = getTierProto();
  if (!world || !tierProto) return;
  if (const KpFrameEntry* frame = currentFrame(*tierProto, false)) {
    const KpFrameEntry* basePoint = TowerAnimation(*tierProto).optionalMarker("base_point");
    // The copy is handed to the draw queue once released; its transform, tint, shader and sort key
    // are set for this tower.
    std::unique_ptr<KpFrameEntry> entry = frame->nonOwningCopy();
    entry->transform = FramePlacement(*frame, basePoint, spriteWidth, spriteHeight, drawX, drawY);
    entry->colour[0] = entry->colour[1] = entry->colour[2] = 1.0f;
    entry->colour[3] = fade;
    // The units' shader with a white tint draws exactly what the plain one
    // does; sharing it lets towers and the units sorted among them, whose
    // sprites share an atlas, go to the device in one batch.
    entry->shader = world->mobShader;
    std::fill(std::begin(entry->shaderConstants), std::end(entry->shaderConstants), 1.0f);
    // drawY is the foot the ground queue sorts by.
    entry->bottom = drawY;
    world->drawQueues[kGroundQueue].push_back(entry.release());
  }
  if (world->debugShowTargetLines && target) {
    // Debug lines run in screen space between map positions passed through ToScreen.
    const ScreenPoint from = ToScreen(*world, x, y);
    const ScreenPoint to = ToScreen(*world, target->x, target->y);
    graphics.DrawLine({from.x, from.y}, {to.x, to.y});
  }
}

std::optional<math::Rect> KpTower::drawnBox() const {
  const KpProto* tierProto = getTierProto();
  const KpFrameEntry* frame = tierProto ? currentFrame(*tierProto, false) : nullptr;
  if (!frame) return std::nullopt;
  const KpFrameEntry* basePoint = TowerAnimation(*tierProto).optionalMarker("base_point");
  // Same placement as draw, so the box is where this frame appears now.
  return PlacedBox(*frame, FramePlacement(*frame, basePoint, spriteWidth, spriteHeight, drawX, drawY));
}

std::optional<math::Rect> KpTower::shownBox() const {
  const KpProto* tierProto = getTierProto();
  if (!tierProto || !tierProto->sprite) return std::nullopt;
  const KpFrameEntry* basePoint = TowerAnimation(*tierProto).optionalMarker("base_point");
  std::optional<math::Rect> shown;
  // Union over every frame of the unnamed, idle and blast groups; nullopt when the sprite has none
  // of them.
  for (const char* group : {"", "idle", "blast"}) {
    const SpriteDef::FrameList* frames = tierProto->sprite->findGroup(group);
    if (!frames) continue;
    for (const KpFrameEntry* frame : *frames) {
      const math::Rect box =
          PlacedBox(*frame, FramePlacement(*frame, basePoint, spriteWidth, spriteHeight, drawX, drawY));
      shown = shown ? math::Rect::Union(*shown, box) : box;
    }
  }
  return shown;
}

void KpTower::drawOverlay(render::Graphics& graphics) {
  const KpProto* tierProto = getTierProto();
  if (!world || !tierProto) return;
  const ScreenPoint at = ToScreen(*world, x, y);
  if (tierProto->stars > 0) {
    // The badge index is the star count, capped at the last level icon.
    const auto badge = static_cast<std::size_t>(std::min<int>(tierProto->stars, world->levelIcons.size() - 1));
    for (int star = 0; star < std::min(tierProto->stars, kMaxStarBadges); ++star)
      DrawCentred(graphics, world->levelIcons[badge], at.x + kStarBadgeOffsetX, at.y);
  }
  DrawAllSprites(pickups, graphics);
  // The boost icon sits above the tower on screen.
  if (boosted) DrawCentred(graphics, world->powerBuffIcon, at.x, at.y - kBoostIconRise);
}

void KpTower::drawInMenu(render::Graphics& graphics) {
  const KpProto* tierProto = getTierProto();
  if (!world || !tierProto) return;
  const KpFrameEntry* frame = currentFrame(*tierProto, true);
  if (!frame || !frame->image) return;
  SpriteExtent extent{spriteWidth, spriteHeight};
  // The size comes from the tier's sprite when it has one, so the menu placement follows that
  // tier's own size.
  if (tierProto->sprite) extent = GetSpriteExtent(*tierProto->sprite);
  const KpFrameEntry* basePoint = TowerAnimation(*tierProto).optionalMarker("base_point");
  const math::Transform2D placement = FramePlacement(*frame, basePoint, extent.width, extent.height, drawX, drawY);

  math::Transform view;
  // The view maps map units to the screen for this one draw.
  view.Scale(world->mapScale, world->mapScale, 1.0f);
  view.Translate(world->mapOffsetX, world->mapOffsetY, 0.0f);
  math::Transform* previous = graphics.GetTransform();
  graphics.SetTransform(&view);
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, fade);
  {
    auto draw = graphics.DrawImage(frame->image);
    draw->anchorX = render::kAnchorCenter;
    draw->anchorY = render::kAnchorMiddle;
    draw.Transform2D(placement);
  }
  // Colour and transform are restored so later drawing is unaffected.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  graphics.SetTransform(previous);
}
