#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/KpProto.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"

// The towers and units of the tower tests, of their own, and the small level
// they stand on.
namespace tower_fixtures {

inline constexpr const char* kProfilePath = "Orvane/Lanternfall2/profiles.xml";

// A profile that has bought nothing, so that prices are the sheets' own.
inline std::string PlainProfile() {
  return "<Profiles currentProfile=\"p\"><Profile name=\"p\" version=\"4\"><tutorial avail=\"0\"/>"
         "<upgrades/><gems amount=\"0\"/><mode v=\"0\"/><towers/><levels/></Profile></Profiles>";
}

// Towers of the test's own, without sprites, so that every animation is
// over in one frame: a plain gun (90000) with a tier (90001) and a level-up
// prototype (90100), an air gun, a slow lobber, a beam tower, a gold tower,
// a booster and one whose data is hostile.
inline constexpr const char* kTowers =
    "id;parent;type;levelid;require;cost;r;strength;cooldown;speed;ammoid;air;teleportEnemy;boostTower;goldIncome;"
    "tierUpdates;tierK;tierCost;fps\n"
    "90000;-1;1;0;0;100;300;10;1;300;2001;0;0;0;0;0;0;0;20\n"
    "90001;90000;1;1;0;60;320;14;0.8;300;2001;0;0;0;0;0;0;0;20\n"
    "90100;-1;1;0;0;50;200;10;1;300;2001;0;0;0;0;2;0.5;30;20\n"
    "90200;-1;1;0;0;70;300;10;1;300;2001;1;0;0;0;0;0;0;20\n"
    "90300;-1;1;0;0;70;300;10;2;300;2001;0;0;0;0;0;0;0;20\n"
    "90400;-1;1;0;0;170;300;60;4.5;-1;2005;0;1;0;0;0;0;0;15\n"
    "90500;-1;1;0;0;150;360;-1;10;0;0;0;0;0;8;0;0;0;10\n"
    "90600;-1;1;0;0;160;360;-1;1;25;0;0;0;1;0;0;0;0;10\n"
    "90700;-1;1;0;0;10;300;10;-3;0;2003;0;0;0;0;0;0;0;0\n";
// Ground, flying, blocking, weakening and fire-only units.
inline constexpr const char* kUnits =
    "id;health;speed;r;air;blocktower;debufftower;fire_dmg_only\n"
    "91000;100;30;50;0;0;0;0\n"
    "91001;100;30;50;1;0;0;0\n"
    "91002;100;30;400;0;1;0;0\n"
    "91003;100;30;400;0;0;1;0\n"
    "91004;100;30;50;0;0;0;1\n";

inline constexpr int kGun = 90000;
inline constexpr int kGunTier = 1;
inline constexpr int kLevelUpGun = 90100;
inline constexpr int kAirGun = 90200;
inline constexpr int kSlowGun = 90300;
inline constexpr int kBeamTower = 90400;
inline constexpr int kGoldTower = 90500;
inline constexpr int kBooster = 90600;
inline constexpr int kHostileTower = 90700;
inline constexpr int kGround = 91000;
inline constexpr int kFlying = 91001;
inline constexpr int kBlocker = 91002;
inline constexpr int kWeakener = 91003;
inline constexpr int kFireOnly = 91004;
// A turning tower of the campaign's, with a muzzle for each direction.
inline constexpr int kCampaignDart = 10000;

inline constexpr float kStep = 1.0f / 60.0f;

// Two build spots far apart; the second has a gold income factor of 1.5 and
// the third a tower of its own from the start.
inline std::string SmallLevel() {
  return "<map><budget>1000</budget><li>kp/data/maps/e1_l1/background.png</li>"
         "<points><p id=\"1\" x=\"0\" y=\"100\"><p name=\"spawn\" value=\"1\"/></p>"
         "<p id=\"2\" x=\"900\" y=\"100\"><p name=\"goal\" value=\"1\"/></p></points>"
         "<links><l sid=\"1\" eid=\"2\"/></links><spots>"
         "<spot x=\"200\" y=\"400\"><p name=\"radius_mult\" value=\"1\"/></spot>"
         "<spot x=\"700\" y=\"400\"><p name=\"income_mult\" value=\"1.5\"/></spot>"
         "<spot x=\"900\" y=\"700\"><p name=\"tower_id\" value=\"90000\"/></spot>"
         "</spots><waves><wave timeout=\"1000\" spawn=\"1\"><e id=\"91000\"/></wave></waves></map>";
}

// The test's hands on the towers of a world: units standing where it puts
// them, and the towers stepped as the world steps them (bonuses cleared,
// then each tower updated in list order). The fixture names the world once
// it has one.
class TowerHands {
 protected:
  void handle(KpWorld& world) { world_ = &world; }

  // A unit of the test's prototypes standing at the point, in the world's list.
  KpEnemy* addUnit(int unitId, float x, float y, float health = 100.0f) {
    entries_.push_back(std::make_unique<KpWaveEntry>(nullptr));
    entries_.back()->unitId = unitId;
    KpEnemy* unit = world_->waves->addEnemy(entries_.back().get(), world_->findSpawnPoint());
    unit->x = unit->shownX = x;
    unit->y = unit->shownY = y;
    unit->health = health;
    unit->state = KpEnemy::kWalking;
    return unit;
  }

  void stepTowers(float dt = kStep) {
    for (KpTower* tower : world_->towers) {
      tower->bonus->clearBoostValues();
      tower->boosted = false;
    }
    for (std::size_t i = 0; i < world_->towers.size(); ++i) world_->towers[i]->update(dt);
  }

  // Steps until the predicate holds; false when it never does in time.
  template <class Predicate>
  bool stepTowersUntil(Predicate done, float maxSeconds) {
    for (float t = 0.0f; t < maxSeconds; t += kStep) {
      stepTowers();
      if (done()) return true;
    }
    return false;
  }

 private:
  KpWorld* world_ = nullptr;
  // The units' wave entries; the test keeps them, as a wave would.
  std::vector<std::unique_ptr<KpWaveEntry>> entries_;
};

}  // namespace tower_fixtures
