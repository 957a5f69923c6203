// What each timed effect does in a world made alone: to the enemies that
// hold it, to those in its area, to the towers; and that what it keeps is
// owned, advanced once per frame and let go when it ends. The effects play
// the campaign's particles.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/OwnedPointers.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Routes/KpPoint.h"
#include "Game/World/AbilityModifiers.h"
#include "Game/World/AreaModifiers.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"
#include "Game/World/ShamanPortal.h"
#include "Game/World/TowerAuras.h"
#include "Game/World/TowersBoost.h"
#include "Game/World/UnitModifiers.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Support/CampaignData.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/WorldAlone.h"

namespace {

// A road from the spawn point over a middle point to the goal, and spots
// beside it; the level's one wave waits far longer than any test runs.
constexpr const char* kLevel = R"(<map><li>kp/data/maps/e1_l1/background.png</li><budget>500</budget>
<points><point id="1" x="0" y="300"><p name="spawn" value="1"/></point>
<point id="3" x="500" y="300"/>
<point id="2" x="1000" y="300"><p name="goal" value="1"/></point></points>
<links><link sid="1" eid="3" anchor_x="250" anchor_y="300"/><link sid="3" eid="2" anchor_x="750" anchor_y="300"/></links>
<spots><spot x="280" y="380"><p name="radius_mult" value="1"/><p name="income_mult" value="1"/></spot>
<spot x="380" y="380"><p name="radius_mult" value="1"/></spot>
<spot x="880" y="80"/></spots>
<waves><wave timeout="9999" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave></waves></map>)";

// Unit ids of the kUnits rows below; 901 has health 100, speed 40, r 0 and no ammo, so it neither
// blocks, weakens nor summons.
constexpr int kWalker = 901;
constexpr int kOwner = 902;  // r 200, summons through ammo 9501
// Row 903 sets blocktower with r 200; TowerBlockerTest finds it counts up to 100 from the tower
// and not at 101.
constexpr int kBlocker = 903;
// Row 904 sets debufftower with r 200; it counts up to 200 from the tower and not at 201.
constexpr int kWeakener = 904;
// No row of kUnits has this id, so any effect that looks up its holder's unit data finds nothing.
constexpr int kUnknownUnit = 999;
// Tower ids of the kTowers rows; 9601 has boostTower set, r 400, strength 10 and ammo 9502.
constexpr int kBoostTower = 9601;
// Strength 20 and r 100: the boost tests expect these times the boost, for example 20 * 0.75 = 15
// with two spell boosts of 0.5 and 0.25.
constexpr int kPlainTower = 9602;
// showInvisible set with r 200; the reveal test finds its reach ends between 99 and 100 from the
// tower.
constexpr int kRevealTower = 9603;
// goldIncome 5 and cooldown 2 match the GoldIncomerModifier(5, 2.0f, ...) made in
// AGoldTowerPaysItsIncomeOncePerPeriod.
constexpr int kGoldTower = 9604;

// A header row and then one row per unit; every unit has health 100 and speed 40, so the damage,
// heal and slow numbers below read straight off 100 and 40.
constexpr const char* kUnits =
    "id;parent;type;levelid;health;speed;r;cooldown;ammoid;blocktower;debufftower\n"
    "901;-1;2;0;100;40;0;0;0;0;0\n"
    "902;-1;2;0;100;40;200;3;9501;0;0\n"
    "903;-1;2;0;100;40;200;0;0;1;0\n"
    "904;-1;2;0;100;40;200;0;0;0;1\n";
// Every tower has parent -1 and require 0; a strength of -1 marks the two towers that do not
// shoot.
constexpr const char* kTowers =
    "id;parent;type;levelid;require;r;strength;cooldown;speed;ammoid;boostTower;showInvisible;goldIncome\n"
    "9601;-1;1;0;0;400;10;1;50;9502;1;0;0\n"
    "9602;-1;1;0;0;100;20;1;300;9502;0;0;0\n"
    "9603;-1;1;0;0;200;-1;1;0;0;0;1;0\n"
    "9604;-1;1;0;0;100;-1;2;0;0;0;0;5\n";
// 9501 has speed 2, and the summon test expects its portal's period to be 2.0; 9502 is the ammo of
// both shooting towers, and its onHit adds the one hit emitter the blast test counts.
constexpr const char* kAmmo =
    "id;parent;type;r;speed;onFire;onHit\n"
    "9501;-1;4;0;2;portal_1;\n"
    "9502;-1;4;100;0;;blow_bub\n";

// One frame in seconds; ten of them add up to about one second, not exactly, which is why some
// loops run 11 or 21 times.
constexpr float kStep = 0.1f;
constexpr int kNormalMode = 1;

