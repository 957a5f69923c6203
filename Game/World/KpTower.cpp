/*
 * Runs one tower each frame. It reads its current tier's prototype from the world's library and
 * adds the level-up amounts to the per-frame bonus. It asks the world whether the tower is
 * disabled or debuffed, then picks a target from the world's waves and turns towards it sector by
 * sector. A small state machine then fires bullets or a holding beam and starts the cooldown.
 * Auras built from the tier (gold income, boosting, revealing) are owned by the tower and updated
 * after the state step. The tower also pays gold, buys level-ups and keeps the world's tower list
 * with boost towers first whenever its tier's auras are rebuilt.
 */
#include "Game/World/KpTower.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRandom.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/SignedText.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpriteExtent.h"
#include "Game/Data/UpgradeList.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/TowerAnimation.h"
#include "Game/World/TowerAuras.h"

namespace {

// The unit carries an effect the tower's shot left on it.
bool HoldsEffectOf(const KpEnemy& unit, const KpTower* tower) {
  // Ability modifiers are left out, so only what the shot itself put on the unit counts.
  return std::any_of(unit.modifiers.begin(), unit.modifiers.end(),
                     [tower](const KpModifier* modifier) { return modifier->isFrom(tower) && !modifier->ability; });
}

// Width of one aiming sector, which gives 32 sectors in a turn; aiming compares sectors, not exact
// angles.
constexpr float kSectorDegrees = 11.25f;
// At dt 0.1 a tower turns 36 degrees.
constexpr float kTurnDegreesPerSecond = 360.0f;
// Units this much beyond the range keep a tower tracking instead of idling.
constexpr float kNearMargin = 100.0f;
// A cooldown started while debuffed lasts half as long again.
constexpr float kDebuffedCooldownFactor = 1.5f;
// Seconds a beam stays up after the shot before the tower finishes it.
constexpr float kBeamHoldSeconds = 0.2f;
// Frames a rotating tower's firing plays in its facing before the shot leaves.
constexpr int kRotatingFramesPerDirection = 4;
constexpr float kDebuffSpriteFps = 10.0f;
constexpr int kIncomePopupKind = KpPopup::kMoney;
// A prototype speed equal to this marks a shot that hits at once; with teleportEnemy it makes a
// beam.
constexpr float kInstantSpeed = -1.0f;

// Rounds to the nearest sector: 10 degrees gives 10 / 11.25 + 0.5 = 1.39, sector 1; 5 degrees
// gives 0.94, sector 0.
int Sector(float degrees) { return static_cast<int>(degrees / kSectorDegrees + 0.5f); }

// A missing prototype is worth one line per id, not one per frame.
void ReportMissingPrototype(int id) {
  // The set lives for the whole run, so each id is logged once, however many towers carry it.
  static std::set<int> reported;
  if (!reported.insert(id).second) return;
  QL_LOG(u"A tower of prototype %d stands on the map, but the sheets have no such tower; it does nothing\n").AddArg(id);
}

// Returns a new sprite; the callers hand it to the world's effect sprite list, from which it is
// later removed and deleted.
KpAnimatedSprite* LoopingSpriteAt(const char16_t* name, float x, float y) {
  auto* sprite = new KpAnimatedSprite(name);
  sprite->loop = true;
  sprite->x = x;
  sprite->y = y;
  return sprite;
}

// A null unit is never contained, so a missing target counts as not among the candidates.
bool Contains(const std::vector<KpEnemy*>& units, const KpEnemy* unit) {
  return unit && std::find(units.begin(), units.end(), unit) != units.end();
}

// Uses the unit's shown position, while the range check uses its x and y.
float SquaredDistanceToShown(const KpEnemy& unit, float x, float y) {
  const float dx = unit.shownX - x;
  const float dy = unit.shownY - y;
  return dx * dx + dy * dy;
}

}  // namespace

KpTower::KpTower(KpWorld& world) : world(&world) {}

// Only pickups and auras are owned here; the beam and the effect sprites belong to world lists.
KpTower::~KpTower() {
  DeleteAllPointersAndFree(pickups);
  DeleteAllPointersAndFree(auras);
}

