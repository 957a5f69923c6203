#pragma once

#include "Core/Base/WString.h"

class KpProtoLibrary;
class KpWaves;
class RouteMap;

// Why no unit the waves send can come, when none can: the waves that ever
// start send none (there are no waves, they have no entries, or each is
// linked to a wave that does not start on its own), or each unit's wave
// starts at a point the level lacks, its unit is not in the prototype
// sheets, the level has no goal, or no road leads from its start to the goal
// for a unit that walks. Such a level would be won as soon as its waves ran
// out. Empty when a unit can come.
base::WString WaveUnitsProblem(const RouteMap& map, const KpWaves& waves, const KpProtoLibrary& protos);
