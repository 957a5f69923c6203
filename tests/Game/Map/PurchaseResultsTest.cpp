// What the map does with the store's answers when a store sells: a gem pack
// is credited, shown and saved, the upgrade refund gives the gems back and
// shows the shop anew, and answers the map has no use for change nothing.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Purchase/Product.h"
#include "Core/Purchase/PurchaseListener.h"
#include "Core/Purchase/PurchaseResult.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Purchase/StoreBackend.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/WorldScenario.h"

namespace {

using purchase::PurchaseOutcome;

constexpr int kNormal = 1;
constexpr int kEpisodeWithAllSpells = 1;
constexpr int kLevelWithAllSpells = 1;
constexpr int kGems = 40;
// Its first two steps, bought, cost 5 and 10 gems.
constexpr int kWickUpgrade = 1;

// A store that gives every purchase the same answer on its next turn.
class AnsweringStore : public purchase::StoreBackend {
 public:
  explicit AnsweringStore(PurchaseOutcome answer) : answer_(answer) {}

  bool IsAvailable() override { return true; }
  void Buy(purchase::Product* product, purchase::PurchaseListener* listener) override {
    pending_.emplace_back(product, listener);
  }
  void RegisterProduct(purchase::Product*) override {}
  std::unique_ptr<purchase::ProductData> CreateProductData(const tinyxml2::XMLElement&) override { return nullptr; }
  void Update() override {
    for (const auto& [product, listener] : std::exchange(pending_, {})) {
      if (answer_ == purchase::kPurchaseCompleted) {
        listener->OnPurchaseCompleted(product);
      } else {
        listener->OnPurchaseFailed(product);
      }
    }
  }

 private:
  PurchaseOutcome answer_;
  std::vector<std::pair<purchase::Product*, purchase::PurchaseListener*>> pending_;
};

// The screen a purchase is made from; it counts how often it is told to
// show the wallet and the profile anew.
class RefreshCountingWindow : public HUDWindow {
 public:
  void refresh() override { ++refreshes; }
  int refreshes = 0;
};

// A player on a level that offers every spell, with some gems and the wick
// upgrade bought to its second step.
class PurchaseResultsTest : public testing_support::WorldScenario {
 protected:
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    const std::string unbought = "<upgrade id=\"1\" level=\"-1\"/>";
    profile.replace(profile.find(unbought), unbought.size(), "<upgrade id=\"1\" level=\"1\"/>");
    const std::string noGems = "<gems amount=\"0\"/>";
    profile.replace(profile.find(noGems), noGems.size(), "<gems amount=\"" + std::to_string(kGems) + "\"/>");
    return profile;
  }

  void SetUp() override {
    WorldScenario::SetUp();
    ASSERT_TRUE(level().loadCampaignLevel(kNormal, kEpisodeWithAllSpells, kLevelWithAllSpells));
    ASSERT_EQ(map().wallet->gems, kGems);
  }

  KpMap& map() { return level().map(); }

  // Buys the catalogue's product from a store with that answer and lets the
  // store answer.
  void Buy(const char16_t* name, PurchaseOutcome answer) {
    purchase::PurchaseSystem store(std::make_unique<AnsweringStore>(answer));
    store.LoadCatalogue(u"kp/inapp.xml");
    purchase::Product* product = store.FindProduct(name);
    ASSERT_NE(product, nullptr) << "the catalogue sells it";
    store.Buy(product, nullptr);
    store.Update();
  }
  std::string SavedProfile() { return userFolder_.ReadFile(testing_support::kProfilePath); }
};

TEST_F(PurchaseResultsTest, ABoughtGemPackIsEarnedShownAndSaved) {
  Buy(u"buy_150_cr", purchase::kPurchaseCompleted);
  EXPECT_EQ(map().wallet->gems, kGems + 335);
  EXPECT_EQ(map().wallet->gemsEarned, 335);
  EXPECT_EQ(map().profile->getGems(), kGems + 335);
  EXPECT_NE(SavedProfile().find("<gems amount=\"375\"/>"), std::string::npos) << SavedProfile();
  bool shown = false;
  for (const auto& [anchor, text] : map().hud->texts) shown = shown || (anchor == u"text/crystals" && text == u"375");
  EXPECT_TRUE(shown) << "the crystal counter shows the new gems";
}

