// What the running map makes of its units and shots: deaths and raisings as
// long as the units' sprites play them, a level lost when life runs out, the
// low-life offer and the store's answers, and where units and shots are
// drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Core/Base/OwnedPointers.h"
#include "Core/Purchase/Product.h"
#include "Core/Purchase/PurchaseResult.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/LowLifeOffer.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Game/World/UnitHands.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/WorldAlone.h"
#include "tests/Support/WorldScenario.h"

namespace {

using unit_hands::kMaxSteps;

// The campaign's first level with the units the test spawns; the test steps
// them itself, so the level's own waves never come.
class MapUnitsTest : public testing_support::WorldScenario {
 protected:
  // Loads campaign level (1, 0, 0) and keeps the address of its map for the helpers. A fatal
  // failure in the base SetUp stops here, because an ASSERT there only leaves that function and
  // the level would not be ready.
  void SetUp() override {
    WorldScenario::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
    map_ = &level().map();
    // Spawn puts units into the first wave, so a level without waves would leave every test with
    // nowhere to put them.
    ASSERT_FALSE(map_->waves->waves().empty());
  }

  // Each helper passes the fixture's map to the shared unit helpers, so a test only names the unit
  // or the step.
  KpEnemy& Spawn(int unitId) { return testing_support::SpawnInFirstWave(*map_, unitId); }
  void StepAll() { unit_hands::StepAll(*map_); }
  bool RunUntilGone(const KpEnemy& unit) { return unit_hands::RunUntilGone(*map_, unit); }

  // Null until SetUp gets this far; it is set from the address of the level's map.
  KpMap* map_ = nullptr;
};

// The campaign's units: a plain walker, a flier, one that raises the dead
// within 200 and what the dead rise as.
constexpr int kGloamling = 1;
constexpr int kDrake = 10;
constexpr int kGravecaller = 13;
constexpr int kHusk = 39;

// Scans the waves' enemy list and keeps each unit whose entry carries the id, in list order. Units
// already gone stay listed, which lets the raiser test count a dead husk.
std::vector<KpEnemy*> UnitsOf(const KpMap& map, int unitId) {
  std::vector<KpEnemy*> found;
  for (KpEnemy* unit : map.waves->enemies())
    if (unit->entry->unitId == unitId) found.push_back(unit);
  return found;
}

// Dying and raising last as long as the units' sprites play them.

TEST_F(MapUnitsTest, KilledUnitPaysItsRewardPlaysItsDeathAndFadesOut) {
  // Thirty steps first put the unit on the road, so the later check that the corpse stands still
  // says something. Traced: health 50 - 30 = 20 after the first hit, which shows the health bar
  // for 2.5; the second hit brings it to -10, and the death, the reward of 5 and its popup only
  // come with the next step.
  KpEnemy& unit = Spawn(kGloamling);
  for (int n = 0; n < 30; ++n) StepAll();
  const int moneyBefore = map_->wallet->money;
  const std::size_t popupsBefore = map_->popups->popups().size();
  // Selecting the unit lets the test see the step of its death clear the selection.
  map_->selectedUnit = &unit;

  unit.damage(30.0f);
  EXPECT_EQ(unit.health, 20.0f);
  EXPECT_EQ(unit.healthBarTime, 2.5f);
  unit.damage(30.0f);
  // The death is taken up by the step, not by damage(), so the state, the selection and the wallet
  // are checked after it.
  StepAll();
  EXPECT_EQ(unit.state, KpEnemy::kDying);
  EXPECT_EQ(map_->selectedUnit, nullptr) << "the dead leave the selection in the step they fall";
  EXPECT_EQ(map_->wallet->money, moneyBefore + 5);
  EXPECT_EQ(map_->wallet->killMoney, 5);
  ASSERT_EQ(map_->popups->popups().size(), popupsBefore + 1);
  EXPECT_EQ(map_->popups->popups().back()->text, u"+ 5");
  EXPECT_EQ(map_->popups->popups().back()->kind, KpPopup::kMoney);

  unit.damage(100.0f);
  EXPECT_EQ(unit.health, -10.0f) << "the dying take no more damage";
  // The position at death, compared once the unit is out of play.
  const float x = unit.x;
  bool faded = false;
  // The loop ends when the unit leaves play or after kMaxSteps, so a unit that never leaves fails
  // instead of hanging. faded is latched because the fading state is over by the time inPlay turns
  // false.
  for (int n = 0; n < kMaxSteps && unit.inPlay; ++n) {
    StepAll();
    faded = faded || unit.state == KpEnemy::kFading;
  }
  // Out of play through death and fading, not by reaching the base.
  EXPECT_TRUE(faded);
  EXPECT_FALSE(unit.inPlay);
  EXPECT_FALSE(unit.reachedBase);
  EXPECT_EQ(unit.x, x) << "the dead do not walk";
  EXPECT_EQ(map_->wallet->money, moneyBefore + 5) << "paid once";
}

TEST_F(MapUnitsTest, RaiserRaisesTheDeadOnceAndWaitsForItsSpell) {
  // Both units walk thirty steps together. Then the victim takes far more than its health, so it
  // dies in the next step, and RunUntilGone waits out its death and fade.
  KpEnemy& raiser = Spawn(kGravecaller);
  KpEnemy& victim = Spawn(kGloamling);
  for (int n = 0; n < 30; ++n) StepAll();
  victim.damage(1000.0f);
  ASSERT_TRUE(RunUntilGone(victim));
  // Expects exactly one husk, standing on the victim's route and at its x, in kSpecial while it
  // rises, with the raiser in kSpecial as well.
  const std::vector<KpEnemy*> raised = UnitsOf(*map_, kHusk);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised.front()->state, KpEnemy::kSpecial);
  EXPECT_EQ(raised.front()->route, victim.route);
  EXPECT_EQ(raised.front()->x, victim.x);
  EXPECT_EQ(raiser.state, KpEnemy::kSpecial);