class EffectBodiesTest : public ::testing::Test {
 protected:
  // The mode is set before the level loads; if the load fails, the ASSERT returns from SetUp
  // before the sheets are loaded.
  void SetUp() override {
    // The units' health as the sheet gives it.
    world().difficultyMode = kNormalMode;
    ASSERT_TRUE(alone_.loadLevelText(kLevel));
    proto_fixtures::LoadLibrary(*world().protos, kUnits, kTowers, kAmmo);
  }

  KpWorld& world() { return alone_.world(); }

  // A unit of the level's wave standing at the point, as the waves spawn it.
  // Its own abilities are not what these tests look at.
  KpEnemy& spawn(int unitId, float x, float y) { return alone_.spawn(unitId, x, y); }

  // Spot index into kLevel: 0 is (280,380) with radius_mult and income_mult, 1 is (380,380) with
  // radius_mult, 2 is (880,80) with neither.
  KpTower& place(int spot, int towerId) { return alone_.place(spot, towerId); }

  // What the game logs from the call on; kept until the log goes.
  std::vector<base::WString>& recordLog() {
    // Starts recording into logLines_; the returned reference lives as long as the fixture, so a
    // test can take it before the lines arrive.
    proto_fixtures::RecordLog(logLines_);
    return logLines_;
  }

  // The map's own frame clears every slow after the units move.
  void clearSlows() {
    // Zeroes the slow of every listed enemy, so each step of a test sees only the slow that step
    // set.
    for (KpEnemy* unit : world().waves->enemies()) unit->speedReduction = 0.0f;
  }

 private:
  std::vector<base::WString> logLines_;

 protected:
  // Declared before data_, so it is built first; data_'s initializer reads the protos of alone_'s
  // world.
  testing_support::WorldAlone alone_;
  testing_support::CampaignData data_{*alone_.world().protos};
};

// The slows: what each leaves on a unit inside and on one far away.
struct SlowCase {
  const char* name;
  // Builds the effect from the near unit, so an area can be centred on it; the test takes
  // ownership of the result.
  std::function<KpModifier*(KpEnemy& unit)> make;
  // Held by the unit rather than lying on the map.
  bool onTheUnit;
  // Expected speedReduction of the near unit: 20 is half the walker's speed of 40, and 40 stops
  // it.
  float nearSlow;
};

class SlowTest : public EffectBodiesTest, public ::testing::WithParamInterface<SlowCase> {};

// The far unit is 500 from the near one, outside every area here, so it must stay at 0.
TEST_P(SlowTest, SetsTheSlowOfTheUnitsItReachesForOneFrame) {
  const SlowCase& c = GetParam();
  KpEnemy& near = spawn(kWalker, 100.0f, 300.0f);
  KpEnemy& far = spawn(kWalker, 600.0f, 300.0f);
  std::unique_ptr<KpModifier> effect(c.make(near));
  // Effects held by a unit get that unit; areas lying on the map get no holder.
  effect->update(world(), c.onTheUnit ? &near : nullptr, kStep);
  EXPECT_FLOAT_EQ(near.speedReduction, c.nearSlow);
  EXPECT_FLOAT_EQ(far.speedReduction, 0.0f);
}

// StunModifier with 0.5 leaves 40 * 0.5 = 20; HoldModifier with the same arguments takes the whole
// 40; a teleport holds fully even with 0; the impassable area is centred on the near unit.
INSTANTIATE_TEST_SUITE_P(
    EffectBodies, SlowTest,
    ::testing::Values(SlowCase{"StunHalvesTheBaseSpeed",
                               [](KpEnemy&) { return new StunModifier("speed", 0.5f, 3.0f, nullptr); }, true, 20.0f},
                      SlowCase{"HoldStopsTheUnit",
                               [](KpEnemy&) { return new HoldModifier("speed", 0.5f, 3.0f, nullptr); }, true, 40.0f},
                      SlowCase{"TeleportHoldsFirst",
                               [](KpEnemy&) { return new HoldAndTeleport("", 0.0f, 3.0f, nullptr); }, true, 40.0f},
                      SlowCase{"ImpassableAreaStopsThoseInside",
                               [](KpEnemy& unit) { return new MapImpassableArea(5.0f, unit.x, unit.y, 100.0f); }, false,
                               40.0f}),
    testing_support::RowName());

// Size 100 centred at x 100 reaches 50 each way, so the unit at 150 is hurt and the one at 151 is
// not.
TEST_F(EffectBodiesTest, DamageAreasHurtOnlyTheUnitsWithinHalfTheirSize) {
  KpEnemy& inside = spawn(kWalker, 100.0f, 300.0f);
  KpEnemy& edge = spawn(kWalker, 150.0f, 300.0f);
  KpEnemy& outside = spawn(kWalker, 151.0f, 300.0f);
  FireSplashModifier fire("", 7.0f, 10.0f, 100.0f, 300.0f, 100.0f);
  // Four quarter-second updates add up to exactly 1.0 s and still hurt nothing; the first 7-point
  // bite comes only on the fifth, once the time has passed one second.
  for (int i = 0; i < 4; ++i) fire.update(world(), nullptr, 0.25f);
  EXPECT_FLOAT_EQ(inside.health, 100.0f) << "once a second: not yet";
  fire.update(world(), nullptr, 0.25f);
  EXPECT_FLOAT_EQ(inside.health, 93.0f);
  EXPECT_FLOAT_EQ(edge.health, 93.0f);
  EXPECT_FLOAT_EQ(outside.health, 100.0f);
}

