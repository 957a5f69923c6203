#include "Game/Screens/HUDSpellButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRect.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/Render/DrawCentred.h"
#include "Core/Render/DrawOnDarkRim.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpellTable.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/PriceLook.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWallet.h"
#include "Game/World/WorldClock.h"

namespace {

// The button's hit box is this wide, and as high as the icon's shape makes
// it.
constexpr float kHitWidth = 70.0f;
constexpr float kHoverScale = 1.1f;
constexpr float kGrowPerSecond = 0.5f;
constexpr float kShrinkPerSecond = 1.0f;
// The tower boost needs a tower to boost.
constexpr std::int32_t kTowerBoostSpell = 4;
// The upgrade that halves the refill's price.
constexpr int kRechargeDiscountUpgrade = 28;
// The rim round the digits, on the spells' pale faces as on a chalk map.
constexpr float kRimWidth = 2.0f;
// The price tag's font is smaller than the seconds', so that a tag fits over
// its own button and the tags of neighbours stand apart.
constexpr GameFont kPriceFont = GameFont::kMain32b;

// The cooldowns come from the sheets: none is meant to last a day.
constexpr double kLongestCooldownSeconds = 86400.0;

// The world's steps in a second of game time, counted whole, so that a
// recharge of whole seconds shows whole seconds.
constexpr double kStepsPerSecond = 60.0;
static_assert(WorldClock::kStep == static_cast<float>(1.0 / kStepsPerSecond));

// The whole steps of the world nearest to the cooldown; none for a cooldown
// that is not above 0.
std::int64_t RechargeSteps(float cooldown) {
  if (!(cooldown > 0.0f)) return 0;
  return std::llround(std::min(static_cast<double>(cooldown), kLongestCooldownSeconds) * kStepsPerSecond);
}

float SecondsOf(std::int64_t steps) { return static_cast<float>(static_cast<double>(steps) / kStepsPerSecond); }

// Text in the current font and colour, anchored at (x, y), on a dark rim.
void DrawRimmedText(render::Graphics& graphics, const base::WString& text, std::int32_t anchorX, float x, float y) {
  DrawOnDarkRim(graphics, kRimWidth, [&](float dx, float dy) {
    auto line = graphics.DrawText(text);
    line->anchorX = anchorX;
    line->anchorY = render::kAnchorMiddle;
    line.Translate2D(x + dx, y + dy);
  });
}

}  // namespace

const SpellButtonFeatures& SpellButtonFeatures::configured() {
  static const SpellButtonFeatures features = [] {
    SpellButtonFeatures read;
    read.instantRecharge = KpFeatureConfig::instance().getBool("spell_recharge", "is_active");
    read.gemShopOffer = GemShopOfferActive();
    return read;
  }();
  return features;
}

HUDSpellButton::HUDSpellButton(KpMap& map, std::int32_t id) : spellId(id), map_(map) {}

HUDSpellButton::~HUDSpellButton() = default;

const SpellDef* HUDSpellButton::spell() const { return map_.spells ? map_.spells->find(spellId) : nullptr; }

// A spell without an icon keeps a square box.
bool HUDSpellButton::contains(std::int32_t px, std::int32_t py) {
  const SpellDef* def = spell();
  const render::Image* icon = def ? def->image1.get() : nullptr;
  const float halfWidth = kHitWidth * 0.5f;
  float halfHeight = halfWidth;
  if (icon && icon->GetWidth() > 0)
    halfHeight = kHitWidth / static_cast<float>(icon->GetWidth()) * static_cast<float>(icon->GetHeight()) * 0.5f;
  const auto fx = static_cast<float>(px);
  const auto fy = static_cast<float>(py);
  return x - halfWidth <= fx && fx <= x + halfWidth && y - halfHeight <= fy && fy <= y + halfHeight;
}

void HUDSpellButton::onMouseMove(std::int32_t px, std::int32_t py) { hover = contains(px, py) ? 1 : 0; }

bool HUDSpellButton::selectable() const {
  if (isRecharging()) return false;
  return spellId != kTowerBoostSpell || !map_.towers.empty();
}

