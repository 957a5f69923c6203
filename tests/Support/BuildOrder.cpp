/*
 * Holds the campaign's design build orders and replays them against a LevelRun.
 * CampaignBuildOrders builds its table once, on the first call, and returns the same static vector
 * after that. Each row names the level, its mode (1 normal, 3 hardcore), episode and level, then
 * the steps made with Build, Up, Buy, Gift and EmberGift. A BuildOrderPlayer walks one row's
 * steps: play is called between frames, takes every step that is due and paid for, and returns at
 * the first that must wait, so the next call resumes there. Steps go through a caller's taker when
 * one is given and through TakeStep otherwise.
 */
#include "tests/Support/BuildOrder.h"

#include <algorithm>

#include "Game/Map/KpMap.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/LevelRun.h"

namespace testing_support {

// The orders of the campaign's design, which the levels were balanced with,
// a row per level: its name, mode, episode and level, then the steps.
const std::vector<CampaignBuildOrder>& CampaignBuildOrders() {
  // clang-format off
  static const std::vector<CampaignBuildOrder> orders = {
      {"Normal_1_1", 1, 0, 0,
       {Build(0, 10000), Build(2, 10000, 1), Gift(70, 1), Gift(110, 2), Buy(4, 2), Build(4, 10000, 2), Gift(60, 3),
        Up(2, 10001, 3), EmberGift(10, 3), Build(3, 10000), Up(0, 10001), Up(4, 10001)}},
      {"Normal_1_2", 1, 0, 1,
       {Build(1, 10000), Build(2, 20000), Build(0, 10000), Up(1, 10001), Up(2, 20001), Build(4, 20000), Up(0, 10001),
        Build(5, 10000), Up(4, 20001), Build(6, 10000), Up(5, 10001)}},
      {"Normal_1_3", 1, 0, 2,
       {Build(2, 10000), Build(4, 20000), Build(5, 40000), Build(6, 10000), Up(2, 10001), Up(4, 20001), Build(0, 10000),
        Up(6, 10001), Up(2, 10002), Build(3, 20000), Buy(8), Build(8, 20000), Up(6, 10002), Up(8, 20001),
        Up(0, 10001)}},
      {"Normal_1_4", 1, 0, 3,
       {Build(3, 30000), Build(4, 10000), Build(1, 20000), Up(3, 30001), Build(0, 40000), Up(4, 10001), Up(1, 20001),
        Build(6, 30000), Buy(7), Build(7, 10000), Up(1, 20002), Up(4, 10002), Up(6, 30001), Up(7, 10001),
        Build(2, 20000), Up(2, 20001), Up(7, 10002)}},
      {"Normal_1_5", 1, 0, 4,
       {Build(2, 30000), Build(1, 10000), Build(5, 20000), Up(2, 30001), Build(3, 40000), Up(1, 10001), Up(5, 20001),
        Build(6, 20000), Up(2, 30002), Build(7, 10000), Up(6, 20001), Up(1, 10002), Up(3, 40001), Up(7, 10001),
        Up(5, 20002), Up(6, 20002), Up(5, 20100), Up(1, 10100), Build(0, 30000), Up(7, 10002), Up(0, 30001)}},
      {"Normal_2_1", 1, 1, 0,
       {Build(7, 30000), Build(6, 10000), Build(3, 20000), Up(7, 30001), Up(6, 10001), Build(0, 40000), Up(3, 20001),
        Up(7, 30002), Up(0, 40001), Up(0, 40002), Up(0, 40200), Up(6, 10002), Build(4, 30000), Up(3, 20002),
        Up(4, 30001), Build(2, 10000), Up(6, 10100), Up(2, 10001), Up(4, 30002), Up(2, 10002)}},
      {"Normal_2_2", 1, 1, 1,
       {Build(2, 30000), Build(5, 10000), Build(6, 20000), Up(2, 30001), Build(3, 10000), Build(4, 40000), Up(5, 10001),
        Up(6, 20001), Up(2, 30002), Up(3, 10001), Up(5, 10002), Up(6, 20002), Up(5, 10200), Build(0, 20000),
        Build(1, 20000), Up(3, 10002), Up(0, 20001), Up(1, 20001), Up(4, 40001), Up(3, 10100)}},
      {"Normal_2_3", 1, 1, 2,
       {Build(5, 30000), Build(3, 10000), Build(4, 20000), Up(5, 30001), Build(0, 10000), Build(2, 20000), Up(3, 10001),
        Up(4, 20001), Up(5, 30002), Build(6, 40000), Up(0, 10001), Up(2, 20001), Up(3, 10002), Up(4, 20002),
        Up(4, 20200), Buy(7), Build(7, 30000), Up(7, 30001), Up(0, 10002), Up(6, 40001), Up(3, 10100), Up(2, 20002),
        Up(7, 30002)}},
      {"Normal_2_4", 1, 1, 3,
       {Build(4, 10000), Build(2, 30000), Build(5, 10000), Up(4, 10001), Build(1, 20000), Up(2, 30001), Up(5, 10001),
        Up(4, 10002), Up(1, 20001), Up(5, 10002), Build(3, 40000), Up(4, 10100), Up(2, 30002), Up(2, 30100), Buy(7),
        Build(7, 10000), Up(7, 10001), Up(5, 10100), Up(7, 10002), Build(6, 20000), Up(6, 20001), Up(1, 20002)}},
      {"Normal_2_5", 1, 1, 4,
       {Build(5, 30000), Build(4, 10000), Build(6, 20000), Up(5, 30001), Build(7, 10000), Up(4, 10001), Up(6, 20001),
        Up(5, 30002), Build(1, 40000), Up(7, 10001), Up(4, 10002), Up(6, 20002), Up(5, 30200), Up(7, 10002),
        Build(2, 10000), Build(0, 20000), Up(2, 10001), Up(7, 10100), Up(0, 20001), Up(4, 10100), Up(2, 10002),
        Up(6, 20200), Buy(8), Build(8, 30000), Up(8, 30001), Up(1, 40001), Up(0, 20002), Up(8, 30002)}},
      {"Hardcore_1_1", 3, 0, 0,
       {Build(5, 40000), Build(2, 10000), Build(4, 20000), Build(6, 10000), Up(2, 10001), Up(4, 20001), Build(0, 10000),
        Up(5, 40001), Up(2, 10002), Up(6, 10001), Build(3, 20000), Up(4, 20002), Up(6, 10002), Buy(8), Build(8, 30000),
        Up(2, 10100), Up(4, 20100), Up(0, 10001), Up(8, 30001), Up(3, 20001), Up(6, 10100), Up(8, 30002), Up(0, 10002),
        Build(1, 10000)}},
      {"Hardcore_1_2", 3, 0, 1,
       {Build(2, 30000), Build(1, 10000), Build(5, 20000), Build(3, 40000), Build(6, 20000), Up(1, 10001), Up(2, 30001),
        Up(5, 20001), Up(6, 20001), Build(7, 10000), Up(1, 10002), Up(2, 30002), Up(5, 20002), Up(5, 20100),
        Up(6, 20002), Up(7, 10001), Up(2, 30100), Buy(8), Build(8, 10000), Up(8, 10001), Up(6, 20200), Up(1, 10100),
        Up(7, 10002), Build(0, 30000), Up(0, 30001), Up(8, 10002)}},
      {"Hardcore_2_1", 3, 1, 0,
       {Build(2, 30000), Build(5, 10000), Build(6, 20000), Build(4, 40000), Up(5, 10001), Up(5, 10002), Up(5, 10200),
        Build(3, 10000), Up(2, 30001), Up(6, 20001), Up(3, 10001), Up(3, 10002), Up(2, 30002), Up(6, 20002),
        Build(0, 20000), Build(1, 20000), Up(3, 10100), Up(0, 20001), Up(1, 20001), Up(6, 20100), Up(2, 30100),
        Up(0, 20002), Up(1, 20002)}},
      {"Hardcore_2_2", 3, 1, 1,
       {Build(5, 30000), Build(4, 10000), Build(6, 20000), Build(1, 40000), Up(4, 10001), Up(5, 30001), Up(6, 20001),
        Build(7, 10000), Up(4, 10002), Up(7, 10001), Up(5, 30002), Up(6, 20002), Up(7, 10002), Up(4, 10100),
        Build(2, 10000), Up(5, 30200), Build(0, 20000), Up(2, 10001), Up(6, 20100), Up(7, 10100), Up(0, 20001),
        Up(2, 10002), Buy(8), Build(8, 30000), Up(8, 30001), Up(1, 40001), Up(0, 20002), Up(8, 30002), Up(2, 10100)}},
  };
  // clang-format on
  return orders;
}

void BuildOrderPlayer::play() {
  // The loop ends once every step is taken or one is refused; refused_ holds an index, and index 0
  // still counts as set, so a refusal of the first step stops the order too.
  while (next_ < steps_.size() && !refused_) {
    const BuildStep& step = steps_[next_];
    // Steps on a spot given up are counted as passed and skipped, so stepsTaken still rises past
    // them.
    if (std::ranges::find(givenUp_, step.spot) != givenUp_.end()) {
      ++next_;
      continue;
    }
    // Returning without advancing means the same step is tried again on the next call, and every
    // step after it waits with it.
    if (level_.finishedGroups() < step.fromGroup) return;
    // A step waits while its price exceeds the money; the int money is compared as a float.
    if (nextStepPrice() > static_cast<float>(level_.money())) return;
    const StepTaking taking = take(step);
    // An underway step stays next and is offered again on the next call.
    if (taking == StepTaking::kUnderway) return;
    if (taking == StepTaking::kRefused) {
      // next_ is not advanced, so stepsTaken counts only the steps before the refused one.
      refused_ = next_;
      return;
    }
    ++next_;
  }
}

// What the menu asks for the step; 0 for what it does not offer, which the
// game then refuses.
float BuildOrderPlayer::priceOf(const BuildStep& step) const {
  // A build asks the price of the tower in step.value, an upgrade the price of that tier on the
  // spot, and a spot purchase the spot's price.
  switch (step.kind) {
    case BuildStep::kBuild: return level_.buildPrice(step.value);
    case BuildStep::kUpgrade: return level_.upgradePrice(step.spot, step.value);
    case BuildStep::kBuySpot: return static_cast<float>(level_.spotPrice(step.spot));
    case BuildStep::kGift:
    case BuildStep::kEmberGift:
    // Steps priced 0 never wait on the money while it is zero or more.
    case BuildStep::kSell: return 0.0f;
  }
  return 0.0f;
}

// The menu's prices follow the towers, which only the player changes, and
// the Workshop, which holds through a level: while a step waits for its
// money, the menu is asked again only when the money moves (a sale moves it
// too). Building the menu before every world step of a wait took a third of
// a level's play.
float BuildOrderPlayer::nextStepPrice() {
  const int money = level_.money();
  // The cached price is reused only for the same step index and the same money; for example,
  // waiting on step 3 at 120 money asks once, and asks again when the money becomes 125.
  if (!priced_ || priced_->step != next_ || priced_->money != money)
    priced_ = Priced{next_, money, priceOf(steps_[next_])};
  return priced_->price;
}

StepTaking BuildOrderPlayer::take(const BuildStep& step) {
  // When a taker is given it decides alone: TakeStep is not called, and the taker's answer is
  // returned as it is.
  if (taker_) return taker_(step);
  // Without a taker, a step is either taken at once or refused; it is never underway.
  return TakeStep(level_, step) ? StepTaking::kTaken : StepTaking::kRefused;
}

bool TakeStep(LevelRun& level, const BuildStep& step) {
  switch (step.kind) {
    // A build counts as taken when the run returns a tower; a null result is a refusal.
    case BuildStep::kBuild: return level.build(step.spot, step.value) != nullptr;
    case BuildStep::kUpgrade: return level.upgrade(step.spot, step.value);
    case BuildStep::kBuySpot: return level.buySpot(step.spot);
    case BuildStep::kSell: return level.sell(step.spot);
    // Gifts go straight into the map's wallet and always succeed, whatever the spot: Gift adds
    // money and EmberGift adds gems.
    case BuildStep::kGift: level.map().wallet->addMoney(step.value); return true;
    case BuildStep::kEmberGift: level.map().wallet->addGems(step.value); return true;
  }
  // Reached only for a kind that no case names, which counts as refused.
  return false;
}

}  // namespace testing_support