TEST_F(EffectBodiesTest, ABurstingShotHitsAroundItWithItsTowersStrengthAndShowsItsHit) {
  KpTower& tower = place(1, kPlainTower);
  KpEnemy& inside = spawn(kWalker, 100.0f, 340.0f);
  KpEnemy& outside = spawn(kWalker, 100.0f, 360.0f);
  // A shot with no world pieces of its own; only its tower, tierProto and position are set, and
  // those are all the blast reads.
  KpBullet shot(world(), nullptr, nullptr);
  shot.tower = &tower;
  shot.tierProto = tower.getTierProto();
  shot.x = 100.0f;
  shot.y = 300.0f;
  const std::size_t hitsBefore = world().hitEmitters.size();
  // The blast acts in its constructor: the damage (100 - 20 from the plain tower's strength) and
  // the hit emitter are already there before any update.
  BlastModifier blast(shot);
  EXPECT_FLOAT_EQ(inside.health, 80.0f);
  EXPECT_FLOAT_EQ(outside.health, 100.0f);
  EXPECT_EQ(world().hitEmitters.size(), hitsBefore + 1);
  // The update after construction hurts no one again and leaves the blast inactive.
  blast.update(world(), nullptr, kStep);
  EXPECT_FALSE(blast.active) << "it acts once, when made";
  EXPECT_FLOAT_EQ(inside.health, 80.0f);
}

TEST_F(EffectBodiesTest, APoisonCloudPoisonsEachUnitInsideOnceAndThePoisonBitesOnceASecond) {
  KpEnemy& inside = spawn(kWalker, 100.0f, 300.0f);
  KpEnemy& outside = spawn(kWalker, 400.0f, 300.0f);
  // The inside unit is at its centre; the outside one is 300 away.
  DotModifierArea cloud(100.0f, 300.0f, 100.0f, 4.0f, 5.0f);
  // Five cloud updates still leave one poison on the inside unit: the cloud does not stack a new
  // one each frame.
  for (int i = 0; i < 5; ++i) cloud.update(world(), nullptr, kStep);
  ASSERT_EQ(inside.modifiers.size(), 1u);
  EXPECT_TRUE(outside.modifiers.empty());
  // The poison is owned by the unit's modifiers list; the test drives it directly with the unit as
  // holder.
  KpModifier& poison = *inside.modifiers.front();
  EXPECT_EQ(poison.source, nullptr);
  EXPECT_FALSE(poison.ability);
  const std::size_t spritesBefore = world().effectSprites.size();
  // Eleven steps pass 1.0 s despite float rounding of ten 0.1 steps and stay below 2 s, so exactly
  // one bite of 4 lands: 100 - 4 = 96.
  for (int i = 0; i < 11; ++i) poison.update(world(), &inside, kStep);
  EXPECT_FLOAT_EQ(inside.health, 96.0f);
  EXPECT_EQ(world().effectSprites.size(), spritesBefore + 1) << "the poison's mark";
}

