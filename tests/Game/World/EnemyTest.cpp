// Enemies in a world made alone on the campaign's first level and sheets
// (without sprites, so their deaths and raisings take no time): walking,
// dying, exploding, carrying, a raiser that dies, their abilities and what
// they cost at the base.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Base/OwnedPointers.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpPoint.h"
#include "Game/World/AbilityModifiers.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "tests/Game/World/UnitHands.h"
#include "tests/Support/CampaignData.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/WorldAlone.h"

namespace {

using unit_hands::kMaxSteps;
using unit_hands::kStep;

// The unit ids of the campaign's sheet that show each behaviour.
constexpr int kGloamling = 1;    // plain, strength 1, cost 7, health 50
constexpr int kDrake = 10;       // flies straight to the goal
constexpr int kBroodmother = 7;  // carries three broodlings
constexpr int kBroodling = 11;
constexpr int kGravecaller = 13;  // raises the dead within 200
constexpr int kHusk = 39;         // what the dead rise as
constexpr int kLampsnuffer = 14;  // explodes for 80 within 100

// Mode 3 reads the level from the hardcore folder; the other modes read the normal one.
constexpr int kHardcore = 3;
// Set after every load, in place of the level's own life.
constexpr float kStartLife = 25.0f;

// The world of the test, which counts the lives it tells the game it lost.
class LifeCountingWorld : public KpWorld {
 public:
  // Counts every call, so the tests can check the game is told exactly once.
  void onLifeLost() override { ++lifeLosses; }
  int lifeLosses = 0;
};

// The first campaign level with the units the test spawns; the test steps
// them itself, so the level's own waves never come.
class EnemyTest : public ::testing::Test {
 protected:
  // The popup list is made before the first level loads.
  void SetUp() override {
    world_->popups = std::make_unique<KpPopupList>();
    LoadLevel(1);
  }

  void LoadLevel(int mode) {
    world_->difficultyMode = mode;
    const std::string folder = mode == kHardcore ? "hardcore" : "normal";
    // A failed load returns from LoadLevel at once; the life values below are then not set.
    ASSERT_TRUE(alone_.loadLevelText(testing_support::CampaignData::Text("kp/levels_" + folder + "/level_01_01.xml")));
    world_->life = world_->maxLife = kStartLife;
    // Spawn puts units into the first wave, so a level without waves cannot be used.
    ASSERT_FALSE(world_->waves->waves().empty());
  }

  KpEnemy& Spawn(int unitId) { return testing_support::SpawnInFirstWave(*world_, unitId); }
  void StepAll() { unit_hands::StepAll(*world_); }
  bool RunUntilGone(const KpEnemy& unit) { return unit_hands::RunUntilGone(*world_, unit); }

  // Units with the id, in the order of the waves' enemy list.
  std::vector<KpEnemy*> UnitsOf(int unitId) const {
    std::vector<KpEnemy*> found;
    for (KpEnemy* unit : world_->waves->enemies())
      if (unit->entry->unitId == unitId) found.push_back(unit);
    return found;
  }