TEST_F(PurchaseResultsTest, ABoughtUpgradeRefundGivesTheGemsBackAndShowsTheShopAnew) {
  auto window = std::make_unique<RefreshCountingWindow>();
  RefreshCountingWindow& shop = *window;
  map().hud->pushWindow(std::move(window));
  map().hud->update(0.0f);
  map().screenState = kScreenUpgradeShop;

  Buy(u"reset_premium_points", purchase::kPurchaseCompleted);
  EXPECT_EQ(map().wallet->gems, kGems + 5 + 10);
  EXPECT_EQ(map().profile->getStoredUpgradeLevel(kWickUpgrade), -1);
  EXPECT_EQ(shop.refreshes, 1);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
}

// Play waits for the play button, as after any pause.
TEST_F(PurchaseResultsTest, BoughtHealthRelightsTheHearthWithEverySpellReady) {
  HUD& hud = *map().hud;
  ASSERT_FALSE(hud.spellButtons.empty());
  for (const auto& button : hud.spellButtons) button->pressed = 1;
  // Life ran out and the player took the offer.
  map().life = 0.0f;
  map().gameSpeed = 0.0f;
  map().screenState = kScreenHealthPurchase;

  Buy(u"buy_health", purchase::kPurchaseCompleted);
  EXPECT_EQ(map().life, map().maxLife);
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  for (const auto& button : hud.spellButtons) EXPECT_FALSE(button->isRecharging()) << button->index;
}

// Each answer leaves the gems, the upgrades, the screen and the saved
// profile as they were.
struct UnusedAnswerCase {
  const char* name;
  const char16_t* product;
  PurchaseOutcome answer;
  // Answers from the catalogue's store; the others come as a broadcast.
  bool fromCatalogue;
};

void PrintTo(const UnusedAnswerCase& c, std::ostream* out) { *out << c.name; }

class UnusedAnswerTest : public PurchaseResultsTest, public ::testing::WithParamInterface<UnusedAnswerCase> {};

TEST_P(UnusedAnswerTest, ChangesNothing) {
  const UnusedAnswerCase& c = GetParam();
  const std::string saved = SavedProfile();
  const int state = map().screenState;
  const std::size_t windows = map().hud->windows.size() + map().hud->pendingWindows.size();
  if (c.fromCatalogue) {
    Buy(c.product, c.answer);
  } else {
    purchase::Product product;
    product.name = c.product;
    purchase::NotifyPurchaseResult({&product, c.answer});
  }
  EXPECT_EQ(map().wallet->gems, kGems);
  EXPECT_EQ(map().wallet->gemsEarned, 0);
  EXPECT_EQ(map().profile->getStoredUpgradeLevel(kWickUpgrade), 1);
  EXPECT_EQ(map().screenState, state);
  EXPECT_EQ(map().hud->windows.size() + map().hud->pendingWindows.size(), windows) << "nothing is shown";
  EXPECT_EQ(SavedProfile(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    StoreAnswers, UnusedAnswerTest,
    ::testing::Values(
        UnusedAnswerCase{"AGemPackFailedAwayFromTheGemShop", u"buy_500_cr", purchase::kPurchaseFailed, true},
        UnusedAnswerCase{"TheUpgradeRefundFailed", u"reset_premium_points", purchase::kPurchaseFailed, true},
        UnusedAnswerCase{"ABoostBought", u"extra_energy", purchase::kPurchaseCompleted, false},
        UnusedAnswerCase{"AnUnknownProductBought", u"buy_everything", purchase::kPurchaseCompleted, false}),
    testing_support::RowName());

}  // namespace