TEST_F(EffectBodiesTest, HealsStopAtFullHealthAndNeedAnUnslowedLivingHealer) {
  // The healer has r 200: wounded and scratched are 50 from it, distant is 250.
  KpEnemy& healer = spawn(kOwner, 100.0f, 300.0f);
  KpEnemy& wounded = spawn(kWalker, 150.0f, 300.0f);
  KpEnemy& scratched = spawn(kWalker, 50.0f, 300.0f);
  KpEnemy& distant = spawn(kWalker, 350.0f, 300.0f);
  healer.health = 50.0f;
  wounded.health = 50.0f;
  scratched.health = 95.0f;
  distant.health = 50.0f;
  // Unlimited duration and no source, like an ability a unit spawns with.
  HealerModifier heal("", 0.0f, KpModifier::kUnlimited, nullptr);
  heal.update(world(), &healer, kStep);
  // One heal adds 10: 50 becomes 60; scratched would reach 105 and is held at its maximum of 100.
  EXPECT_FLOAT_EQ(wounded.health, 60.0f);
  EXPECT_FLOAT_EQ(scratched.health, 100.0f) << "not past the maximum";
  EXPECT_FLOAT_EQ(distant.health, 50.0f);
  EXPECT_FLOAT_EQ(healer.health, 50.0f) << "never itself";
  // The healer is put in its special state for the frame it heals.
  EXPECT_EQ(healer.state, KpEnemy::kSpecial);
  // The glow of the heal goes along with the unit it healed.
  const auto glow =
      std::ranges::find_if(world().effectSprites, [&](const KpSprite* sprite) { return sprite->x == wounded.x; });
  ASSERT_NE(glow, world().effectSprites.end());
  // The unit moves first; the glow's own update then takes the unit's new x.
  wounded.x += 30.0f;
  (*glow)->update(kStep);
  EXPECT_FLOAT_EQ((*glow)->x, wounded.x);

  // A slow of 1 out of speed 40 is enough to stop the heal; the state is set back to walking first
  // so the check below shows the heal did not change it.
  healer.state = KpEnemy::kWalking;
  healer.speedReduction = 1.0f;
  heal.update(world(), &healer, kStep);
  EXPECT_FLOAT_EQ(wounded.health, 60.0f) << "a slowed healer does not heal";
  EXPECT_EQ(healer.state, KpEnemy::kWalking);

  // The regen is held by the unit it heals: 10 per update, capped at the maximum, and nothing for
  // a dying unit at 0.
  RegenModifier regen("", 0.0f, KpModifier::kUnlimited, nullptr);
  regen.update(world(), &scratched, kStep);
  EXPECT_FLOAT_EQ(scratched.health, 100.0f);
  regen.update(world(), &wounded, kStep);
  EXPECT_FLOAT_EQ(wounded.health, 70.0f);
  wounded.health = 0.0f;
  wounded.state = KpEnemy::kDying;
  regen.update(world(), &wounded, kStep);
  EXPECT_FLOAT_EQ(wounded.health, 0.0f) << "the dead do not heal";
}

// The abilities that change the others around their owner.
struct AreaAbilityCase {
  const char* name;
  std::function<KpModifier*()> make;
  // True when the unit shows the values this ability sets.
  std::function<bool(const KpEnemy&)> changed;
};

class AreaAbilityTest : public EffectBodiesTest, public ::testing::WithParamInterface<AreaAbilityCase> {};

TEST_P(AreaAbilityTest, ReachesTheOthersNearerThanTheOwnersRWhileTheOwnerLives) {
  const AreaAbilityCase& c = GetParam();
  // The owner's r is 200: near is 199 away and reached, far is exactly 200 and not, so the reach
  // is strictly less than r.
  KpEnemy& owner = spawn(kOwner, 100.0f, 300.0f);
  KpEnemy& near = spawn(kWalker, 299.0f, 300.0f);
  KpEnemy& far = spawn(kWalker, 300.0f, 300.0f);
  std::unique_ptr<KpModifier> ability(c.make());
  EXPECT_TRUE(ability->ability);
  // One update of the owner's ability changes every unit in reach except the owner.
  ability->update(world(), &owner, kStep);
  EXPECT_TRUE(c.changed(near));
  EXPECT_FALSE(c.changed(far));
  EXPECT_FALSE(c.changed(owner));

  // Spawned after the first update, 50 from the owner, so only the update while dying could reach
  // it.
  KpEnemy& late = spawn(kWalker, 150.0f, 300.0f);
  owner.state = KpEnemy::kDying;
  ability->update(world(), &owner, kStep);
  EXPECT_FALSE(c.changed(late));
}

// Haste sets 5 s at twice the speed; invisibility sets 2 s at opacity 0.4.
INSTANTIATE_TEST_SUITE_P(
    EffectBodies, AreaAbilityTest,
    ::testing::Values(
        AreaAbilityCase{"Haste", [] { return new HasteAreaModifier("", 0.0f, KpModifier::kUnlimited, nullptr); },
                        [](const KpEnemy& unit) { return unit.hasteTime == 5.0f && unit.targetSpeedFactor == 2.0f; }},
        AreaAbilityCase{"Invisibility",
                        [] { return new InvisibleAreaModifier("", 0.0f, KpModifier::kUnlimited, nullptr); },
                        [](const KpEnemy& unit) { return unit.invisibleTime == 2.0f && unit.targetOpacity == 0.4f; }}),
    testing_support::RowName());

TEST_F(EffectBodiesTest, AnInvisibleUnitHidesAtItsFirstUpdateNotACooldownLater) {
  KpEnemy& unit = spawn(kWalker, 100.0f, 300.0f);
  InvisibleModifier invisible("", 0.0f, KpModifier::kUnlimited, nullptr);
  // A period of 3 s would delay the first hide by 3 s if the cooldown ran before the first use.
  invisible.period = 3.0f;
  invisible.update(world(), &unit, kStep);
  EXPECT_FLOAT_EQ(unit.invisibleTime, 2.0f);
  EXPECT_FLOAT_EQ(unit.targetOpacity, 0.4f);
}

