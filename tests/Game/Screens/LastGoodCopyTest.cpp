// A warden's purchases are saved, each keeping the file it replaced as the
// last good copy, by a second name for it or, on a folder that holds none,
// by a copy. When the list is then cut short, cannot be read, or a folder
// stands under its name, the next start goes on from that copy: the player
// is told over the first main menu, and the warden keeps the embers and the
// upgrades bought.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/TMessageBox.h"
#include "tests/Game/Screens/WorkshopSaveScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/HardLinksRefused.h"
#include "tests/Support/PermissionsEnforced.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

struct StandingInTheWay {
  const char* name;
  // The player's folder holds no second names for a file.
  bool linksRefused;
  // Makes the saved list into what the next start finds.
  std::function<void(const fs::path& profiles)> damage;
};

void PrintTo(const StandingInTheWay& c, std::ostream* out) { *out << c.name; }

class LastGoodCopyTest : public WorkshopSaveScenario, public ::testing::WithParamInterface<StandingInTheWay> {};

TEST_P(LastGoodCopyTest, TheNextStartGoesOnFromTheFileTheLastSaveReplaced) {
  const StandingInTheWay& c = GetParam();
  std::optional<testing_support::HardLinksRefused> refused;
  if (c.linksRefused) refused.emplace();
  FromTheLogosToTheShop();
  Buy(0);
  Buy(1);
  EXPECT_EQ(Gems(), 20);
  EXPECT_EQ(Told(), u"") << "saved, and the last good copy kept, without a word";
  const fs::path copy = UserFolder() / "profiles.xml.bak";
  ASSERT_TRUE(fs::is_regular_file(copy));
  EXPECT_NE(Stored(UserFolder()).find("<gems amount=\"20\"/>"), std::string::npos);
  if (c.linksRefused) {
    EXPECT_EQ(fs::hard_link_count(copy), 1u) << "a copy";
  }

  const fs::path profiles = UserFolder() / "profiles.xml";
  bool readsPastPermissions = false;
  {
    // A player is bound by the file's permissions, as this test may not be.
    const testing_support::PermissionsEnforced enforced;
    RestartGame([&] {
      c.damage(profiles);
      readsPastPermissions = fs::is_regular_file(profiles) && std::ifstream(profiles).is_open() &&
                             (fs::status(profiles).permissions() & fs::perms::owner_read) == fs::perms::none;
    });
  }
  if (readsPastPermissions) GTEST_SKIP() << "this process reads files without read permission and cannot give that up";
  Deliver(8);
  ClickThroughTheLogos();
  const base::WString shown = Told();
  EXPECT_NE(shown.find(u"goes on from its last good copy: the latest progress may be missing"), base::WString::npos)
      << base::ToNarrow(shown, base::kEncodingUtf8);
  const fs::path kept = UserFolder() / "profiles.xml.corrupt";
  EXPECT_NE(shown.find(u"The old list is kept as " + base::ToWide(kept.string(), base::kEncodingUtf8)),
            base::WString::npos);
  EXPECT_TRUE(fs::exists(kept)) << "kept aside, not lost";
  SaveWindow(std::string("last_good_copy_") + c.name + ".png");

  ASSERT_NE(TopDialog<TMessageBox>(), nullptr) << "the player is told";
  ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
  const HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->texts.at(0).second, Text(u"greet_1") + u"Mira" + Text(u"greet_2")) << "the warden is kept";
  OpenTheShop();
  // The game saved the list once more as it closed, so the last good copy
  // is the list as the last purchase left it.
  EXPECT_EQ(Gems(), 20) << "the embers the last good copy holds";
  EXPECT_EQ(Level(kWicks), 0) << "and the upgrades";
  EXPECT_EQ(Level(kCannons), 0);
  Buy(0);
  EXPECT_EQ(Told(), u"");
  EXPECT_LT(Gems(), 20);
  EXPECT_NE(Stored(UserFolder()).find("<gems amount=\"" + std::to_string(Gems()) + "\"/>"), std::string::npos)
      << "saved whole again";
}

void CutShort(const fs::path& profiles) { fs::resize_file(profiles, fs::file_size(profiles) / 2); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Saves, LastGoodCopyTest,
    ::testing::Values(
        StandingInTheWay{"CutOnAFolderWithoutSecondNames", true, CutShort},
        StandingInTheWay{"Unreadable", false,
                         [](const fs::path& p) { fs::permissions(p, fs::perms::none); }},
        StandingInTheWay{"AFolderInItsPlace", true,
                         [](const fs::path& p) {
                           fs::remove(p);
                           fs::create_directory(p);
                         }}),
    testing_support::RowName());
// clang-format on

class LastGoodCopyNotAFileTest : public WorkshopSaveScenario {
 protected:
  void SetUp() override {
    fs::create_directories(UserFolder() / "profiles.xml.bak");
    WorkshopSaveScenario::SetUp();
  }
};

// Nothing would mend a damaged list: the player is told where and why, once,
// as the game's first save, once the first main menu shows, goes through,
// and the purchases are saved all the same.
TEST_F(LastGoodCopyNotAFileTest, IsToldOnceAndThePurchasesAreSaved) {
  const fs::path copy = UserFolder() / "profiles.xml.bak";
  ClickThroughTheLogos();
  PlayUntilTheFilesAreChecked();
  const base::WString shown = Told();
  EXPECT_NE(
      shown.find(u"could not be kept as " + base::ToWide(copy.string(), base::kEncodingUtf8) + u": it is not a file"),
      base::WString::npos)
      << base::ToNarrow(shown, base::kEncodingUtf8);
  SaveWindow("last_good_copy_not_a_file.png");
  ASSERT_NE(TopDialog<TMessageBox>(), nullptr) << "the player is told";
  ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
  OpenTheShop();
  Buy(0);
  EXPECT_EQ(Told(), u"") << "told once";
  EXPECT_NE(Stored(UserFolder()).find("<gems amount=\"25\"/>"), std::string::npos) << "saved";
  EXPECT_TRUE(fs::is_directory(copy)) << "left as it is";
}

}  // namespace
}  // namespace dialog_test
