#pragma once

#include <memory>

#include "Core/Base/WString.h"

class KpEnemy;
struct KpPoint;
class KpWaveEntry;
class KpWaveHints;
class KpWorld;

// What the wave schedule asks of the level it runs on: the world, or a
// small stand-in in tests.
class WaveWorld {
 public:
  virtual ~WaveWorld() = default;

  // Null when the level has no point of that id.
  virtual const KpPoint* findPoint(int id) const = 0;
  // The first point whose "spawn" property is 1; null when none is.
  virtual const KpPoint* findSpawnPoint() const = 0;
  // Whether the prototype sheets have the entry's unit.
  virtual bool hasUnit(const KpWaveEntry& entry) const = 0;
  // Puts the entry's unit on the map through KpWaves::addEnemy; null when
  // none could be made.
  virtual KpEnemy* spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint) = 0;
  // The unit has left play and is deleted right after: whatever points at
  // it forgets it.
  virtual void onUnitRemoved(KpEnemy* unit) = 0;
  virtual void addMoney(int amount) = 0;
  // Null while the map's interface pictures are not loaded.
  virtual KpWaveHints* waveHints() = 0;
  virtual void levelWon() = 0;
  // One more group of waves is through: the HUD counts the waves by them.
  virtual void onGroupFinished() {}
  // A moment of the schedule that the tutorial's lessons wait for:
  // "wave_1_spawned_0" through a wave's first second, "wave_1_spawned_2"
  // and "wave_1_spawned_10" when its second and ninth units have come (for
  // every wave, whatever the names say), "wave_vanish_<n>" when the n-th
  // group is through.
  virtual void onScheduleEvent(const base::WString& /*event*/) {}
  // The world the units live in; null where they only stand in a list.
  virtual KpWorld* world() { return nullptr; }
};

// The world as the world of its waves; the world must outlive it.
std::unique_ptr<WaveWorld> MakeWorldWaveEvents(KpWorld& world);
