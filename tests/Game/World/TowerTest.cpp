// Towers in a world made alone: their choice of target, turning and firing,
// what blocking and weakening units do to them, gold income and level-ups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Game/World/TowerFixtures.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/WorldAlone.h"

namespace {

using namespace tower_fixtures;

class TowerTest : public ::testing::Test, public TowerHands {
 protected:
  void SetUp() override {
    handle(world_);
    proto_fixtures::LoadLibrary(*world_.protos, kUnits, kTowers);
    ASSERT_TRUE(alone_.loadLevelText(SmallLevel()));
    world_.wallet->money = 1000;
    world_.popups = std::make_unique<KpPopupList>();
  }

  KpTower* build(int protoId, int spotIndex) { return &alone_.place(spotIndex, protoId); }

  testing_support::WorldAlone alone_;
  KpWorld& world_ = alone_.world();
};

struct TargetCase {
  const char* name;
  int towerId;
  // Unit ids, health and distance from the tower along x.
  struct Unit {
    int id;
    float health;
    float distance;
    bool invisible = false;
    bool dying = false;
  };
  std::vector<Unit> units;
  int selected;  // index of the player's selected unit, -1 none
  int expected;  // index of the chosen unit, -1 none
};

class TowerTargetTest : public TowerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TowerTargetTest, ChoosesItsTarget) {
  const TargetCase& c = GetParam();
  KpTower* tower = build(c.towerId, 0);
  ASSERT_NE(tower, nullptr);
  std::vector<KpEnemy*> units;
  for (const TargetCase::Unit& u : c.units) {
    KpEnemy* unit = addUnit(u.id, tower->x + u.distance, tower->y, u.health);
    if (u.invisible) unit->invisibleTime = 1.0f;
    if (u.dying) unit->state = KpEnemy::kDying;
    units.push_back(unit);
  }
  if (c.selected >= 0) world_.selectedUnit = units[static_cast<std::size_t>(c.selected)];
  std::vector<KpEnemy*> inRange;
  tower->enemiesInRange(inRange, 0.0f);
  EXPECT_EQ(tower->chooseTarget(inRange, nullptr, true),
            c.expected < 0 ? nullptr : units[static_cast<std::size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TowerTargetTest,
    ::testing::Values(
        TargetCase{"SelectedUnitFirst", kGun, {{kGround, 10, 50}, {kGround, 90, 60}}, 1, 1},
        TargetCase{"SelectedUnitOutOfRangeIsNotChosen", kGun, {{kGround, 10, 50}, {kGround, 90, 200}}, 1, 0},
        TargetCase{"LowestHealthFirst", kGun, {{kGround, 50, 20}, {kGround, 30, 100}}, -1, 1},
        TargetCase{"NearestOfTheLowest", kGun, {{kGround, 30, 100}, {kGround, 30, 40}, {kGround, 80, 10}}, -1, 1},
        TargetCase{"AirPreferredByAnAirGun", kAirGun, {{kGround, 10, 50}, {kFlying, 90, 60}}, -1, 1},
        TargetCase{"AirUnseenByAGroundGun", kGun, {{kFlying, 10, 50}, {kGround, 90, 60}}, -1, 1},
        TargetCase{"InvisibleNever", kGun, {{kGround, 10, 50, true}, {kGround, 90, 60}}, -1, 1},
        TargetCase{"InvisibleAloneIsNoTarget", kGun, {{kGround, 10, 50, true}}, -1, -1},
        TargetCase{"DyingNever", kGun, {{kGround, 10, 50, false, true}, {kGround, 90, 60}}, -1, 1},
        TargetCase{"RangeIsStrict", kGun, {{kGround, 10, 150}}, -1, -1}),
    testing_support::RowName());

// Units within range + 100 keep the tower aiming at the nearest of them.
TEST_F(TowerTest, AUnitJustOutOfRangeIsTrackedAsTheNearest) {
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* far = addUnit(kGround, tower->x + 240.0f, tower->y, 10.0f);
  KpEnemy* near = addUnit(kGround, tower->x + 180.0f, tower->y, 90.0f);
  stepTowers();
  EXPECT_EQ(tower->target, near);
  EXPECT_EQ(tower->state, KpTower::kTracking);
  (void)far;
}

struct CooldownCase {
  const char* name;
  bool weakened;
  float expected;
};

class TowerCooldownTest : public TowerTest, public ::testing::WithParamInterface<CooldownCase> {};

// The tower leaves its first pause, turns to the unit and fires: one shot,
// then the cooldown, 1.5 times longer while a weakening unit is near.
TEST_P(TowerCooldownTest, FiresOnceThenCoolsDown) {
  KpTower* tower = build(kSlowGun, 0);
  ASSERT_NE(tower, nullptr);
  addUnit(kGround, tower->x, tower->y - 100.0f);
  if (GetParam().weakened) addUnit(kWeakener, tower->x + 130.0f, tower->y + 200.0f);
  const std::size_t shotsBefore = world_.bullets->bullets().size();
  ASSERT_TRUE(stepTowersUntil([&] { return world_.bullets->bullets().size() > shotsBefore; }, 3.0f));
  EXPECT_EQ(tower->debuffed, GetParam().weakened);
  EXPECT_NEAR(tower->cooldown, GetParam().expected, 1e-4f);
  EXPECT_EQ(world_.bullets->bullets().size(), shotsBefore + 1);
  EXPECT_TRUE(stepTowersUntil([&] { return world_.bullets->bullets().size() > shotsBefore + 1; }, 4.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, TowerCooldownTest,
                         ::testing::Values(CooldownCase{"Plain", false, 2.0f}, CooldownCase{"Weakened", true, 3.0f}),
                         testing_support::RowName());

TEST_F(TowerTest, ABlockedTowerIsFrozenUntilTheBlockerGoes) {
  KpTower* tower = build(kSlowGun, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* target = addUnit(kGround, tower->x, tower->y - 100.0f);
  ASSERT_TRUE(stepTowersUntil([&] { return tower->cooldown > 0.0f; }, 3.0f));
  KpEnemy* blocker = addUnit(kBlocker, tower->x + 100.0f, tower->y + 100.0f);
  stepTowers();
  ASSERT_TRUE(tower->disabled);
  ASSERT_NE(tower->disabledSprite, nullptr);
  EXPECT_EQ(std::count(world_.effectSprites.begin(), world_.effectSprites.end(), tower->disabledSprite), 1);
  const float cooldown = tower->cooldown;
  const float angle = tower->angle;
  const int state = tower->state;
  for (int i = 0; i < 120; ++i) stepTowers();
  EXPECT_EQ(tower->cooldown, cooldown);
  EXPECT_EQ(tower->angle, angle);
  EXPECT_EQ(tower->state, state);
  EXPECT_EQ(tower->target, target) << "the target is kept";

  blocker->state = KpEnemy::kDying;
  blocker->speedReduction = 0.0f;
  blocker->x = blocker->shownX = tower->x + 5000.0f;
  const std::size_t spritesBefore = world_.effectSprites.size();
  stepTowers();
  EXPECT_FALSE(tower->disabled);
  EXPECT_EQ(tower->disabledSprite, nullptr);
  EXPECT_EQ(world_.effectSprites.size(), spritesBefore - 1);
  EXPECT_LT(tower->cooldown, cooldown);
}

// With nobody within range + 100 the tower turns to a random angle at 360
// degrees a second, then pauses three seconds counted twice as fast.
TEST_F(TowerTest, AnIdleTowerLooksAroundAndPauses) {
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  tower->state = KpTower::kIdle;
  stepTowers();
  ASSERT_EQ(tower->state, KpTower::kLookingAround);
  const float goal = tower->targetAngle;
  EXPECT_GE(goal, 0.0f);
  EXPECT_LE(goal, 360.0f);
  ASSERT_TRUE(stepTowersUntil([&] { return tower->state == KpTower::kPausing; }, 1.0f));
  EXPECT_EQ(static_cast<int>(tower->angle / 11.25f + 0.5f), static_cast<int>(goal / 11.25f + 0.5f));
  EXPECT_FLOAT_EQ(tower->pauseTimer, KpTower::kLookAroundPause);
  int frames = 0;
  while (tower->state == KpTower::kPausing && frames < 1000) {
    stepTowers();
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, 1.5f, 2 * kStep);
}

TEST_F(TowerTest, ASupportTowerNeverAims) {
  KpTower* tower = build(kGoldTower, 0);
  ASSERT_NE(tower, nullptr);
  addUnit(kGround, tower->x + 20.0f, tower->y);
  for (int i = 0; i < 60; ++i) {
    stepTowers();
    EXPECT_EQ(tower->target, nullptr);
  }
}

struct IncomeCase {
  const char* name;
  int spotIndex;
  int expected;
};

class TowerIncomeTest : public TowerTest, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(TowerIncomeTest, PaysItsIncomeTimesTheSpotsFactor) {
  KpTower* tower = build(kGoldTower, GetParam().spotIndex);
  ASSERT_NE(tower, nullptr);
  const int money = world_.wallet->money;
  tower->payIncome();
  EXPECT_EQ(world_.wallet->money, money + GetParam().expected);
  EXPECT_EQ(tower->state, KpTower::kFiring) << "the payout plays the blast";
  ASSERT_FALSE(world_.popups->popups().empty());
  EXPECT_EQ(base::ToNarrow(world_.popups->popups().back()->text, base::kEncodingUtf8),
            "+" + std::to_string(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TowerIncomeTest,
                         ::testing::Values(IncomeCase{"NoFactorPaysNothing", 0, 0},
                                           IncomeCase{"FactorOneAndAHalf", 1, 12}),
                         testing_support::RowName());

// Level-ups are paid from the level's money and their bonus outlives the
// map's clearing of the bonus prototype every frame.
TEST_F(TowerTest, LevelUpsArePaidAndKept) {
  KpTower* tower = build(kLevelUpGun, 0);
  ASSERT_NE(tower, nullptr);
  world_.wallet->money = 29;
  tower->levelUp();
  EXPECT_EQ(tower->level, 0) << "short of money";
  EXPECT_EQ(world_.wallet->money, 29);

  world_.wallet->money = 100;
  tower->levelUp();
  EXPECT_EQ(tower->level, 1);
  EXPECT_EQ(world_.wallet->money, 70);
  stepTowers();
  stepTowers();
  EXPECT_FLOAT_EQ(tower->bonus->range, 100.0f);
  EXPECT_FLOAT_EQ(tower->bonus->strength, 5.0f);
  EXPECT_FLOAT_EQ(tower->range(), 150.0f);

  tower->levelUp();
  EXPECT_EQ(tower->level, 2);
  tower->levelUp();
  EXPECT_EQ(tower->level, 2) << "every level-up the prototype allows is bought";
  EXPECT_EQ(world_.wallet->money, 40);
  stepTowers();
  EXPECT_FLOAT_EQ(tower->bonus->range, 200.0f);
  EXPECT_FLOAT_EQ(tower->bonus->strength, 10.0f);
}

TEST_F(TowerTest, BoostTowersAreUpdatedFirst) {
  KpTower* first = build(kGun, 0);
  KpTower* second = build(kAirGun, 2);
  KpTower* booster = build(kBooster, 1);
  ASSERT_NE(booster, nullptr);
  EXPECT_EQ(std::vector<KpTower*>(world_.towers.begin(), world_.towers.end()),
            (std::vector<KpTower*>{booster, first, second}));
}

// Selling a beam tower frees the unit it holds; a unit immune to the beam is
// never held.
// A beam tower sounds a shot only when a beam leaves it: not at a unit that
// another beam holds, nor while its own beam still holds one. Each reload of
// the sheet gives a sound that has not played yet.
// A turning tower shows the frame of its direction; the entry joins the
// ground list, sorted by where the tower stands. The drawing writes nothing
// of the tower.
// A turning tower that is never drawn still faces its unit when it fires:
// its shot leaves from the muzzle of that direction, not of the first.
// Hostile numbers neither stop nor break the update: a lobber whose shells
// have no speed (the projectile list refuses them), no frames per second and
// a negative cooldown keeps cycling instead of waiting for a shell forever.
TEST_F(TowerTest, HostileDataKeepsTheTowerCycling) {
  KpTower* tower = build(kHostileTower, 0);
  ASSERT_NE(tower, nullptr);
  addUnit(kGround, tower->x, tower->y - 60.0f);
  for (int i = 0; i < 240; ++i) {
    stepTowers();
    ASSERT_NE(tower->state, KpTower::kWaitingForShell) << "frame " << i;
    ASSERT_GE(tower->cooldown, 0.0f);
    ASSERT_GE(tower->angle, 0.0f);
    ASSERT_LE(tower->angle, 360.0f);
  }
  EXPECT_NE(tower->target, nullptr);
  EXPECT_TRUE(world_.bullets->bullets().empty());
}

TEST_F(TowerTest, ATowerWhosePrototypeIsGoneDoesNothing) {
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  KpProto orphan;
  orphan.id = 99999;
  tower->prototype = &orphan;
  tower->state = KpTower::kIdle;
  stepTowers();
  EXPECT_EQ(tower->state, KpTower::kIdle);
  EXPECT_EQ(tower->getTierProto(), nullptr);
  tower->prototype = world_.protos->find(kGun);
}

}  // namespace
