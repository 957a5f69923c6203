/*
 * Owns a map's live projectiles as raw pointers. add refuses shots whose tier speed can never move
 * them and starts muzzle and trail effects. update advances every bullet, then deletes the dead
 * ones and frees a tower waiting for its shell. draw shows trails and sprites. removeTowerBullets
 * and forgetEnemy clear pointers to a tower or unit that is going away. reportedSpeeds_ and
 * reportedAmmo_ make each bad prototype id log once per list.
 */
#include "Game/World/KpBulletList.h"

#include <algorithm>
#include <memory>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Data/SpriteDef.h"
#include "Game/World/AmmoEffects.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"

namespace {

void StartMuzzleEffect(KpWorld& world, const KpBullet& bullet, const std::string& name) {
  std::unique_ptr<ParticleEffect> effect = StartAmmoEffect(name, bullet.x, bullet.y);
  if (!effect) return;
  // bullet.tower is non-null here, because startEffects runs only for tower shots; the effect
  // points opposite the tower's angle.
  effect->emitter()->SetDirection(bullet.tower->angle - 180.0f);
  world.fxEmitters.push_back(effect.release());
}

std::string WithoutTrailingReturn(std::string name) {
  // Only one trailing carriage return is removed, so "smoke\r" becomes "smoke".
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

void DrawSprite(render::Graphics& graphics, KpBullet& bullet, const SpriteDef& sprite) {
  base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  // A sprite that is not from a layout draws its single image centred on the bullet, without
  // rotation.
  if (!sprite.fromLayout()) {
    if (!sprite.image()) return;
    math::Transform2D placement;
    placement.Translate(bullet.x, bullet.y);
    auto draw = graphics.DrawImage(sprite.image());
    draw->anchorX = render::kAnchorCenter;
    draw->anchorY = render::kAnchorMiddle;
    draw.Transform2D(placement);
    return;
  }
  // Only lobbed shells play a layout; other layout ammunition shows nothing.
  if (bullet.shellAnimation) bullet.shellAnimation->draw(&graphics, bullet.x, bullet.y, bullet.rotation);
}

}  // namespace

KpBulletList::~KpBulletList() { clear(); }

void KpBulletList::clear() { DeleteAllPointers(bullets_); }

void KpBulletList::add(KpBullet* bullet) {
  if (!bullet) return;
  // Bullets without a tower skip both the speed check and the effects.
  if (bullet->tower && !canFly(*bullet)) {
    // The bullet is deleted here, so the caller must not use the pointer after add.
    delete bullet;
    return;
  }
  if (bullet->tower) startEffects(world_, *bullet);
  bullets_.push_back(bullet);
}

// A shot that would never move would never end either.
bool KpBulletList::canFly(const KpBullet& bullet) {
  const KpProto* tier = bullet.tierProto;
  // Example: a speed of 0 or -2 is refused, while -1 and any positive speed pass. A missing tier
  // also passes, and the bullet's own update then ends it.
  if (!tier || tier->speed > 0.0f || tier->speed == KpBullet::kInstantSpeed) return true;
  // insert().second is true only the first time an id is seen, so each bad tier is logged once.
  if (reportedSpeeds_.insert(tier->id).second)
    QL_LOG(u"The tower prototype %d gives its shots the speed %f; they are not fired\n")
        .AddArg(tier->id)
        .AddArg(tier->speed);
  return false;
}

void KpBulletList::startEffects(KpWorld& world, KpBullet& bullet) {
  const KpProto* ammo = bullet.ammoProto();
  if (!ammo) {
    // Id 0 stands in the log when the bullet has no tier.
    const int ammoId = bullet.tierProto ? bullet.tierProto->ammoId : 0;
    if (reportedAmmo_.insert(ammoId).second)
      QL_LOG(u"The ammunition prototype %d does not exist; its shots show no effects\n").AddArg(ammoId);
    return;
  }
  if (!ammo->onFire.empty()) StartMuzzleEffect(world, bullet, ammo->onFire);
  const std::string trailName = WithoutTrailingReturn(ammo->onAmmo);
  if (trailName.empty()) return;
  // The trail stays null when its template is missing, and draw and the flight code then skip it.
  bullet.trail = StartAmmoEmitter(trailName, bullet.x, bullet.y);
}

void KpBulletList::update(float dt) {
  // Shots added meanwhile are updated in the same pass.
  for (std::size_t i = 0; i < bullets_.size(); ++i) bullets_[i]->update(dt);
  std::vector<KpBullet*> dead;
  // Dead bullets are unlinked first and deleted afterwards, so each one is still valid for the
  // tower reset below.
  std::erase_if(bullets_, [&dead](KpBullet* bullet) {
    if (bullet->alive) return false;
    dead.push_back(bullet);
    return true;
  });
  for (KpBullet* bullet : dead) {
    // A lobbing tower waits for its shell.
    if (bullet->tower && bullet->tower->state == KpTower::kWaitingForShell) {
      bullet->tower->state = KpTower::kIdle;
      bullet->tower->animationTime = 0.0f;
    }
    delete bullet;
  }
}

void KpBulletList::draw(render::Graphics& graphics) {
  // The colour is set once to opaque white for every bullet drawn below.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  for (KpBullet* bullet : bullets_) {
    if (bullet->trail) graphics.DrawParticles(bullet->trail.get());
    // Towerless bullets, such as spells, draw only their trail here.
    if (!bullet->tower) continue;
    const KpProto* ammo = bullet->ammoProto();
    if (ammo && ammo->sprite) DrawSprite(graphics, *bullet, *ammo->sprite);
  }
}

void KpBulletList::removeTowerBullets(KpTower* tower) {
  std::vector<KpBullet*> fired;
  std::erase_if(bullets_, [&fired, tower](KpBullet* bullet) {
    if (bullet->tower != tower) return false;
    fired.push_back(bullet);
    return true;
  });
  // The shots are deleted first; the modifiers are then told so they drop their pointer to the
  // tower.
  DeleteAllPointers(fired);
  for (KpEnemy* unit : world_.waves->enemies())
    for (KpModifier* modifier : unit->modifiers) modifier->onSourceRemoved(tower);
  // Areas a tower's shots left on the map remember it too.
  for (KpModifier* area : world_.areaEffects) area->onSourceRemoved(tower);
}

void KpBulletList::forgetEnemy(KpEnemy* unit) {
  for (KpBullet* bullet : bullets_) {
    if (bullet->target == unit) bullet->target = nullptr;
    // std::erase removes every occurrence of the unit from the spell's hit list.
    std::erase(bullet->hitList, unit);
  }
}
