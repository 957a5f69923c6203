#include <memory>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderState.h"
#include "Core/Render/RenderTarget.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Data/SpriteDef.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MapDrawScene.h"
#include "Game/Map/MapDrawTexts.h"
#include "Game/Map/MenuKeepOut.h"
#include "Game/Map/RoadDecals.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaves.h"
#include "Game/World/ParticleEffect.h"

namespace {

// The screens over a running level: play, its results, the pause menu and
// the messages and offers it opens. Only these show the level's scene.
bool IsLevelState(int state) {
  switch (state) {
    case kScreenPlay:
    case kScreenLevelWon:
    case kScreenLevelLost:
    case kScreenPauseMenu:
    case kScreenUnlockMessage:
    case kScreenMapGemOffer:
    case kScreenLowLifeOffer:
    case kScreenHealthPurchase: return true;
    default: return false;
  }
}

// The marker of a button is made before any button exists; one still at the
// origin has not been put on one and would show in the screen's corner.
bool IsPlaced(const render::ParticleEmitter& emitter) {
  float x = 0.0f;
  float y = 0.0f;
  emitter.GetPosition(x, y);
  return x != 0.0f || y != 0.0f;
}

// The marker stands on the unit's feet, lifted by the offset of its sprite's
// first frame; a sprite without one has no place for it.
void DrawSelectedUnitMarker(render::Graphics& graphics, const KpMap& map) {
  const KpEnemy* unit = map.selectedUnit;
  if (!unit || !map.enemySpotSprite) return;
  const KpProto* proto = unit->getTierProto();
  const SpriteDef::FrameList* root = proto && proto->sprite ? proto->sprite->findGroup("") : nullptr;
  if (!root || root->empty()) return;
  const MapTransformScope placed(graphics, map);
  map.enemySpotSprite->draw(&graphics, unit->x, unit->y - root->front()->y, 0.0f);
}

// A popup keeps this far from other words, as far as the HUD's plates keep
// from the display's edges.
constexpr float kWordsApart = 8.0f;

// Clear of the HUD and inside the display, however near its edge the tower
// or unit it answers stands; clear too of the words that announce the next
// wave, and of the icons, marks and prices of a menu standing over them, where
// words beside words read as one ("60 6").
void DrawPopups(render::Graphics& graphics, const KpMap& map) {
  if (!map.popups) return;
  const MapTransformScope placed(graphics, map);
  if (render::Font* font = LoadedGameFont(GameFont::kMain42c)) graphics.SetFont(font);
  std::vector<MenuBox> keepOut = PopupKeepOut(map);
  const auto apart = [&keepOut](const MenuBox& words) {
    keepOut.push_back(
        {words.left - kWordsApart, words.top - kWordsApart, words.right + kWordsApart, words.bottom + kWordsApart});
  };
  for (std::size_t hint = 0; const std::optional<MenuBox> text = NextWaveTextBox(map, hint); ++hint) apart(*text);
  if (const KpTowerMenu* menu = map.towerMenu.get(); menu && menu->isOpen && menu->phase != KpTowerMenu::kClosing)
    for (const MenuBox& piece : menu->shownBoxes()) apart(piece);
  map.popups->draw(graphics, [&keepOut](const KpPopup& popup) { return PopupPlacement(popup, keepOut); });
}

}  // namespace

void KpMap::bakeBackground() {
  bakedBackground.reset();
  framework::GameApplication* application = framework::GameApplication::Instance();
  render::Render* render = application ? application->GetRender() : nullptr;
  if (!render) return;
  bakedViewRect = application->GetLayout().visibleArea;
  std::unique_ptr<render::RenderTarget> target;
  if (render->CreateRenderTarget(static_cast<int>(bakedViewRect[2]), static_cast<int>(bakedViewRect[3]), &target,
                                 true) != QL_OK ||
      !target)
    return;
  {
    render::Graphics graphics(*target);
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    base::IgnoreResult(graphics.Clear(render::kClearColor, transparent, 1.0f, 0),
                       "a failed recording leaves the target as it was made");
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    DrawRoadDecals(graphics, routeMap, brushImage, -bakedViewRect[0]);
  }
  bakedBackground = std::move(target);
}

