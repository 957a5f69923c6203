#include "Game/Map/TowerMenuRehearsal.h"

#include <memory>

#include "Core/Base/MathTransform.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpTower.h"

namespace {

// A picture of its own, as large as the middle of a ring: what falls
// outside it is clipped, and the device makes for it all it makes for the
// screen.
constexpr int kStageSize = 256;
// The menu's sounds: its opening and closing, and what its choices play.
constexpr const char16_t* kMenuSounds[] = {kMenuOpenSoundTag, kMenuCloseSoundTag, kBuildSoundTag,  kUpgradeSoundTag,
                                           kSellSoundTag,     kBuySpotSoundTag,   kRefusedSoundTag};

KpFrameEntry* FirstPlinth(const KpMap& map, bool bought) {
  for (KpFrameEntry* plinth : map.mapImages->spotFrames())
    if (plinth->visible && plinth->spot && plinth->spot->open == bought) return plinth;
  return nullptr;
}

// Open around the plinth, laid out among the level's HUD and plinths, and
// drawn centred on the stage with the reach it shows.
void Rehearse(render::Graphics& stage, KpTowerMenu& menu, const KpFrameEntry& plinth) {
  if (menu.items.empty()) return;
  menu.centreX = plinth.x + plinth.width * 0.5f;
  menu.centreY = plinth.y + plinth.height * 0.5f;
  menu.layOut();
  menu.phase = KpTowerMenu::kOpen;
  math::Transform centred;
  centred.Translate(kStageSize * 0.5f - menu.centreX, kStageSize * 0.5f - menu.centreY, 0.0f);
  math::Transform* previous = stage.GetTransform();
  stage.SetTransform(&centred);
  // The reach, but not the tower: its pictures are read as it is built.
  menu.drawRangePreview(stage);
  menu.draw(stage);
  stage.SetTransform(previous);
}

}  // namespace

// A buy menu on the first plinth for sale, and on the first free plinth a
// build menu with its first tower under the pointer, so that its reach
// shows, and the menu of that tower standing there, in none of the map's
// lists.
void RehearseTowerMenus(KpMap& map) {
  for (const char16_t* sound : kMenuSounds) w4::SoundTags::Instance()->Prepare(sound);
  if (map.towerMenusDrawnAhead) return;
  framework::GameApplication* application = framework::GameApplication::Instance();
  render::Render* render = application ? application->GetRender() : nullptr;
  std::unique_ptr<render::RenderTarget> target;
  if (!map.mapImages || !map.protos || !render ||
      render->CreateRenderTarget(kStageSize, kStageSize, &target, true) != QL_OK || !target)
    return;
  KpFrameEntry* forSale = FirstPlinth(map, false);
  KpFrameEntry* free = FirstPlinth(map, true);
  KpTower tower(map);
  KpTowerMenu buy{KpTowerMenu::Unheard{}};
  KpTowerMenu build{KpTowerMenu::Unheard{}};
  KpTowerMenu ofTower{KpTowerMenu::Unheard{}};
  if (forSale) buy.openBuySpotMenu(forSale);
  if (free) {
    build.openBuildMenu(0, free);
    if (!build.items.empty()) {
      build.hoverId = build.items.front()->id;
      tower.prototype = map.protos->find(build.hoverId);
      tower.spot = free;
      tower.x = tower.drawX = free->x + free->width * 0.5f;
      tower.y = tower.drawY = free->y + free->height * 0.5f;
      ofTower.openTowerMenu(&tower);
    }
  }
  // Replayed as the stage's graphics go, while all they drew still stands.
  render::Graphics stage(*target);
  map.towerMenusDrawnAhead = true;
  if (forSale) Rehearse(stage, buy, *forSale);
  if (free) {
    Rehearse(stage, build, *free);
    Rehearse(stage, ofTower, *free);
  }
}
