#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/ShopBuyButton.h"

namespace dialog_test {

inline void Replace(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

// A named player, Mira, buys in the Workshop, whose every purchase saves.
class WorkshopSaveScenario : public DialogScenario {
 protected:
  static constexpr int kWicks = 1;
  static constexpr int kCannons = 2;

  // Mira with the embers given, who has lit the first two roads: the
  // Workshop sells the wick and cannon lines, whose steps cost 5, 10 and 20.
  static std::string MirasProfile(int embers) {
    std::string profile = testing_support::FullProfile();
    Replace(profile, "currentProfile=\"p\"><Profile name=\"p\"",
            "currentProfile=\"Mira\"><Profile name=\"Player01234567890123456789\"/><Profile name=\"Mira\"");
    Replace(profile, "<gems amount=\"0\"/>", "<gems amount=\"" + std::to_string(embers) + "\"/>");
    Replace(profile, "<levels/>",
            "<levels><level n=\"0\" episode=\"0\" mode=\"0\" stars=\"3\"/>"
            "<level n=\"1\" episode=\"0\" mode=\"0\" stars=\"3\"/></levels>");
    return profile;
  }
  std::string StartProfile() const override { return MirasProfile(30); }

  std::filesystem::path UserFolder() const {
    return (userFolder_.Path() / testing_support::kProfilePath).parent_path();
  }
  std::string Stored(const std::filesystem::path& folder) const {
    return userFolder_.ReadFile(std::filesystem::relative(folder / "profiles.xml", userFolder_.Path()).string());
  }

  // From the main menu, with nothing to tell over it.
  void OpenTheShop() {
    ASSERT_EQ(TopDialog<TMessageBox>(), nullptr) << "nothing to tell";
    ASSERT_NE(Top<HUDMainMenu>(), nullptr);
    ClickListButton(*Top<HUDMainMenu>(), u"shop");
    Play(kFrameTime);
    ASSERT_NE(Top<HUDShopWindow>(), nullptr);
  }
  void FromTheLogosToTheShop() {
    ClickThroughTheLogos();
    Play(kFrameTime);
    OpenTheShop();
  }
  // Bought through the plate's button.
  void Buy(int plate) {
    HUDShopWindow* shop = Top<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    Click(testing_support::BuyButton(*shop, *shop->plates.at(static_cast<std::size_t>(plate))));
    Play(kFrameTime);
  }
  int Level(int upgrade) { return map().profile->getStoredUpgradeLevel(upgrade); }
  int Gems() { return map().wallet->gems; }
  // The message on top, with the text that names the player's folder; empty
  // when none shows.
  base::WString Told() {
    Play(kSettleSeconds);
    const TMessageBox* message = TopDialog<TMessageBox>();
    if (!message) return {};
    return ShownTextHolding(*message->GetLayer(), base::ToWide(UserFolder().string(), base::kEncodingUtf8));
  }
};

}  // namespace dialog_test