  // A raised unit stays dead.
  raised.front()->damage(1000.0f);
  // The husk's own death must raise nothing, so the husk count stays at the one already listed.
  ASSERT_TRUE(RunUntilGone(*raised.front()));
  EXPECT_EQ(UnitsOf(*map_, kHusk).size(), 1u);

  // After restart none of the spawned units is listed.
  map_->restart();
  EXPECT_TRUE(map_->waves->enemies().empty());
}

// With life at 1.5, the first leak leaves 0.5, so each leak costs 1 here and play goes on. The
// next leaks take life to 0, which ends the level.
TEST_F(MapUnitsTest, LifeRunningOutLosesTheLevelOnceAndKeepsTheGemsLyingAround) {
  map_->life = 1.5f;
  // Two gems are still lying and one is already picked up. On the loss only the two ready ones are
  // paid, and the list is emptied.
  for (const int state : {KpSprite::kPickupReady, KpSprite::kPickupReady, KpSprite::kPickupCollected}) {
    // Plain heap sprites with only their state set; nothing else of a gem is needed for the count.
    auto* gem = new KpSprite;
    gem->state = state;
    map_->gemPickups.push_back(gem);
  }
  const int gemsBefore = map_->wallet->gems;
  KpEnemy& first = Spawn(kGloamling);
  ASSERT_TRUE(RunUntilGone(first));
  EXPECT_EQ(map_->life, 0.5f);
  EXPECT_EQ(map_->screenState, kScreenPlay);

  // The second unit is spawned first and so leaks before the third; waiting on the third covers
  // both.
  KpEnemy& second = Spawn(kGloamling);
  KpEnemy& third = Spawn(kGloamling);
  ASSERT_TRUE(RunUntilGone(third));
  EXPECT_FALSE(second.inPlay);
  EXPECT_EQ(map_->life, 0.0f);
  EXPECT_EQ(map_->screenState, kScreenLevelLost);
  EXPECT_EQ(map_->levelResultCode, kLevelResultLost);
  // A lost level stops play: speed 0 and the result code set to lost.
  EXPECT_EQ(map_->gameSpeed, 0.0f);
  EXPECT_EQ(map_->wallet->leakedCount, 3) << "leaks at zero life still count";
  EXPECT_EQ(map_->wallet->gems, gemsBefore + 2);
  EXPECT_EQ(map_->wallet->gemsEarned, 2);
  EXPECT_TRUE(map_->gemPickups.empty());
}