// Starts at tier 0 with an empty bonus; the sprite size stays as it was when the prototype has no
// sprite.
void KpTower::init(const KpProto* towerPrototype) {
  prototype = towerPrototype;
  tier = 0;
  bonus = std::make_unique<KpProto>();
  if (prototype && prototype->sprite) {
    const SpriteExtent extent = GetSpriteExtent(*prototype->sprite);
    spriteWidth = extent.width;
    spriteHeight = extent.height;
  }
  setupAuras();
}

// Deletes the old auras before adding the new tier's, and resorts the world's towers because the
// tier decides whether this tower boosts others.
void KpTower::setupAuras() {
  DeleteAllPointers(auras);
  const KpProto* tierProto = getTierProto();
  if (!tierProto) return;
  if (tierProto->goldIncome > 0)
    auras.push_back(new GoldIncomerModifier(tierProto->goldIncome, tierProto->cooldown, this));
  if (tierProto->boostTower) auras.push_back(new MagicTowerBoost(this));
  if (tierProto->showInvisible) auras.push_back(new ShowInvisible(this));
  SortBoostTowersFirst(world->towers);
}

const KpProto* KpTower::getTierProto(int k) const {
  // Null when the world has no library or the tower no prototype.
  if (!world->protos || !prototype) return nullptr;
  return TowerTierProto(*world->protos, prototype->id, k, tier);
}

float KpTower::spotProperty(const char* name) const {
  // Any missing link from the build spot to its properties yields 0, so callers treat 0 as absent.
  if (!spot || !spot->spot || !spot->spot->properties) return 0.0f;
  return spot->spot->properties->getFloat(name);
}

float KpTower::range() const {
  const KpProto* tierProto = getTierProto();
  const float tierRange = tierProto ? tierProto->range : 0.0f;
  const float bonusRange = bonus ? bonus->range : 0.0f;
  const float radiusFactor = spotProperty("radius_mult");
  // Tier range 200, bonus 20 and radius_mult 1.5 give 220 × 1.5 × 0.5 = 165; a radius_mult of 0 or
  // none counts as 1.
  return (bonusRange + tierRange) * (radiusFactor != 0.0f ? radiusFactor : 1.0f) * 0.5f;
}

void KpTower::update(float dt) {
  // Order matters: the bonus gets its level-up share before range is read, a disabled tower stops
  // before its timers run, and targeting comes before turning so the turn heads for this frame's
  // angle.
  forgetEndedBeam();
  const KpProto* tierProto = getTierProto();
  // Without a tier prototype the tower does nothing.
  if (!tierProto) {
    if (prototype) ReportMissingPrototype(prototype->id);
    return;
  }
  addLevelUpBonus();
  if (!updateDisabled(*world)) return;
  updateDebuffed(*world);

  // Timers stop at zero, so a finished cooldown reads exactly 0.
  pauseTimer = std::max(0.0f, pauseTimer - dt);
  cooldown = std::max(0.0f, cooldown - dt);
  UpdatePickups(pickups, dt);

  std::vector<KpEnemy*> inRange;
  enemiesInRange(inRange, 0.0f);
  updateTarget(*tierProto, inRange, world->worldRandom);
  aimAtTarget();
  const int targetSector = Sector(targetAngle);
  const bool inSector = turn(dt) == targetSector;
  // Firing starts only from tracking, with a unit in range and the turret in the target's sector;
  // the angle then snaps exactly onto the target.
  if (inSector && !inRange.empty() && state == kTracking) {
    angle = targetAngle;
    if (cooldown <= 0.0f) {
      state = kFiring;
      animationTime = 0.0f;
    }
  }
  advanceState(*tierProto, dt, inSector);
  // Turning may step below 0 or above 360; this brings the angle back by one turn.
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  // Rotating towers record the facing their shots leave from.
  if (tierProto->rotating) directionIndex = TowerAnimation::directionOf(angle);
  updateAuras(dt);
  // Checked again so a beam that stopped running during this update is not held into the next
  // frame.
  forgetEndedBeam();
}

