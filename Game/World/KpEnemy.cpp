/*
 * Runs each enemy's per-frame life. update first ticks its timers, then either starts its death
 * (reward, carrier passengers, explosion) or animates it and moves it along its route. Animate
 * decides whether the step goes on to modifier cleanup and movement, and Move refreshes the
 * current link's lane samples before MoveStraight or MoveOnRoute advances the unit. A dying or
 * fading unit leaves play through LeavePlayDead, which may have a nearby raiser bring a raised
 * unit back where it fell. Faults in the prototype data are logged once per unit id through
 * file-wide sets.
 */
#include "Game/World/KpEnemy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRandom.h"
#include "Core/Base/MathScalar.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Data/SpriteExtent.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpPoint.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"

namespace {

// The rate UnitFps falls back to when the prototype gives none above 0.
constexpr float kFallbackFps = 20.0f;
// The opacity an invisible unit moves toward; update restores 1 once invisibleTime runs out.
constexpr float kInvisibleOpacity = 0.4f;
constexpr float kNormalSpeedFactor = 1.0f;
// Added per second to deathSpin and deathDrop while a flying unit plays its death frames.
constexpr float kDeathSpinPerSecond = 50.0f;
constexpr float kDeathDropPerSecond = 80.0f;
// Set as fadeRate when the death frames end. From a fade of 1 it takes AdvanceFade about two
// thirds of a second to reach 0.
constexpr float kFadeOutRate = -1.5f;
// Seconds the health bar stays after each damage call.
constexpr float kHealthBarSeconds = 2.5f;
// A straight unit is home once it is this near the goal.
constexpr float kStraightArrival = 50.0f;
// The curve heads left when its normal's y is below this.
constexpr float kLeftwardNormal = -0.05f;
// How far above the shown position the wallet's kill popup starts.
constexpr float kKillPopupRise = 50.0f;
// How many units world.spawnSummoned lets out when a carrier dies.
constexpr int kCarrierPassengers = 3;

// Each unit id is reported once per run for each fault, however many of its
// units play.
bool FirstReportOf(std::set<int>& reported, int unitId) { return reported.insert(unitId).second; }
// Ids whose prototype the constructor could not find at their tier.
std::set<int> unitsWithoutPrototype;
// Ids UnitFps has already reported.
std::set<int> unitsWithoutFrameRate;

// Plays nothing when no sound tags instance exists.
void PlayUnitSound(const base::WString& tag) {
  if (w4::SoundTags* tags = w4::SoundTags::Instance()) tags->Play(tag);
}

// Zero when the prototype has no sprite or the sprite lacks the group. Callers treat zero as an
// animation that ends, or loops, at once.
std::size_t FrameCount(const KpProto& proto, const std::string& group) {
  const SpriteDef::FrameList* frames = proto.sprite ? proto.sprite->findGroup(group) : nullptr;
  return frames ? frames->size() : 0;
}

}  // namespace

// Only the listed ids have a shadow picture; every other id gets null, and no shadow is loaded for
// it.
const char16_t* KpEnemy::shadowPictureOf(int unitId) {
  switch (unitId) {
    case 3:
    case 30:
    case 31:
    case 38: return u"kp/data/ui_parts/shadows/wywern_shadow";
    case 10:
    case 32:
    case 33: return u"kp/data/ui_parts/shadows/dragon_shadow";
    default: return nullptr;
  }
}

namespace {

// Null when the id has no shadow or no application exists. The released image is owned by the
// unit, and its destructor deletes it.
render::Image* LoadShadowImage(int unitId) {
  const char16_t* name = KpEnemy::shadowPictureOf(unitId);
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!name || !application) return nullptr;
  return application->CreateImage(name, nullptr).release();
}

