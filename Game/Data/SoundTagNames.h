#pragma once

#include "Core/Base/WString.h"

// The sound sheet's tags that the play forms from prototype ids. Whoever
// plays one of these sounds, and whatever checks the sheet holds it, names
// it here.

inline constexpr char16_t kSoundSheetPath[] = u"kp/sounds_sheet.csv";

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
