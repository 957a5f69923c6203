#pragma once

#include "Core/Base/WString.h"

// The sound sheet's tags the game plays: by name, and formed from prototype
// ids. Whoever plays one of these sounds, and whatever checks the sheet holds
// it, names it here.

inline constexpr char16_t kSoundSheetPath[] = u"kp/sounds_sheet.csv";

inline constexpr const char16_t* kClickSoundTag = u"simple";
// A purchase the coins or embers cannot pay.
inline constexpr const char16_t* kRefusedSoundTag = u"refused";
inline constexpr const char16_t* kMenuOpenSoundTag = u"context_in";
inline constexpr const char16_t* kMenuCloseSoundTag = u"context_out";
inline constexpr const char16_t* kBuySpotSoundTag = u"buySpot";
inline constexpr const char16_t* kBuildSoundTag = u"buildTower";
inline constexpr const char16_t* kUpgradeSoundTag = u"upgradeTower";
inline constexpr const char16_t* kSellSoundTag = u"sellTower";
inline constexpr const char16_t* kWinSoundTag = u"winSound";
inline constexpr const char16_t* kLoseSoundTag = u"loseSound";
inline constexpr const char16_t* kTeleportSoundTag = u"teleportEnemy";
inline constexpr const char16_t* kNamedSoundTags[] = {
    kClickSoundTag,   kRefusedSoundTag, kMenuOpenSoundTag, kMenuCloseSoundTag, kBuySpotSoundTag, kBuildSoundTag,
    kUpgradeSoundTag, kSellSoundTag,    kWinSoundTag,      kLoseSoundTag,      kTeleportSoundTag};

// A tower tier's shot, and the Toll tower's payout.
base::WString TowerShotTag(int tierId);
// Any damage to a unit, by the unit id of its wave entry.
base::WString EnemyHitTag(int unitId);
base::WString EnemyDieTag(int tierId);
// The end of a unit's special animation: a heal, a summoning, a raising.
base::WString EnemySpecialTag(int tierId);
// The landing of ammunition that has an on-hit effect.
base::WString AmmoHitTag(int ammoId);
// The cast of the spell in that slot of the spells sheet.
base::WString SpellTag(int spellId);
