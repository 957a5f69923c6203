/*
 * Checks the wallet's money, gems and kill combos through its public fields and calls. Kills feed
 * a combo that advanceComboClock closes after a quiet stretch, paying a bonus on top of the kill
 * money. rollDisplayedMoney walks the displayed figure toward the real one and reports each step
 * to a listener, and gem changes are reported the same way. The other tests cover reset, filling a
 * LevelResult and amounts at the int limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "Game/Data/LevelResult.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/CaseNames.h"

namespace {

// Keeps every value the wallet reports, in order, so a test can compare the whole sequence of
// notifications.
class RecordingListener : public WalletListener {
 public:
  void onMoneyChanged(int displayedMoney) override { shownMoney.push_back(displayedMoney); }
  void onGemsChanged(int gems) override { storedGems.push_back(gems); }

  std::vector<int> shownMoney;
  std::vector<int> storedGems;
};

// Kills at the given times (seconds, each with the wallet's update run up
// to it in frames of 0.1 s), then a quiet stretch.
struct ComboCase {
  const char* name;
  std::vector<float> killTimes;
  // The open combo's count after the last kill, before the quiet frames run; bonus is what closing
  // it pays.
  int countBeforeQuiet;
  int bonus;
};

void PrintTo(const ComboCase& c, std::ostream* out) { *out << c.name; }

class WalletComboTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(WalletComboTest, AQuietSecondClosesTheComboAndPaysItsBonus) {
  const ComboCase& c = GetParam();
  KpWallet wallet;
  float now = 0.0f;
  for (float kill : c.killTimes) {
    // Half a frame of slack keeps float drift in now from adding a frame: for a kill at 0.2, now
    // is about 0.2 after two frames, 0.25 is not below 0.2, and the kill lands there.
    while (now + 0.05f < kill) {
      wallet.advanceComboClock(0.1f);
      now += 0.1f;
    }
    wallet.onKill(5, 10.0f, 20.0f);
  }
  EXPECT_EQ(wallet.comboCount, c.countBeforeQuiet);
  for (int frame = 0; frame < 12; ++frame) wallet.advanceComboClock(0.1f);
  EXPECT_EQ(wallet.comboCount, 0);
  EXPECT_EQ(wallet.comboBonus, c.bonus);
  const int kills = static_cast<int>(c.killTimes.size());
  // Kill money holds only the 5 per kill; money adds the bonus as well, so two kills give 10 + 3 =
  // 13.
  EXPECT_EQ(wallet.killMoney, 5 * kills);
  EXPECT_EQ(wallet.money, 5 * kills + c.bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalletComboTest,
    ::testing::Values(ComboCase{"OneKillPaysNoCombo", {0.0f}, 1, 0}, ComboCase{"TwoKillsPayThree", {0.0f, 0.2f}, 2, 3},
                      ComboCase{"ThreeKillsPayFour", {0.0f, 0.5f, 0.9f}, 3, 4},
                      ComboCase{"FiveKillsPaySeven", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, 5, 7},
                      ComboCase{
                          "TenKillsPayThirteen", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}, 10, 13}),
    testing_support::RowName());

TEST(WalletTest, TheDisplayedMoneyRunsTowardTheMoney) {
  RecordingListener listener;
  KpWallet wallet(&listener);
  wallet.money = 100;
  wallet.displayedMoney = 93;
  // From 93 the first roll jumps to 97, then each roll moves one; the fifth roll finds the two
  // equal and reports nothing, hence four values.
  for (int frame = 0; frame < 5; ++frame) wallet.rollDisplayedMoney();
  EXPECT_EQ(listener.shownMoney, (std::vector<int>{97, 98, 99, 100}));

  // Spending more than the balance still goes through and leaves money negative; the displayed
  // figure follows it down.
  wallet.spendMoney(110);
  EXPECT_EQ(wallet.money, -10) << "callers test the balance";
  EXPECT_EQ(wallet.moneySpent, 110);
  for (int frame = 0; frame < 40; ++frame) wallet.rollDisplayedMoney();
  EXPECT_EQ(wallet.displayedMoney, -10);
}

TEST(WalletTest, GemChangesReachTheListenerEvenWhenNothingIsSpent) {
  RecordingListener listener;
  KpWallet wallet(&listener);
  wallet.addGems(5);
  EXPECT_EQ(wallet.gems, 5);
  EXPECT_EQ(wallet.gemsEarned, 5);
  wallet.addGems(2);
  // Seven gems cannot cover 10, so nothing is spent, yet the listener still hears 7.
  wallet.spendGems(10);
  EXPECT_EQ(wallet.gems, 7);
  wallet.spendGems(7);
  EXPECT_EQ(wallet.gems, 0);
  EXPECT_EQ(listener.storedGems, (std::vector<int>{5, 7, 7, 0}));
}

// A new play starts its combos afresh; the gems are the player's.
TEST(WalletTest, ResetClearsTheLevelAndTheComboClockButKeepsGems) {
  KpWallet wallet;
  wallet.addGems(9);
  wallet.addMoney(50);
  wallet.onKill(4, 0.0f, 0.0f);
  wallet.onKill(4, 0.0f, 0.0f);
  wallet.spendMoney(20);
  wallet.advanceComboClock(0.3f);
  wallet.leakDamage = 3;
  wallet.leakedCount = 1;
  wallet.startMoney = 50;
  wallet.reset();
  EXPECT_EQ(wallet.money, 0);
  EXPECT_EQ(wallet.displayedMoney, 0);
  EXPECT_EQ(wallet.killMoney, 0);
  EXPECT_EQ(wallet.comboCount, 0);
  EXPECT_EQ(wallet.comboBonus, 0);
  EXPECT_EQ(wallet.moneySpent, 0);
  EXPECT_EQ(wallet.gemsEarned, 0);
  EXPECT_EQ(wallet.leakDamage, 0);
  EXPECT_EQ(wallet.leakedCount, 0);
  EXPECT_EQ(wallet.gems, 9);
  EXPECT_EQ(wallet.sinceKill, 0.0f);
}

TEST(WalletTest, TheResultCountsKillsCombosAndLifeLeft) {
  KpWallet wallet;
  wallet.onKill(30, 0.0f, 0.0f);
  wallet.onKill(12, 0.0f, 0.0f);
  wallet.advanceComboClock(1.5f);
  LevelResult result;
  result.stars = 3;
  result.gems = 4;
  result.high = 999;
  EXPECT_EQ(&wallet.getResult(12.5f, 2, result), &result);
  // kills is the sum of the amounts, 30 + 12, not the number of kills; combo matches the bonus of
  // 3 that a two-kill combo pays in the table above.
  EXPECT_EQ(result.kills, 42);
  EXPECT_EQ(result.combo, 3);
  // The health bonus is 100 per point of life here: 12.5 gives 1250, and 0 gives 0 below.
  EXPECT_EQ(result.healthBonus, 1250);
  EXPECT_EQ(result.stars, 0);
  EXPECT_EQ(result.gems, 0);
  EXPECT_EQ(result.high, 999) << "the best score is the result window's";
  EXPECT_EQ(result.mode, 2);
  EXPECT_EQ(wallet.getResult(0.0f, 3, result).healthBonus, 0);
}

TEST(WalletTest, HugeAmountsStayInRange) {
  KpWallet wallet;
  wallet.addMoney(INT_MAX);
  wallet.onKill(INT_MAX, 0.0f, 0.0f);
  EXPECT_EQ(wallet.money, INT_MAX);
  // A spend of INT_MIN leaves money at INT_MAX; negating INT_MIN would not fit in an int.
  wallet.spendMoney(INT_MIN);
  EXPECT_EQ(wallet.money, INT_MAX);
  wallet.addGems(INT_MAX);
  wallet.addGems(1);
  EXPECT_EQ(wallet.gems, INT_MAX);
}

}  // namespace
