#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Base/MathRandom.h"
#include "Core/Base/NoCopy.h"
#include "Core/Base/OwnedList.h"
#include "Core/Base/WString.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/RouteMap.h"
#include "Game/Routes/RoutePoint.h"

namespace render {
class Image;
}  // namespace render

class KpBulletList;
class KpEnemy;
class KpFrameEntry;
class KpModifier;
class KpParticle;
class KpPopupList;
class KpProto;
class KpProtoLibrary;
class KpRouteBuilder;
class KpSprite;
class KpTower;
class KpWallet;
class KpWaveEntry;
class KpWaveHints;
class KpWaves;
class ParticleEffect;
class TMobShader;

// The world in motion on a level: its towers, units, shots and timed areas,
// the tables and roads they read, the money they earn and what they leave
// behind to be seen. Every entity is handed the world it lives in. The map
// is the world of the running game and hears of what happens through the
// virtual events; a test makes a world alone, without a window, atlases or
// screens, and steps it.
class KpWorld : base::NoCopy {
 public:
  KpWorld();
  virtual ~KpWorld();

  // One step of game time: the pickups, the beams, then the towers, areas,
  // units, shots and waves.
  void stepWorld();
  // A level starts: game time at zero and the sequence seeded.
  void startWorld(std::uint32_t seed);
  // What a level leaves on the map goes: towers, areas, units, shots, beams,
  // effects, the waves and the roads.
  void clearLevel();

