// Progress the player's folder cannot take, bought in the Workshop: the
// player is told once, over the shop, where and why it was not saved; the
// shop goes on selling and the next save tries again. The file on the disk
// keeps what was last saved, byte for byte. That a failure after a save that
// went through is told again is the player profile's own test.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Game/Screens/ShopBuyButton.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FolderInTrouble.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WindowPicture.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FolderInTrouble;
using testing_support::FolderTrouble;

constexpr int kWicks = 1;
constexpr int kCannons = 2;

struct SaveTrouble {
  const char* name;
  FolderTrouble trouble;
  // What the message says of the cause.
  const char16_t* says;
};

void PrintTo(const SaveTrouble& c, std::ostream* out) { *out << c.name; }

class SaveFailureTest : public DialogScenario, public ::testing::WithParamInterface<SaveTrouble> {
 protected:
  // A named player with 30 embers, who has lit the first two roads: the
  // Workshop sells the wick and cannon lines, whose steps cost 5, 10 and 20.
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    Replace(profile, "currentProfile=\"p\"><Profile name=\"p\"",
            "currentProfile=\"Mira\"><Profile name=\"Player01234567890123456789\"/><Profile name=\"Mira\"");
    Replace(profile, "<gems amount=\"0\"/>", "<gems amount=\"30\"/>");
    Replace(profile, "<levels/>",
            "<levels><level n=\"0\" episode=\"0\" mode=\"0\" stars=\"3\"/>"
            "<level n=\"1\" episode=\"0\" mode=\"0\" stars=\"3\"/></levels>");
    return profile;
  }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  }

  fs::path UserFolder() const { return (userFolder_.Path() / testing_support::kProfilePath).parent_path(); }
  std::string Stored(const fs::path& folder) const {
    return userFolder_.ReadFile(fs::relative(folder / "profiles.xml", userFolder_.Path()).string());
  }

  // Bought through the plate's button.
  void Buy(int plate) {
    HUDShopWindow* shop = Top<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    Click(screens_test::BuyButton(*shop, *shop->plates.at(static_cast<std::size_t>(plate))));
    Play(kFrameTime);
  }
  int Level(int upgrade) { return map().profile->getStoredUpgradeLevel(upgrade); }
  int Gems() { return map().wallet->gems; }
};

// The purchases of the Workshop after each other: what the folder cannot
// take is told once, and is saved with the first purchase the folder takes.
TEST_P(SaveFailureTest, IsToldOnceOverTheShopWhichGoesOnAndTheNextSaveTriesAgain) {
  const SaveTrouble& c = GetParam();
  RecordLog();
  ClickThroughTheLogos();
  Play(kFrameTime);
  ClickListButton(*Top<HUDMainMenu>(), u"shop");
  Play(kFrameTime);
  ASSERT_NE(Top<HUDShopWindow>(), nullptr);
  const std::string before = Stored(UserFolder());
  std::optional<testing_support::WindowPicture> told;
  {
    const FolderInTrouble trouble(UserFolder(), c.trouble);
    if (!trouble.holds()) GTEST_SKIP() << "this process writes into read-only folders and cannot give that up";
    Buy(0);
    EXPECT_EQ(Level(kWicks), 0);
    EXPECT_EQ(Gems(), 25);
    Play(kSettleSeconds);
    const TMessageBox* message = TopDialog<TMessageBox>();
    ASSERT_NE(message, nullptr) << "the player is told";
    const base::WString folder = base::ToWide(UserFolder().string(), base::kEncodingUtf8);
    const base::WString shown = ShownTextHolding(*message->GetLayer(), folder);
    EXPECT_NE(shown.find(c.says), base::WString::npos) << base::ToNarrow(shown, base::kEncodingUtf8);
    EXPECT_NE(shown.find(u"Play goes on"), base::WString::npos) << base::ToNarrow(shown, base::kEncodingUtf8);
    // Kept once the folder takes files again: a full disk would not take the picture.
    told = testing_support::CaptureGameWindow(game());
    ClickAt(At(*message->firstButton()));
    EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
    EXPECT_EQ(map().screenState, kScreenUpgradeShop) << "the shop is as it was";

    Buy(1);
    EXPECT_EQ(Level(kCannons), 0) << "the shop sells on";
    EXPECT_EQ(TopDialog<TMessageBox>(), nullptr) << "told once";
    EXPECT_EQ(Stored(trouble.Contents()), before) << "nothing was written";
  }
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / (std::string("save_failed_") + c.name + ".png"), told->pixels,
                                       told->width, told->height));
  EXPECT_TRUE(Logged(u"Profiles cannot be saved to"));

  Buy(0);
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
  const std::string saved = Stored(UserFolder());
  EXPECT_NE(saved.find("<gems amount=\"10\"/>"), std::string::npos) << "what was bought meanwhile is saved now";
  EXPECT_NE(saved.find("<upgrade id=\"2\" level=\"0\"/>"), std::string::npos) << saved;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Troubles, SaveFailureTest,
    ::testing::Values(SaveTrouble{"DiskFull", FolderTrouble::kFull, u"there is no room left in"},
                      SaveTrouble{"ReadOnlyFolder", FolderTrouble::kReadOnly, u"is read-only"},
                      SaveTrouble{"FolderIsAFile", FolderTrouble::kNotAFolder, u"is not a folder"}),
    testing_support::RowName());
// clang-format on

}  // namespace
}  // namespace dialog_test
