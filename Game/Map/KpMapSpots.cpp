/*
 * Buys a locked build spot with money and gems, swaps its frame to the plain picture, marks it
 * open, records it in the profile and plays the purchase sound.
 */
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTutorial.h"

bool KpMap::buySpot(KpFrameEntry* spotImage) {
  KpSpot* spot = spotImage ? spotImage->spot : nullptr;
  if (!spot || spot->open) return false;
  // Both prices are checked before either is spent, so a refused purchase leaves the wallet
  // untouched.
  if (wallet->money < spot->costGold || wallet->gems < spot->costReal) return false;
  KpTutorial::tell(u"buildspot_bought");
  wallet->spendMoney(spot->costGold);
  wallet->spendGems(spot->costReal);
  if (mapImages) spotImage->image = mapImages->pictures().plain;
  spot->open = true;
  if (profile) profile->addOwnedSpot(spotImage->name, episodeIndex, levelIndex);
  w4::SoundTags::Instance()->Play(kBuySpotSoundTag);
  return true;
}
