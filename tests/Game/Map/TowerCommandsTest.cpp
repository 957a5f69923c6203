// The tower commands on a small level of the running game: build, upgrade and
// sell with their prices, spots, popups and sounds, the level's own tower, a
// beam tower's beam with the game's particles, and what a turning tower shows
// and fires from with the campaign's sprites.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Base/MathRandom.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/TowerAnimation.h"
#include "Game/World/TowersBoost.h"
#include "Game/World/UnitModifiers.h"
#include "Platform/Browser.h"
#include "tests/Framework/TestGameFixture.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Game/World/TowerFixtures.h"
#include "tests/Support/AudioTime.h"
#include "tests/Support/CaseNames.h"

namespace {

using framework_test::TestGame;
using namespace tower_fixtures;

class TowerCommandsTest : public framework_test::TestGameFixture, public TowerHands {
 protected:
  // Builds a real Game on the game data and reads a small level into its map, leaving a wallet of
  // 1000 and a world random seeded with 1 so that shots repeat from run to run.
  void SetUp() override {
    TestGameFixture::SetUp();
    // Opening a URL does nothing during the test; TearDown clears the override with an empty
    // function.
    platform::OverrideUrlOpener([](const std::string&) {});
    userFolder_.WriteFile(kProfilePath, PlainProfile());
    // The static_cast below relies on the application being a Game, which this hook creates.
    TestGame::NextHooks().create = [] { return new Game; };
    auto& game = static_cast<Game&>(*app::Application::Instance());
    // The data root comes from the build's LF_GAME_DATA_ROOT, converted from UTF-8 to the wide
    // string the arguments take.
    game.SetArguments({u"--data_path", base::ToWide(LF_GAME_DATA_ROOT, base::kEncodingUtf8)});
    ASSERT_EQ(game.PlatformInit(), QL_OK);
    ASSERT_EQ(game.Init(), QL_OK);
    game_ = &game;
    map_ = game.getMap();
    ASSERT_NE(map_, nullptr);
    // Gives this map to the TowerHands helpers used below, such as addUnit and stepTowersUntil.
    handle(*map_);
    // The campaign's prototypes beside the fixture's, as a level's load
    // reads them, after the shared sprites they take.
    map_->loadSharedSprites();
    map_->loadSheets();
    // The fixture's unit and tower prototypes are added to the map's library before the level is
    // parsed.
    proto_fixtures::LoadLibrary(*map_->protos, kUnits, kTowers);
    levelFolder_.WriteFile("level.xml", SmallLevel());
    // The small level places a gun of its own on spot 2, which the free-tower test relies on.
    map_->parseLevel(base::ToWide((levelFolder_.Path() / "level.xml").string(), base::kEncodingUtf8));
    ASSERT_TRUE(map_->levelLoadError.empty());
    map_->wallet->money = 1000;
    map_->worldRandom.Seed(1);
  }

  void TearDown() override {
    // Both pointers point into the game that the fixture tears down, so they are cleared first.
    map_ = nullptr;
    game_ = nullptr;
    TestGameFixture::TearDown();
    platform::OverrideUrlOpener({});
  }

  // at() throws on an index past the map's spot frames instead of reading past them.
  KpFrameEntry* spot(int index) { return map_->mapImages->spotFrames().at(static_cast<std::size_t>(index)); }

  // A missing prototype fails the test but still returns nullptr; otherwise the map's buildTower
  // decides, and it returns nullptr when the wallet is short.
  KpTower* build(int protoId, int spotIndex) {
    const KpProto* proto = map_->protos->find(protoId);
    EXPECT_NE(proto, nullptr) << protoId;
    return proto ? map_->buildTower(*proto, spot(spotIndex)) : nullptr;
  }