// Moves fade by fadeRate and stops at the bound it crosses, zeroing the rate. With fade 0.9, rate
// 1.5 and dt 0.1, fade reaches 1.05, is clamped to 1, and the fade-in ends.
void AdvanceFade(KpEnemy& unit, float dt) {
  if (unit.fadeRate == 0.0f) return;
  unit.fade += unit.fadeRate * dt;
  if (unit.fade > 1.0f) {
    unit.fade = 1.0f;
    unit.fadeRate = 0.0f;
  } else if (unit.fade < 0.0f) {
    unit.fade = 0.0f;
    unit.fadeRate = 0.0f;
  }
}

// The unit leaves play, raising a dead neighbour first; once only, even when
// nothing removes it at the end of this frame.
void LeavePlayDead(KpEnemy& unit) {
  if (!unit.inPlay) return;
  unit.inPlay = 0;
  unit.tryRaiseDead();
}

// Returns false when the frame of the unit ends with its animation.
bool Animate(KpEnemy& unit, const KpProto& proto, float dt) {
  // UnitFps never returns 0, so the divisions below are always defined.
  const float fps = UnitFps(proto);
  switch (unit.state) {
    case KpEnemy::kDying: {
      // Death lasts frames / fps seconds: 10 frames at 20 fps end at 0.5 s. Then the unit fades,
      // with its time pinned to the last frame, 9 / 20 = 0.45, so frameShown keeps showing it.
      // Returning false keeps a dying unit from moving.
      const std::size_t frames = FrameCount(proto, "death");
      if (unit.isFlying()) {
        unit.deathSpin += kDeathSpinPerSecond * dt;
        unit.deathDrop += kDeathDropPerSecond * dt;
      }
      if (frames == 0) {
        LeavePlayDead(unit);
      } else if (unit.animationTime >= static_cast<float>(frames) / fps) {
        unit.state = KpEnemy::kFading;
        unit.fadeRate = kFadeOutRate;
        unit.animationTime = static_cast<float>(frames - 1) / fps;
      }
      return false;
    }
    // AdvanceFade has already run this step, so fade here is current.
    case KpEnemy::kFading:
      if (unit.fade <= 0.0f) {
        LeavePlayDead(unit);
        unit.animationTime = 0.0f;
      }
      return false;
    case KpEnemy::kSpecial: {
      const std::size_t frames = FrameCount(proto, "special");
      // Without special frames the unit walks on at once rather than stand
      // for good.
      if (frames == 0 || unit.animationTime >= static_cast<float>(frames) / fps) {
        unit.animationTime = 0.0f;
        unit.state = KpEnemy::kWalking;
        PlayUnitSound(EnemySpecialTag(proto.id));
      }
      return true;
    }
    // Walking and held units loop their walk time and go on to move. A held unit's step comes from
    // its speed minus speedReduction.
    default: {
      const std::size_t frames = FrameCount(proto, "walk");
      if (frames > 0 && unit.animationTime >= static_cast<float>(frames) / fps) unit.animationTime = 0.0f;
      return true;
    }
  }
}

// Modifiers are owned by the unit, so the ones no longer active are deleted as they are dropped.
void RemoveInactiveModifiers(KpEnemy& unit) {
  std::erase_if(unit.modifiers, [](KpModifier* modifier) {
    if (modifier->active) return false;
    delete modifier;
    return true;
  });
}

// Straight at the goal at the prototype's own speed: no slowing, holding or
// haste reaches a straight unit.
void MoveStraight(KpEnemy& unit, const KpProto& proto, KpWorld& world, const KpPoint& goal, float dt) {
  // The arrival test uses the shown position from the last step, before this step's move.
  if (Distance2D(unit.shownX, unit.shownY, goal.x, goal.y) < kStraightArrival) world.onUnitReachedBase(&unit);
  const float dx = goal.x - unit.x;
  const float dy = goal.y - unit.y;
  unit.facingLeft = dx < 0.0f;
  // A unit already on the goal stays put rather than divide by zero.
  const float distance = std::hypot(dx, dy);
  if (distance > 0.0f) {
    unit.x += dx / distance * proto.speed * dt;
    unit.y += dy / distance * proto.speed * dt;
  }
  unit.shownX = unit.x;
  unit.shownY = unit.y;
}

