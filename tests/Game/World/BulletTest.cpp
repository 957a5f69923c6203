// Projectiles, spells and hits in a world made alone on the campaign's data:
// the test places towers and units where it wants them, and only the
// projectile list moves, in fixed steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/SignedText.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/World/AreaModifiers.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/TowersBoost.h"
#include "Game/World/UnitModifiers.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Support/CampaignData.h"
#include "tests/Support/WorldAlone.h"

namespace {

// What the player bought of the spells' strength upgrade: its first step, +20 %.
constexpr float kBoughtSpellStrength = 1.2f;
// The sheet type that BoughtSpellsWorld treats as a spell when it scales strength.
constexpr int kSpellType = 3;

// A road across the level for the units to stand on.
constexpr const char* kLevel =
    "<map><points><p id=\"1\" x=\"0\" y=\"300\"><p name=\"spawn\" value=\"1\"/></p>"
    "<p id=\"2\" x=\"1000\" y=\"300\"><p name=\"goal\" value=\"1\"/></p></points>"
    "<links><l sid=\"1\" eid=\"2\"/></links><spots/>"
    "<waves><wave timeout=\"9999\" spawn=\"1\"><e id=\"1\"/></wave></waves></map>";

// Towers of the test's own, beside the campaign's. Ranges are half of r.
// The campaign's ammunition: 2001 to 2003 are fire (2003 the lobbed shell),
// 2002 bursts over r 90, 2004 over r 160.
constexpr const char* kTowers =
    "id;parent;type;levelid;cost;r;strength;cooldown;speed;ammoid;aimed;splash;firesplash;dot;stun;hold;"
    "teleportEnemy\n"
    "91000;-1;1;0;10;1000;20;1;80;2002;0;0;0;0;0;0;0\n"   // straight
    "91001;-1;1;0;10;1000;20;1;80;2001;1;0;0;0;0;0;0\n"   // homing
    "91002;-1;1;0;10;1000;20;1;120;2003;1;0;0;0;0;0;0\n"  // lobbed
    "91003;-1;1;0;10;1000;20;1;-1;2004;0;0;0;0;0;0;0\n"   // instant
    "91004;-1;1;0;10;1000;20;1;80;2002;0;1;0;0;0;0;0\n"   // splash
    "91005;-1;1;0;10;1000;20;1;80;2001;1;0;0;1;1;0;0\n"   // poison and stun
    "91006;-1;1;0;10;1000;20;1;80;2001;1;0;0;1;0;0;0\n"   // poison
    "91007;-1;1;0;10;1000;20;1;80;2004;1;0;0;0;1;0;0\n"   // stun
    "91008;-1;1;0;10;1000;20;1;80;2004;1;0;0;0;0;1;0\n"   // hold
    "91009;-1;1;0;10;1000;20;1;-1;2005;0;0;0;0;0;0;1\n"   // beam that teleports
    "91010;-1;1;0;10;1000;20;1;80;2002;0;0;1;0;0;0;0\n"   // fire on the ground
    "91011;-1;1;0;10;1000;20;1;80;2999;1;0;0;0;0;0;0\n"   // ammunition the data lacks
    "91012;-1;1;0;10;1000;20;1;80;2004;1;0;0;0;0;0;0\n"   // not fire ammunition
    "91013;-1;1;0;10;1000;20;1;0;2001;1;0;0;0;0;0;0\n"    // shots that cannot move
    "91014;-1;1;0;10;1000;20;1;80;2900;1;0;0;0;0;0;0\n";  // effects the particle file lacks
// One ammunition row beside the campaign's. Its fire, trail and hit effects name nothing the
// particle data has, which kMissingEffects relies on.
constexpr const char* kAmmo =
    "id;parent;type;r;speed;onFire;onAmmo;onHit\n"
    "2900;-1;4;40;0;no_muzzle_fx;no_trail_fx;no_hit_fx\n";

// The enumerators follow the rows of kTowers one by one from 91000, so kMissingEffects is 91014. A
// row added to kTowers needs an enumerator at the same place.
enum TestTower {
  kStraight = 91000,
  kHoming,
  kLobbedShell,
  kInstant,
  kSplash,
  kPoisonAndStun,
  kPoison,
  kStun,
  kHold,
  kTeleportBeam,
  kFireSplash,
  kMissingAmmo,
  kNotFire,
  kStandingShots,
  kMissingEffects,
};

// Campaign units.
constexpr int kPlainUnit = 1;
// Campaign unit ids that the immunity cases pit against the test towers.
constexpr int kPoisonImmune = 2;
constexpr int kStoneUnit = 4;
constexpr int kIceUnit = 6;
constexpr int kFireDamageOnly = 10;

// A power of two: the flights' figures come out exact.
constexpr float kStep = 0.125f;

// The effects of that class in the list.
template <class T, class List>
int CountOf(const List& effects) {
  // dynamic_cast also accepts classes derived from T, so their objects count as T too.
  return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                        [](const KpModifier* each) { return dynamic_cast<const T*>(each); }));
}

