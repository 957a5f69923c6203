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

// What a tier's shots or light can do, and the line that names it once a
// purchase brings it.
struct Ability {
  bool KpProto::*flag;
  const char16_t* key;
};
constexpr Ability kAbilities[] = {
    {&KpProto::splash, u"towerUpgradeInfoSplash"},
    {&KpProto::stun, u"towerUpgradeInfoStun"},
    {&KpProto::hold, u"towerUpgradeInfoHold"},
    {&KpProto::dot, u"towerUpgradeInfoDot"},
    {&KpProto::fireSplash, u"towerUpgradeInfoFireSplash"},
    {&KpProto::teleportEnemy, u"towerUpgradeInfoTeleport"},
    {&KpProto::air, u"towerUpgradeInfoAir"},
    {&KpProto::showInvisible, u"towerUpgradeInfoReveal"},
    {&KpProto::boostTower, u"towerUpgradeInfoBoost"},
};

// One line per value the upgrade changes, each a localised format with the
// percentage; then one per thing the new tier does that the old did not. A
// mastery trades numbers for what its new shots do, and its words say both.
base::WString UpgradeInfo(const KpProto& from, const KpProto& to) {
  base::WString text;
  LocalStrings& strings = *LocalStrings::Instance();
  const auto addText = [&text](const base::WString& line) {
    if (!text.empty()) text += u'\n';
    text += line;
  };
  const auto addLine = [&](const char16_t* key, int percent) {
    WideFormat line(strings.getString(key));
    line.AddInt(percent).Finish();
    addText(line.Text());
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
  for (const Ability& ability : kAbilities)
    if (to.*ability.flag && !(from.*ability.flag)) addText(strings.getString(ability.key));
  if (to.goldIncome > 0 && from.goldIncome <= 0) addText(strings.getString(u"towerUpgradeInfoEarns"));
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
    KpPopup* popup = world->popups->replace(x, y - kUpgradeInfoRise, kUpgradeInfoPopupKind);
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