// Facing comes from the sample nearest the position. With 5 samples at position 0.6, at is 2.4 and
// index is 2. A non-finite position uses the first sample.
void PlaceOnLink(KpEnemy& unit, const KpWorld& world) {
  const LaneRoute& samples = unit.linkSamples;
  if (!samples.empty()) {
    const auto last = static_cast<float>(samples.size() - 1);
    const float at = last * unit.linkPosition;
    const auto index = static_cast<std::size_t>(std::isfinite(at) ? std::clamp(at, 0.0f, last) : 0.0f);
    unit.facingLeft = samples[index]->normalY <= kLeftwardNormal;
  }
  const CurvePoint point = world.routePointAt(samples, unit.linkPosition);
  unit.x = unit.shownX = point.x;
  unit.y = unit.shownY = point.y;
}

void MoveOnRoute(KpEnemy& unit, const KpProto& proto, KpWorld& world, float dt) {
  // With speed 60, reduction 20, dt 0.05 and factor 1, the step is 2. A step of 0 or less, such as
  // for a fully held unit, only places the unit again.
  const float step = (proto.speed - unit.speedReduction) * dt * unit.speedFactor;
  if (step > 0.0f) {
    unit.linkPosition = world.advanceOnRoute(unit.linkSamples, unit.linkPosition, step);
    // Past the link's end the unit takes the next link. When no point follows the new start, that
    // start is the goal, so the unit reaches the base and leaves play. The return keeps last
    // frame's position until the next step.
    if (unit.linkPosition >= 1.0f) {
      ++unit.routeIndex;
      unit.linkPosition = 0.0f;
      unit.linkTime = 0.0f;
      if (unit.route.size() > static_cast<std::size_t>(unit.routeIndex) + 1) {
        unit.updateUpperLevel();
        unit.linkLength = world.linkLength(CurrentLinkOf(unit, world));
      } else {
        world.onUnitReachedBase(&unit);
        unit.inPlay = 0;
      }
      return;
    }
  }
  PlaceOnLink(unit, world);
}

void Move(KpEnemy& unit, const KpProto& proto, KpWorld& world, float dt) {
  const KpPoint* from = UnitRoutePoint(unit, world, 0);
  const KpPoint* to = UnitRoutePoint(unit, world, 1);
  if (!from || !to) {
    // The route was refused when the unit spawned.
    unit.inPlay = 0;
    return;
  }
  unit.linkTime += dt;
  // Samples are refreshed only when link, builder and entry all exist; otherwise the previous
  // samples are kept.
  const KpLink* link = world.findLink(*from, *to);
  if (link && world.routeBuilder && unit.entry)
    world.routeBuilder->getRoute(link, unit.entry->laneKey(), unit.linkSamples);
  if (proto.straight)
    MoveStraight(unit, proto, world, *to, dt);
  else
    MoveOnRoute(unit, proto, world, dt);
}

// Tells every unit near the blast, the dying one aside, of its damage.
void Explode(const KpEnemy& unit, const KpProto& proto, KpWorld& world) {
  // Damage is measured from x and y, not the shown position. The dying unit is already kDying, so
  // the state test skips it along with others already dying.
  auto* effect = new ParticleEffect("mg_00");
  if (render::ParticleEmitter* emitter = effect->emitter()) {
    emitter->SetPosition(unit.x, unit.y, 1);
    emitter->SetState(render::ParticleEmitter::kRunning);
  }
  world.fxEmitters.push_back(effect);
  if (!world.waves) return;
  // By index: a carrier's passengers may have joined the list.
  const std::vector<KpEnemy*>& units = world.waves->enemies();
  for (std::size_t i = 0; i < units.size(); ++i) {
    KpEnemy* other = units[i];
    if (other->inPlay && other->state != KpEnemy::kDying &&
        Distance2D(unit.x, unit.y, other->x, other->y) <= proto.explodeRadius)
      other->damage(proto.explodeStr);
  }
}

