#pragma once

class KpMap;

namespace testing_support {

// A level that brings new towers opens on their card: the player answers
// its OK with the map's mouse press and release, and play begins. Nothing
// happens on a level that opened without a card.
void ReadUnlockCards(KpMap& map);

}  // namespace testing_support