// A world whose player bought the spells' first strength step, as the map
// answers from the profile.
class BoughtSpellsWorld : public KpWorld {
 public:
  // Only protos of kSpellType are scaled, by 1.2, so a strength of 10 becomes 12. A null proto and
  // every other type pass through as the base world returns them.
  std::unique_ptr<KpProto> upgradedProto(int id) const override {
    std::unique_ptr<KpProto> proto = KpWorld::upgradedProto(id);
    if (proto && proto->type == kSpellType) proto->strength *= kBoughtSpellStrength;
    return proto;
  }
};

class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level gives a road from point 1 at (0, 300) to point 2 at (1000, 300). An ASSERT failing
    // here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(alone_.loadLevelText(kLevel));
    // The world gets a popup list here, so the immunity and coin tests can count popups.
    world_->popups = std::make_unique<KpPopupList>();
    // The kTowers and kAmmo rows join the campaign's library, so the test towers and ammunition
    // 2900 resolve by id.
    proto_fixtures::LoadLibrary(*world_->protos, "", kTowers, kAmmo);
    // Log lines go into log_, which Mentions and the spell test search.
    proto_fixtures::RecordLog(log_);
  }

  void TearDown() override {
    // Bullets keep a pointer to their tower, so they are cleared while towers_ still holds the
    // towers.
    world_->bullets->clear();
    towers_.clear();
  }

  KpTower& Tower(int protoId, float x, float y) {
    // The tower stands outside any building spot. The reference stays valid as towers_ grows,
    // because only the unique_ptr moves, not the tower.
    towers_.push_back(testing_support::LooseTower(*world_, protoId, x, y));
    return *towers_.back();
  }

  KpEnemy& Unit(int unitId, float x, float y) {
    // Each unit gets a fresh entry in wave_ naming its unit id. The world spawns the unit at the
    // level's spawn point, and the test then moves it.
    wave_.entries.push_back(new KpWaveEntry(&wave_));
    KpWaveEntry& entry = *wave_.entries.back();
    entry.unitId = unitId;
    KpEnemy* unit = world_->spawnUnit(&entry, world_->findSpawnPoint());
    EXPECT_NE(unit, nullptr);
    // At 1000 health no hit here kills a unit unless a test lowers it, and Lost() reads damage as
    // 1000 minus health.
    unit->health = 1000.0f;
    MoveUnit(*unit, x, y);
    return *unit;
  }

  static void MoveUnit(KpEnemy& unit, float x, float y) {
    // The logical and shown positions move together, leaving no gap between where the unit is and
    // where it is drawn.
    unit.x = unit.shownX = x;
    unit.y = unit.shownY = y;
  }

  KpBullet& Fire(KpTower& tower, KpEnemy& target) {
    // The bullets list keeps the bullet, and the returned reference serves while it stays listed.
    auto* bullet = new KpBullet(*world_, &tower, &target);
    world_->bullets->add(bullet);
    return *bullet;
  }

  void Step(int times = 1, float dt = kStep) {
    // Only the bullets list is updated: units stay where the test puts them, and the rest of the
    // world does not run, unlike alone_.step().
    for (int i = 0; i < times; ++i) world_->bullets->update(dt);
  }

  bool Flying() const { return !world_->bullets->bullets().empty(); }

  // Steps until every projectile is gone, at most for the given time.
  void StepUntilLanded(float seconds = 10.0f) {
    // At 0.125 s a step, ten seconds allow at most 80 steps before the check fails.
    for (float t = 0.0f; Flying() && t < seconds; t += kStep) Step();
    EXPECT_FALSE(Flying());
  }

  template <class T>
  int AreaEffectsOf() const {
    return CountOf<T>(world_->areaEffects);
  }

  template <class T>
  static int ModifiersOf(const KpEnemy& unit) {
    return CountOf<T>(unit.modifiers);
  }

  // Units start at 1000 health in Unit(), so this is the damage taken since then.
  static float Lost(const KpEnemy& unit) { return 1000.0f - unit.health; }

  std::vector<base::WString> log_;
  // The units' wave entries, kept until the world and its units are gone.
  KpWaveProto wave_;
  // Members are built in order of declaration. data_ and world_ read alone_'s world, so they must
  // stay below it, and wave_, declared above it, is destroyed after it.
  testing_support::WorldAlone alone_{std::make_unique<BoughtSpellsWorld>()};
  testing_support::CampaignData data_{*alone_.world().protos};
  KpWorld* world_ = &alone_.world();
  std::vector<std::unique_ptr<KpTower>> towers_;
};

