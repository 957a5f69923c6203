/*
 * Adapts the map to the WaveWorld interface that the wave schedule drives: each override forwards
 * to the map, its wallet, HUD, wave hints or the tutorial. The world holds only a reference, so
 * the map must outlive the returned object.
 */
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/WaveWorld.h"

namespace {

class MapWaveWorld final : public WaveWorld {
 public:
  explicit MapWaveWorld(KpMap& map) : map_(map) {}

  const KpPoint* findPoint(int id) const override { return map_.findPoint(id); }
  const KpPoint* findSpawnPoint() const override { return map_.findSpawnPoint(); }
  bool hasUnit(const KpWaveEntry& entry) const override {
    // A unit is available only when the map has a proto library and that library holds a tier for
    // the entry's unit and upgrade.
    return map_.protos && EnemyTierProto(*map_.protos, entry.unitId, entry.upgrade);
  }
  KpEnemy* spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint) override {
    return map_.spawnUnit(entry, spawnPoint);
  }
  void onUnitRemoved(KpEnemy* unit) override { map_.onUnitRemoved(unit); }
  void addMoney(int amount) override { map_.wallet->addMoney(amount); }
  KpWaveHints* waveHints() override { return map_.waveHints.get(); }
  void levelWon() override { map_.levelWon(); }
  void onGroupFinished() override {
    // With no HUD, the wave-text refresh is skipped.
    if (map_.hud) map_.hud->updateWavesText();
  }
  void onScheduleEvent(const base::WString& event) override { KpTutorial::tell(event); }

 private:
  KpMap& map_;
};

}  // namespace

std::unique_ptr<WaveWorld> MakeMapWaveWorld(KpMap& map) { return std::make_unique<MapWaveWorld>(map); }
