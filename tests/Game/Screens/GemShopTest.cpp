// The gem shop as a player meets it: every pack priced from the catalogue,
// an offer shrinking under the mouse, a purchase that this build's store
// turns down at once with a word and no charge, and the way back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Purchase/Product.h"
#include "Core/Purchase/ProductNames.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUDBuyGemScreen.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/MenuScenario.h"

namespace {

using testing_support::DesignPoint;

constexpr int kGems = 250;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

base::WString Shown(const HUDWindow& window, const char16_t* anchor) {
  for (const auto& [name, text] : window.texts)
    if (name == anchor) return text;
  return u"<none>";
}

DesignPoint Middle(const KpFrameEntry& frame) { return {frame.x + frame.width / 2.0f, frame.y + frame.height / 2.0f}; }

class GemShopTest : public screens_test::MenuScenario {
 protected:
  // A named player with some gems, on the episodes.
  void SetUp() override {
    MenuScenario::SetUp();
    map().profile->createProfile(u"Mira");
    map().profile->setGems(kGems);
    map().setWalletGems(kGems);
    ClickThroughTheLogos();
    ClickListButton(*Top<HUDMainMenu>(), u"play");
    Play(kFrameTime);
    ASSERT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  }

  // The episodes' workshop, then its ember button.
  HUDBuyGemScreen* OpenFromTheWorkshop() {
    ClickNamed(*Top<HUDEpisodeSelectIOS>(), u"shop");
    const HUDShopWindow* workshop = Top<HUDShopWindow>();
    if (!workshop) return nullptr;
    ClickNamed(*workshop, u"gem_shop");
    return Top<HUDBuyGemScreen>();
  }
};

TEST_F(GemShopTest, APlayerSeesThePricesIsToldNoEmbersAreSoldAndGoesBackThroughTheWorkshop) {
  HUDBuyGemScreen* shop = OpenFromTheWorkshop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(map().screenState, kScreenGemShop);
  ASSERT_EQ(shop->items.size(), 5u);
  const std::vector<base::WString> prices = {u"$0.99", u"$2.99", u"$4.99", u"$9.99", u"$19.99"};
  for (std::size_t n = 0; n < prices.size(); ++n) {
    EXPECT_EQ(shop->items[n]->productName(), purchase::kGemPackProductNames[n]);
    EXPECT_EQ(shop->items[n]->priceText(), prices[n]);
    EXPECT_NE(shop->items[n]->price->image, nullptr) << "the picture of pack " << n;
  }
  EXPECT_EQ(Shown(*shop, u"caption"), Text(u"gemShopTitle"));
  EXPECT_EQ(Shown(*shop, u"caption_gems"), u"You have 250 embers");

  // The mouse over the third pack shrinks it, and only it.
  GemShopItem& third = *shop->items[2];
  Hover(Middle(*third.plate));
  Play(0.25f);
  EXPECT_EQ(third.scale, GemShopItem::kHoveredScale);
  EXPECT_EQ(shop->items[1]->scale, 1.0f);
  SaveWindow("gem_shop.png");

  // A pack bought: the store of this build says no on its next turn.
  const std::string savedProfile = userFolder_.ReadFile(testing_support::kProfilePath);
  const GemShopItem& second = *shop->items[1];
  Click(Middle(*second.plate));
  Play(kFrameTime);
  const HUDModalMessage* closed = Top<HUDModalMessage>();
  ASSERT_NE(closed, nullptr) << "the player hears that nothing was bought";
  EXPECT_EQ(map().screenState, kScreenModalMessage);
  EXPECT_EQ(Shown(*closed, u"caption"), Text(u"gemShopClosedTitle"));
  EXPECT_EQ(Shown(*closed, u"message"), Text(u"gemShopClosedText"));
  EXPECT_FALSE(second.product->busy);
  EXPECT_EQ(map().wallet->gems, kGems);
  EXPECT_EQ(map().wallet->gemsEarned, 0);
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), savedProfile);
  Play(0.5f);
  SaveWindow("gem_shop_closed.png");

  ClickListButton(*closed, closed->buttonList.back()->name.c_str());
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenGemShop);
  ASSERT_EQ(Top<HUDBuyGemScreen>(), shop);

  // The count follows the wallet while the shop is open.
  map().wallet->gems = 400;
  Play(kFrameTime);
  EXPECT_EQ(Shown(*shop, u"caption_gems"), u"You have 400 embers");

  const KpButtonFrame* back = shop->findButton(u"back_in");
  ASSERT_NE(back, nullptr);
  Click(Middle(*back));
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  const HUDShopWindow* workshop = Top<HUDShopWindow>();
  ASSERT_NE(workshop, nullptr);
  ClickNamed(*workshop, u"back_ac");
  EXPECT_EQ(map().screenState, kScreenEpisodes);
  EXPECT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  EXPECT_EQ(hud().windows.size(), 1u);
}

// The plates' rims and what lies under a hidden button buy nothing; a pack
// answers before a window button under the same point.
TEST_F(GemShopTest, OnlyThePlatesMiddlesBuy) {
  HUDBuyGemScreen* shop = OpenFromTheWorkshop();
  ASSERT_NE(shop, nullptr);
  const KpFrameEntry& plate = *shop->items[0]->plate;
  const float left = plate.x, top = plate.y, right = plate.x + plate.width, bottom = plate.y + plate.height;
  const float midX = left + plate.width / 2.0f, midY = top + plate.height / 2.0f;
  struct Point {
    const char* where;
    float x, y;
    const char16_t* answer;
  };
  const Point points[] = {
      {"49 inside the left edge", left + 49.0f, midY, u""},
      {"50 inside the left edge", left + 50.0f, midY, u"buy_50_cr"},
      {"51 inside the right edge", right - 51.0f, midY, u"buy_50_cr"},
      {"50 inside the right edge", right - 50.0f, midY, u""},
      {"50 inside the top edge", midX, top + 50.0f, u"buy_50_cr"},
      {"50 inside the bottom edge", midX, bottom - 50.0f, u""},
  };
  for (const Point& point : points) {
    SCOPED_TRACE(point.where);
    EXPECT_EQ(shop->click(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)), point.answer);
  }

  // The layout's own plate button lies under every point of the offer.
  ASSERT_NE(shop->findButton(u"b_01_in"), nullptr);
  EXPECT_FALSE(shop->findButton(u"b_01_in")->visible);
  shop->findButton(u"b_01_in")->visible = true;
  EXPECT_EQ(shop->click(static_cast<std::int32_t>(midX), static_cast<std::int32_t>(midY)), u"buy_50_cr");

  // The offers wall is switched off in this build's features.
  const KpButtonFrame* offersWall = shop->findButton(u"offers_wall");
  ASSERT_NE(offersWall, nullptr);
  EXPECT_FALSE(offersWall->visible);
  const DesignPoint wall = Middle(*offersWall);
  EXPECT_EQ(shop->click(static_cast<std::int32_t>(wall.x), static_cast<std::int32_t>(wall.y)), u"");
}

}  // namespace
