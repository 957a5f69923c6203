#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Core/Base/OwnedList.h"

namespace math {
class RandomSequence;
}
namespace render {
class Graphics;
}

class KpAnimatedSprite;
class KpWorld;
class KpBeamParticle;
class KpEnemy;
class KpFrameEntry;
class KpModifier;
class KpProto;
class KpSprite;

// A tower on a build spot: its auras, its choice of target, its turning and
// firing, what blocking and weakening units do to it, its gold payouts and
// its level-ups.
class KpTower {
 public:
  enum State {
    kIdle = 0,
    kLookingAround = 1,
    kFiring = 3,
    kTracking = 4,
    kBeamHolding = 5,
    kWaitingForShell = 7,
    kPausing = 9,
  };
  // Seconds of the idle pause after looking around.
  static constexpr float kLookAroundPause = 3.0f;
  // Support towers have this strength: they never aim, so never shoot.
  static constexpr float kSupportStrength = -1.0f;
  // Where a tower shows round the point it stands on, in map units: its foot
  // on the plinth, its lantern or barrel above, as a first tier stands; the
  // top tiers' lanterns rise higher still.
  static constexpr float kShownHalfWidth = 36.0f;
  static constexpr float kShownRise = 96.0f;
  static constexpr float kShownFoot = 24.0f;

  explicit KpTower(KpWorld& world);
  KpTower(const KpTower&) = delete;
  KpTower& operator=(const KpTower&) = delete;
  ~KpTower();

  // The caller then sets the spot and the positions and lists the tower.
  void init(const KpProto* prototype);
  void setupAuras();
  // The library prototype of the tower's tier k; -1 asks for the current one.
  const KpProto* getTierProto(int k = -1) const;
  // The spot's float property, 0 when absent.
  float spotProperty(const char* name) const;

  void update(float dt);
  // The fade in after a build, once a frame in real time, paused or not:
  // only the look of the tower, never what it does.
  void updateFade(float frameTime);
  void enemiesInRange(std::vector<KpEnemy*>& out, float extra) const;
  KpEnemy* chooseTarget(const std::vector<KpEnemy*>& candidates, KpEnemy* current, bool inRange) const;
  void fire();
  void payIncome();
  // Paid from the level's money: refused when the tower has had every
  // level-up its prototype allows or the money is short.
  void levelUp();
  // The tier of that levelid for the price (the tower command's); nothing
  // happens when there is no such tier or the money is short.
  void upgradeTo(int tierId, int price);
  void setTargetAngle(float degrees);
  void clearTarget();
  float range() const;

  void draw(render::Graphics& graphics);
  void drawOverlay(render::Graphics& graphics);
  void drawInMenu(render::Graphics& graphics);
  // Where the frame the map draws now stands, in map units; none without one.
  std::optional<math::Rect> drawnBox() const;
  // What every frame of its tier covers, still, turning or shooting.
  std::optional<math::Rect> shownBox() const;

  // The world the tower stands in; not owned.
  KpWorld* const world;
  float spriteWidth = 0.0f;
  float spriteHeight = 0.0f;
  int state = kPausing;
  float x = 0.0f;
  float y = 0.0f;
  float drawX = 0.0f;
  float drawY = 0.0f;
  float fade = 0.0f;
  float fadeRate = 1.5f;
  // Owned by the world's particle list while it runs.
  KpBeamParticle* beam = nullptr;
  float targetAngle = 0.0f;
  float angle = 0.0f;
  // The direction a rotating tower faces after its last update, of
  // TowerAnimation::kDirections; its shots leave from that direction's muzzle.
  int directionIndex = 0;
  float animationTime = 0.0f;
  bool disabled = false;
  bool debuffed = false;
  bool boosted = false;
  // The boost spells holding the tower; while any does, no enemy blocks or
  // weakens it.
  int spellBoosts = 0;
  // Owned by the world's sprite list.
  KpAnimatedSprite* disabledSprite = nullptr;
  KpAnimatedSprite* debuffSprite = nullptr;
  KpEnemy* target = nullptr;
  // The spot image of the build spot; owned by the map's images.
  KpFrameEntry* spot = nullptr;
  // The library's prototype the tower was built from.
  const KpProto* prototype = nullptr;
  // What upgrades and boosts add this frame.
  std::unique_ptr<KpProto> bonus;
  int level = 0;
  int tier = 0;
  // Owned.
  std::vector<KpSprite*> pickups;
  // Owned.
  std::vector<KpModifier*> auras;
  float pauseTimer = 0.0f;
  float cooldown = 0.0f;
  // What the level-ups bought add to the range and strength; the map clears
  // the bonus prototype every frame, so the update adds these back.
  float levelUpRange = 0.0f;
  float levelUpStrength = 0.0f;

 private:
  void addLevelUpBonus();
  // False while a blocking unit stands near: the tower does nothing else.
  bool updateDisabled(KpWorld& world);
  void updateDebuffed(KpWorld& world);
  void updateTarget(const KpProto& tierProto, const std::vector<KpEnemy*>& inRange, math::RandomSequence& random);
  void aimAtTarget();
  // Turns towards the target angle; returns the sector the angle is in then.
  int turn(float dt);
  void advanceState(const KpProto& tierProto, float dt, bool inSector);
  void startCooldown(const KpProto& tierProto);
  bool hasShellInFlight() const;
  void updateAuras(float dt);
  void forgetEndedBeam();
  // The frame shown now and the transform that places it; null when the
  // sprite lacks the group.
  const KpFrameEntry* currentFrame(const KpProto& tierProto, bool inMenu) const;
};

// Towers that boost others first, the rest in their order.
void SortBoostTowersFirst(base::OwnedList<KpTower>& towers);