void KpTower::addLevelUpBonus() {
  // Nothing is added before init has made the bonus prototype.
  if (!bonus) return;
  bonus->range += levelUpRange;
  bonus->strength += levelUpStrength;
}

void KpTower::updateFade(float frameTime) {
  if (fadeRate == 0.0f) return;
  // fade moves by frameTime × fadeRate within 0..1, and the rate drops to 0 at the end it heads
  // for: with the default rate 1.5 and 0.1-second frames, fade reaches 1 on the seventh frame.
  fade = std::clamp(fade + frameTime * fadeRate, 0.0f, 1.0f);
  if ((fadeRate > 0.0f && fade >= 1.0f) || (fadeRate < 0.0f && fade <= 0.0f)) fadeRate = 0.0f;
}

bool KpTower::updateDisabled(KpWorld& world) {
  // The disabled sprite is made once, on the change into disabled, and removed and deleted on the
  // change out; while disabled the method returns false every frame.
  if (world.isTowerDisabled(*this)) {
    if (!disabled) {
      disabled = true;
      disabledSprite = LoopingSpriteAt(u"kp/disabletower", x, y);
      world.effectSprites.push_back(disabledSprite);
    }
    return false;
  }
  if (disabledSprite) RemoveAndDeletePointer(world.effectSprites, static_cast<KpSprite*>(disabledSprite));
  disabledSprite = nullptr;
  disabled = false;
  return true;
}

void KpTower::updateDebuffed(KpWorld& world) {
  // Same pattern as updateDisabled, but the tower keeps working; the flag lengthens cooldowns
  // started while it holds.
  if (world.isTowerDebuffed(*this)) {
    if (!debuffed) {
      debuffed = true;
      debuffSprite = LoopingSpriteAt(u"kp/tower_debuff", x, y);
      debuffSprite->state().fps = kDebuffSpriteFps;
      world.effectSprites.push_back(debuffSprite);
    }
    return;
  }
  if (debuffSprite) RemoveAndDeletePointer(world.effectSprites, static_cast<KpSprite*>(debuffSprite));
  debuffSprite = nullptr;
  debuffed = false;
}

void KpTower::updateTarget(const KpProto& tierProto, const std::vector<KpEnemy*>& inRange,
                           math::RandomSequence& random) {
  // Support towers drop any target and keep their state.
  if (tierProto.strength == kSupportStrength) {
    target = nullptr;
    return;
  }
  if (!inRange.empty()) {
    target = chooseTarget(inRange, target, true);
    // Only an idle tower starts tracking here; a tower looking around or pausing finishes that
    // first.
    if (state == kIdle) state = kTracking;
    return;
  }
  std::vector<KpEnemy*> near;
  // No unit in range: units up to kNearMargin beyond it still set the turret tracking, though none
  // is fired on, since firing needs a unit in range.
  enemiesInRange(near, kNearMargin);
  if (!near.empty()) {
    // A current target outside the near list is dropped and the nearest near unit is chosen.
    target = chooseTarget(near, Contains(near, target) ? target : nullptr, false);
    state = kTracking;
    return;
  }
  // When a target was held, clearTarget also sets idle, so looking around can start in the same
  // frame.
  if (target) clearTarget();
  if (state == kIdle) {
    state = kLookingAround;
    targetAngle = random.Next() * 360.0f;
  }
}

void KpTower::aimAtTarget() {
  // Holding a beam or waiting for a shell keeps the turret where it is.
  if (!target || state == kBeamHolding || state == kWaitingForShell) return;
  const float dx = target->shownX - x;
  const float dy = target->shownY - y;
  // atan2(dx, dy) measures from the +y axis; with the +90 here and the −90 or +270 in
  // setTargetAngle the angle lands in 0..360: a unit along +y gives 0, along +x 90, along −x 270.
  setTargetAngle(std::atan2(dx, dy) * 180.0f / std::numbers::pi_v<float> + 90.0f);
  targetAngle = std::floor(targetAngle);
}

