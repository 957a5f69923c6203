#pragma once

#include "Core/Base/WString.h"

class KpProtoLibrary;
class KpWaves;
class RouteMap;

// Why the units sheet cannot give a unit the level meets what the level
// needs to end, naming the sheet, the unit and the value to mend. The units
// are those the waves send and, in turn, what they bring into play: a
// carrier's passengers, a summoner's portal's units, the dead a raiser
// raises. Each must be in the sheets, give numbers the game can play, walk
// fast enough to cover the longest road it may walk on the level within an
// hour of game time, and have health above 0; a summoner's portal must be in
// the ammo sheet and open and summon at intervals above 0; and no unit may
// bring itself back, through whatever it brings, without end. A level
// without them would never end, or would lose units silently. Empty when the
// sheets give it all.
base::WString LevelUnitsProblem(const KpWaves& waves, const RouteMap& roads, const KpProtoLibrary& protos);
