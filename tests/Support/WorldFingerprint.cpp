/*
 * Hashes the map's play state into one 64-bit value. WorldFingerprint walks the time, life,
 * wallet, towers, units, shots, area count and spell buttons in a fixed order and feeds each value
 * to an FNV-1a accumulator. A count goes in before each list, so moving an item from one list to
 * the next changes the bytes hashed.
 */
#include "tests/Support/WorldFingerprint.h"

#include <bit>
#include <memory>

#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaves.h"

namespace testing_support {

namespace {

// FNV-1a over the values' bits: a float that differs in its last bit is a
// different world.
class Fingerprint {
 public:
  void add(std::uint64_t value) {
    // Bytes go in lowest first: 0x0102 adds 0x02, then 0x01, then six zero bytes.
    for (int byte = 0; byte < 8; ++byte) {
      hash_ ^= (value >> (8 * byte)) & 0xFFu;
      hash_ *= kPrime;
    }
  }
  // bit_cast keeps the exact bits, so 0.0f and -0.0f feed different bytes.
  void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
  // Going through uint32 first means -1 adds 0xFFFFFFFF with four zero upper bytes, the same width
  // as a float.
  void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
  // The conditional is an int, so a bool is hashed as the int 0 or 1.
  void add(bool value) { add(value ? 1 : 0); }
  std::uint64_t value() const { return hash_; }

 private:
  // These are the standard 64-bit FNV prime and offset basis.
  static constexpr std::uint64_t kPrime = 0x100000001B3u;
  std::uint64_t hash_ = 0xCBF29CE484222325u;
};

}  // namespace

std::uint64_t WorldFingerprint(const KpMap& map) {
  Fingerprint print;
  print.add(map.gameTime);
  print.add(map.life);
  const KpWallet& wallet = *map.wallet;
  for (const int value : {wallet.money, wallet.gems, wallet.killMoney, wallet.comboBonus, wallet.leakedCount})
    print.add(value);
  print.add(static_cast<std::uint64_t>(map.towers.size()));
  for (const KpTower* tower : map.towers) {
    for (const float value : {tower->x, tower->y}) print.add(value);
    for (const int value : {tower->tier, tower->level, tower->state}) print.add(value);
  }
  print.add(static_cast<std::uint64_t>(map.waves->enemies().size()));
  for (const KpEnemy* unit : map.waves->enemies()) {
    for (const float value : {unit->x, unit->y, unit->health}) print.add(value);
    print.add(unit->state);
    // Only the selected unit adds true, so a change of selection alone changes the hash.
    print.add(unit == map.selectedUnit);
  }
  print.add(static_cast<std::uint64_t>(map.bullets->bullets().size()));
  for (const KpBullet* shot : map.bullets->bullets())
    for (const float value : {shot->x, shot->y}) print.add(value);
  // Area effects add only their count, not their places.
  print.add(static_cast<std::uint64_t>(map.areaEffects.size()));
  // A map without a HUD hashes no spell buttons.
  if (map.hud)
    for (const auto& button : map.hud->spellButtons) {
      print.add(button->isRecharging());
      print.add(button->shownSeconds());
    }
  return print.value();
}

}  // namespace testing_support