  // Declared before alone_, so it exists when alone_ takes ownership of it; counting_ and world_
  // point at the same world but own nothing.
  LifeCountingWorld* counting_ = new LifeCountingWorld;
  testing_support::WorldAlone alone_{std::unique_ptr<KpWorld>(counting_)};
  testing_support::CampaignData data_{*alone_.world().protos};
  KpWorld* world_ = counting_;
};

TEST_F(EnemyTest, RouteUnitWalksItsLanesToTheBaseAndCostsItsStrengthOnce) {
  KpEnemy& unit = Spawn(kGloamling);
  ASSERT_GE(unit.route.size(), 2u);
  EXPECT_EQ(unit.route.front(), world_->findSpawnPoint()->id);
  EXPECT_EQ(unit.route.back(), world_->findGoalPoint()->id);
  EXPECT_GT(unit.linkLength, 0.0f);
  EXPECT_EQ(unit.health, 50.0f);
  const float lifeBefore = world_->life;

  // Thirty steps of 0.1 are three seconds of walking.
  for (int n = 0; n < 30; ++n) StepAll();
  EXPECT_NEAR(unit.fade, 1.0f, 1e-6f) << "faded in";
  const KpPoint* spawn = world_->findSpawnPoint();
  EXPECT_LT(Distance2D(unit.x, unit.y, spawn->x, spawn->y), 60.0f) << "walked about its speed of 40 in a second";
  EXPECT_EQ(unit.shownX, unit.x);

  ASSERT_TRUE(RunUntilGone(unit));
  EXPECT_TRUE(unit.reachedBase);
  EXPECT_EQ(unit.entry->state, KpWaveEntry::kEscaped);
  EXPECT_EQ(unit.routeIndex + 1, static_cast<int>(unit.route.size()));
  // A gloamling has strength 1, so one life is lost; the leak counters go up by 1 as well.
  EXPECT_EQ(world_->life, lifeBefore - 1.0f);
  EXPECT_EQ(world_->wallet->leakedCount, 1);
  EXPECT_EQ(world_->wallet->leakDamage, 1);
  EXPECT_EQ(counting_->lifeLosses, 1) << "the game is told once";

  // Still listed until the waves remove it: more frames cost nothing more.
  for (int n = 0; n < 10; ++n) StepAll();
  world_->onUnitReachedBase(&unit);
  EXPECT_EQ(world_->life, lifeBefore - 1.0f);
  EXPECT_EQ(world_->wallet->leakedCount, 1);
  EXPECT_EQ(counting_->lifeLosses, 1);
}

// The route holds only spawn and goal, and every step sets a full slow and double haste that must
// not change its pace.
TEST_F(EnemyTest, StraightUnitFliesToTheGoalWhateverSlowsOrHastensIt) {
  KpEnemy& unit = Spawn(kDrake);
  ASSERT_EQ(unit.route.size(), 2u);
  const KpPoint* goal = world_->findGoalPoint();
  const KpPoint* spawn = world_->findSpawnPoint();
  EXPECT_EQ(unit.x, spawn->x);
  EXPECT_TRUE(unit.isFlying());
  const float distance = Distance2D(spawn->x, spawn->y, goal->x, goal->y);
  const float lifeBefore = world_->life;
  int steps = 0;
  for (; steps < kMaxSteps && unit.inPlay; ++steps) {
    unit.speedReduction = 30.0f;  // the whole speed: a hold
    unit.hasteTime = 5.0f;
    unit.targetSpeedFactor = 2.0f;
    unit.update(kStep);
  }
  ASSERT_FALSE(unit.inPlay);
  EXPECT_LT(Distance2D(unit.shownX, unit.shownY, goal->x, goal->y), 50.0f + 1.0f);
  // At its own 30 per second, from the spawn point to within 50 of the goal.
  EXPECT_NEAR(static_cast<float>(steps) * kStep * 30.0f, distance - 50.0f, 2.0f);
  // The drake costs 3 lives at the base.
  EXPECT_EQ(world_->life, lifeBefore - 3.0f);
}

TEST_F(EnemyTest, ExplosionHurtsTheUnitsAroundButNeverTheExploder) {
  KpEnemy& bomb = Spawn(kLampsnuffer);
  KpEnemy& near = Spawn(kGloamling);
  KpEnemy& far = Spawn(kGloamling);
  StepAll();
  // Moved 150 away after one step, beyond the 100 the explosion reaches; the near unit stays
  // beside the bomb.
  far.x += 150.0f;
  const std::size_t effectsBefore = world_->fxEmitters.size();
  // Damage far past its health, so the next step makes it die and explode.
  bomb.damage(10000.0f);
  StepAll();
  EXPECT_EQ(bomb.state, KpEnemy::kDying);
  EXPECT_EQ(world_->fxEmitters.size(), effectsBefore + 1) << "the blast effect";
  // Later in the list, so it starts dying in the same frame.
  EXPECT_EQ(near.state, KpEnemy::kDying);
  EXPECT_EQ(far.health, 50.0f);
  EXPECT_EQ(far.state, KpEnemy::kWalking);
}

TEST_F(EnemyTest, CarrierReleasesThreePassengersOnItsRouteJustBehindIt) {
  KpEnemy& carrier = Spawn(kBroodmother);
  // Sixty steps, six seconds, move the carrier onto its route before it dies.
  for (int n = 0; n < 60; ++n) StepAll();
  carrier.damage(10000.0f);
  StepAll();
  const std::vector<KpEnemy*> passengers = UnitsOf(kBroodling);
  // Exactly three broodlings come out of one carrier, and no other unit of that id is in play.
  ASSERT_EQ(passengers.size(), 3u);
  float previous = -1.0f;
  for (const KpEnemy* passenger : passengers) {
    EXPECT_EQ(passenger->route, carrier.route);
    EXPECT_EQ(passenger->routeIndex, carrier.routeIndex);
    EXPECT_EQ(passenger->entry->x, KpWaveEntry::kMadeAtRunTime);
    EXPECT_TRUE(passenger->entry->spawned);
    // The positions rise in list order, so no two passengers stand on the same point.
    EXPECT_GT(passenger->linkPosition, previous) << "spread along the link";
    previous = passenger->linkPosition;
  }
  // The last new entry in the first wave belongs to the last passenger released.
  EXPECT_EQ(world_->waves->waves().front()->entries.back(), passengers.back()->entry);
  ASSERT_TRUE(RunUntilGone(*passengers.front()));
  EXPECT_TRUE(passengers.front()->reachedBase) << "the passengers walk on to the base";
}

// A raiser that dies with its victim raises nothing, so it never dies twice.
TEST_F(EnemyTest, ADeadRaiserRaisesNoOne) {
  KpEnemy& raiser = Spawn(kGravecaller);
  KpEnemy& victim = Spawn(kGloamling);
  // Both units walk for three seconds first, then both are hit in the same frame.
  for (int n = 0; n < 30; ++n) StepAll();
  raiser.damage(1000.0f);
  victim.damage(1000.0f);
  ASSERT_TRUE(RunUntilGone(victim));
  EXPECT_TRUE(UnitsOf(kHusk).empty());
}

struct DifficultyCase {
  const char* name;
  int mode;
  // Expected health of a gloamling in the mode, both current and maximum.
  float health;
};

class EnemyDifficultyTest : public EnemyTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(EnemyDifficultyTest, ModeScalesHealth) {
  LoadLevel(GetParam().mode);
  KpEnemy& unit = Spawn(kGloamling);
  EXPECT_FLOAT_EQ(unit.health, GetParam().health);
  EXPECT_FLOAT_EQ(unit.getMaxHealth(), GetParam().health);
}

// Easy lowers the health to 30 and hard raises it to 55; hardcore reads its own level folder and
// keeps the sheet's 50.
INSTANTIATE_TEST_SUITE_P(Modes, EnemyDifficultyTest,
                         ::testing::Values(DifficultyCase{"Easy", 0, 30.0f}, DifficultyCase{"Normal", 1, 50.0f},
                                           DifficultyCase{"Hard", 2, 55.0f}, DifficultyCase{"Hardcore", 3, 50.0f}),
                         testing_support::RowName());

TEST_F(EnemyTest, EveryModeWalksAtTheSameSpeed) {
  std::vector<CurvePoint> reached;
  for (const int mode : {0, 2}) {
    LoadLevel(mode);
    KpEnemy& unit = Spawn(kGloamling);
    // Only this unit is updated, so nothing else in the world changes how far it walks.
    for (int n = 0; n < 30; ++n) unit.update(kStep);
    reached.push_back({unit.x, unit.y});
  }
  EXPECT_EQ(reached[0].x, reached[1].x);
  EXPECT_EQ(reached[0].y, reached[1].y);
}

TEST_F(EnemyTest, UnitsTheSheetsCannotPlayLeaveInsteadOfHanging) {
  // No sheet has id 4242: the unit starts at health 0 and leaves play on its first update without
  // reaching the base.
  KpEnemy& unknown = Spawn(4242);
  EXPECT_EQ(unknown.health, 0.0f);
  unknown.update(kStep);
  EXPECT_FALSE(unknown.inPlay);
  EXPECT_FALSE(unknown.reachedBase);

  // A sheet without frame rates still ends every death.
  const_cast<KpProto*>(world_->protos->find(kGloamling))->fps = 0.0f;
  KpEnemy& unit = Spawn(kGloamling);
  StepAll();
  unit.damage(1000.0f);
  ASSERT_TRUE(RunUntilGone(unit));
  EXPECT_FALSE(unit.reachedBase);
}

TEST_F(EnemyTest, HitsAndHealsShowTheBarAndHealsStopAtFullHealth) {
  KpEnemy& unit = Spawn(kGloamling);
  unit.invisibleTime = 2.0f;
  unit.targetOpacity = 0.4f;
  // Damage of 0 shows the health bar for 2.5 s but leaves the unit hidden.
  unit.damage(0.0f);
  EXPECT_EQ(unit.invisibleTime, 2.0f) << "the edge of a blast does not unveil";
  EXPECT_EQ(unit.healthBarTime, 2.5f);
  // Real damage unveils the unit and brings its health from 50 to 30.
  unit.damage(20.0f);
  EXPECT_EQ(unit.invisibleTime, 0.0f);
  EXPECT_EQ(unit.targetOpacity, 1.0f);
  // The bar is cleared first so the heal can be seen to show it again.
  unit.healthBarTime = 0.0f;
  // Negative damage heals: 30 + 15 = 45; the next heal would reach 60 and is held at the maximum
  // of 50.
  unit.damage(-15.0f);
  EXPECT_EQ(unit.health, 45.0f);
  EXPECT_EQ(unit.healthBarTime, 2.5f);
  unit.damage(-15.0f);
  EXPECT_EQ(unit.health, 50.0f);
}

TEST_F(EnemyTest, RemovedUnitIsForgottenBySelectionTowersAndBeams) {
  KpEnemy& unit = Spawn(kGloamling);
  KpEnemy& other = Spawn(kGloamling);
  world_->selectedUnit = &unit;
  // A bare tower added to the world, tracking the unit, to check that its state is reset too.
  KpTower* tower = world_->towers.add(std::make_unique<KpTower>(*world_));
  tower->target = &unit;
  tower->state = KpTower::kTracking;
  auto* beam = world_->particles.add(std::make_unique<KpBeamParticle>(0.0f, 0.0f, &unit, ""));

  // Removing another unit leaves every pointer to the first one alone.
  world_->onUnitRemoved(&other);
  EXPECT_EQ(world_->selectedUnit, &unit);
  EXPECT_EQ(tower->target, &unit);
  EXPECT_EQ(beam->target, &unit);
  // Removing the unit clears the selection, the tower's target and the beam's target, and sets the
  // tower back to idle.
  world_->onUnitRemoved(&unit);
  EXPECT_EQ(world_->selectedUnit, nullptr);
  EXPECT_EQ(tower->target, nullptr);
  EXPECT_EQ(tower->state, KpTower::kIdle);
  EXPECT_EQ(beam->target, nullptr);
}

struct AbilityCase {
  const char* name;
  int unitId;
  // Expected abilities in the order the unit's modifiers list holds them.
  std::vector<const char*> abilities;
};

class EnemyAbilityTest : public EnemyTest, public ::testing::WithParamInterface<AbilityCase> {};

// The first matching cast gives the name; anything else is "other", which no case expects, so an
// unexpected ability fails the name check.
std::string AbilityName(const KpModifier* modifier) {
  if (dynamic_cast<const HasteAreaModifier*>(modifier)) return "haste";
  if (dynamic_cast<const InvisibleAreaModifier*>(modifier)) return "invisibleArea";
  if (dynamic_cast<const InvisibleModifier*>(modifier)) return "invisible";
  if (dynamic_cast<const RegenModifier*>(modifier)) return "regen";
  if (dynamic_cast<const HealerModifier*>(modifier)) return "healer";
  if (dynamic_cast<const ShamanModifier*>(modifier)) return "summon";
  return "other";
}

TEST_P(EnemyAbilityTest, UnitSpawnsWithItsAbilitiesRunOncePerCooldown) {
  KpEnemy& unit = Spawn(GetParam().unitId);
  const float cooldown = unit.getTierProto()->cooldown;
  ASSERT_EQ(unit.modifiers.size(), GetParam().abilities.size());
  for (std::size_t n = 0; n < unit.modifiers.size(); ++n) {
    const KpModifier& ability = *unit.modifiers[n];
    EXPECT_EQ(AbilityName(&ability), GetParam().abilities[n]);
    EXPECT_TRUE(ability.ability);
    EXPECT_EQ(ability.duration, KpModifier::kUnlimited);
    EXPECT_EQ(ability.source, nullptr);
    // A summon's period may be anything from its cooldown to twice the cooldown; every other
    // ability repeats exactly once per cooldown.
    if (AbilityName(&ability) == "summon") {
      EXPECT_GE(ability.period, cooldown);
      EXPECT_LE(ability.period, 2.0f * cooldown);
    } else {
      EXPECT_EQ(ability.period, cooldown);
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Units, EnemyAbilityTest,
    ::testing::Values(AbilityCase{"Plain", kGloamling, {}},
                      AbilityCase{"HastesAndHidesOthers", 8, {"haste", "invisibleArea"}},
                      AbilityCase{"HidesItself", 5, {"invisible"}}, AbilityCase{"Regenerates", 4, {"regen"}},
                      AbilityCase{"Heals", 6, {"healer"}}, AbilityCase{"Summons", 12, {"summon"}}),
    testing_support::RowName());
// clang-format on

struct PickupCase {
  const char* name;
  float x;
  float y;
  // Pickup state to set: only kPickupReady can be found.
  int state;
  bool found;
};

class PickupTest : public ::testing::TestWithParam<PickupCase> {};

// The pickup lies at (100,100); a point 34 away finds it and one 35 away does not.
TEST_P(PickupTest, OnlyReadyPickupsWithinReachAreFound) {
  std::vector<KpSprite*> pickups;
  pickups.push_back(new KpSprite);
  pickups.back()->x = 100.0f;
  pickups.back()->y = 100.0f;
  pickups.back()->state = GetParam().state;
  EXPECT_EQ(HasPickupAt(pickups, GetParam().x, GetParam().y), GetParam().found);
  EXPECT_EQ(FindPickupAt(pickups, GetParam().x, GetParam().y), GetParam().found ? pickups.front() : nullptr);
  // Marked dead, it is removed from the list by the next UpdatePickups.
  pickups.front()->alive = false;
  UpdatePickups(pickups, kStep);
  EXPECT_TRUE(pickups.empty());
}

INSTANTIATE_TEST_SUITE_P(Reach, PickupTest,
                         ::testing::Values(PickupCase{"OnIt", 100.0f, 100.0f, KpSprite::kPickupReady, true},
                                           PickupCase{"JustWithinReach", 134.0f, 100.0f, KpSprite::kPickupReady, true},
                                           PickupCase{"JustOutOfReach", 100.0f, 135.0f, KpSprite::kPickupReady, false},
                                           PickupCase{"Collected", 100.0f, 100.0f, KpSprite::kPickupCollected, false}),
                         testing_support::RowName());

}  // namespace
