#pragma once

#include "Core/Base/WString.h"

class KpProtoLibrary;
class KpWaves;
class RouteMap;

// Why no unit the waves send can come, when none can: each one's wave starts
// at a point the level lacks, its unit is not in the prototype sheets, the
// level has no goal, or no road leads from its start to the goal for a unit
// that walks. Such units leave play at once, and waves that run out that
// way would win the level. Empty when a unit can come, or when the waves
// send none.
base::WString WaveUnitsProblem(const RouteMap& map, const KpWaves& waves, const KpProtoLibrary& protos);