// Passengers spawn before the state changes.
void Die(KpEnemy& unit, const KpProto& proto, KpWorld& world) {
  if (proto.carrier) world.spawnSummoned(unit, kCarrierPassengers);
  unit.state = KpEnemy::kDying;
  // The towers shoot the selected unit first: the dead leave the selection
  // in the step they fall, whatever the frames.
  if (world.selectedUnit == &unit) world.selectedUnit = nullptr;
  PlayUnitSound(EnemyDieTag(proto.id));
  // With cost 10, killBonusFactor 0.3 and killRewardBonus 0.25: bonusShare is 3 (3.5 truncated),
  // the ceiling adds 3, and the reward is 3 + 3 + 10 = 16.
  const float cost = proto.cost;
  const float bonusShare = static_cast<float>(TruncateToInt(cost * unit.killBonusFactor() + 0.5f));
  const int reward = TruncateToInt(std::ceil(cost * world.killRewardBonus) + bonusShare + cost);
  if (world.wallet) world.wallet->onKill(reward, unit.shownX, unit.shownY - kKillPopupRise);
  if (world.popups) world.popups->addCoins(unit.shownX, unit.shownY, reward);
  // The death animation starts from its first frame.
  unit.animationTime = 0.0f;
  if (proto.explodeStr > 0.0f) Explode(unit, proto, world);
}

}  // namespace

float UnitFps(const KpProto& proto) {
  if (proto.fps > 0.0f) return proto.fps;
  if (FirstReportOf(unitsWithoutFrameRate, proto.id))
    QL_LOG(u"Unit %d plays at %f frames per second; it is given 20\n").AddArg(proto.id).AddArg(proto.fps);
  return kFallbackFps;
}

const KpLink* CurrentLinkOf(const KpEnemy& unit, const KpWorld& world) {
  const KpPoint* from = UnitRoutePoint(unit, world, 0);
  const KpPoint* to = UnitRoutePoint(unit, world, 1);
  return from && to ? world.findLink(*from, *to) : nullptr;
}

// A negative routeIndex has no point. Otherwise ahead is added to it after the cast.
const KpPoint* UnitRoutePoint(const KpEnemy& unit, const KpWorld& world, int ahead) {
  if (unit.routeIndex < 0) return nullptr;
  const std::size_t index = static_cast<std::size_t>(unit.routeIndex) + static_cast<std::size_t>(ahead);
  return index < unit.route.size() ? world.findPoint(unit.route[index]) : nullptr;
}

// Entry upgrade 1 gives tier 0, and getTierProto asks the sheets for tier + 1, so the upgrade
// itself.
KpEnemy::KpEnemy(KpWorld* world, KpWaveEntry* entry) : world(world), entry(entry) {
  // A level file may give any int; the lowest has no tier below it.
  if (entry) tier = std::max(entry->upgrade, std::numeric_limits<int>::min() + 1) - 1;
  const KpProto* proto = getTierProto();
  if (!proto) {
    const int unitId = entry ? entry->unitId : 0;
    if (FirstReportOf(unitsWithoutPrototype, unitId))
      QL_LOG(u"The prototype sheets have no unit %d at tier %d; its units leave play\n").AddArg(unitId).AddArg(tier);
    // Health stays 0 and update drops the unit from play at its first step.
    return;
  }
  health = getMaxHealth();
  if (proto->sprite) {
    const SpriteExtent extent = GetSpriteExtent(*proto->sprite);
    spriteWidth = extent.width;
    spriteHeight = extent.height;
  }
  // Starts the walk at a random point of its cycle, scaled by the walk's length in seconds.
  animationTime = math::Random(0) * static_cast<float>(FrameCount(*proto, "walk")) / UnitFps(*proto);
  // isFlying is true only with a prototype, which needs an entry, so entry is not null here.
  if (isFlying()) shadowImage = LoadShadowImage(entry->unitId);
}

