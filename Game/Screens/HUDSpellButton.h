#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Render/ParticleEmitter.h"
#include "Game/Screens/HUDButton.h"

class KpMap;
struct SpellDef;

// The feature switches a spell button follows.
struct SpellButtonFeatures {
  // "spell_recharge": a recharging spell may be refilled for gems, and its
  // price shows over it.
  bool instantRecharge = false;
  // "low_premium_points_dialog": too few gems for the refill offer the gem
  // shop.
  bool gemShopOffer = false;

  // The switches of "kp/config.xml", read once per run.
  static const SpellButtonFeatures& configured();
};

// One spell of the level on the HUD: selected when ready, recharging after a
// cast for its cooldown in the world's steps, and refilled for gems while it
// recharges. The remaining recharge time is kept in elapsed and the
// recharging flag in pressed; x and y are the button's centre.
class HUDSpellButton : public HUDButton {
 public:
  // The spell whose row of the map's spell table the button shows.
  HUDSpellButton(KpMap& map, std::int32_t spellId);
  ~HUDSpellButton() override;

  void draw(render::Graphics& graphics) override;
  // dt is the real frame step, for the hover and the sparkle; the recharge
  // runs in the world's steps (stepRecharge).
  void update(float dt) override;
  // Hit and selectable. A hit while recharging buys the refill instead, or
  // offers the gem shop when the gems are short, and answers false: the
  // button is ready only for the next question.
  bool click(std::int32_t x, std::int32_t y) override;
  bool contains(std::int32_t x, std::int32_t y) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;

  // Ready, and not the tower boost while no tower stands to take it.
  bool selectable() const;
  // Starts the countdown from the upgraded prototype's cooldown, in whole
  // steps of the world.
  void startRecharge();
  // One step of the world, which the map takes in play at the game speed:
  // the recharge has a step less to run, and once none is left the spell is
  // ready. The world thus decides when: a cast at the same step finds the
  // spell ready at the same step, at any frame rate and through a stall
  // whose time the world lets go.
  void stepRecharge();
  // Ready at once, with a sparkle.
  void setReady();
  bool isRecharging() const { return pressed != 0; }
  // The gems of the refill: the spell's price, halved once the player owns
  // the recharge discount.
  int refillPrice() const;
  bool refillAffordable() const;
  // The whole seconds shown while recharging: 0.2 shows 1, 3.0 shows 4.
  int shownSeconds() const;

  // Where the refill's price tag stands, in design units: the gem with the
  // price beside it, centred as one on the button's top edge.
  struct PriceTag {
    // The gem's left edge and the price's right one, its rim included.
    float left = 0.0f;
    float right = 0.0f;
    // Where the price starts, and the middle of the gem and the price.
    float priceLeft = 0.0f;
    float line = 0.0f;
  };
  // None while the spell is ready, without refills or without its pictures,
  // and under the level's result.
  std::optional<PriceTag> priceTag() const;

  std::int32_t spellId = 0;
  std::int32_t index = 0;
  std::unique_ptr<render::ParticleEmitter> readyEffect;
  // A copy of the configured switches, which the button follows.
  SpellButtonFeatures features = SpellButtonFeatures::configured();

 private:
  const SpellDef* spell() const;
  void buyRefill();
  void drawRecharging(render::Graphics& graphics, const SpellDef& spell);
  void drawPriceTag(render::Graphics& graphics, const PriceTag& tag);
  void drawReady(render::Graphics& graphics, const SpellDef& spell);
  // The share of the library prototype's cooldown still to run, within 0 to
  // 1; a cooldown that is not above 0 is logged once and counts as full.
  float remainingShare(const SpellDef& spell);

  KpMap& map_;
  bool reportedCooldown_ = false;
  // The world's steps until the spell is ready, while it recharges.
  std::int64_t rechargeSteps_ = 0;
};
