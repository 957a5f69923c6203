/*
 * Draws, updates and hit-tests a list of sprites used as pickups. Updating hands the list to
 * UpdateSpriteList, which deletes dead sprites, and the point search returns the first ready
 * sprite in list order that lies close enough.
 */
#include "Game/World/KpPickups.h"

#include "Game/World/KpSprite.h"

namespace {

// About 35 map units: a finger's width around the pickup.
constexpr float kGrabDistanceSquared = 1200.0f;

}  // namespace

void DrawAllSprites(const std::vector<KpSprite*>& list, render::Graphics& graphics) {
  for (KpSprite* sprite : list) sprite->draw(&graphics);
}

void UpdatePickups(std::vector<KpSprite*>& list, float dt) { UpdateSpriteList(list, dt); }

KpSprite* FindPickupAt(const std::vector<KpSprite*>& list, float x, float y) {
  for (KpSprite* sprite : list) {
    const float dx = sprite->x - x;
    const float dy = sprite->y - y;
    // Squared distances are compared, so no square root is taken; a sprite in any other state
    // never matches, nor does one exactly at the threshold.
    if (sprite->state == KpSprite::kPickupReady && dx * dx + dy * dy < kGrabDistanceSquared) return sprite;
  }
  return nullptr;
}

bool HasPickupAt(const std::vector<KpSprite*>& list, float x, float y) { return FindPickupAt(list, x, y) != nullptr; }