TEST_F(EffectBodiesTest, ATeleportHoldsOpensItsPortalsThenSendsTheUnitBackToItsStart) {
  KpTower& tower = place(0, kPlainTower);
  KpEnemy& unit = spawn(kWalker, 600.0f, 300.0f);
  // Route point ids are spawn 1, middle 3, goal 2; index 1 and position 0.5 put the unit halfway
  // along the link from 3 to 2.
  ASSERT_EQ(unit.route, (std::vector<int>{1, 3, 2}));
  unit.routeIndex = 1;
  unit.linkPosition = 0.5f;
  unit.linkTime = 4.0f;
  // The start is set to the middle point, so the test can see the teleport replace it with the
  // route's first point.
  unit.spawnPoint = world().findPoint(3);
  unit.state = KpEnemy::kHeldInBeam;
  tower.target = &unit;
  // Duration 3 with the tower as source; the tower's target is the unit, so the teleport has a
  // hold to release.
  auto* teleport = new HoldAndTeleport("", 0.0f, 3.0f, &tower);
  // The unit's list owns the teleport from here; the test keeps a raw pointer to drive it and
  // deletes it at the end with RemoveAndDeletePointer.
  unit.modifiers.push_back(teleport);
  // Each step is half a second, with slows cleared first, as the map's frame would leave them.
  const auto step = [&] {
    clearSlows();
    teleport->update(world(), &unit, 0.5f);
  };

  // After two steps 1.0 s of the 3 s has passed and the unit's portal is not open yet.
  step();
  step();
  EXPECT_EQ(teleport->unitPortal.effect(), nullptr) << "more than 2 s left";
  // The third step, at 1.5 s, opens the portal where the unit is, but not yet the one at the
  // start.
  step();
  ASSERT_NE(teleport->unitPortal.effect(), nullptr);
  EXPECT_EQ(teleport->startPortal.effect(), nullptr);
  // By the fifth step, 2.5 s, the start portal is open at point 1, (0,300).
  step();
  step();
  ASSERT_NE(teleport->startPortal.effect(), nullptr);
  float portalX = 0.0f;
  float portalY = 0.0f;
  teleport->startPortal.effect()->emitter()->GetPosition(portalX, portalY);
  EXPECT_FLOAT_EQ(portalX, 0.0f);
  EXPECT_FLOAT_EQ(portalY, 300.0f);
  // After seven steps, 3.5 s, the hold is over but the unit is still fully held and has not moved.
  step();
  step();
  EXPECT_EQ(teleport->kind, HoldAndTeleport::kTeleporting) << "the hold has run out";
  EXPECT_TRUE(teleport->active);
  EXPECT_FLOAT_EQ(unit.speedReduction, 40.0f);
  EXPECT_EQ(unit.routeIndex, 1) << "not yet";

  // Kept only for comparing against heldEffects once the teleport has let it go.
  const ParticleEffect* oldUnitPortal = teleport->unitPortal.effect();
  const std::size_t hitsBefore = world().hitEmitters.size();
  // The eighth step moves the unit to the start of its route: index 0 on the link from 1 to 3,
  // with position, time, start point, state and link length all reset.
  step();
  EXPECT_EQ(teleport->kind, HoldAndTeleport::kArrived);
  EXPECT_EQ(unit.routeIndex, 0);
  EXPECT_FLOAT_EQ(unit.linkPosition, 0.0f);
  EXPECT_FLOAT_EQ(unit.linkTime, 0.0f);
  EXPECT_EQ(unit.spawnPoint, world().findPoint(1));
  EXPECT_EQ(unit.state, KpEnemy::kWalking);
  EXPECT_FLOAT_EQ(unit.linkLength, world().linkLength(world().findLink(*world().findPoint(1), *world().findPoint(3))));
  EXPECT_EQ(tower.target, nullptr) << "the tower lets go of it";
  EXPECT_EQ(world().hitEmitters.size(), hitsBefore + 1) << "the burst where it was";
  EXPECT_EQ(teleport->unitPortal.effect(), nullptr);
  EXPECT_EQ(std::ranges::count(world().heldEffects, oldUnitPortal), 0) << "the old portal is gone";

  // The ninth step opens a portal where the unit now stands; the tenth ends the effect.
  step();
  EXPECT_NE(teleport->unitPortal.effect(), nullptr) << "a new portal where the unit is now";
  EXPECT_TRUE(teleport->active);
  step();
  EXPECT_FALSE(teleport->active) << "half a second after the teleport";
  // The start portal and the new unit portal are both still held.
  EXPECT_EQ(world().heldEffects.size(), 2u);
  // Deleting the teleport from the unit's list also lets go of its two portals.
  RemoveAndDeletePointer(unit.modifiers, static_cast<KpModifier*>(teleport));
  EXPECT_TRUE(world().heldEffects.empty()) << "its portals went with it";
}