TEST_F(MapUnitsTest, HealthOfferShowsNoPriceWhenTheStoreGaveNone) {
  EXPECT_EQ(HealthOfferMessage(), u"Relight the hearth for ?");
}

// tell broadcasts a result for a product that carries only a name, with no store behind it.
TEST_F(MapUnitsTest, StoreAnswersCreditGemsAndHealthAndRepeatTheFailedOffer) {
  // The product lives on the lambda's stack for the call, and the notification is given its
  // address.
  const auto tell = [](const char16_t* name, purchase::PurchaseOutcome outcome) {
    purchase::Product product;
    product.name = name;
    purchase::NotifyPurchaseResult({&product, outcome});
  };
  const int gems = map_->wallet->gems;
  // A completed 150 pack credits 335 gems. A failed pack and a completed boost then change
  // nothing.
  tell(u"buy_150_cr", purchase::kPurchaseCompleted);
  EXPECT_EQ(map_->wallet->gems, gems + 335);
  tell(u"buy_150_cr", purchase::kPurchaseFailed);
  tell(u"extra_energy", purchase::kPurchaseCompleted);
  EXPECT_EQ(map_->wallet->gems, gems + 335);

  // With life at zero, offerHealth pauses play while the offer stands.
  map_->life = 0.0f;
  map_->offerHealth();
  EXPECT_EQ(map_->gameSpeed, 0.0f);
  // The store's answer for health is taken in the purchase screen state, which is set here by hand
  // each time.
  map_->screenState = kScreenHealthPurchase;
  tell(u"buy_health", purchase::kPurchaseFailed);
  EXPECT_EQ(map_->screenState, kScreenLowLifeOffer);
  EXPECT_EQ(map_->life, 0.0f);
  map_->screenState = kScreenHealthPurchase;
  tell(u"buy_health", purchase::kPurchaseCompleted);
  EXPECT_EQ(map_->screenState, kScreenPlay);
  EXPECT_EQ(map_->life, map_->maxLife);
  EXPECT_EQ(map_->gameSpeed, 0.0f) << "play resumes with the play button";
}

// Ten steps put both units on the road. The draw queues are emptied first so each draw is the only
// entry counted: walkers go to queue 1 with the towers, fliers to queue 3.
TEST_F(MapUnitsTest, GroundUnitsDrawWithTheTowersAndFliersAboveThem) {
  KpEnemy& walker = Spawn(kGloamling);
  KpEnemy& flier = Spawn(kDrake);
  for (int n = 0; n < 10; ++n) StepAll();
  for (std::vector<KpFrameEntry*>& queue : map_->drawQueues) DeleteAllPointersAndFree(queue);
  render::Graphics graphics(*Game::sInstance->GetRender());
  walker.draw(graphics);
  flier.draw(graphics);
  ASSERT_EQ(map_->drawQueues[1].size(), 1u);
  ASSERT_EQ(map_->drawQueues[3].size(), 1u);
  const KpFrameEntry& ground = *map_->drawQueues[1].front();
  EXPECT_EQ(ground.bottom, walker.shownY);
  EXPECT_EQ(ground.mirror, walker.facingLeft);
  // The entry borrows the unit's shown frame image, with alpha of opacity times fade, drawn with
  // the mob shader.
  EXPECT_FALSE(ground.ownsImage);
  EXPECT_NE(ground.image, nullptr);
  EXPECT_FLOAT_EQ(ground.colour[3], walker.opacity * walker.fade);
  EXPECT_EQ(ground.shader, Game::sInstance->getMobShader());
  EXPECT_EQ(ground.image, walker.frameShown()->image);
  // The unit's box must be non-empty and centred within one width of the shown x.
  const EnemyBounds box = walker.bounds();
  EXPECT_GT(box.width, 0.0f);
  EXPECT_NEAR(box.centreX, walker.shownX, box.width);
  EXPECT_EQ(map_->drawQueues[3].front()->bottom, flier.shownY);
  // The queues hold heap pointers. Freeing them here leaves no entry from this test for later
  // draws.
  for (std::vector<KpFrameEntry*>& queue : map_->drawQueues) DeleteAllPointersAndFree(queue);
}

