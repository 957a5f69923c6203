#pragma once

class KpMap;

namespace testing_support {

// A level that brings new towers opens on their cards: the player answers
// each card's OK with the map's mouse press and release, and play begins.
// Nothing happens on a level that opened without cards.
void ReadUnlockCards(KpMap& map);

}  // namespace testing_support