  // A wave's unit comes onto the map at the point, with its abilities and
  // its route to the goal; a unit that cannot walk leaves play at its first
  // update.
  KpEnemy* spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint);
  // A carrier's passengers leave it just behind it on its route.
  void spawnSummoned(KpEnemy& carrier, int count);
  // A unit at the goal costs life, once; onLifeLost hears of it.
  void onUnitReachedBase(KpEnemy* unit);
  // The unit leaves play and is deleted right after: nothing points at it.
  void onUnitRemoved(KpEnemy* unit);
  // A tower of the prototype standing at the point, listed before its auras
  // are made (they sort the list and measure from the spot).
  KpTower* addTower(const KpProto& prototype, float x, float y, KpFrameEntry* spot);
  // Added to 1 and multiplied into the enemies' health by the mode.
  float getDifficultyHealthFactor() const;
  // A blocking or weakening unit stands near the tower.
  bool isTowerDisabled(const KpTower& tower) const;
  bool isTowerDebuffed(const KpTower& tower) const;
  // The beams and other grouped emitters of the step; a tower whose beam
  // goes forgets it.
  void updateParticles(float dt);
  // No tower points at a beam any more.
  void forgetBeams();

  // What the world asks of the game around it. A world alone answers from
  // its own tables and keeps its events to itself.
  // A copy of the library's prototype of that id with what the player has
  // bought applied; null when there is none.
  virtual std::unique_ptr<KpProto> upgradedProto(int id) const;
  // Before a tower acts in a step: what the player's upgrades add to it.
  virtual void applyUpgrades(KpTower& /*tower*/) {}
  // Life went down by a unit at the goal; at 0 the level is lost or the
  // life is offered.
  virtual void onLifeLost() {}
  virtual void levelWon() {}
  // A tower turned into a new tier and paid for it.
  virtual void onTowerUpgraded(KpTower& /*tower*/) {}
  // One more group of waves is through.
  virtual void onGroupFinished() {}
  // A moment the tutorial's lessons wait for: a spell cast, or one of the
  // waves' schedule (see WaveWorld::onScheduleEvent).
  virtual void tellTutorial(const base::WString& /*event*/) {}
  // At the start of every step, after the commands recorded for it: a
  // lesson whose moment came while it could not start starts here, so that
  // its commands land on the same step whatever the frames.
  virtual void startWaitingLessons() {}

  // The level's routes and their geometry.
  const KpPoint* findPoint(int id) const { return routeMap.findPoint(id); }
  const KpPoint* findGoalPoint() const { return routeMap.findGoalPoint(); }
  const KpPoint* findSpawnPoint() const { return routeMap.findSpawnPoint(); }
  const KpLink* findLink(const KpPoint& a, const KpPoint& b) const { return routeMap.findLink(a, b); }
  std::vector<int> findPath(const KpPoint& start, const KpPoint& goal) const { return routeMap.findRoute(start, goal); }
  float linkLength(const KpLink* link) const { return routeMap.linkLength(link); }
  float pointOnLink(const KpLink& link, float t, float distance, float offset) const {
    return routeMap.pointOnLink(link, t, distance, offset);
  }
  // t moved on by the distance along the lane route.
  float advanceOnRoute(const LaneRoute& route, float t, float distance) const;
  CurvePoint routePointAt(const LaneRoute& route, float t) const;

  // Seconds of game time the level has stepped since its start.
  float gameTime = 0.0f;
  // The world's random sequence, seeded at each level start; what only
  // looks draws from the process's sequence (math::Random) instead.
  math::RandomSequence worldRandom;
  // Called before each step: a recorded play gives its commands at the
  // steps they were given, whatever the frames.
  std::function<void()> beforeWorldStep;
  // 0 easy, 1 normal, 2 hard, 3 hardcore.
  int difficultyMode = 0;
  // The share the map-wide upgrades add to kill rewards.
  float killRewardBonus = 0.0f;
  float life = 0.0f;
  float maxLife = 0.0f;
  // Every prototype, read again with the sheets.
  std::unique_ptr<KpProtoLibrary> protos;
  // The level's points and links, and their lanes built and cached.
  RouteMap routeMap;
  std::unique_ptr<KpRouteBuilder> routeBuilder;
  // Money, gems, kills and combos.
  std::unique_ptr<KpWallet> wallet;
  // The level's waves with the enemies on the map.
  std::unique_ptr<KpWaves> waves;
  // The towers in update order.
  base::OwnedList<KpTower> towers;
  // Blasts, splashes, spell areas, tower boosts and portals.
  base::OwnedList<KpModifier> areaEffects;
  std::unique_ptr<KpBulletList> bullets;
  // Beams and other grouped emitters.
  base::OwnedList<KpParticle> particles;
  // Gems lying on the map; a click picks one up.
  std::vector<KpSprite*> gemPickups;
  // The unit the player clicked; every tower in reach shoots it first.
  KpEnemy* selectedUnit = nullptr;

  // What the world leaves to be seen, advanced and drawn by the map.
  // Hits, base damage, blasts and portals.
  std::vector<ParticleEffect*> hitEmitters;
  // The level's fx points, explosions and tower boosts.
  std::vector<ParticleEffect*> fxEmitters;
  // Not owned: the portals and hammers that timed effects hold, advance and
  // delete themselves; drawn with the hit effects.
  std::vector<ParticleEffect*> heldEffects;
  // One-shot sprite animations on the map.
  std::vector<KpSprite*> effectSprites;
  std::unique_ptr<KpPopupList> popups;
  std::unique_ptr<KpWaveHints> waveHints;

  // How the entities draw themselves: screen point = map point x scale +
  // offset; the queues are filled while they draw and emptied by the map:
  // 0 the animated sprites, 1 the ground, 2 its shadows, 3 the upper layer
  // and flying enemies, 4 their shadows.
  float mapScale = 1.0f;
  float mapOffsetX = 0.0f;
  float mapOffsetY = 0.0f;
  std::array<std::vector<KpFrameEntry*>, 5> drawQueues;
  // Images of the layout "kp/ui", not owned; null in a world alone.
  render::Image* powerBuffIcon = nullptr;
  render::Image* barIcon = nullptr;
  // By a tower's level, 1 to 3; 0 has none.
  std::array<render::Image*, 4> levelIcons{};
  // The enemies' shader; not owned, null in a world alone.
  TMobShader* mobShader = nullptr;
  bool debugShowHealth = false;
  bool debugShowTargetLines = false;

 private:
  // The towers, areas, units, shots and waves of a step of play.
  void updateWorld(float step);

  std::int64_t worldSteps_ = 0;
};
