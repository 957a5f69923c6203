#include <cmath>

#include "Core/Base/Format.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SpriteExtent.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWorld.h"

namespace {

constexpr int kUpgradeInfoPopupKind = 5;
constexpr float kUpgradeInfoLife = 2.5f;
constexpr float kUpgradeInfoRise = 30.0f;

// The change from old to new in whole percent. The small allowance keeps a
// ratio such as 1.0 / 0.8, which floats hold just below 1.25, at 25.
int PercentChange(float newValue, float oldValue) {
  const float percent = (newValue / oldValue - 1.0f) * 100.0f;
  return static_cast<int>(std::trunc(percent + std::copysign(1e-3f, percent)));
}

// One line per value the upgrade changes, each a localised format with the
// percentage.
base::WString UpgradeInfo(const KpProto& from, const KpProto& to) {
  base::WString text;
  const auto addLine = [&text](const char16_t* key, int percent) {
    WideFormat line(LocalStrings::Instance()->getString(key));
    line.AddInt(percent).Finish();
    if (!text.empty()) text += u'\n';
    text += line.Text();
  };
  if (to.range != from.range && from.range > 0.0f)
    addLine(u"towerUpgradeInfoRange", PercentChange(to.range, from.range));
  if (to.strength != from.strength && from.strength > 0.0f)
    addLine(u"towerUpgradeInfoDamage", PercentChange(to.strength, from.strength));
  if (to.cooldown != from.cooldown && to.cooldown > 0.0f)
    addLine(u"towerUpgradeInfoRof", PercentChange(from.cooldown, to.cooldown));
  if (to.goldIncome != from.goldIncome && from.goldIncome > 0)
    addLine(u"towerUpgradeInfoIncome",
            PercentChange(static_cast<float>(to.goldIncome), static_cast<float>(from.goldIncome)));
  return text;
}

}  // namespace

void KpTower::upgradeTo(int tierId, int price) {
  const KpProto* next = getTierProto(tierId);
  if (!world->wallet || !next) return;
  if (price > world->wallet->money) return;
  world->wallet->spendMoney(price);
  // Tier 0 is the base itself, which no levelid names.
  const KpProto* previous = tier != 0 ? getTierProto(tier) : getTierProto(-1);
  if (previous && world->popups) {
    KpPopup* popup = world->popups->add(x, y - kUpgradeInfoRise, kUpgradeInfoPopupKind);
    popup->text = UpgradeInfo(*previous, *next);
    popup->life = kUpgradeInfoLife;
  }
  clearTarget();
  tier = tierId;
  state = kIdle;
  animationTime = 0.0f;
  setupAuras();
  if (next->sprite) {
    const SpriteExtent extent = GetSpriteExtent(*next->sprite);
    spriteWidth = extent.width;
    spriteHeight = extent.height;
  }
  world->onTowerUpgraded(*this);
}