TEST_F(EffectBodiesTest, HeldPortalsAreNotTheMapsToAdvanceAndMoveOncePerFrame) {
  KpEnemy& shaman = spawn(kOwner, 200.0f, 300.0f);
  const KpProto& ammo = *world().protos->find(9501);
  // areaEffects owns the portal; add returns a raw pointer to it for the test's use.
  auto* portal = world().areaEffects.add(std::make_unique<ShamanPortal>(world(), shaman, ammo, 3.0f));
  ASSERT_NE(portal->portal.effect(), nullptr);
  const ParticleEffect* effect = portal->portal.effect();
  // The portal's effect is neither in hitEmitters nor in fxEmitters, only in heldEffects, so the
  // world never advances it a second time.
  EXPECT_EQ(std::ranges::count(world().hitEmitters, effect), 0);
  EXPECT_EQ(std::ranges::count(world().fxEmitters, effect), 0);
  EXPECT_EQ(std::ranges::count(world().heldEffects, effect), 1) << "drawn with the hit effects";
  for (int i = 0; i < 5; ++i) portal->update(world(), nullptr, kStep);
  // Five updates of 0.1 advance the effect by 0.5: once per portal update.
  EXPECT_NEAR(effect->elapsed, 5 * kStep, 1e-5f);
  // Taking the portal out of areaEffects also clears its entry in heldEffects.
  world().areaEffects.take(portal);
  EXPECT_TRUE(world().heldEffects.empty());
}

TEST_F(EffectBodiesTest, ASummonersPortalBringsAUnitOutOncePerPeriodWhereTheSummonerStood) {
  KpEnemy& shaman = spawn(kOwner, 200.0f, 300.0f);
  // Set before the summon's update, so the portal can copy it into the entry it makes.
  shaman.entry->y = -65.0f;
  shaman.linkPosition = 0.4f;
  shaman.linkLength = 480.0f;
  shaman.linkTime = 2.0f;
  ShamanModifier summon("", 0.0f, KpModifier::kUnlimited, nullptr);
  summon.update(world(), &shaman, kStep);
  EXPECT_EQ(shaman.state, KpEnemy::kSpecial);
  ASSERT_EQ(world().areaEffects.size(), 1u);
  auto& portal = dynamic_cast<ShamanPortal&>(*world().areaEffects.front());
  // 3 s is row 902's cooldown and 2 is speed of its ammo 9501.
  EXPECT_FLOAT_EQ(portal.duration, 3.0f) << "the summoner's cooldown";
  EXPECT_FLOAT_EQ(portal.period, 2.0f) << "its ammunition's speed";

  // The summoner walks on; the portal remembers where it was.
  shaman.x = 400.0f;
  shaman.linkPosition = 0.8f;
  KpWaveProto& wave = *shaman.entry->wave;
  const std::size_t entriesBefore = wave.entries.size();
  const std::size_t unitsBefore = world().waves->enemies().size();
  // Twenty-one steps pass 2.0 s despite rounding, so exactly one period has ended.
  for (int i = 0; i < 21; ++i) portal.update(world(), nullptr, kStep);
  ASSERT_EQ(world().waves->enemies().size(), unitsBefore + 1);
  ASSERT_EQ(wave.entries.size(), entriesBefore + 1);
  // The new entry is added to the summoner's own wave and marked spawned, so the wave does not
  // spawn it again.
  const KpWaveEntry& entry = *wave.entries.back();
  EXPECT_EQ(entry.unitId, ShamanPortal::kSummonedUnit);
  EXPECT_FLOAT_EQ(entry.x, KpWaveEntry::kMadeAtRunTime);
  EXPECT_FLOAT_EQ(entry.y, -65.0f);
  EXPECT_TRUE(entry.spawned);
  const KpEnemy& summoned = *world().waves->enemies().back();
  EXPECT_EQ(summoned.route, shaman.route);
  EXPECT_FLOAT_EQ(summoned.x, 200.0f);
  EXPECT_FLOAT_EQ(summoned.linkPosition, 0.4f);
  EXPECT_FLOAT_EQ(summoned.linkLength, 480.0f);
  EXPECT_FLOAT_EQ(summoned.linkTime, 2.0f);
  // By 3.1 s the portal's 3 s are over; the second period would end at 4.0 s, so no second unit
  // comes.
  for (int i = 0; i < 10; ++i) portal.update(world(), nullptr, kStep);
  EXPECT_FALSE(portal.active);
  EXPECT_EQ(world().waves->enemies().size(), unitsBefore + 1) << "one period in three seconds";
}

TEST_F(EffectBodiesTest, AHeldSummonerOpensNoPortal) {
  KpEnemy& shaman = spawn(kOwner, 200.0f, 300.0f);
  // 40 is the walker's whole speed: a held summoner.
  shaman.speedReduction = 40.0f;
  ShamanModifier summon("", 0.0f, KpModifier::kUnlimited, nullptr);
  summon.update(world(), &shaman, kStep);
  EXPECT_TRUE(world().areaEffects.empty());
  EXPECT_EQ(shaman.state, KpEnemy::kWalking);
}