// Which frame a unit shows is the looks' choice (a walk starts at a phase of
// its own, a held unit flickers): a press on any frame its state may show
// picks the unit whichever one shows now, and a press beside them all picks
// none.
TEST_F(MapUnitsTest, APressPicksAUnitOnEveryFrameItsStateMayShowWhicheverShowsNow) {
  // Runs each of the two states with its sprite group: walk frames while walking, death frames
  // while held in the beam.
  KpEnemy& unit = Spawn(kGloamling);
  for (int n = 0; n < 10; ++n) StepAll();
  const KpProto& proto = *unit.getTierProto();
  const std::pair<KpEnemy::State, const char*> states[] = {{KpEnemy::kWalking, "walk"},
                                                           {KpEnemy::kHeldInBeam, "death"}};
  for (const auto& [state, group] : states) {
    SCOPED_TRACE(group);
    unit.state = state;
    const SpriteDef::FrameList& frames = *proto.sprite->findGroup(group);
    // At least two frames, so a press on one frame while another shows is tried.
    ASSERT_GT(frames.size(), 1u);
    for (std::size_t shown = 0; shown < frames.size(); ++shown) {
      // Puts the clock in the middle of the shown frame. At 10 frames per second, frame 2 gives (2
      // + 0.5) / 10 = 0.25, inside its span of 0.2 to 0.3.
      unit.animationTime = (static_cast<float>(shown) + 0.5f) / UnitFps(proto);
      // The held state picks its frame by flicker index, so that index is set to the same frame.
      unit.heldFlickerFrame = static_cast<int>(shown);
      for (std::size_t pressed = 0; pressed < frames.size(); ++pressed) {
        const EnemyBounds box = unit.frameBounds(*frames[pressed]);
        // Offsets of ±0.45 of the box size stay inside the half-size of 0.5, so each of the four
        // points lies within the pressed frame's box by 5 percent of its size.
        for (const float side : {-0.45f, 0.45f})
          for (const float end : {-0.45f, 0.45f})
            EXPECT_EQ(map_->waves->enemyAt(box.centreX + side * box.width, box.centreY + end * box.height), &unit)
                << "frame " << pressed << " while frame " << shown << " shows";
      }
    }
    const EnemyBounds all = unit.bounds();
    // Cleared first so the check sees the press and click make the choice.
    map_->selectedUnit = nullptr;
    // Press and click land at the centre of the union box, truncated to whole pixels.
    map_->onPress(static_cast<int>(all.centreX), static_cast<int>(all.centreY));
    map_->onClick(static_cast<int>(all.centreX), static_cast<int>(all.centreY));
    EXPECT_EQ(map_->selectedUnit, &unit);
    // One unit beyond each side of the union of all frames, along its centre lines: no unit is
    // found there.
    for (const auto& [x, y] : {std::pair{all.centreX - all.width * 0.5f - 1.0f, all.centreY},
                               {all.centreX + all.width * 0.5f + 1.0f, all.centreY},
                               {all.centreX, all.centreY - all.height * 0.5f - 1.0f},
                               {all.centreX, all.centreY + all.height * 0.5f + 1.0f}})
      EXPECT_EQ(map_->waves->enemyAt(x, y), nullptr);
  }
}

// Towers of the test's own, beside the campaign's: one fires the campaign's
// homing dart (2001), one its lobbed shell (2003).
constexpr const char* kTowers =
    "id;parent;type;levelid;cost;r;strength;cooldown;speed;ammoid;aimed\n"
    "91001;-1;1;0;10;1000;20;1;80;2001;1\n"
    "91002;-1;1;0;10;1000;20;1;120;2003;1\n";
constexpr int kHoming = 91001;
constexpr int kLobbedShell = 91002;

// Adds the test's two towers to the map's library. Towers built here are kept alive in towers_ for
// the bullets fired from them.
class MapShotsTest : public MapUnitsTest {
 protected:
  void SetUp() override {
    MapUnitsTest::SetUp();
    if (HasFatalFailure()) return;
    proto_fixtures::LoadLibrary(*map_->protos, "", kTowers);
  }

