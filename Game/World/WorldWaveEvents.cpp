/*
 * Adapts a KpWorld to the WaveWorld interface by forwarding each call to the world, its wallet,
 * its wave hints or its tutorial. The adapter holds only a reference, so the world must outlive
 * it.
 */
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWorld.h"
#include "Game/World/WaveWorld.h"

namespace {

class WorldWaveEvents final : public WaveWorld {
 public:
  explicit WorldWaveEvents(KpWorld& world) : world_(world) {}

  const KpPoint* findPoint(int id) const override { return world_.findPoint(id); }
  const KpPoint* findSpawnPoint() const override { return world_.findSpawnPoint(); }
  bool hasUnit(const KpWaveEntry& entry) const override {
    // False when the world has no prototype library; otherwise, whether an enemy tier prototype
    // exists for the entry's unit id and upgrade.
    return world_.protos && EnemyTierProto(*world_.protos, entry.unitId, entry.upgrade);
  }
  KpEnemy* spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint) override {
    return world_.spawnUnit(entry, spawnPoint);
  }
  void onUnitRemoved(KpEnemy* unit) override { world_.onUnitRemoved(unit); }
  void addMoney(int amount) override { world_.wallet->addMoney(amount); }
  KpWaveHints* waveHints() override { return world_.waveHints.get(); }
  void levelWon() override { world_.levelWon(); }
  void onGroupFinished() override { world_.onGroupFinished(); }
  void onScheduleEvent(const base::WString& event) override { world_.tellTutorial(event); }
  KpWorld* world() override { return &world_; }

 private:
  KpWorld& world_;
};

}  // namespace

// The concrete type stays local to this file; callers see only WaveWorld.
std::unique_ptr<WaveWorld> MakeWorldWaveEvents(KpWorld& world) { return std::make_unique<WorldWaveEvents>(world); }