TEST_F(EffectBodiesTest, TwoBoostSpellsEachLetGoOnlyOfTheirOwnMarksAndHammers) {
  KpTower& first = place(0, kPlainTower);
  KpTower& second = place(1, kPlainTower);
  // Raw pointers are kept to read and to take them back; areaEffects owns both once added.
  auto* early = new TowersBoost(world(), 1.0f, 0.5f);
  auto* late = new TowersBoost(world(), 5.0f, 0.25f);
  world().areaEffects.add(std::unique_ptr<KpModifier>(early));
  world().areaEffects.add(std::unique_ptr<KpModifier>(late));
  // Only the first tower's bonus is cleared, so its values come from these two updates alone.
  first.bonus->clearBoostValues();
  early->update(world(), nullptr, kStep);
  late->update(world(), nullptr, kStep);
  // The two boosts add up: 0.5 + 0.25 = 0.75, so strength 20 becomes 15 and range 100 becomes 75.
  EXPECT_FLOAT_EQ(first.bonus->strength, 20.0f * 0.75f);
  EXPECT_FLOAT_EQ(first.bonus->range, 100.0f * 0.75f);
  EXPECT_EQ(first.spellBoosts, 2);
  EXPECT_EQ(second.spellBoosts, 2);
  // Two towers times two boosts gives four hammers.
  EXPECT_EQ(world().heldEffects.size(), 4u) << "a hammer per tower and boost";
  EXPECT_EQ(early->boosted().size(), 2u);

  // Taking the early boost drops its own mark and two hammers; the late boost's mark and hammers
  // stay.
  world().areaEffects.take(early);
  EXPECT_EQ(first.spellBoosts, 1) << "the later boost still holds it";
  EXPECT_EQ(world().heldEffects.size(), 2u);
  world().areaEffects.take(late);
  EXPECT_EQ(first.spellBoosts, 0);
  EXPECT_TRUE(world().heldEffects.empty());
}

TEST_F(EffectBodiesTest, ALevelStartLetsGoOfEveryAreaAndEverythingTheEffectsHold) {
  place(0, kPlainTower);
  KpEnemy& unit = spawn(kWalker, 600.0f, 300.0f);
  // With 0.5 s in all, one 0.1 step already opens both the unit's portal and the start portal.
  auto* teleport = new HoldAndTeleport("", 0.0f, 0.5f, nullptr);
  unit.modifiers.push_back(teleport);
  teleport->update(world(), &unit, kStep);
  // One tower gets one hammer from this boost.
  auto* boost = new TowersBoost(world(), 5.0f, 0.5f);
  world().areaEffects.add(std::unique_ptr<KpModifier>(boost));
  boost->update(world(), nullptr, kStep);
  world().areaEffects.add(std::make_unique<ShamanPortal>(world(), unit, *world().protos->find(9501), 3.0f));
  ASSERT_EQ(world().heldEffects.size(), 4u) << "two portals, a hammer and a summoning portal";

  // Reloading the level lets go of everything the area effects and unit effects held.
  ASSERT_TRUE(alone_.loadLevelText(kLevel));
  EXPECT_TRUE(world().areaEffects.empty());
  EXPECT_TRUE(world().heldEffects.empty());
}

// The blocking and weakening units: who counts, by distance and by whether
// it is held still.
struct BlockerCase {
  const char* name;
  int unitId;
  // Distance along x from the tower to where the unit spawns.
  float distance;
  // Sets speedReduction to 40, the whole speed of these units.
  bool heldStill;
  bool boosted;
  bool disabled;
  bool debuffed;
};

class TowerBlockerTest : public EffectBodiesTest, public ::testing::WithParamInterface<BlockerCase> {};

// A blocker counts within half its r, 100, and only while it moves and the tower has no spell
// boost; a weakener counts within its full r of 200.
TEST_P(TowerBlockerTest, CountsTheUnitsOfTheAbilityWithinTheirReachThatStillMove) {
  const BlockerCase& c = GetParam();
  KpTower& tower = place(0, kPlainTower);
  KpEnemy& unit = spawn(c.unitId, tower.x + c.distance, tower.y);
  if (c.heldStill) unit.speedReduction = 40.0f;
  if (c.boosted) tower.spellBoosts = 1;
  EXPECT_EQ(world().isTowerDisabled(tower), c.disabled);
  EXPECT_EQ(world().isTowerDebuffed(tower), c.debuffed);
}