int KpTower::turn(float dt) {
  const int targetSector = Sector(targetAngle);
  // No turning while the angle is already in the target's sector.
  if (Sector(angle) == targetSector) return targetSector;
  float direction;
  // Takes the shorter way round: from 350 to 10, 360 − 350 + 10 = 20 < 180, so it turns up through
  // 360; from 10 to 350 the same sum turns it down through 0; from 10 to 90, 280 ≥ 180 turns it
  // up.
  if (angle > targetAngle)
    direction = 360.0f - angle + targetAngle < 180.0f ? 1.0f : -1.0f;
  else
    direction = 360.0f - targetAngle + angle >= 180.0f ? 1.0f : -1.0f;
  const float turned = angle + direction * kTurnDegreesPerSecond * dt;
  // A step that would cross the target stops on it.
  const bool passes =
      direction > 0.0f ? angle < targetAngle && turned > targetAngle : angle > targetAngle && turned < targetAngle;
  angle = passes ? targetAngle : turned;
  return Sector(angle);
}

void KpTower::advanceState(const KpProto& tierProto, float dt, bool inSector) {
  const TowerAnimation animation(tierProto);
  switch (state) {
    case kIdle:
    case kTracking:
      if (!tierProto.rotating) {
        // Non-rotating towers loop their idle animation by resetting the clock once it passes the
        // idle length.
        animationTime += dt;
        if (animationTime > animation.idleSeconds()) animationTime = 0.0f;
      }
      break;
    case kLookingAround:
      if (inSector) {
        state = kPausing;
        pauseTimer = kLookAroundPause;
      }
      break;
    case kFiring:
      animationTime += dt;
      if (tierProto.rotating) {
        // Four frames at the animation's fps: at 10 fps the shot leaves after 0.4 seconds and the
        // tower goes back to idle.
        if (animationTime > kRotatingFramesPerDirection / animation.fps()) {
          state = kIdle;
          animationTime = 0.0f;
          fire();
          startCooldown(tierProto);
        }
      } else if (animationTime > animation.blastSeconds()) {
        fire();
        startCooldown(tierProto);
        // A lobbed shell still in the air keeps the tower waiting without a target, and the clock
        // is held at the blast's end so the closing blast frame stays shown.
        if (tierProto.ammoId == KpBullet::kLobbedShellAmmo && hasShellInFlight()) {
          state = kWaitingForShell;
          target = nullptr;
          animationTime = animation.blastSeconds();
        } else {
          animationTime = 0.0f;
          // Teleporting towers hold their beam next; all others return to idle.
          state = tierProto.teleportEnemy ? kBeamHolding : kIdle;
        }
      }
      break;
    case kBeamHolding:
      animationTime += dt;
      // After kBeamHoldSeconds the beam is finished and left to the particle list.
      if (animationTime > kBeamHoldSeconds && beam) {
        beam->finish();
        beam = nullptr;
      }
      break;
    case kPausing:
      // pauseTimer already fell by dt at the top of update, so here it drops by 2 × dt a frame and
      // the 3-second pause ends after about 1.5 seconds.
      pauseTimer -= dt;
      if (pauseTimer <= 0.0f) {
        state = kIdle;
        pauseTimer = 0.0f;
      }
      break;
    default: break;
  }
}

// A shell the projectile list refused (a tier that gives it no speed) is
// never waited for.
bool KpTower::hasShellInFlight() const {
  if (!world->bullets) return false;
  const std::vector<KpBullet*>& shots = world->bullets->bullets();
  return std::any_of(shots.begin(), shots.end(), [this](const KpBullet* shot) { return shot->tower == this; });
}

// Upgrades make the bonus cooldown negative: it shortens the tier's.
void KpTower::startCooldown(const KpProto& tierProto) {
  // Tier 1.2 with bonus −0.4 gives 0.8 seconds, or 1.2 when debuffed; a bonus larger than the
  // tier's cooldown gives 0, never a negative wait.
  const float base = std::max(0.0f, tierProto.cooldown + (bonus ? bonus->cooldown : 0.0f));
  cooldown = base * (debuffed ? kDebuffedCooldownFactor : 1.0f);
}

