#pragma once

#include <optional>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Game/Routes/RoutePoint.h"

namespace render {
class Graphics;
class Image;
}  // namespace render

class KpBullet;
class KpFrameEntry;
class KpModifier;
struct KpPoint;
class KpProto;
class KpTower;
class KpWaveEntry;
class KpWorld;

// Where a unit shows on the map, and where a press picks it.
struct EnemyBounds {
  float centreX = 0.0f;
  float centreY = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// One live enemy on the map: it walks its lane from a spawn point to the
// goal, carries its abilities and the effects of the shots that hit it,
// pays its reward when it dies and costs life when it reaches the base.
class KpEnemy {
 public:
  enum State { kWalking = 1, kDying = 2, kSpecial = 4, kHeldInBeam = 5, kFading = 6 };
  // The unit a raiser brings back from one that fell near it.
  static constexpr int kRaisedUnitId = 39;
  // The unit a carrier lets out when it dies.
  static constexpr int kPassengerUnitId = 11;
  // The picture of the shadow a flying unit of that id casts; null for a
  // unit that casts none.
  static const char16_t* shadowPictureOf(int unitId);

  // A unit without a world only stands in its list: it has no prototype.
  KpEnemy(KpWorld* world, KpWaveEntry* entry);
  KpEnemy(const KpEnemy&) = delete;
  KpEnemy& operator=(const KpEnemy&) = delete;
  ~KpEnemy();

  // The prototype of the entry's unit at the unit's tier; null when the
  // sheets lack it. Looked up again every time.
  const KpProto* getTierProto() const;
  // The library's base prototype of the entry's unit id, or null.
  const KpProto* getBaseProto() const;
  float getMaxHealth() const;
  bool isFlying() const;

  void update(float dt);
  // Ignored while dying or fading; a negative amount heals.
  void damage(float amount);
  // Turns a shot into damage, immunities and effects; direct is false for
  // the units a splash reaches.
  void takeHit(KpBullet& bullet, bool direct);
  // False when the unit already holds an effect of the same source that is
  // not one of its own abilities.
  bool acceptsModifier(const KpModifier& modifier) const;
  void removeModifiersFrom(const KpTower* source);
  void tryRaiseDead();
  void updateUpperLevel();
  // The extra share of the reward that gold towers covering the unit add.
  float killBonusFactor() const;
  // Around every frame of the animation of the unit's state, wherever it
  // stands: where a press picks it, whichever frame it shows.
  EnemyBounds bounds() const;
  // Where that frame of the unit's sprite shows around the unit.
  EnemyBounds frameBounds(const KpFrameEntry& frame) const;
  // The frame of the unit's state and animation time; null when its state
  // shows nothing or its sprite lacks the group.
  const KpFrameEntry* frameShown() const;

  void draw(render::Graphics& graphics) const;
  // Where the health bar stands over the unit, in screen units, while it
  // shows; none while it does not.
  std::optional<math::Rect> healthBar() const;
  // The health bar moved by the shift, in screen units: the world does not
  // know what stands over the map.
  void drawOverlay(render::Graphics& graphics, float barShiftX = 0.0f, float barShiftY = 0.0f) const;

  // The world the unit lives in; not owned.
  KpWorld* const world;
  float deathSpin = 0.0f;
  float deathDrop = 0.0f;
  float opacity = 1.0f;
  float targetOpacity = 1.0f;
  // While above 0 no tower sees the unit.
  float invisibleTime = 0.0f;
  // The lane samples of the current link; owned by the route store.
  LaneRoute linkSamples;
  float spriteWidth = 0.0f;
  float spriteHeight = 0.0f;
  int state = kWalking;
  // Cleared when the unit must be removed.
  int inPlay = 1;
  bool reachedBase = false;
  // A Homeward Lamp sent it back to its road's start: it goes home once,
  // so that a unit that heals on the way back cannot keep a wave from
  // ending.
  bool sentHome = false;
  // The current link's start point "upper" property; 0 is the ground.
  float upperLevel = 0.0f;
  float fade = 0.0f;
  float fadeRate = 1.5f;
  bool facingLeft = false;
  int tier = 0;
  float animationTime = 0.0f;
  // Owned by its wave.
  KpWaveEntry* entry = nullptr;
  // A unit held in a beam flickers between its second and third death
  // frames: the one it shows, picked anew each step from the sequence of
  // what only looks.
  int heldFlickerFrame = 1;
  const KpPoint* spawnPoint = nullptr;
  float linkLength = 0.0f;
  float linkTime = 0.0f;
  // The curve parameter on the current link, 0 to 1.
  float linkPosition = 0.0f;
  // Point ids, spawn point first, goal last.
  std::vector<int> route;
  // Index in the route of the current link's start point.
  int routeIndex = 0;
  // Taken from the prototype speed; set anew every frame by the effects
  // that slow or hold the unit and cleared by the map after the frame.
  float speedReduction = 0.0f;
  float health = 0.0f;
  float healthBarTime = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  // Where the unit is drawn, aimed at and measured from.
  float shownX = 0.0f;
  float shownY = 0.0f;
  // Flying units of some ids; owned.
  render::Image* shadowImage = nullptr;
  // Owned.
  std::vector<KpModifier*> modifiers;
  float hasteTime = 0.0f;
  float speedFactor = 1.0f;
  float targetSpeedFactor = 1.0f;
};

// The unit of the list nearest to the point by its shown position, the first
// of equal ones; null for an empty list.
KpEnemy* FindNearestEnemy(const std::vector<KpEnemy*>& units, float x, float y);

struct KpLink;
// The unit prototype's frames per second; 20, reported once per unit id,
// when the sheet gives none above 0, so that every animation ends.
float UnitFps(const KpProto& proto);
// The point of the unit's route ahead of its current link's start (0 the
// start itself); null past the route's end or for an unknown point.
const KpPoint* UnitRoutePoint(const KpEnemy& unit, const KpWorld& world, int ahead);
// The link the unit walks now; null when its route has no such link.
const KpLink* CurrentLinkOf(const KpEnemy& unit, const KpWorld& world);