KpEnemy::~KpEnemy() {
  delete shadowImage;
  DeleteAllPointers(modifiers);
}

const KpProto* KpEnemy::getTierProto() const {
  if (!entry || !world || !world->protos) return nullptr;
  return EnemyTierProto(*world->protos, entry->unitId, tier + 1);
}

const KpProto* KpEnemy::getBaseProto() const {
  return entry && world && world->protos ? world->protos->find(entry->unitId) : nullptr;
}

// With a difficulty factor of 0.5 and prototype health 100, the maximum is 150.
float KpEnemy::getMaxHealth() const {
  const KpProto* proto = getTierProto();
  return proto && world ? (world->getDifficultyHealthFactor() + 1.0f) * proto->health : 0.0f;
}

bool KpEnemy::isFlying() const {
  const KpProto* proto = getTierProto();
  return proto && proto->air;
}

// Timers, opacity, haste and fade tick before the prototype check, so they run even for a unit
// about to leave.
void KpEnemy::update(float dt) {
  invisibleTime -= dt;
  targetOpacity = invisibleTime > 0.0f ? kInvisibleOpacity : 1.0f;
  math::MoveTowards(opacity, dt, targetOpacity);
  hasteTime -= dt;
  if (hasteTime <= 0.0f) {
    targetSpeedFactor = kNormalSpeedFactor;
    hasteTime = 0.0f;
  }
  math::MoveTowards(speedFactor, dt, targetSpeedFactor);
  healthBarTime = std::max(0.0f, healthBarTime - dt);
  AdvanceFade(*this, dt);

  const KpProto* proto = getTierProto();
  // Without its prototype a unit could neither die nor pay: it just goes.
  if (!proto || !world) {
    inPlay = 0;
    return;
  }
  // Die runs once, since it sets kDying.
  if (health <= 0.0f && state != kDying && state != kFading) {
    Die(*this, *proto, *world);
    return;
  }
  // A held unit that is neither ice nor stone flickers: each step picks death frame 1 or 2 at
  // random.
  if (state == kHeldInBeam && !proto->ice && !proto->stone) {
    heldFlickerFrame = math::Random(0) < 0.5f ? 1 : 2;
    animationTime = 0.0f;
  }
  // Time stands still for a unit that cannot move, freezing its frame, except while it dies or
  // fades.
  if (proto->speed - speedReduction > 0.0f || state == kDying || state == kFading) animationTime += dt;
  // Inactive modifiers are pruned only in steps that go on to move the unit. A unit in its special
  // animation stands still.
  if (!Animate(*this, *proto, dt)) return;
  RemoveInactiveModifiers(*this);
  if (state == kSpecial) return;
  Move(*this, *proto, *world, dt);
}

// A heal of 30 at health 80 and maximum 100 gives min(110, 100) = 100. A unit already above its
// maximum keeps its health.
void KpEnemy::damage(float amount) {
  if (state == kDying || state == kFading) return;
  // A heal never lifts the unit past its maximum health.
  health = amount < 0.0f ? std::max(health, std::min(health - amount, getMaxHealth())) : health - amount;
  healthBarTime = kHealthBarSeconds;
  // Only a real hit ends invisibility; a heal leaves it.
  if (amount > 0.0f) {
    invisibleTime = 0.0f;
    targetOpacity = 1.0f;
  }
  if (entry) PlayUnitSound(EnemyHitTag(entry->unitId));
}

// A unit's own abilities never block another modifier from the same source.
bool KpEnemy::acceptsModifier(const KpModifier& modifier) const {
  return std::none_of(modifiers.begin(), modifiers.end(),
                      [&](const KpModifier* held) { return held->isFrom(modifier.source) && !held->ability; });
}