INSTANTIATE_TEST_SUITE_P(
    EffectBodies, TowerBlockerTest,
    ::testing::Values(BlockerCase{"BlockerAtHalfItsR", kBlocker, 100.0f, false, false, true, false},
                      BlockerCase{"BlockerBeyondHalfItsR", kBlocker, 101.0f, false, false, false, false},
                      BlockerCase{"BlockerHeldStill", kBlocker, 50.0f, true, false, false, false},
                      BlockerCase{"BlockerOnABoostedTower", kBlocker, 50.0f, false, true, false, false},
                      BlockerCase{"WeakenerAtItsR", kWeakener, 200.0f, false, false, false, true},
                      BlockerCase{"WeakenerBeyondItsR", kWeakener, 201.0f, false, false, false, false},
                      BlockerCase{"PlainUnitAtTheTower", kWalker, 0.0f, false, false, false, false}),
    testing_support::RowName());

TEST_F(EffectBodiesTest, ARevealingTowerShowsTheUnitsInItsReachOnlyOnASpotWithARadius) {
  KpTower& tower = place(0, kRevealTower);
  // Spot 2 has no radius_mult, so this tower reaches no unit, even one 1 away.
  KpTower& unmeasured = place(2, kRevealTower);
  KpEnemy& near = spawn(kWalker, tower.x + 99.0f, tower.y);
  KpEnemy& far = spawn(kWalker, tower.x + 100.0f, tower.y);
  KpEnemy& byTheOther = spawn(kWalker, unmeasured.x + 1.0f, unmeasured.y);
  for (KpEnemy* unit : {&near, &far, &byTheOther}) {
    unit->invisibleTime = 2.0f;
    unit->targetOpacity = 0.4f;
  }
  // Temporaries: each is made, updated once and dropped in the same statement.
  ShowInvisible(&tower).update(world(), nullptr, kStep);
  ShowInvisible(&unmeasured).update(world(), nullptr, kStep);
  EXPECT_FLOAT_EQ(near.invisibleTime, 0.0f);
  EXPECT_FLOAT_EQ(near.targetOpacity, 1.0f);
  EXPECT_FLOAT_EQ(far.invisibleTime, 2.0f);
  EXPECT_FLOAT_EQ(byTheOther.invisibleTime, 2.0f) << "no \"radius_mult\" reaches nothing";
}

TEST_F(EffectBodiesTest, ABoostingTowerStrengthensTheOtherPlainTowersInItsReach) {
  KpTower& booster = place(0, kBoostTower);
  KpTower& plain = place(1, kPlainTower);
  // Spot 2 is about 671 from spot 0, beyond the booster's r of 400; spot 1 is 100 away.
  KpTower& otherBooster = place(2, kBoostTower);
  // Clears every tower's boost values so the numbers come from this one update alone.
  for (KpTower* tower : world().towers) tower->bonus->clearBoostValues();
  MagicTowerBoost(&booster).update(world(), nullptr, kStep);
  EXPECT_FLOAT_EQ(plain.bonus->strength, 20.0f * 0.5f);
  EXPECT_FLOAT_EQ(plain.bonus->range, 100.0f * 0.5f);
  // The booster does not boost itself.
  EXPECT_TRUE(plain.boosted);
  EXPECT_FALSE(booster.boosted);
  EXPECT_FALSE(otherBooster.boosted);
}

TEST_F(EffectBodiesTest, AGoldTowerPaysItsIncomeOncePerPeriod) {
  KpTower& tower = place(0, kGoldTower);
  const int before = world().wallet->money;
  GoldIncomerModifier income(5, 2.0f, &tower);
  // Four half-second updates reach exactly 2.0 s and pay nothing; the fifth pays the income once,
  // when the time has passed the period.
  for (int i = 0; i < 4; ++i) income.update(world(), nullptr, 0.5f);
  EXPECT_EQ(world().wallet->money, before);
  income.update(world(), nullptr, 0.5f);
  EXPECT_EQ(world().wallet->money, before + 5);
}

TEST_F(EffectBodiesTest, AnEffectWhoseDataIsMissingIsSkippedWithOneLogLine) {
  // Recording starts before the spawn, so every line from the effect is seen.
  const std::vector<base::WString>& lines = recordLog();
  KpEnemy& stranger = spawn(kWalker, 100.0f, 300.0f);
  // The entry now names a unit with no sheet row, so the stun finds no data for it.
  stranger.entry->unitId = kUnknownUnit;
  StunModifier stun("speed", 0.5f, 3.0f, nullptr);
  // Five updates do not slow the unit, yet the skip is logged only once, not once per frame.
  for (int i = 0; i < 5; ++i) stun.update(world(), &stranger, kStep);
  EXPECT_FLOAT_EQ(stranger.speedReduction, 0.0f);
  const auto skipped = [&] {
    return std::ranges::count_if(
        lines, [](const base::WString& line) { return line.find(u"timed effect is skipped") != base::WString::npos; });
  };
  EXPECT_EQ(skipped(), 1);
}

}  // namespace
