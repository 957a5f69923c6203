/*
 * Keeps a level's money, gems and kill combo, and tells an optional listener after each change.
 * Kills, grants and spending change money at once. displayedMoney trails money by one step per
 * rollDisplayedMoney call, and money notifications carry displayedMoney rather than money. The
 * combo depends on advanceComboClock being called each step: once its clock passes comboWindow,
 * closeCombo pays the bonus into both money and comboBonus.
 */
#include "Game/World/KpWallet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Game/Data/LevelNumbers.h"
#include "Game/Data/LevelResult.h"

namespace {

// A combo of n kills pays n x 1.3, rounded: 5 kills pay 7, which needs the
// double's precision.
int ComboBonus(int count) { return static_cast<int>(std::min(count * 1.3 + 0.5, 2147483647.0)); }

}  // namespace

void KpWallet::onKill(int reward, float x, float y) {
  // sinceKill goes back to 0 below, so each kill within comboWindow of the previous one keeps the
  // combo going and adds to its count.
  if (sinceKill <= comboWindow) {
    ++comboCount;
    lastComboKillX = x;
    lastComboKillY = y;
  } else {
    closeCombo();
  }
  killMoney = AddClamped(killMoney, reward);
  money = AddClamped(money, reward);
  sinceKill = 0.0f;
  moneyChanged();
}

void KpWallet::addMoney(int n) {
  money = AddClamped(money, n);
  moneyChanged();
}

void KpWallet::addGems(int n) {
  gems = AddClamped(gems, n);
  gemsEarned = AddClamped(gemsEarned, n);
  gemsChanged();
}

void KpWallet::spendMoney(int n) {
  moneySpent = AddClamped(moneySpent, n);
  money = AddClamped(money, -static_cast<std::int64_t>(n));
  moneyChanged();
}

void KpWallet::spendGems(int n) {
  if (gems >= n) gems = AddClamped(gems, -static_cast<std::int64_t>(n));
  gemsChanged();
}

void KpWallet::reset() {
  // startMoney, gems and the listener stay as they are, and no listener is told of the reset.
  money = killMoney = comboCount = gemsEarned = comboBonus = leakedCount = moneySpent = displayedMoney = leakDamage = 0;
  sinceKill = 0.0f;
}

void KpWallet::rollDisplayedMoney() {
  if (displayedMoney == money) return;
  const long long gap = static_cast<long long>(money) - displayedMoney;
  // Example: money 10 and shown 3 give a gap of 7, which steps 4 to reach 7, then 1 each call to
  // 8, 9 and 10.
  const int step = std::llabs(gap) >= 4 ? 4 : 1;
  displayedMoney = AddClamped(displayedMoney, gap > 0 ? step : -step);
  moneyChanged();
}

void KpWallet::advanceComboClock(float realSeconds) {
  sinceKill += realSeconds;
  if (sinceKill > comboWindow) {
    sinceKill = 0.0f;
    closeCombo();
  }
}

LevelResult& KpWallet::getResult(float life, int mode, LevelResult& out) const {
  out.kills = killMoney;
  out.combo = comboBonus;
  // Example: a life of 0.75 gives 75; any fraction left over is cut off.
  out.healthBonus = TruncateToInt(life * 100.0f);
  out.stars = 0;
  out.gems = 0;
  out.mode = mode;
  return out;
}

void KpWallet::closeCombo() {
  // A lone kill pays nothing; 3 kills pay 3 x 1.3 + 0.5 = 4.4, which gives 4.
  if (comboCount > 1) {
    const int bonus = ComboBonus(comboCount);
    comboBonus = AddClamped(comboBonus, bonus);
    money = AddClamped(money, bonus);
  }
  comboCount = 0;
}

void KpWallet::moneyChanged() {
  if (listener_) listener_->onMoneyChanged(displayedMoney);
}

void KpWallet::gemsChanged() {
  if (listener_) listener_->onGemsChanged(gems);
}
