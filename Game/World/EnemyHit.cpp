/*
 * Defines KpEnemy::takeHit, which turns a shot's tier prototype into damage and side effects on
 * the unit. Strength comes from the tier plus the tower's bonus and spot property, and an indirect
 * hit scales it down by distance. An immune unit gets a popup and nothing more. Otherwise status
 * effects are offered, fire and splash areas are added, and a direct splash hit passes indirect
 * hits to the units around it before the unit takes its own damage.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "Game/Data/KpProto.h"
#include "Game/World/AreaModifiers.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/UnitModifiers.h"

namespace {

constexpr float kImmunePopupRise = 20.0f;
constexpr float kSplashAreaSize = 100.0f;
constexpr float kFireSplashSize = 64.0f;

// Fire ammunition is the inclusive id range from kFireAmmoFirst to kLobbedShellAmmo.
bool IsFireAmmo(int ammoId) { return ammoId >= KpBullet::kFireAmmoFirst && ammoId <= KpBullet::kLobbedShellAmmo; }

bool IsImmune(const KpProto* unit, const KpProto& shot) {
  // A unit with no base prototype is never immune.
  if (!unit) return false;
  return ((unit->ice || unit->stone) && (shot.dot || shot.stun)) || (unit->poisonImmun && shot.hold) ||
         (unit->fireDmgOnly && !IsFireAmmo(shot.ammoId));
}

// The unit keeps the effect unless it already holds one of the same source.
void OfferModifier(KpEnemy& unit, std::unique_ptr<KpModifier> modifier) {
  if (unit.acceptsModifier(*modifier)) unit.modifiers.push_back(modifier.release());
}

}  // namespace

void KpEnemy::takeHit(KpBullet& bullet, bool direct) {
  if (health <= 0.0f) return;
  const KpProto* shot = bullet.tierProto;
  if (!shot) return;
  KpTower* tower = bullet.tower;
  const KpProto* ammo = bullet.ammoProto();

  float strength = shot->strength;
  // Example: tier strength 10, tower bonus 2 and a damage_mult spot property of 1 give 13. With no
  // bonus prototype the bonus counts as 0.
  if (tower) strength += (tower->bonus ? tower->bonus->strength : 0.0f) + tower->spotProperty("damage_mult");
  if (!direct) {
    const float r = ammo ? ammo->range : 0.0f;
    // Example: range 100 with the unit 40 away gives falloff 0.6, so strength 10 becomes 6. At or
    // beyond the range, the max clamps it to 0, and a range of 0 or missing ammo also gives 0.
    const float falloff = r > 0.0f ? (r - Distance2D(shownX, shownY, bullet.x, bullet.y)) / r : 0.0f;
    strength *= std::max(0.0f, falloff);
  }

  // Immunity is judged on the base prototype, not the tier, and it ends the hit before any effect
  // or damage.
  if (IsImmune(getBaseProto(), *shot)) {
    if (world && world->popups) world->popups->add(shownX, shownY - kImmunePopupRise, KpPopup::kImmune);
    return;
  }

  if (shot->teleportEnemy && !sentHome) OfferModifier(*this, std::make_unique<HoldAndTeleport>("", 0.0f, 3.0f, tower));
  if (shot->dot) OfferModifier(*this, std::make_unique<DotModifier>("health", 0.5f, 2.0f, 0.9f, tower));
  if (shot->stun) OfferModifier(*this, std::make_unique<StunModifier>("speed", 0.5f, 3.0f, tower));
  if (shot->hold) OfferModifier(*this, std::make_unique<HoldModifier>("speed", 0.5f, 3.0f, tower));
  if (shot->fireSplash && world) {
    auto fire = std::make_unique<FireSplashModifier>("", 1.0f, 10.0f, x, y, kFireSplashSize);
    fire->source = tower;
    world->areaEffects.add(std::move(fire));
  }
  // Only the direct hit splashes, so the units it reaches never splash again.
  if (shot->splash && direct && world) {
    world->areaEffects.add(std::make_unique<AreaDamageModifier>("", 0.0f, 1.5f, x, y, kSplashAreaSize));
    if (ammo && world->waves) {
      std::vector<KpEnemy*> around;
      // The gathering radius is the ammunition's range, the same range the falloff above uses for
      // those indirect hits.
      world->waves->collectEnemiesInRadius(x, y, ammo->range, around);
      for (KpEnemy* unit : around)
        if (unit != this) unit->takeHit(bullet, false);
    }
  }
  // Damage is applied after the effects and splash, whether or not the unit accepted any effect.
  damage(strength);
}
