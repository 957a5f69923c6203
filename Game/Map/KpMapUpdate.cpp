#include <cstddef>

#include "Core/Base/LogMessage.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaves.h"
#include "Game/World/ParticleEffect.h"

namespace {

constexpr int kReloadOnNextUpdate = 2;

bool IsRunning(const render::ParticleEmitter* emitter) {
  return emitter && emitter->GetState() == render::ParticleEmitter::kRunning;
}

// Running effects advance; the others go.
void UpdateEffects(std::vector<ParticleEffect*>& effects, float dt) {
  DeletePointersIf(effects, [](const ParticleEffect* effect) { return !IsRunning(effect->emitter()); });
  for (ParticleEffect* effect : effects) effect->update(dt);
}

void UpdateEmitters(std::vector<render::ParticleEmitter*>& emitters, float dt) {
  DeletePointersIf(emitters, [](const render::ParticleEmitter* emitter) { return !IsRunning(emitter); });
  for (render::ParticleEmitter* emitter : emitters) emitter->Update(dt);
}

// Told once a run has ended, so that a machine too slow for the speed shows
// how far play fell behind over the whole level, not only its first frame.
void LogStall(const WorldClock::Stall& stall) {
  if (stall.frames == 0) return;
  QL_LOG(u"The world fell %.2f s of game time behind the frames over %d frames, which it let go\n")
      .AddArg(static_cast<float>(stall.seconds))
      .AddArg(stall.frames);
}

}  // namespace

// The markers, menus and effects run in every screen; the world only in
// play, in whole steps of game time, and the spells' recharges with it: the
// game speed scales how many steps a frame takes, while the money counter
// and the screens keep real time. What only looks advances with the frame,
// scaled by the speed.
void KpMap::update(float dt) {
  if (pendingReload == kReloadOnNextUpdate) {
    pendingReload = 0;
    loadLevel();
    return;
  }
  if (!resourcesLoaded) return;
  const float step = gameSpeed * dt;

  if (enemySpotSprite) enemySpotSprite->update(dt);
  if (towerMenu) towerMenu->update(dt);
  // A menu that has closed has shown its last frame; nothing presses it.
  if (towerMenu && !towerMenu->isOpen) towerMenu.reset();
  if (selectedSpell && activeEmitter) activeEmitter->Update(step);
  if (!selectedSpell) bakedBackground.reset();
  if (activeButtonEmitter) {
    activeButtonEmitter->Update(step);
    if (!IsRunning(activeButtonEmitter.get())) activeButtonEmitter->SetState(render::ParticleEmitter::kRunning);
  }
  // The screens and their buttons keep real time, paused or not.
  hud->update(dt);
  // Made by the first event it is told, a level's start, or the menus'
  // checks: until then it has nothing to show.
  if (KpTutorial* tutorial = KpTutorial::Existing(); tutorial && KpTutorial::forRunningMap()) tutorial->update(dt);
  UpdateEffects(fxEmitters, step);
  UpdateEmitters(towerEmitters, dt);
  if (screenState != kScreenPlay) {
    towerMenu.reset();
    endWorldStall();
    return;
  }

  updateMapEffects(step);
  UpdateSpriteList(effectSprites, step);
  wallet->rollDisplayedMoney();
  for (KpTower* tower : towers) tower->updateFade(dt);
  UpdateEffects(hitEmitters, step);
  // A popup answers the player, on the player's clock: a pause must not hold
  // one over the page or the announcement that paused the game.
  if (popups) popups->update(dt);
  runWorldSteps(step);
}

void KpMap::runWorldSteps(float gameSeconds) {
  const WorldClock::Due due = worldClock.advance(gameSeconds);
  LogStall(due.endedStall);
  for (int n = 0; n < due.steps; ++n) {
    // The level may end, or the game pause, within the frame's steps.
    if (screenState != kScreenPlay || gameSpeed <= 0.0f) {
      worldClock.dropPending();
      endWorldStall();
      return;
    }
    const float speedBefore = gameSpeed;
    stepWorld();
    for (const auto& button : hud->spellButtons) button->stepRecharge();
    // The combo clock keeps real time: a step stands for less of it at a
    // higher speed. A step that paused the game (a command before it, a
    // lesson, the level's end) stood for its time at the speed it paused
    // from, as the last step before a press on the pause button does: a
    // pause holds a running combo and never closes it.
    const float speedOfStep = gameSpeed > 0.0f ? gameSpeed : speedBefore;
    wallet->advanceComboClock(WorldClock::kStep / speedOfStep);
  }
}

void KpMap::endWorldStall() { LogStall(worldClock.endStall()); }

void KpMap::onGroupFinished() {
  if (hud) hud->updateWavesText();
}

void KpMap::tellTutorial(const base::WString& event) { KpTutorial::tell(event); }

void KpMap::startWaitingLessons() {
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) tutorial->onWorldStep(*this);
}