void KpMap::draw(render::Graphics& graphics) {
  if (!resourcesLoaded) return;
  if (IsLevelState(screenState)) drawScene(graphics);

  // With no menu the popups stay under the HUD's windows, which a pause
  // holds them under. An open menu stands over all the map draws: the
  // popups, the towers' and the level's effects and the marks of the spell
  // and the speed button; once pressed, as it closes, it goes under the
  // effects again and the popup of the choice pressed rises over it.
  const bool menuShown = towerMenu && towerMenu->isOpen;
  const bool menuOnTop = menuShown && towerMenu->phase != KpTowerMenu::kClosing;
  if (!menuShown) DrawPopups(graphics, *this);
  {
    const MapTransformScope placed(graphics, *this);
    DrawAllSprites(effectSprites, graphics);
  }
  DrawAllSprites(gemPickups, graphics);
  {
    // Beams run from a tower to its unit, both placed on the map.
    const MapTransformScope placed(graphics, *this);
    for (KpParticle* particle : particles) particle->draw(graphics);
  }
  base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  if (towerMenu) {
    const MapTransformScope placed(graphics, *this);
    towerMenu->drawUnderHud(graphics);
  }
  hud->draw(graphics);
  hud->drawWindows(graphics, 0);
  if (!menuOnTop) drawTowerMenu(graphics);
  if (menuShown) DrawPopups(graphics, *this);
  {
    const MapTransformScope placed(graphics, *this);
    for (render::ParticleEmitter* emitter : towerEmitters) graphics.DrawParticles(emitter);
    if (screenState != kScreenGemShop)
      for (const ParticleEffect* effect : fxEmitters)
        if (effect->emitter()) graphics.DrawParticles(effect->emitter());
  }
  if (selectedSpell && activeEmitter) graphics.DrawParticles(activeEmitter.get());
  if (IsLevelState(screenState) && activeButtonEmitter && IsPlaced(*activeButtonEmitter))
    graphics.DrawParticles(activeButtonEmitter.get());
  if (menuOnTop) {
    base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
    drawTowerMenu(graphics);
  }
  hud->drawWindows(graphics, 1);
  if (debugShowWaves) drawWaveSchedule(graphics);
}

void KpMap::drawTowerMenu(render::Graphics& graphics) {
  if (!towerMenu || !towerMenu->isOpen) return;
  const MapTransformScope placed(graphics, *this);
  towerMenu->draw(graphics);
}

// The level under the interface: the frame list of layers, units, towers and
// effects by depth, then what stands over all of them.
void KpMap::drawScene(render::Graphics& graphics) {
  base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  for (KpTower* tower : towers) tower->draw(graphics);
  if (waves)
    for (KpEnemy* unit : waves->enemies()) unit->draw(graphics);
  const MapFrameList frame = TakeMapFrameList(*this);
  DrawMapFrameList(graphics, *this, frame);

  if (waves) {
    const std::vector<MenuBox> keepOut = HealthBarKeepOut(*this);
    for (KpEnemy* unit : waves->enemies()) {
      const MenuPoint shift = HealthBarShift(*unit, keepOut);
      unit->drawOverlay(graphics, shift.x, shift.y);
    }
  }
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  for (KpTower* tower : towers) tower->drawOverlay(graphics);
  DrawSelectedUnitMarker(graphics, *this);
  DrawNextWaveTexts(graphics, *this);
  if (debugShowAreas) DrawAreaDebugView(graphics, *this);

  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  if (bullets) {
    const MapTransformScope placed(graphics, *this);
    bullets->draw(graphics);
  }
}