bool HUDSpellButton::click(std::int32_t px, std::int32_t py) {
  if (!contains(px, py)) return false;
  if (!isRecharging()) return selectable();
  if (features.instantRecharge) buyRefill();
  return false;
}

int HUDSpellButton::refillPrice() const {
  const SpellDef* def = spell();
  if (!def) return 0;
  const bool discounted = map_.profile && map_.profile->getUpgradeLevel(kRechargeDiscountUpgrade) >= 0;
  return discounted ? def->instantPrice / 2 : def->instantPrice;
}

bool HUDSpellButton::refillAffordable() const { return map_.wallet && map_.wallet->gems >= refillPrice(); }

// Short of gems, the game pauses on the offer of the gem shop, when the
// offer is switched on; else the refusal answers the click.
void HUDSpellButton::buyRefill() {
  if (!spell() || !map_.wallet) return;
  if (refillAffordable()) {
    map_.wallet->spendGems(refillPrice());
    setReady();
    return;
  }
  if (features.gemShopOffer)
    map_.offerGemShop(u"convertCristallToMoneyDialogTitle");
  else
    PlayRefusal();
}

void HUDSpellButton::startRecharge() {
  const SpellDef* def = spell();
  const std::unique_ptr<KpProto> upgraded = def ? map_.upgradedProto(def->protoId) : nullptr;
  pressed = 1;
  rechargeSteps_ = RechargeSteps(upgraded ? upgraded->cooldown : 0.0f);
  elapsed = SecondsOf(rechargeSteps_);
}

void HUDSpellButton::stepRecharge() {
  if (!isRecharging()) return;
  if (--rechargeSteps_ > 0) {
    elapsed = SecondsOf(rechargeSteps_);
    return;
  }
  setReady();
}

void HUDSpellButton::setReady() {
  pressed = 0;
  elapsed = 0.0f;
  if (!readyEffect) readyEffect = render::ParticleSystem::Instance()->CreateEmitter("blik_6");
  if (!readyEffect) return;
  readyEffect->SetPosition(x, y, 1);
  readyEffect->SetState(render::ParticleEmitter::kRunning);
}

int HUDSpellButton::shownSeconds() const { return TruncateToInt(elapsed + 1.0f); }

void HUDSpellButton::update(float dt) {
  if (hover == 1) scale = std::min(scale + kGrowPerSecond * dt, kHoverScale);
  if (hover == 0) scale = std::max(scale - kShrinkPerSecond * dt, 1.0f);
  if (!readyEffect) return;
  readyEffect->Update(dt);
  // The sparkle plays once.
  if (readyEffect->GetState() != render::ParticleEmitter::kRunning) readyEffect.reset();
}

void HUDSpellButton::draw(render::Graphics& graphics) {
  if (const SpellDef* def = spell()) {
    if (elapsed > 0.0f)
      drawRecharging(graphics, *def);
    else
      drawReady(graphics, *def);
  }
  if (readyEffect) graphics.DrawParticles(readyEffect.get());
}

float HUDSpellButton::remainingShare(const SpellDef& def) {
  const KpProto* proto = map_.protos ? map_.protos->find(def.protoId) : nullptr;
  const float cooldown = proto ? proto->cooldown : 0.0f;
  if (!(cooldown > 0.0f)) {
    if (!reportedCooldown_)
      QL_LOG(u"Spell %d has no cooldown above 0 (prototype %d); its recharge shows as full\n")
          .AddArg(spellId)
          .AddArg(def.protoId);
    reportedCooldown_ = true;
    return 1.0f;
  }
  return std::clamp(elapsed / cooldown, 0.0f, 1.0f);
}

