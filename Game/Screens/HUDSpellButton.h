#pragma once

#include <cstdint>
#include <memory>

#include "Core/Render/ParticleEmitter.h"
#include "Game/Screens/HUDButton.h"

class KpMap;
struct SpellDef;

// One spell of the level on the HUD: selected when ready, recharging at the
// game speed after a cast, and refilled for gems while it recharges. The
// remaining recharge time is kept in elapsed and the recharging flag in
// pressed; x and y are the button's centre.
class HUDSpellButton : public HUDButton {
 public:
  explicit HUDSpellButton(std::int32_t spellId);
  ~HUDSpellButton() override;

  void draw(render::Graphics& graphics) override;
  // dt is the real frame step; the countdown applies the game speed.
  void update(float dt) override;
  // Hit and selectable; a hit while recharging may buy the refill instead.
  bool click(std::int32_t x, std::int32_t y) override;
  bool contains(std::int32_t x, std::int32_t y) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;

  // Starts the countdown from the upgraded prototype's cooldown.
  void startRecharge();
  // Ready at once, with a sparkle.
  void setReady();
  bool isRecharging() const { return pressed != 0; }

  std::int32_t spellId = 0;
  std::int32_t index = 0;
  std::unique_ptr<render::ParticleEmitter> readyEffect;
};