void KpTower::updateAuras(float dt) {
  // Inactive auras are erased and deleted without advancing i, so the aura moved into their slot
  // is not skipped.
  for (std::size_t i = 0; i < auras.size();) {
    KpModifier* aura = auras[i];
    if (!aura->active) {
      auras.erase(auras.begin() + static_cast<std::ptrdiff_t>(i));
      delete aura;
      continue;
    }
    aura->update(*world, nullptr, dt);
    ++i;
  }
}

// The world's particle list owns the beam; the world makes the tower forget
// a beam it deletes, and the tower forgets one that has ended.
void KpTower::forgetEndedBeam() {
  if (beam && !beam->isRunning()) beam = nullptr;
}

void KpTower::enemiesInRange(std::vector<KpEnemy*>& out, float extra) const {
  // Units that are invisible, dying or fading never count, the distance from the unit's x and y
  // must be strictly under range plus extra, and flying units count only for air towers.
  out.clear();
  const KpProto* tierProto = getTierProto();
  if (!world->waves || !tierProto) return;
  const float reach = range() + extra;
  for (KpEnemy* unit : world->waves->enemies()) {
    if (unit->invisibleTime > 0.0f || unit->state == KpEnemy::kDying || unit->state == KpEnemy::kFading) continue;
    if (std::hypot(unit->x - x, unit->y - y) >= reach) continue;
    if (tierProto->air || !unit->isFlying()) out.push_back(unit);
  }
}

KpEnemy* KpTower::chooseTarget(const std::vector<KpEnemy*>& candidates, KpEnemy* current, bool inRange) const {
  // Preference order: the world's selected unit if in range, then the current target if still a
  // candidate; for near units the nearest; otherwise flying units before ground ones, the lowest
  // health among them, and the nearest of equal health.
  if (!Contains(candidates, current)) current = nullptr;
  if (inRange) {
    if (Contains(candidates, world->selectedUnit)) return world->selectedUnit;
  }
  if (current) return current;
  if (!inRange) return FindNearestEnemy(candidates, x, y);

  std::vector<KpEnemy*> flying;
  std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(flying),
               [](const KpEnemy* unit) { return unit->isFlying(); });
  // Ground A at 10 health and flying B and C at 50 make the pool B and C, and the closer of them
  // wins although A is weaker.
  const std::vector<KpEnemy*>& pool = flying.empty() ? candidates : flying;
  if (pool.empty()) return nullptr;
  const float lowest = (*std::min_element(pool.begin(), pool.end(), [](const KpEnemy* a, const KpEnemy* b) {
                         return a->health < b->health;
                       }))->health;
  KpEnemy* nearest = nullptr;
  float nearestDistance = 1e9f;
  for (KpEnemy* unit : pool) {
    if (unit->health != lowest) continue;
    const float distance = SquaredDistanceToShown(*unit, x, y);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = unit;
    }
  }
  return nearest;
}

