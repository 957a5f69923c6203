/*
 * Draws enemies mostly by queueing frame entries into the world's draw queues rather than drawing
 * them at once. draw picks the animation group from the unit's state and the frame from
 * frameShown, places the frame against the root group's first frame, and queues the body and, for
 * fliers, a shadow. bounds and frameBounds compute the same placement as boxes for picking.
 * healthBar and drawOverlay work in screen units and draw the bar, plus debug text when asked.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "Core/Base/MathTransform2D.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Data/SpriteExtent.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWorld.h"
#include "Game/World/MobShader.h"

namespace {

// The map's draw queues the units go into.
constexpr std::size_t kGroundQueue = 1;
// Fliers and units on an upper level share one queue; shadows have their own.
constexpr std::size_t kUpperQueue = 3;
constexpr std::size_t kUpperShadowQueue = 4;
// The scale a sprite without frames is drawn at, centred on the unit.
constexpr float kSingleImageScale = 0.5f;
constexpr float kShadowOffsetX = 5.0f;
constexpr float kShadowOffsetY = 15.0f;
// The health bar stands this share of the sprite's height above the unit
// and fades over its last half second.
constexpr float kBarRise = 0.75f;
// Over the last half second the bar's alpha is twice its remaining time.
constexpr float kBarFadeSeconds = 0.5f;

// 0xAARRGGBB as red, green, blue and alpha from 0 to 1.
void ColorFromArgb(std::uint32_t argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xffu) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xffu) / 255.0f;
  out[2] = static_cast<float>(argb & 0xffu) / 255.0f;
  out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// The animation the unit shows in its state; null for a state that shows
// nothing.
const char* GroupOfState(const KpEnemy& unit, const KpProto& proto) {
  // A held unit shows death frames unless it is ice or stone, which keep their walk frames.
  switch (unit.state) {
    case KpEnemy::kWalking: return "walk";
    case KpEnemy::kDying:
    case KpEnemy::kFading: return "death";
    case KpEnemy::kSpecial: return "special";
    case KpEnemy::kHeldInBeam: return proto.ice || proto.stone ? "walk" : "death";
    default: return nullptr;
  }
}

// Drawn at once rather than queued, so it skips the units' shader and the queue order.
void DrawSingleImage(const KpEnemy& unit, render::Image* image, render::Graphics& graphics) {
  if (!image) return;
  math::Transform2D placement;
  placement.Scale(kSingleImageScale, kSingleImageScale);
  placement.Translate(unit.shownX, unit.shownY);
  auto draw = graphics.DrawImage(image);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(placement);
}

math::Transform2D FramePlacement(const KpEnemy& unit, const KpFrameEntry& frame, const KpFrameEntry* reference) {
  // The side here is +1 when facing left, the opposite of frameBounds' side. The placement is
  // built as the spin first, then translations to the frame, the sprite's half size, and the shown
  // position shifted by the reference frame and deathDrop.
  const float side = unit.facingLeft ? 1.0f : -1.0f;
  const float referenceX = reference ? reference->x : 0.0f;
  const float referenceY = reference ? reference->y : 0.0f;
  math::Transform2D placement;
  placement.RotateDegrees(unit.deathSpin * side);
  placement.Translate(frame.width * side * -0.5f, frame.height * 0.5f);
  placement.Translate(-frame.x * side, frame.y);
  placement.Translate(unit.spriteWidth * 0.5f * side, -unit.spriteHeight * 0.5f);
  placement.Translate(unit.shownX - (unit.spriteWidth * 0.5f - referenceX) * side,
                      unit.spriteHeight * 0.5f - referenceY + unit.shownY + unit.deathDrop);
  return placement;
}

// Alpha joins opacity and fade: an invisible unit at 0.4 with fade 0.5 draws at 0.2.
std::unique_ptr<KpFrameEntry> UnitEntry(const KpEnemy& unit, render::Image* image, const math::Transform2D& placement) {
  auto entry = std::make_unique<KpFrameEntry>();
  entry->image = image;
  entry->transform = placement;
  entry->mirror = unit.facingLeft;
  entry->colour[3] = unit.opacity * unit.fade;
  entry->bottom = unit.shownY;
  return entry;
}

// The share scales the bar's width: 0.25 draws a quarter of the image.
void DrawBar(render::Graphics& graphics, render::Image* bar, float left, float top, float share,
             const float colour[4]) {
  graphics.SetColor(colour);
  auto draw = graphics.DrawImage(bar);
  math::Transform2D placement;
  placement.Scale(share, 1.0f);
  placement.Translate(left, top);
  draw.Transform2D(placement);
}

// A hurt unit shows its health for a while after each hit, until it dies.
bool ShowsHealth(const KpEnemy& unit) {
  return unit.world && unit.healthBarTime > 0.0f && unit.health != unit.getMaxHealth() && unit.health != 0.0f &&
         unit.state != KpEnemy::kDying && unit.state != KpEnemy::kFading;
}

// Debug view: health as whole numbers at the shown position, and an outline of the picking box.
void DrawHealthText(const KpEnemy& unit, float maxHealth, render::Graphics& graphics) {
  const std::string text =
      std::to_string(static_cast<int>(unit.health)) + "/" + std::to_string(static_cast<int>(maxHealth));
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  graphics.DrawText(base::ToWide(text, base::kEncodingUtf8)).Translate2D(unit.shownX, unit.shownY);
  const EnemyBounds box = unit.bounds();
  const float left = box.centreX - box.width * 0.5f;
  const float right = box.centreX + box.width * 0.5f;
  const float top = box.centreY - box.height * 0.5f;
  const float bottom = box.centreY + box.height * 0.5f;
  graphics.DrawLine({left, top}, {right, top});
  graphics.DrawLine({right, top}, {right, bottom});
  graphics.DrawLine({right, bottom}, {left, bottom});
  graphics.DrawLine({left, bottom}, {left, top});
}

}  // namespace

// A unit held in a beam shows its flicker frame; any other plays by its
// animation time.
const KpFrameEntry* KpEnemy::frameShown() const {
  const KpProto* proto = getTierProto();
  if (!proto || !proto->sprite) return nullptr;
  const char* groupName = GroupOfState(*this, *proto);
  const SpriteDef::FrameList* frames = groupName ? proto->sprite->findGroup(groupName) : nullptr;
  if (!frames || frames->empty()) return nullptr;
  if (state == kHeldInBeam && !proto->ice && !proto->stone)
    return FrameAtOrLast(*frames, static_cast<std::size_t>(heldFlickerFrame));
  // At time 0.37 and 20 fps, the step is 7. The index is clamped to the list size, and
  // FrameAtOrLast takes it from there.
  const float step = std::floor(animationTime * UnitFps(*proto));
  const std::size_t index =
      step > 0.0f ? static_cast<std::size_t>(std::fmin(step, static_cast<float>(frames->size()))) : 0;
  return FrameAtOrLast(*frames, index);
}

// With reference x 40, frame x 10 and width 20, a unit facing right is centred 20 to the right of
// shownX.
EnemyBounds KpEnemy::frameBounds(const KpFrameEntry& frame) const {
  const KpProto* proto = getTierProto();
  const SpriteDef::FrameList* root = proto && proto->sprite ? proto->sprite->findGroup("") : nullptr;
  const KpFrameEntry* reference = root && !root->empty() ? root->front() : nullptr;
  const float referenceX = reference ? reference->x : 0.0f;
  const float referenceY = reference ? reference->y : 0.0f;
  const float side = facingLeft ? -1.0f : 1.0f;
  EnemyBounds box;
  box.centreX = shownX + side * (referenceX - frame.x - frame.width * 0.5f);
  box.centreY = shownY + deathDrop - referenceY + frame.y + frame.height * 0.5f;
  box.width = frame.width;
  box.height = frame.height;
  return box;
}

// Which frame of its animation a unit shows is the looks' choice (a walk
// starts at a phase of its own, a held unit flickers), so the box holds
// every frame its state may show: a press picks the unit by where it is
// and what it does, never by the frame drawn.
EnemyBounds KpEnemy::bounds() const {
  EnemyBounds box;
  box.centreX = shownX;
  box.centreY = shownY + deathDrop;
  const KpProto* proto = getTierProto();
  const char* groupName = proto && proto->sprite ? GroupOfState(*this, *proto) : nullptr;
  const SpriteDef::FrameList* frames = groupName ? proto->sprite->findGroup(groupName) : nullptr;
  if (!frames) return box;
  // Infinite starting edges let the first frame set each edge.
  constexpr float kNone = std::numeric_limits<float>::infinity();
  float left = kNone;
  float top = kNone;
  float right = -kNone;
  float bottom = -kNone;
  for (const KpFrameEntry* frame : *frames) {
    if (!frame) continue;
    const EnemyBounds shown = frameBounds(*frame);
    left = std::min(left, shown.centreX - shown.width * 0.5f);
    right = std::max(right, shown.centreX + shown.width * 0.5f);
    top = std::min(top, shown.centreY - shown.height * 0.5f);
    bottom = std::max(bottom, shown.centreY + shown.height * 0.5f);
  }
  // Only null frames were seen: the box keeps zero size at the shown position.
  if (left > right) return box;
  box.centreX = (left + right) * 0.5f;
  box.centreY = (top + bottom) * 0.5f;
  box.width = right - left;
  box.height = bottom - top;
  return box;
}

void KpEnemy::draw(render::Graphics& graphics) const {
  const KpProto* proto = getTierProto();
  if (!entry || !proto || !proto->sprite || !world) return;
  // A state without a group draws nothing at all, not even the single image.
  if (!GroupOfState(*this, *proto)) return;
  const KpFrameEntry* frame = frameShown();
  if (!frame) {
    DrawSingleImage(*this, proto->sprite->image(), graphics);
    return;
  }
  const SpriteDef::FrameList* root = proto->sprite->findGroup("");
  const KpFrameEntry* reference = root && !root->empty() ? root->front() : nullptr;

  std::unique_ptr<KpFrameEntry> body = UnitEntry(*this, frame->image, FramePlacement(*this, *frame, reference));
  body->shader = world ? world->mobShader : nullptr;
  // The shader constants carry the prototype's fill colour.
  ColorFromArgb(proto->fillColor, body->shaderConstants);
  // Without the units' shader, which could not be read, the plain one draws
  // the fill through the vertex colour, as the units' shader does: an elder
  // keeps its tint.
  if (!body->shader)
    for (int i = 0; i < 4; ++i) body->colour[i] *= body->shaderConstants[i];
  const bool flying = proto->air;
  // The queue takes the released entry.
  world->drawQueues[flying || upperLevel != 0.0f ? kUpperQueue : kGroundQueue].push_back(body.release());
  if (flying && shadowImage) {
    math::Transform2D placement;
    placement.Translate(shownX + kShadowOffsetX, shownY + kShadowOffsetY);
    world->drawQueues[kUpperShadowQueue].push_back(UnitEntry(*this, shadowImage, placement).release());
  }
}

// With shownX 100, mapScale 2, offset 10 and bar width 40, the bar's left edge is 190. Its top
// stands 0.75 of the sprite's height above the unit, scaled the same way.
std::optional<math::Rect> KpEnemy::healthBar() const {
  if (!ShowsHealth(*this) || !world->barIcon) return std::nullopt;
  const float width = static_cast<float>(world->barIcon->GetWidth());
  return math::Rect{shownX * world->mapScale + world->mapOffsetX - width * 0.5f,
                    (shownY - kBarRise * spriteHeight) * world->mapScale + world->mapOffsetY, width,
                    static_cast<float>(world->barIcon->GetHeight())};
}

void KpEnemy::drawOverlay(render::Graphics& graphics, float barShiftX, float barShiftY) const {
  if (!ShowsHealth(*this)) return;
  const float maxHealth = getMaxHealth();
  if (const std::optional<math::Rect> bar = healthBar()) {
    // At 0.25 s left, alpha is 0.5.
    const float alpha = healthBarTime >= kBarFadeSeconds ? 1.0f : healthBarTime * 2.0f;
    const float red[4] = {1.0f, 0.0f, 0.0f, alpha};
    const float green[4] = {0.0f, 1.0f, 0.0f, alpha};
    // The red bar is drawn full width, and the green one over it at the health share.
    DrawBar(graphics, world->barIcon, bar->x + barShiftX, bar->y + barShiftY, 1.0f, red);
    // Negative health draws no green, and a maximum of 0 gives a share of 0.
    const float share = maxHealth > 0.0f ? std::max(health, 0.0f) / maxHealth : 0.0f;
    DrawBar(graphics, world->barIcon, bar->x + barShiftX, bar->y + barShiftY, share, green);
    // The colour goes back to white so later draws are not tinted.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (world->debugShowHealth) DrawHealthText(*this, maxHealth, graphics);
}
