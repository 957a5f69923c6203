#pragma once

#include <vector>

#include "Core/Base/WString.h"

class KpProtoLibrary;
class SpellTable;

// Every sound tag the game can play over these sheets: the tags it plays by
// name, and those it forms for each tower tier that shoots or pays, each
// unit's hit, each unit tier's death and special animation, each
// ammunition with a landing effect and each spell. A tag the sound sheet
// lacks plays nothing.
std::vector<base::WString> PlayedSoundTags(const KpProtoLibrary& library, const SpellTable& spells);