void KpTower::fire() {
  const KpProto* tierProto = getTierProto();
  if (!target || !world || !tierProto) return;
  // Beam shots are instant-speed teleporting shots; every other shot becomes a bullet.
  const bool beamShot = tierProto->speed == kInstantSpeed && tierProto->teleportEnemy;
  // A beam tower holds one unit at a time, and a held unit takes no second
  // beam: that call is no shot and makes no sound.
  if (beamShot && (beam || target->state == KpEnemy::kHeldInBeam)) return;
  w4::SoundTags::Instance()->Play(TowerShotTag(tierProto->id));
  if (beamShot) {
    const TowerAnimation animation(*tierProto);
    const KpFrameEntry* base = animation.optionalMarker("base_point");
    const KpFrameEntry* shot = animation.optionalMarker("s_point");
    const float baseX = base ? base->x : spriteWidth * 0.5f;
    const float baseY = base ? base->y : 0.0f;
    const float shotX = shot ? shot->x : spriteWidth * 0.5f;
    const float shotY = shot ? shot->y : 0.0f;
    // Puts the beam's start at the muzzle: with sprite width 80, base_point x 40 and s_point x 60,
    // startX = x − 0 − (40 − 60) = x + 20; a missing marker counts as the sprite's middle at y 0.
    const float startX = x - (spriteWidth * 0.5f - baseX) - (spriteWidth * 0.5f - shotX);
    const float startY = y - baseY + shotY;
    // The world's particle list owns the beam; the tower keeps a plain pointer to it.
    beam = world->particles.add(std::make_unique<KpBeamParticle>(startX, startY, target, "t_line"));
    target->state = KpEnemy::kHeldInBeam;
    target->animationTime = 0.0f;
    // The hit lands at once through a temporary bullet that never flies.
    KpBullet hit(*world, this, target);
    target->takeHit(hit, true);
    // A unit that kept the teleport out walks on; only the teleport frees a
    // held one.
    if (!HoldsEffectOf(*target, this)) target->state = KpEnemy::kWalking;
    return;
  }
  // Non-beam shots go to the world's bullet list when there is one.
  if (world->bullets) world->bullets->add(new KpBullet(*world, this, target));
}

void KpTower::payIncome() {
  const KpProto* tierProto = getTierProto();
  if (!tierProto || tierProto->goldIncome <= 0) return;
  w4::SoundTags::Instance()->Play(TowerShotTag(tierProto->id));
  float income = static_cast<float>(tierProto->goldIncome);
  // An upgraded prototype from the world replaces the tier's income; income_mult then scales it
  // and the int cast drops the fraction: 10 × 1.25 = 12.5 pays 12.
  if (const std::unique_ptr<KpProto> upgraded = world->upgradedProto(tierProto->id))
    income = static_cast<float>(upgraded->goldIncome);
  const int amount = static_cast<int>(income * spotProperty("income_mult"));
  if (world->popups) {
    KpPopup* popup = world->popups->add(x, y, kIncomePopupKind);
    popup->text = base::SignedText(amount);
  }
  if (world->wallet) world->wallet->addMoney(amount);
  // Setting firing restarts the tower's firing animation for the payout.
  state = kFiring;
  animationTime = 0.0f;
}

// A level-up is paid from the level's money, and what it adds is kept apart
// from the bonus prototype, which the map rebuilds every frame.
void KpTower::levelUp() {
  const KpProto* tierProto = getTierProto();
  if (!world->wallet || !tierProto || !prototype) return;
  if (level >= prototype->tierUpdates) return;
  const int price = static_cast<int>(tierProto->tierCost);
  if (world->wallet->money < price) return;
  world->wallet->spendMoney(price);
  ++level;
  animationTime = 0.0f;
  state = kIdle;
  // The share grows with level and applies to the base prototype's range and strength; the amounts
  // are recomputed, not added: level 2, tierK 0.1 and range 200 give 40 extra range.
  const float share = static_cast<float>(level) * prototype->tierK;
  levelUpRange = share * prototype->range;
  levelUpStrength = share * prototype->strength;
}

void KpTower::setTargetAngle(float degrees) {
  const float a = degrees >= 90.0f ? degrees - 90.0f : degrees + 270.0f;
  // The target angle changes only when the new one falls in another 11.25-degree block, counted by
  // floor rather than Sector's rounding, so small moves of a unit leave the aim steady.
  if (std::floor(a / kSectorDegrees) != std::floor(targetAngle / kSectorDegrees)) targetAngle = a;
}

// The beam plays out in the world's list; the tower no longer holds it.
void KpTower::clearTarget() {
  target = nullptr;
  state = kIdle;
  if (beam) beam->finish();
  beam = nullptr;
}

void SortBoostTowersFirst(base::OwnedList<KpTower>& towers) {
  // Boost towers move to the front and both groups keep their order; a tower without a tier
  // prototype counts as non-boosting.
  towers.stablePartition([](const KpTower* tower) {
    const KpProto* tierProto = tower->getTierProto();
    return tierProto && tierProto->boostTower;
  });
}
