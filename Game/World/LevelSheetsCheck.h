#pragma once

#include "Core/Base/WString.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"

class KpProtoLibrary;
class KpWaves;
class RouteMap;
class SpellTable;

// What a level offers and sends, as its file and the unlock sheet say, and
// the roads its units walk.
struct LevelDemands {
  KpUnlockTable::Offer offer;
  const KpSpotList& spots;
  const KpWaves& waves;
  const RouteMap& roads;
};

// Why the sheets cannot give what the level offers, naming the sheet to mend:
// a row of them that has more fields than its header, a tower or spell the
// unlock sheet opens on the level, a tower a spot holds
// from the start, the ammunition of such a tower, or no tower is left to
// build; a row of them gives a number the game cannot play
// (UnplayableNumberProblem); or a unit the level meets lacks what the level
// needs to end
// (LevelUnitsProblem). A level played without them could be lost whatever
// the player did, a plinth opening no menu and the tutorial pointing at
// nothing, or never end. Empty when the sheets give it all.
base::WString LevelSheetsProblem(const LevelDemands& level, const KpProtoLibrary& protos, const SpellTable& spells);
