#pragma once

#include <cstdint>

class KpMap;

namespace testing_support {

// A hash of what decides play on the map and what the player sees of it:
// the game time, life, the wallet, every tower's place, tier and level,
// every unit's place, health and state and which one the player selected,
// which the towers shoot first, the shots and areas in play, and
// each spell button's recharge as the button shows it. Two plays with the
// same commands give the same hash at the same step of the world.
std::uint64_t WorldFingerprint(const KpMap& map);

}  // namespace testing_support