TEST_F(BulletTest, AStraightShotBurstsAtItsAimPointOverTheAmmunitionsRadiusByDistance) {
  KpTower& tower = Tower(kStraight, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  KpEnemy& near = Unit(kPlainUnit, 345.0f, 300.0f);
  KpEnemy& outside = Unit(kPlainUnit, 300.0f, 395.0f);
  Fire(tower, target);
  // 10 a step: at 290 the shot is still 10 away from its aim point.
  Step(19);
  ASSERT_TRUE(Flying());
  EXPECT_EQ(Lost(target), 0.0f);
  Step();
  EXPECT_FALSE(Flying());
  // Damage falls linearly over the ammunition's r as 20 * (90 - d) / 90: 20 at the aim point and
  // 10 at d = 45. The unit 95 away is beyond 90 and takes nothing.
  EXPECT_FLOAT_EQ(Lost(target), 20.0f);
  EXPECT_FLOAT_EQ(Lost(near), 10.0f) << "half the way to the ammunition's r 90";
  EXPECT_EQ(Lost(outside), 0.0f);
}

TEST_F(BulletTest, AStraightShotThatLeavesItsTowersRangeIsLostWithoutAHit) {
  KpTower& tower = Tower(kStraight, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 900.0f, 300.0f);
  Fire(tower, target);
  // A straight shot keeps the point it was aimed at, so the unit moved to 120 is left behind while
  // the shot heads on toward 900.
  MoveUnit(target, 120.0f, 300.0f);
  // Range 500: the shot goes at 610.
  Step(50);
  EXPECT_TRUE(Flying());
  Step();
  EXPECT_FALSE(Flying());
  EXPECT_EQ(Lost(target), 0.0f);
  // A straight shot lost this way leaves no blast either.
  EXPECT_EQ(AreaEffectsOf<BlastModifier>(), 0);
}

TEST_F(BulletTest, AHomingShotFollowsItsTargetAndHitsItDirectly) {
  KpTower& tower = Tower(kHoming, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  Fire(tower, target);
  for (int i = 0; i < 100 && Flying(); ++i) {
    // The unit drifts 3 a step in y. The loop's cap of 100 steps makes the test fail rather than
    // hang if the shot never lands.
    MoveUnit(target, target.x, target.y + 3.0f);
    Step();
  }
  EXPECT_FALSE(Flying());
  EXPECT_FLOAT_EQ(Lost(target), 20.0f);
  // A homing hit lands on the unit itself and leaves no blast in the area.
  EXPECT_EQ(AreaEffectsOf<BlastModifier>(), 0);
}

struct LostTarget {
  const char* name;
  void (*loseTarget)(KpWorld& world, KpEnemy& target);
};

TEST_F(BulletTest, AHomingShotWithoutItsTargetExplodesWhereItIs) {
  // Two ways to lose a target. forgetEnemy clears the shot's target, and moving the unit to x 700
  // puts it 600 from the tower, past the 500 range.
  const LostTarget cases[] = {
      {"target removed", [](KpWorld& world, KpEnemy& unit) { world.bullets->forgetEnemy(&unit); }},
      {"target out of range", [](KpWorld&, KpEnemy& unit) { MoveUnit(unit, 700.0f, unit.y); }},
  };
  KpTower& tower = Tower(kHoming, 100.0f, 300.0f);
  for (const LostTarget& c : cases) {
    SCOPED_TRACE(c.name);
    KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
    Fire(tower, target);
    Step(5);
    ASSERT_TRUE(Flying());
    // Both cases share one world, so blasts are counted before the target is lost and only the
    // increase is checked.
    const int blasts = AreaEffectsOf<BlastModifier>();
    c.loseTarget(*world_, target);
    Step();
    EXPECT_FALSE(Flying());
    EXPECT_EQ(AreaEffectsOf<BlastModifier>(), blasts + 1);
  }
}

TEST_F(BulletTest, ALobbedShellRisesFliesItsArcAndBurstsWhereItLandsThenFreesItsTower) {
  KpTower& tower = Tower(kLobbedShell, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  // tower.state is set by hand; it is the shell that returns the tower to kIdle, as the last
  // checks show.
  KpBullet& shell = Fire(tower, target);
  tower.state = KpTower::kWaitingForShell;
  EXPECT_FLOAT_EQ(shell.y, 285.0f) << "raised from the tower";
  // It rises 15 a step until half a second has gone.
  Step(3);
  EXPECT_EQ(shell.phase, KpBullet::kRising);
  // 285 - 3 * 15 = 240.
  EXPECT_FLOAT_EQ(shell.y, 240.0f);
  // Moving the unit before the fourth step moves the arc's end. The arc is laid when rising ends,
  // from the shell's 240 to the unit's 310.
  MoveUnit(target, 310.0f, 300.0f);
  Step();
  ASSERT_EQ(shell.phase, KpBullet::kOnArc);
  EXPECT_FLOAT_EQ(shell.arc.start.y, 240.0f);
  EXPECT_FLOAT_EQ(shell.arc.end.x, 310.0f);
  Step(4);
  // Four steps along the arc put the shell at its curve point for 0.5, which QuadBezierPoint
  // computes on the same arc.
  CurvePoint middle;
  QuadBezierPoint(middle, shell.arc, 0.5f);
  EXPECT_NEAR(shell.x, middle.x, 1e-3f);
  EXPECT_NEAR(shell.y, middle.y, 1e-3f);
  EXPECT_EQ(Lost(target), 0.0f);
  EXPECT_EQ(tower.state, KpTower::kWaitingForShell);
  // The unit walks on; the shell bursts where it lands, over r 130.
  MoveUnit(target, 340.0f, 300.0f);
  StepUntilLanded();
  // The shell lands at 310, 30 from the unit at 340, so the damage is 20 * (130 - 30) / 130, about
  // 15.4.
  EXPECT_NEAR(Lost(target), 20.0f * (130.0f - 30.0f) / 130.0f, 1e-3f);
  // Landing returns the tower to kIdle with its animation restarted at zero.
  EXPECT_EQ(tower.state, KpTower::kIdle);
  EXPECT_EQ(tower.animationTime, 0.0f);
}

TEST_F(BulletTest, ALobbedShellWhoseTargetGoesBeforeTheArcIsDropped) {
  KpTower& tower = Tower(kLobbedShell, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  Fire(tower, target);
  tower.state = KpTower::kWaitingForShell;
  // Forgetting the target while the shell still rises drops the shell on the next step. It deals
  // no damage and still frees the tower.
  world_->bullets->forgetEnemy(&target);
  Step();
  EXPECT_FALSE(Flying());
  EXPECT_EQ(tower.state, KpTower::kIdle);
  EXPECT_EQ(Lost(target), 0.0f);
}

TEST_F(BulletTest, AnInstantShotHitsInTheFrameOfTheShot) {
  KpTower& tower = Tower(kInstant, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  Fire(tower, target);
  // A zero step is enough: a shot of speed -1 lands within the update itself.
  Step(1, 0.0f);
  EXPECT_FALSE(Flying());
  EXPECT_FLOAT_EQ(Lost(target), 20.0f);
}

TEST_F(BulletTest, ABeamTowersPassingShotHoldsItsTargetForTheTeleport) {
  KpTower& tower = Tower(kTeleportBeam, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  {
    // The bullet lives only in this block and never enters the list. takeHit alone applies the
    // damage and the hold.
    KpBullet passing(*world_, &tower, &target);
    target.takeHit(passing, true);
  }
  EXPECT_FLOAT_EQ(Lost(target), 20.0f);
  ASSERT_EQ(ModifiersOf<HoldAndTeleport>(target), 1);
}

TEST_F(BulletTest, ASplashHitsItsTargetFullyAndItsNeighboursByDistanceWithoutSplashingAgain) {
  KpTower& tower = Tower(kSplash, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  KpEnemy& near = Unit(kPlainUnit, 300.0f, 345.0f);
  KpEnemy& edge = Unit(kPlainUnit, 255.0f, 300.0f);
  KpEnemy& beyond = Unit(kPlainUnit, 300.0f, 250.0f);
  // A bullet built on the stack and placed at the target hits through takeHit with no flight.
  KpBullet shot(*world_, &tower, &target);
  shot.x = target.x;
  shot.y = target.y;
  target.takeHit(shot, true);
  EXPECT_FLOAT_EQ(Lost(target), 20.0f);
  // near and edge stand 45 away and take half; beyond stands 50 away and takes nothing.
  EXPECT_FLOAT_EQ(Lost(near), 10.0f);
  EXPECT_FLOAT_EQ(Lost(edge), 10.0f) << "at half the ammunition's r 90";
  EXPECT_EQ(Lost(beyond), 0.0f);
  // Only the target's hit made an area modifier; the neighbours' hits added none of their own.
  EXPECT_EQ(AreaEffectsOf<AreaDamageModifier>(), 1) << "the neighbours did not splash";
}

// The coins of the units one blast kills read as one sum where they fell;
// a unit killed far from it shows its own, and so does one killed there once
// the sum has gone.
TEST_F(BulletTest, TheUnitsOneBlastKillsPayOneSumWhereTheyFell) {
  KpTower& tower = Tower(kSplash, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  // The first three stand within about 22 of the burst. far, 400 away, is killed separately.
  std::vector<KpEnemy*> killed = {&target, &Unit(kPlainUnit, 300.0f, 320.0f), &Unit(kPlainUnit, 320.0f, 290.0f)};
  KpEnemy& far = Unit(kPlainUnit, 700.0f, 300.0f);
  // At 1 health each of them dies of its share of the splash.
  for (KpEnemy* unit : killed) unit->health = 1.0f;
  // With money at zero, the wallet ends up equal to the coins the four kills paid.
  world_->wallet->money = 0;
  KpBullet shot(*world_, &tower, &target);
  shot.x = target.x;
  shot.y = target.y;
  target.takeHit(shot, true);
  // far.damage kills without a shot, so its coins don't join the blast's.
  far.damage(far.health);
  // One full world step turns the kills into dying units and popups, which Step() would not do
  // because it only updates bullets.
  alone_.step();
  for (KpEnemy* unit : killed) ASSERT_EQ(unit->state, KpEnemy::kDying);
  ASSERT_EQ(far.state, KpEnemy::kDying);
  const std::vector<KpPopup*>& popups = world_->popups->popups();
  ASSERT_EQ(popups.size(), 2u) << "the blast's sum and the far unit's coins";
  // back() is the far unit's popup and front() the blast's, so the sum comes first in the list.
  const int each = popups.back()->coins;
  ASSERT_GT(each, 0);
  EXPECT_EQ(popups.front()->coins, 3 * each);
  EXPECT_EQ(popups.front()->text, base::SignedText(3 * each, u" "));
  EXPECT_EQ(world_->wallet->money, 4 * each) << "every unit paid";

  // One second of popup time clears both popups. popups refers to the live list, so it reads empty
  // afterwards.
  world_->popups->update(1.0f);
  ASSERT_TRUE(popups.empty());
  KpEnemy& later = Unit(kPlainUnit, 300.0f, 300.0f);
  // A kill where the blast's popup used to be starts a new popup of one unit's coins instead of
  // adding to the one that has gone.
  later.damage(later.health);
  alone_.step();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups.front()->coins, each) << "a new count where the old one went";
}

// The expected count of each modifier class after three hits, and the duration every modifier on
// the unit must have.
struct HitEffect {
  const char* name;
  int tower;
  int poisons;
  int stuns;
  int holds;
  int teleports;
  float duration;
};

// A unit keeps one effect per tower: hits while it holds one add nothing.
TEST_F(BulletTest, AHitLeavesItsTowersEffectOnceOnTheUnit) {
  const HitEffect cases[] = {
      {"poison", kPoison, 1, 0, 0, 0, 2.0f},
      {"stun", kStun, 0, 1, 0, 0, 3.0f},
      {"hold", kHold, 0, 0, 1, 0, 3.0f},
      {"teleport", kTeleportBeam, 0, 0, 0, 1, 3.0f},
      {"poison and stun: only the poison", kPoisonAndStun, 1, 0, 0, 0, 2.0f},
  };
  float y = 100.0f;
  for (const HitEffect& c : cases) {
    SCOPED_TRACE(c.name);
    KpTower& tower = Tower(c.tower, 100.0f, y);
    // y grows by 100 each case, so each unit stands apart from the last case's unit and tower.
    KpEnemy& unit = Unit(kPlainUnit, 300.0f, y += 100.0f);
    // Three hits in a row, each through takeHit without a flight.
    for (int hit = 0; hit < 3; ++hit) {
      KpBullet shot(*world_, &tower, &unit);
      unit.takeHit(shot, true);
    }
    // Every hit still deals its 20, so 3 * 20 = 60, though only the first leaves an effect.
    EXPECT_FLOAT_EQ(Lost(unit), 60.0f);
    EXPECT_EQ(ModifiersOf<DotModifier>(unit), c.poisons);
    EXPECT_EQ(ModifiersOf<StunModifier>(unit), c.stuns);
    EXPECT_EQ(ModifiersOf<HoldModifier>(unit), c.holds);
    EXPECT_EQ(ModifiersOf<HoldAndTeleport>(unit), c.teleports);
    // Each modifier left names this case's tower as its source, lasts the case's duration, and has
    // period 0.9 if it is poison and kUnlimited otherwise.
    for (const KpModifier* each : unit.modifiers) {
      EXPECT_EQ(each->source, &tower);
      EXPECT_EQ(each->duration, c.duration);
      // Poison bites every 0.9 s, the others act every frame.
      EXPECT_EQ(each->period, c.poisons ? 0.9f : KpModifier::kUnlimited);
    }
  }
}

TEST_F(BulletTest, EachTowerLeavesItsOwnEffectOnAUnit) {
  KpTower& first = Tower(kPoison, 100.0f, 300.0f);
  KpTower& second = Tower(kPoison, 100.0f, 500.0f);
  KpEnemy& unit = Unit(kPlainUnit, 300.0f, 300.0f);
  for (KpTower* tower : {&first, &second}) {
    KpBullet shot(*world_, tower, &unit);
    unit.takeHit(shot, true);
  }
  // Two towers of the same proto each leave a DotModifier: the one-effect rule is kept per tower,
  // not per prototype.
  EXPECT_EQ(ModifiersOf<DotModifier>(unit), 2);
}

TEST_F(BulletTest, AHitOnTheGroundLeavesFireWhereTheUnitStands) {
  KpTower& tower = Tower(kFireSplash, 100.0f, 300.0f);
  KpEnemy& unit = Unit(kPlainUnit, 300.0f, 320.0f);
  KpBullet shot(*world_, &tower, &unit);
  unit.takeHit(shot, true);
  ASSERT_EQ(AreaEffectsOf<FireSplashModifier>(), 1);
  // The fire patch is the last area effect added, and it sits where the unit stands rather than at
  // the tower.
  const KpModifier& fire = *world_->areaEffects.back();
  EXPECT_EQ(fire.x, 300.0f);
  EXPECT_EQ(fire.y, 320.0f);
  EXPECT_EQ(fire.radius, 64.0f);
}

struct Immunity {
  const char* name;
  int unit;
  int tower;
  // Whether the unit should refuse the hit entirely.
  bool immune;
};

// An immune unit takes neither damage nor effect, and says so.
TEST_F(BulletTest, AnImmuneUnitTakesNothingOfTheHit) {
  const Immunity cases[] = {
      {"stone against poison", kStoneUnit, kPoison, true},
      {"stone against stun", kStoneUnit, kStun, true},
      {"ice against poison", kIceUnit, kPoison, true},
      {"ice against stun", kIceUnit, kStun, true},
      {"ice against hold", kIceUnit, kHold, false},
      {"poison immune against hold", kPoisonImmune, kHold, true},
      {"poison immune against poison", kPoisonImmune, kPoison, false},
      {"fire only against other ammunition", kFireDamageOnly, kNotFire, true},
      {"fire only against fire ammunition", kFireDamageOnly, kHoming, false},
      {"fire only against the shell", kFireDamageOnly, kLobbedShell, false},
  };
  // The popup list exists only because SetUp created it.
  ASSERT_NE(world_->popups, nullptr);
  float y = 100.0f;
  for (const Immunity& c : cases) {
    SCOPED_TRACE(c.name);
    KpTower& tower = Tower(c.tower, 100.0f, y);
    KpEnemy& unit = Unit(c.unit, 300.0f, y += 100.0f);
    // The popup list grows across cases, so each case compares against its own starting size.
    const std::size_t popups = world_->popups->popups().size();
    KpBullet shot(*world_, &tower, &unit);
    unit.takeHit(shot, true);
    if (!c.immune) {
      // A unit that is not immune takes the full 20 and gets no popup.
      EXPECT_FLOAT_EQ(Lost(unit), 20.0f);
      EXPECT_EQ(world_->popups->popups().size(), popups);
      continue;
    }
    EXPECT_EQ(Lost(unit), 0.0f);
    // Any modifiers that remain are flagged as the unit's abilities, so nothing of the hit stuck.
    EXPECT_TRUE(std::all_of(unit.modifiers.begin(), unit.modifiers.end(),
                            [](const KpModifier* each) { return each->ability; }));
    ASSERT_EQ(world_->popups->popups().size(), popups + 1);
    const KpPopup& popup = *world_->popups->popups().back();
    EXPECT_EQ(popup.kind, KpPopup::kImmune);
    // y was advanced inside Unit(), so it is this unit's y, and the popup sits 20 less than that.
    EXPECT_EQ(popup.y, y - 20.0f);
  }
}

TEST_F(BulletTest, SellingATowerTakesItsShotsAndEveryEffectForgetsIt) {
  KpTower& sold = Tower(kTeleportBeam, 100.0f, 300.0f);
  KpTower& kept = Tower(kHoming, 100.0f, 500.0f);
  KpEnemy& unit = Unit(kPlainUnit, 300.0f, 300.0f);
  {
    // The passing hit leaves a HoldAndTeleport whose source is the sold tower.
    KpBullet passing(*world_, &sold, &unit);
    unit.takeHit(passing, true);
  }
  Fire(sold, unit);
  Fire(kept, unit);
  Fire(sold, unit);
  // Two of the three listed bullets belong to sold, and both go; the kept tower's bullet stays.
  world_->bullets->removeTowerBullets(&sold);
  ASSERT_EQ(world_->bullets->bullets().size(), 1u);
  EXPECT_EQ(world_->bullets->bullets().front()->tower, &kept);
  // No modifier on the unit still points at the sold tower.
  for (const KpModifier* each : unit.modifiers) EXPECT_NE(each->source, &sold);
}

TEST_F(BulletTest, ShotsForgetARemovedUnit) {
  KpTower& tower = Tower(kHoming, 100.0f, 300.0f);
  KpEnemy& unit = Unit(kPlainUnit, 300.0f, 300.0f);
  KpEnemy& other = Unit(kPlainUnit, 300.0f, 400.0f);
  KpBullet& shot = Fire(tower, unit);
  KpBullet& kept = Fire(tower, other);
  // hitList holds both units, so the test can see forgetEnemy remove just the one.
  shot.hitList = {&unit, &other};
  world_->bullets->forgetEnemy(&unit);
  // Only the shot aimed at unit loses its target, and its hitList keeps other.
  EXPECT_EQ(shot.target, nullptr);
  EXPECT_EQ(kept.target, &other);
  EXPECT_EQ(shot.hitList, std::vector<KpEnemy*>{&other});
}

// Counts the log lines that contain name anywhere.
int Mentions(const std::vector<base::WString>& log, const base::WString& name) {
  return static_cast<int>(std::count_if(
      log.begin(), log.end(), [&name](const base::WString& line) { return line.find(name) != base::WString::npos; }));
}

TEST_F(BulletTest, WhatTheDataLacksIsNamedOnceAndTheShotsStillHit) {
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  // Three shots come from each of two towers. One uses ammunition 2999, which the data lacks; the
  // other uses 2900, whose effects the particle file lacks.
  for (KpTower* tower : {&Tower(kMissingAmmo, 100.0f, 300.0f), &Tower(kMissingEffects, 100.0f, 200.0f)})
    for (int shot = 0; shot < 3; ++shot) Fire(*tower, target);
  StepUntilLanded();
  // All six land: 6 * 20 = 120.
  EXPECT_FLOAT_EQ(Lost(target), 120.0f);
  // Each absent name is logged once, however many shots used it.
  for (const char16_t* name : {u"2999", u"no_muzzle_fx", u"no_trail_fx", u"no_hit_fx"})
    EXPECT_EQ(Mentions(log_, name), 1) << base::ToNarrow(name, base::kEncodingUtf8);
}

TEST_F(BulletTest, ShotsThatCouldNeverMoveAreNotFiredAndTheDataIsBlamedOnce) {
  KpTower& tower = Tower(kStandingShots, 100.0f, 300.0f);
  KpEnemy& target = Unit(kPlainUnit, 300.0f, 300.0f);
  // At speed 0 the shots cannot move, and add accepts neither. The tower id 91013 is logged once
  // for both attempts.
  for (int shot = 0; shot < 2; ++shot) world_->bullets->add(new KpBullet(*world_, &tower, &target));
  EXPECT_FALSE(Flying());
  EXPECT_EQ(Mentions(log_, u"91013"), 1);
}

// Spells.

KpSpell& Cast(KpWorld& world, int spellId, float x, float y) {
  // The spell joins the bullets list before cast(), and it is updated and removed there like any
  // shot.
  auto* spell = new KpSpell(world, spellId);
  spell->x = x;
  spell->y = y;
  world.bullets->add(spell);
  spell->cast();
  return *spell;
}

struct SpellArea {
  const char* name;
  int spell;
  // A CountOf instantiation over the world's area effects.
  int (*count)(const base::OwnedList<KpModifier>& areas);
};

TEST_F(BulletTest, ASpellLeavesItsAreaOnTheMap) {
  const SpellArea cases[] = {
      {"fire", 3001, CountOf<FireSplashModifier>},
      {"hold", 3002, CountOf<MapImpassableArea>},
      {"poison", 3003, CountOf<DotModifierArea>},
      {"tower boost", 3004, CountOf<TowersBoost>},
  };
  for (const SpellArea& c : cases) {
    SCOPED_TRACE(c.name);
    // Areas pile up across the cases, so each case counts from its own start.
    const std::size_t areas = world_->areaEffects.size();
    Cast(*world_, c.spell, 400.0f, 300.0f);
    // Exactly one area of the case's class, and nothing else added.
    EXPECT_EQ(c.count(world_->areaEffects), 1);
    EXPECT_EQ(world_->areaEffects.size(), areas + 1);
  }
}

TEST_F(BulletTest, ASpellHitsEachUnitInItsAreaOnceIncludingLateComers) {
  // Spell 3000: r 170, strength 45, two seconds, stuns.
  KpEnemy& inside = Unit(kPlainUnit, 400.0f, 300.0f);
  // later starts 200 from the cast point, outside r 170.
  KpEnemy& later = Unit(kPlainUnit, 600.0f, 300.0f);
  Cast(*world_, 3000, 400.0f, 300.0f);
  // After five steps, 0.625 s, inside has been hit once for 45 and stunned.
  Step(5);
  EXPECT_FLOAT_EQ(Lost(inside), 45.0f);
  EXPECT_EQ(ModifiersOf<StunModifier>(inside), 1);
  EXPECT_EQ(Lost(later), 0.0f);
  // At 480, later is 80 from the cast point and inside the area. inside is not hit again.
  MoveUnit(later, 480.0f, 300.0f);
  Step(5);
  EXPECT_FLOAT_EQ(Lost(inside), 45.0f);
  EXPECT_FLOAT_EQ(Lost(later), 45.0f);
  ASSERT_TRUE(Flying());
  // After ten steps, 1.25 s, the spell still flies; after twenty, 2.5 s, it is gone.
  Step(10);
  EXPECT_FALSE(Flying()) << "over after its two seconds";
}

TEST_F(BulletTest, ASpellsCastTakesTheUpgradedPrototypeAndItsLingeringAreaTheLibrarysOne) {
  // The bought step adds 20 % of the strength: 10 becomes 12, 45 would be 54.
  Cast(*world_, 3001, 100.0f, 300.0f);
  ASSERT_EQ(world_->areaEffects.size(), 1u);
  // Spell 3001's lingering fire holds the upgraded value.
  EXPECT_EQ(world_->areaEffects.front()->value, 12.0f);
  KpEnemy& unit = Unit(kPlainUnit, 400.0f, 300.0f);
  // Spell 3000 is cast as well, and after one step its hit reads the library's 45.
  Cast(*world_, 3000, 400.0f, 300.0f);
  Step();
  EXPECT_FLOAT_EQ(Lost(unit), 45.0f);
}

TEST_F(BulletTest, ASpellTheDataLacksIsLoggedAndEnds) {
  KpEnemy& unit = Unit(kPlainUnit, 400.0f, 300.0f);
  // 3999 is no spell in the data. After one step it is gone, with no damage, no area and its id in
  // the log.
  Cast(*world_, 3999, 400.0f, 300.0f);
  Step();
  EXPECT_FALSE(Flying());
  EXPECT_EQ(Lost(unit), 0.0f);
  EXPECT_TRUE(world_->areaEffects.empty());
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(),
                          [](const base::WString& line) { return line.find(u"3999") != base::WString::npos; }));
}

}  // namespace