  // Bullets are cleared before the towers because each bullet was built with its tower's address.
  // map_ is still null when the base SetUp stopped early.
  void TearDown() override {
    if (map_) map_->bullets->clear();
    towers_.clear();
    MapUnitsTest::TearDown();
  }

  // towers_ owns the tower. The reference stays good as the vector grows, since each tower lives
  // in its own heap block.
  KpTower& Tower(int protoId, float x, float y) {
    towers_.push_back(testing_support::LooseTower(*map_, protoId, x, y));
    return *towers_.back();
  }

  // Builds a bullet from the tower to the target and hands it to the map's bullet list, which
  // TearDown clears.
  KpBullet& Fire(KpTower& tower, KpEnemy& target) {
    auto* bullet = new KpBullet(*map_, &tower, &target);
    map_->bullets->add(bullet);
    return *bullet;
  }

  std::vector<std::unique_ptr<KpTower>> towers_;
};

// The most opaque pixel of a square around the point.
std::uint32_t MostOpaqueAround(const std::vector<std::uint32_t>& picture, int width, int x, int y) {
  // Scans a 41 by 41 square, 20 pixels each way, so the point must be at least 20 pixels from
  // every edge; (200,100), (300,500) and (700,300) in a 1024 by 768 picture all are. The result is
  // the largest top byte, read here as opacity.
  constexpr int kReach = 20;
  std::uint32_t most = 0;
  for (int py = y - kReach; py <= y + kReach; ++py)
    for (int px = x - kReach; px <= x + kReach; ++px) most = std::max(most, picture[py * width + px] >> 24);
  return most;
}

TEST_F(MapShotsTest, ShotsShowTheirAmmunitionWhereTheyFly) {
  constexpr int kWidth = 1024;
  constexpr int kHeight = 768;
  KpEnemy& target = Spawn(kGloamling);
  // Both the position and the shown position are set, so the target stands at (900, 100) whichever
  // one is read.
  target.x = target.shownX = 900.0f;
  target.y = target.shownY = 100.0f;
  // A dart is one image; a shell plays its layout.
  KpBullet& dart = Fire(Tower(kHoming, 100.0f, 100.0f), target);
  KpBullet& shell = Fire(Tower(kLobbedShell, 100.0f, 500.0f), target);
  // The bullets are placed by hand. (700, 300) is at least 400 pixels across from each of them,
  // far beyond the 20-pixel reach.
  dart.x = 200.0f;
  dart.y = 100.0f;
  shell.x = 300.0f;
  shell.y = 500.0f;

  // Relies on the game's render being the DX9 one, whose device can read pixels back.
  auto& render = static_cast<render::RenderDX9&>(*game().GetRender());
  std::unique_ptr<render::RenderTarget> picture;
  ASSERT_EQ(render.CreateRenderTarget(kWidth, kHeight, &picture, true), QL_OK);
  {
    render::Graphics graphics(*picture);
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(graphics.Clear(render::kClearColor, transparent, 1.0f, 0), QL_OK);
    map_->bullets->draw(graphics);
  }
  auto& device = *render.GetDevice();
  // Binds the picture's texture to read its pixels, then unbinds it.
  ASSERT_EQ(device.SetRenderTarget(picture->GetTexture()->GetDeviceTexture()), platform::DeviceResult::kOk);
  const std::vector<std::uint32_t> pixels = device.ReadPixels({0, 0, kWidth, kHeight});
  ASSERT_EQ(device.SetRenderTarget(nullptr), platform::DeviceResult::kOk);
  // One pixel per position, so the indexing in MostOpaqueAround stays inside the picture.
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
  EXPECT_GT(MostOpaqueAround(pixels, kWidth, 200, 100), 0u) << "the dart";
  EXPECT_GT(MostOpaqueAround(pixels, kWidth, 300, 500), 0u) << "the shell";
  EXPECT_EQ(MostOpaqueAround(pixels, kWidth, 700, 300), 0u) << "nothing elsewhere";
}

}  // namespace