void KpEnemy::removeModifiersFrom(const KpTower* source) {
  // Matching modifiers are deleted as well as removed, so no other pointer to them may outlive
  // this call.
  std::erase_if(modifiers, [source](KpModifier* modifier) {
    if (!modifier->isFrom(source)) return false;
    delete modifier;
    return true;
  });
}

void KpEnemy::tryRaiseDead() {
  // A raised unit never raises another, and a unit without a route point stays down.
  if (!entry || entry->unitId == kRaisedUnitId || !world || !world->waves || !entry->wave) return;
  const KpPoint* here = UnitRoutePoint(*this, *world, 0);
  if (!here) return;
  KpEnemy* raiser = nullptr;
  for (KpEnemy* unit : world->waves->enemies()) {
    // Only a raiser still in play raises: one dying or fading would die again.
    if (unit == this || unit->state == kDying || unit->state == kFading || !unit->inPlay) continue;
    const KpProto* proto = unit->getTierProto();
    // The raiser must have raiseDead, must not be fully stopped (reduction equal to its speed),
    // and must stand within its range. The first in list order wins.
    if (proto && proto->raiseDead && unit->speedReduction != -proto->speed &&
        proto->range > Distance2D(x, y, unit->x, unit->y)) {
      raiser = unit;
      break;
    }
  }
  if (!raiser) return;

  // The entry goes to the wave, which owns it, before spawnUnit runs, and it stays there even when
  // spawning fails.
  auto* raisedEntry = new KpWaveEntry(entry->wave);
  raisedEntry->unitId = kRaisedUnitId;
  raisedEntry->upgrade = 1;
  raisedEntry->x = KpWaveEntry::kMadeAtRunTime;
  raisedEntry->y = entry->y;
  raisedEntry->spawned = true;
  entry->wave->entries.push_back(raisedEntry);
  KpEnemy* raised = world->spawnUnit(raisedEntry, here);
  if (!raised) return;
  // The raised unit takes the fallen one's place on its route and plays its special animation
  // before walking. The raiser also plays its own unless it already is.
  raised->routeIndex = routeIndex;
  raised->linkPosition = linkPosition;
  raised->spawnPoint = spawnPoint;
  raised->route = route;
  raised->linkLength = linkLength;
  raised->linkTime = linkTime;
  raised->x = x;
  raised->y = y;
  raised->shownX = shownX;
  raised->shownY = shownY;
  raised->state = kSpecial;
  raised->animationTime = 0.0f;
  if (raiser->state != kSpecial) {
    raiser->state = kSpecial;
    raiser->animationTime = 0.0f;
  }
}

// Without a point or properties the unit counts as on the ground.
void KpEnemy::updateUpperLevel() {
  const KpPoint* point = world ? UnitRoutePoint(*this, *world, 0) : nullptr;
  upperLevel = point && point->properties ? point->properties->getFloat("upper") : 0.0f;
}

// Each gold-earning tower covering the shown position adds its tier health as a percentage.
// Healths 20 and 30 give 0.5.
float KpEnemy::killBonusFactor() const {
  if (!world) return 0.0f;
  float factor = 0.0f;
  for (const KpTower* tower : world->towers) {
    const KpProto* tierProto = tower->getTierProto();
    if (tierProto && tierProto->goldIncome > 0 && tower->range() >= Distance2D(shownX, shownY, tower->x, tower->y))
      factor += tierProto->health / 100.0f;
  }
  return factor;
}

// A strict comparison keeps the first of equally near units.
KpEnemy* FindNearestEnemy(const std::vector<KpEnemy*>& units, float x, float y) {
  KpEnemy* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (KpEnemy* unit : units) {
    const float distance = Distance2D(x, y, unit->shownX, unit->shownY);
    if (!nearest || distance < nearestDistance) {
      nearest = unit;
      nearestDistance = distance;
    }
  }
  return nearest;
}
