/*
 * Loads the sprites and UI icons that every level shares, once per map, guarded by
 * sharedSpritesLoaded. They come either all at once through loadSharedSprites, or in steps bounded
 * by a clock-counter deadline through loadSharedSpritesAhead. Both reach takeSharedSprites only
 * after the shared layouts are read. That call looks up the icons as image pointers from the kp/ui
 * sprite and creates the popup list, the wave hints and the spot and spell-cast markers.
 */
#include <memory>
#include <string>
#include <utility>

#include "Game/Data/KpResources.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpWaveHints.h"
#include "Platform/Clock.h"

namespace {

constexpr const char16_t* kUiSprite = u"kp/ui";

render::Image* UiImage(const char16_t* frame) { return KpResources::Instance()->findImage(kUiSprite, frame); }

// Each tower's icon by prototype id: the three levels of a line share the
// icon of its first, each of the two branches has its own.
constexpr std::pair<int, const char16_t*> kTowerIcons[] = {
    {10000, u"ui/tower_01"}, {10001, u"ui/tower_01"}, {10002, u"ui/tower_01"}, {10100, u"ui/tower_03"},
    {10200, u"ui/tower_02"}, {20000, u"ui/tower_05"}, {20001, u"ui/tower_05"}, {20002, u"ui/tower_05"},
    {20100, u"ui/tower_04"}, {20200, u"ui/tower_06"}, {30000, u"ui/tower_09"}, {30001, u"ui/tower_09"},
    {30002, u"ui/tower_09"}, {30100, u"ui/tower_11"}, {30200, u"ui/tower_10"}, {40000, u"ui/tower_08"},
    {40001, u"ui/tower_08"}, {40002, u"ui/tower_08"}, {40100, u"ui/tower_12"}, {40200, u"ui/tower_07"},
};

constexpr std::pair<const char*, const char16_t*> kAbilityIcons[] = {
    {"dot", u"ui/acid_01"},         {"aimed", u"ui/beam_01"},           {"splash", u"ui/aoe_01"},
    {"firesplash", u"ui/burn_01"},  {"stun", u"ui/dazed_01"},           {"towerBoost", u"ui/hammer_01"},
    {"goldIncome", u"ui/money_01"}, {"teleportEnemy", u"ui/portal_01"}, {"air", u"ui/wing_01"},
    {"stars1", u"ui/might_01"},     {"stars2", u"ui/might_02"},
};

}  // namespace

void KpMap::loadSharedSprites() {
  if (sharedSpritesLoaded) return;
  KpResources::Instance()->loadSharedLayouts();
  takeSharedSprites();
}

// Returns true only when the layouts are read, the sprites taken and the shared atlases filled
// before until; false means the work goes on at a later call.
bool KpMap::loadSharedSpritesAhead(std::uint64_t until) {
  KpResources& resources = *KpResources::Instance();
  if (!sharedSpritesLoaded) {
    if (!resources.loadSharedLayoutsAhead(until)) return false;
    takeSharedSprites();
    // Past the deadline right after taking the sprites, the atlases wait; the next call skips the
    // layouts, since the flag is now set.
    if (platform::ReadCounter() >= until) return false;
  }
  return resources.fillSharedAtlasesAhead(until);
}

// Each asks for its sprite by name: asked for before the layouts are read,
// the registry would make an empty sprite of that name and keep that one.
void KpMap::takeSharedSprites() {
  loadUiIcons();
  popups = std::make_unique<KpPopupList>();
  waveHints = std::make_unique<KpWaveHints>();
  enemySpotSprite = std::make_unique<SpriteAnimState>(u"kp/enemy_spot", u"");
  hud->spellCastMarker = std::make_unique<SpriteAnimState>(u"kp/spell_cast", u"");
  sharedSpritesLoaded = true;
}

void KpMap::loadUiIcons() {
  brushImage = UiImage(u"ui/brush");
  powerBuffIcon = UiImage(u"ui/power_buff");
  level2Icon = UiImage(u"ui/lvl2");
  level3Icon = UiImage(u"ui/lvl3");
  sellIcon = UiImage(u"ui/sell");
  buyIcon = UiImage(u"ui/buy");
  gemPriceIcon = UiImage(u"ui/context_gem");
  // Keyed by prototype id, so 10001 and 10002 get the same frame as 10000, while 10100 and 10200
  // get their own.
  for (const auto& [id, frame] : kTowerIcons) towerIcons[id] = UiImage(frame);
  for (const auto& [ability, frame] : kAbilityIcons) abilityIcons[ability] = UiImage(frame);
  barIcon = UiImage(u"ui/bar");
  radiusIcon = UiImage(u"ui/radius");
  // Slot 0 stays null so that levelIcons[n] is the icon of tower level n, for n from 1 to 3.
  levelIcons = {nullptr, UiImage(u"ui/l1"), UiImage(u"ui/l2"), UiImage(u"ui/l3")};
}