  Game* game_ = nullptr;
  KpMap* map_ = nullptr;
  testing_support::TempFolder levelFolder_;
};

TEST_F(TowerCommandsTest, BuildPaysTheUpgradedPriceAndStandsOnTheSpotCentre) {
  // Traced: 99 is refused and kept, while 150 leaves 50, so the gun costs 100 here.
  map_->wallet->money = 99;
  EXPECT_EQ(build(kGun, 0), nullptr) << "short of money";
  EXPECT_EQ(map_->wallet->money, 99);
  EXPECT_TRUE(spot(0)->visible);

  map_->wallet->money = 150;
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(map_->wallet->money, 50);
  // The taken spot is hidden, and the tower stands at its centre: corner plus half the size.
  EXPECT_FALSE(spot(0)->visible);
  EXPECT_FLOAT_EQ(tower->x, spot(0)->x + spot(0)->width * 0.5f);
  EXPECT_FLOAT_EQ(tower->y, spot(0)->y + spot(0)->height * 0.5f);
  EXPECT_EQ(tower->state, KpTower::kPausing);
  EXPECT_EQ(tower->fade, 0.0f);
  EXPECT_EQ(tower->target, nullptr);
  EXPECT_EQ(tower->beam, nullptr);
  EXPECT_EQ(std::count(map_->towers.begin(), map_->towers.end(), tower), 1);
}

TEST_F(TowerCommandsTest, TheLevelsOwnTowerStandsOnItsSpotForFree) {
  ASSERT_EQ(map_->towers.size(), 1u);
  EXPECT_EQ(map_->towers.front()->prototype->id, kGun);
  // Spot 2 is hidden without any spending, since the wallet still holds the 1000 SetUp gave.
  EXPECT_FALSE(spot(2)->visible);
  EXPECT_EQ(map_->wallet->money, 1000);
}

TEST_F(TowerCommandsTest, UpgradeShowsTheChangesAndSellRefundsHalfOfTierAndBase) {
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  map_->wallet->money = 59;
  // Traced: the tier costs 60, so 59 is refused; 100 leaves 40, and selling refunds half of 100
  // plus 60, which is 80.
  tower->upgradeTo(kGunTier, 60);
  EXPECT_EQ(tower->tier, 0) << "short of money";

  map_->wallet->money = 100;
  const std::size_t popupsBefore = map_->popups->popups().size();
  tower->upgradeTo(kGunTier, 60);
  EXPECT_EQ(tower->tier, kGunTier);
  EXPECT_EQ(map_->wallet->money, 40);
  ASSERT_EQ(map_->popups->popups().size(), popupsBefore + 1);
  const std::string info = base::ToNarrow(map_->popups->popups().back()->text, base::kEncodingUtf8);
  EXPECT_NE(info.find("Range +6%"), std::string::npos) << info;
  EXPECT_NE(info.find("Damage +40%"), std::string::npos) << info;
  EXPECT_NE(info.find("Rate of fire +25%"), std::string::npos) << info;

  tower->upgradeTo(7, 0);
  EXPECT_EQ(tower->tier, kGunTier) << "no tier of that id";

  map_->sellTower(tower);
  EXPECT_EQ(map_->wallet->money, 40 + 80);
  EXPECT_TRUE(spot(0)->visible);
  EXPECT_EQ(std::count(map_->towers.begin(), map_->towers.end(), tower), 0);
}

// What an upgrade changes, as its words over the tower say it: the values
// of the gun's base and of its tier, and the lines they give.
struct ChangeCase {
  const char* name;
  float range;
  float strength;
  float cooldown;
  int income;
  float tierRange;
  float tierStrength;
  float tierCooldown;
  int tierIncome;
  const char16_t* words;
  // What the tier's shots do besides.
  bool tierStuns = false;
};

class UpgradeWordsTest : public TowerCommandsTest, public ::testing::WithParamInterface<ChangeCase> {};

// A change for the worse reads with its own minus, never after a plus.
TEST_P(UpgradeWordsTest, SignEveryChangeOnce) {
  const ChangeCase& c = GetParam();
  const auto gun = std::find_if(map_->protos->protos().begin(), map_->protos->protos().end(),
                                [](const std::unique_ptr<KpProto>& proto) { return proto->id == kGun; });
  ASSERT_NE(gun, map_->protos->protos().end());
  KpProto& base = **gun;
  // The values are set on the library's prototypes before building, so the tower built next and
  // its first-child tier read the case's numbers; the upgrade below costs 0.
  KpProto& tier = *base.children.list.front();
  base.range = c.range;
  base.strength = c.strength;
  base.cooldown = c.cooldown;
  base.goldIncome = c.income;
  tier.range = c.tierRange;
  tier.strength = c.tierStrength;
  tier.cooldown = c.tierCooldown;
  tier.goldIncome = c.tierIncome;
  tier.stun = c.tierStuns;
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  tower->upgradeTo(kGunTier, 0);
  ASSERT_FALSE(map_->popups->popups().empty());
  // Traced from the table: range 300 to 291 reads -3%; cooldown 1 to 4/3 drops the rate of fire
  // from 1 to 0.75, so -25%; 301 still reads +0%, while unchanged values give no line; income from
  // 0 and a stun each give a line of their own starting with +.
  EXPECT_EQ(map_->popups->popups().back()->text, c.words);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Changes, UpgradeWordsTest,
    ::testing::Values(
        ChangeCase{"ShorterReachAndSlowerFire", 300, 10, 1, 0, 291, 10, 4.0f / 3.0f, 0,
                   u"Range -3%\nRate of fire -25%"},
        ChangeCase{"MoreOfEverything", 300, 10, 1, 8, 330, 15, 0.8f, 10,
                   u"Range +10%\nDamage +50%\nRate of fire +25%\nIncome +25%"},
        ChangeCase{"LessDamageAndIncome", 300, 10, 1, 8, 300, 7, 1, 6, u"Damage -30%\nIncome -25%"},
        ChangeCase{"TooSmallToCount", 300, 10, 1, 0, 301, 10, 1, 0, u"Range +0%"},
        ChangeCase{"LessOfEverythingButADaze", 300, 10, 1, 0, 270, 8, 1.25f, 0,
                   u"Range -10%\nDamage -20%\nRate of fire -20%\n+ Dazes the Dusk", true},
        ChangeCase{"IncomeFromNone", 300, 10, 1, 0, 300, 10, 1, 8, u"+ Earns coin"}),
    testing_support::RowName());
// clang-format on

// A line a player reads as a gain: what the tier adds ("+ Dazes the Dusk"),
// or a value that grows ("Range +6%").
bool ReadsAsGain(const std::string& line) {
  // Only the first '+' is looked at: a digit 1 to 9 after it counts, so 'Range +6%' and '+10%' are
  // gains, while 'Range +0%' and 'Damage -30%' are not.
  if (line.starts_with("+ ")) return true;
  const std::size_t plus = line.find('+');
  return plus != std::string::npos && plus + 1 < line.size() && line[plus + 1] >= '1' && line[plus + 1] <= '9';
}

struct TowerLine {
  const char* name;
  int base;
};

void PrintTo(const TowerLine& line, std::ostream* out) { *out << line.name; }

class PurchaseWordsTest : public TowerCommandsTest, public ::testing::WithParamInterface<TowerLine> {};

// Whatever a tower of the campaign stands at, every tier its menu offers
// tells of something gained when bought: a mastery that trades numbers away
// names what its new shots do.
TEST_P(PurchaseWordsTest, NoPurchaseReadsAsALossOnly) {
  // From the base (0) and from each tier, every tier whose require is at least the tier stood at
  // is bought on a fresh tower on spot 0; upgrades cost 0, and the large wallet covers the builds.
  const KpProto* base = map_->protos->find(GetParam().base);
  ASSERT_NE(base, nullptr);
  ASSERT_FALSE(base->children.list.empty());
  std::vector<int> standing = {0};
  for (const auto& tier : base->children.list) standing.push_back(tier->levelId);
  map_->wallet->money = 100000;
  int purchases = 0;
  for (const int from : standing) {
    for (const auto& offered : base->children.list) {
      if (offered->require < from) continue;
      KpTower* tower = build(base->id, 0);
      ASSERT_NE(tower, nullptr);
      if (from != 0) tower->upgradeTo(from, 0);
      // The tier stood at is read before the purchase, so the failure message names both ends.
      const int fromId = tower->getTierProto()->id;
      tower->upgradeTo(offered->levelId, 0);
      ASSERT_EQ(tower->tier, offered->levelId);
      const std::string words = base::ToNarrow(map_->popups->popups().back()->text, base::kEncodingUtf8);
      std::istringstream lines(words);
      bool gain = false;
      std::string shown;
      for (std::string line; std::getline(lines, line);) {
        gain = gain || ReadsAsGain(line);
        shown += (shown.empty() ? "" : ", ") + line;
      }
      EXPECT_TRUE(gain) << fromId << " to " << offered->id << " reads \"" << shown << "\"";
      // Each purchase's lines go to stdout, so the whole menu's wording can be read from a run.
      std::cout << "[ purchase ] " << fromId << " -> " << offered->id << ": " << shown << "\n";
      // Selling frees spot 0 for the next fresh tower.
      map_->sellTower(tower);
      spot(0)->visible = true;
      ++purchases;
    }
  }
  EXPECT_EQ(purchases, 9) << "four from the base, three from the second tier, two from the third";
}

INSTANTIATE_TEST_SUITE_P(Campaign, PurchaseWordsTest,
                         ::testing::Values(TowerLine{"WickPosts", 10000}, TowerLine{"CinderCannons", 20000},
                                           TowerLine{"LampMortars", 30000}, TowerLine{"Lanterns", 40000}),
                         testing_support::RowName());

// A tower sold from the map is no effect's source any more, and what it
// left is not taken for a spell's own effect.
TEST_F(TowerCommandsTest, ASoldTowerIsForgottenByEveryEffect) {
  // The tower is the source of a teleport and a stun on the unit, and one boost update takes in
  // both towers on the map.
  KpTower* tower = build(kGun, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* unit = addUnit(kGround, tower->x + 50.0f, tower->y);
  auto* teleport = new HoldAndTeleport("", 0.0f, 3.0f, tower);
  auto* stun = new StunModifier("speed", 0.5f, 3.0f, tower);
  unit->modifiers = {teleport, stun};
  auto* boost = new TowersBoost(*map_, 5.0f, 0.5f);
  map_->areaEffects.add(std::unique_ptr<KpModifier>(boost));
  boost->update(*map_, nullptr, kStep);
  ASSERT_EQ(boost->boosted().size(), 2u) << "the level's own tower too";
  const std::size_t hammers = map_->heldEffects.size();

  // A spell's poison has a null source; the unit takes it before the sale and again after, once
  // the tower's effects have had their sources cleared to null.
  const DotModifier spellPoison("poison", 1.0f, 3.0f, 1.0f, nullptr);
  ASSERT_TRUE(unit->acceptsModifier(spellPoison));

  map_->sellTower(tower);
  EXPECT_EQ(teleport->source, nullptr);
  EXPECT_EQ(stun->source, nullptr);
  EXPECT_EQ(boost->boosted().size(), 1u);
  EXPECT_EQ(map_->heldEffects.size(), hammers - 1) << "its hammer went with it";
  EXPECT_TRUE(unit->acceptsModifier(spellPoison));
}

// The beam belongs to the map's particle list; the tower never keeps one
// that has ended or gone.
TEST_F(TowerCommandsTest, ABeamTowerHoldsItsTargetAndLetsGoOfItsBeam) {
  // fire on a free unit starts a beam in the map's particles and holds the unit; clearTarget then
  // stops that beam and idles the tower.
  KpTower* tower = build(kBeamTower, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* unit = addUnit(kGround, tower->x + 50.0f, tower->y);
  tower->target = unit;
  tower->fire();
  ASSERT_NE(tower->beam, nullptr);
  EXPECT_EQ(std::count(map_->particles.begin(), map_->particles.end(), tower->beam), 1);
  EXPECT_EQ(unit->state, KpEnemy::kHeldInBeam);

  KpParticle* beam = tower->beam;
  tower->clearTarget();
  EXPECT_EQ(tower->beam, nullptr);
  EXPECT_EQ(tower->state, KpTower::kIdle);
  EXPECT_FALSE(beam->isRunning());

  // fire at a unit already held makes no beam, as the sound test shows, so the unit is set walking
  // again first.
  unit->state = KpEnemy::kWalking;
  tower->target = unit;
  tower->fire();
  ASSERT_NE(tower->beam, nullptr);
  beam = tower->beam;
  ASSERT_FALSE(beam->emitters.empty());
  // Setting the emitter to finishing lets one map update end the beam by itself, which must also
  // clear the tower's pointer.
  beam->emitters.front()->SetState(render::ParticleEmitter::kFinishing);
  map_->update(kStep);
  EXPECT_EQ(std::count(map_->particles.begin(), map_->particles.end(), beam), 0) << "ended on its own";
  EXPECT_EQ(tower->beam, nullptr);
}

TEST_F(TowerCommandsTest, ABeamTowerSoldLetsGoOfItsUnit) {
  KpTower* tower = build(kBeamTower, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* unit = addUnit(kGround, tower->x + 50.0f, tower->y);
  tower->target = unit;
  tower->fire();
  ASSERT_EQ(unit->state, KpEnemy::kHeldInBeam);
  ASSERT_EQ(unit->modifiers.size(), 1u);

  // Selling puts the held unit back to walking.
  map_->sellTower(tower);
  EXPECT_EQ(unit->state, KpEnemy::kWalking);
  EXPECT_TRUE(unit->modifiers.empty()) << "the teleport went with the tower";

  KpTower* second = build(kBeamTower, 0);
  ASSERT_NE(second, nullptr);
  // kFireOnly refuses the beam's teleport.
  KpEnemy* immune = addUnit(kFireOnly, second->x + 50.0f, second->y);
  second->target = immune;
  second->fire();
  EXPECT_TRUE(immune->modifiers.empty());
  EXPECT_EQ(immune->state, KpEnemy::kWalking) << "a unit the beam cannot teleport is not held";
}

TEST_F(TowerCommandsTest, ABeamTowerSoundsOnlyTheBeamsItCasts) {
  // One sound tag for the beam tower's shot; freshShot reloads the sheet, so each check starts
  // from a newly loaded sound.
  levelFolder_.WriteFile("sounds.csv", "tower90400shot;shot_beam.ogg\n");
  const base::WString sheet = base::ToWide((levelFolder_.Path() / "sounds.csv").string(), base::kEncodingUtf8);
  w4::SoundTags& tags = *w4::SoundTags::Instance();
  const auto freshShot = [&] {
    tags.Load(sheet);
    return tags.GetEntries().at(0)->sound.get();
  };
  KpTower* tower = build(kBeamTower, 0);
  ASSERT_NE(tower, nullptr);
  KpEnemy* unit = addUnit(kGround, tower->x + 50.0f, tower->y);
  unit->state = KpEnemy::kHeldInBeam;
  tower->target = unit;
  const Sound* shot = freshShot();
  ASSERT_NE(shot, nullptr);
  const testing_support::AudioTimeStands audioTime;
  tower->fire();
  EXPECT_EQ(tower->beam, nullptr);
  EXPECT_FALSE(shot->IsPlaying()) << "at a unit another beam holds";

  unit->state = KpEnemy::kWalking;
  tower->fire();
  ASSERT_NE(tower->beam, nullptr);
  EXPECT_TRUE(shot->IsPlaying());

  shot = freshShot();
  // A second unit while the first is still held by this tower's beam: fire makes no new beam and
  // no sound.
  tower->target = addUnit(kGround, tower->x + 60.0f, tower->y);
  tower->fire();
  EXPECT_FALSE(shot->IsPlaying()) << "while its own beam holds a unit";
}

TEST_F(TowerCommandsTest, DrawQueuesTheDirectionFrameOnTheGround) {
  KpTower* tower = build(kCampaignDart, 0);
  ASSERT_NE(tower, nullptr);
  tower->fade = 0.5f;
  render::Graphics graphics(*game_->GetRender());
  // drawQueues[1] is the ground queue; each draw should add exactly one entry to it.
  auto& ground = map_->drawQueues[1];
  const TowerAnimation animation(*tower->getTierProto());
  // Traced: angle 0 gives direction 31, 90 gives 23 and 359 gives 0, and the expected frame is
  // number 4 times the direction, 124 for angle 0; directionIndex is preset to 7 to show that draw
  // goes by the angle and leaves the index alone.
  for (const auto& [angle, direction] : {std::pair{0.0f, 31}, std::pair{90.0f, 23}, std::pair{359.0f, 0}}) {
    tower->angle = angle;
    tower->directionIndex = 7;
    const std::size_t before = ground.size();
    tower->draw(graphics);
    ASSERT_EQ(ground.size(), before + 1) << angle;
    EXPECT_EQ(TowerAnimation::directionOf(angle), direction) << angle;
    EXPECT_EQ(ground.back()->image, animation.frameAt("", 4 * static_cast<std::size_t>(direction))->image) << angle;
    EXPECT_EQ(tower->directionIndex, 7) << "the direction the last update left";
    EXPECT_EQ(ground.back()->bottom, tower->drawY);
    // The colour's alpha carries the tower's fade of 0.5.
    EXPECT_EQ(ground.back()->colour[3], 0.5f);
  }
}

TEST_F(TowerCommandsTest, AnUndrawnTurningTowerFiresFromTheMuzzleOfItsDirection) {
  KpTower* tower = build(kCampaignDart, 0);
  ASSERT_NE(tower, nullptr);
  addUnit(kGround, tower->x + 60.0f, tower->y);
  // Steps the towers for up to 5 seconds until the first bullet flies, by which time the update
  // has set directionIndex from the angle.
  ASSERT_TRUE(stepTowersUntil([&] { return !map_->bullets->bullets().empty(); }, 5.0f));
  EXPECT_EQ(tower->directionIndex, TowerAnimation::directionOf(tower->angle));
  EXPECT_NE(tower->directionIndex, 0);
  const KpBullet& shot = *map_->bullets->bullets().back();
  const float fromTowerX = shot.x - tower->x;
  // Rebuilding the same shot with directionIndex 0 starts at a different x, so the muzzle follows
  // the direction index even though the tower was never drawn.
  tower->directionIndex = 0;
  const KpBullet firstDirection(*map_, tower, shot.target);
  EXPECT_NE(fromTowerX, firstDirection.x - tower->x) << "the muzzle of direction 0";
}

}  // namespace