// The icon with the dimmed picture over its top part, shrinking towards the
// top edge as the time runs out, and the seconds left over both.
void HUDSpellButton::drawRecharging(render::Graphics& graphics, const SpellDef& def) {
  render::Image* icon = def.image1.get();
  render::Image* dimmed = def.image2.get();
  if (!icon || !dimmed) return;
  const float left = x - static_cast<float>(icon->GetWidth() / 2);
  const float top = y - static_cast<float>(icon->GetHeight() / 2);
  const int width = dimmed->GetWidth();
  const auto fullWidth = static_cast<float>(width);
  const auto fullHeight = static_cast<float>(dimmed->GetHeight());
  graphics.DrawImageRegionTo(icon, {0.0f, 0.0f, fullWidth, fullHeight}, {left, top, fullWidth, fullHeight});
  const float covered = remainingShare(def) * fullHeight;
  graphics.DrawImageRegionTo(dimmed, {0.0f, 0.0f, fullWidth, covered}, {left, top, fullWidth, covered});

  if (render::Font* font = LoadedGameFont(GameFont::kMain42c)) graphics.SetFont(font);
  DrawRimmedText(graphics, base::ToWide(std::to_string(shownSeconds()), base::kEncodingUtf8), render::kAnchorCenter,
                 left + static_cast<float>(width / 2), top + static_cast<float>(dimmed->GetHeight() / 2));
  if (const std::optional<PriceTag> tag = priceTag()) drawPriceTag(graphics, *tag);
}

// The level's result sells no refill, and its panel would cut the tags it
// stands over to a wrong price ("1" for 10).
std::optional<HUDSpellButton::PriceTag> HUDSpellButton::priceTag() const {
  const SpellDef* def = spell();
  if (!features.instantRecharge || !(elapsed > 0.0f) || !def || !def->image1 || !def->image2) return std::nullopt;
  if (map_.screenState == kScreenLevelWon || map_.screenState == kScreenLevelLost) return std::nullopt;
  const float layoutScale = file::FileManager::Instance()->layoutScale;
  const render::Image* gem = map_.gemPriceIcon;
  const float gemWidth = gem ? static_cast<float>(gem->GetWidth()) * layoutScale : 0.0f;
  const float halfGemHeight = gem ? static_cast<float>(gem->GetHeight() / 2) * layoutScale : 0.0f;
  render::Font* font = LoadedGameFont(kPriceFont);
  const float priceWidth =
      font ? font->MeasureLineWidth(base::ToWide(std::to_string(refillPrice()), base::kEncodingUtf8)) : 0.0f;
  const float left = x - static_cast<float>(def->image1->GetWidth() / 2);
  const float top = y - static_cast<float>(def->image1->GetHeight() / 2);
  const float middle = left + static_cast<float>(def->image2->GetWidth() / 2) * layoutScale;
  PriceTag tag;
  tag.left = std::floor(middle - (gemWidth + priceWidth + kRimWidth) / 2.0f);
  tag.priceLeft = tag.left + gemWidth;
  tag.right = tag.priceLeft + priceWidth + kRimWidth;
  tag.line = top - halfGemHeight;
  return tag;
}

void HUDSpellButton::drawPriceTag(render::Graphics& graphics, const PriceTag& tag) {
  if (render::Image* gem = map_.gemPriceIcon) {
    auto icon = graphics.DrawImage(gem);
    icon->anchorX = render::kAnchorLeft;
    icon->anchorY = render::kAnchorMiddle;
    icon.Translate2D(tag.left, tag.line);
  }
  if (render::Font* font = LoadedGameFont(kPriceFont)) graphics.SetFont(font);
  const math::Point4 before = graphics.GetColor();
  graphics.SetColor(refillAffordable() ? kAffordablePrice : kTooDearPrice);
  DrawRimmedText(graphics, base::ToWide(std::to_string(refillPrice()), base::kEncodingUtf8), render::kAnchorLeft,
                 tag.priceLeft, tag.line);
  graphics.SetColor(before);
}

// The tower boost with no tower to boost shows dimmed.
void HUDSpellButton::drawReady(render::Graphics& graphics, const SpellDef& def) {
  const bool idle = spellId == kTowerBoostSpell && map_.towers.empty();
  render::Image* image = idle ? def.image2.get() : def.image1.get();
  DrawCentred(graphics, image, x, y, scale);
}
