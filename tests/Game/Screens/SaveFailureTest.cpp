// Progress bought in the Workshop, saved or not: what the player's folder
// cannot take is told once, over the shop, with where and why it was not
// saved; the shop goes on selling and the next save tries again, and the file
// on the disk keeps what was last saved, byte for byte. What once stopped
// every save for good saves without a word and reads at the next start. A
// save that stands but is not on the disk yet is told as saved. That a
// failure after a save that went through is told again is the player
// profile's own test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Core/File/Profiles.h"
#include "Game/ScreenState.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Game/Screens/WorkshopSaveScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FolderInTrouble.h"
#include "tests/Support/FolderSyncsFail.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WindowPicture.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FolderInTrouble;
using testing_support::FolderTrouble;

struct SaveTrouble {
  const char* name;
  FolderTrouble trouble;
  // What the message says of the cause.
  const char16_t* says;
};

void PrintTo(const SaveTrouble& c, std::ostream* out) { *out << c.name; }

class SaveFailureTest : public WorkshopSaveScenario, public ::testing::WithParamInterface<SaveTrouble> {};

// The purchases of the Workshop after each other: what the folder cannot
// take is told once, and is saved with the first purchase the folder takes.
TEST_P(SaveFailureTest, IsToldOnceOverTheShopWhichGoesOnAndTheNextSaveTriesAgain) {
  const SaveTrouble& c = GetParam();
  RecordLog();
  FromTheLogosToTheShop();
  const std::string before = Stored(UserFolder());
  std::optional<testing_support::WindowPicture> told;
  {
    const FolderInTrouble trouble(UserFolder(), c.trouble);
    if (!trouble.holds()) GTEST_SKIP() << "this process writes into read-only folders and cannot give that up";
    Buy(0);
    EXPECT_EQ(Level(kWicks), 0);
    EXPECT_EQ(Gems(), 25);
    const base::WString shown = Told();
    ASSERT_FALSE(shown.empty()) << "the player is told";
    EXPECT_NE(shown.find(c.says), base::WString::npos) << base::ToNarrow(shown, base::kEncodingUtf8);
    EXPECT_NE(shown.find(u"Play goes on"), base::WString::npos) << base::ToNarrow(shown, base::kEncodingUtf8);
    // Kept once the folder takes files again: a full disk would not take the picture.
    told = testing_support::CaptureGameWindow(game());
    ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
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

class SaveNotOnDiskTest : public WorkshopSaveScenario {};

// A folder that will not put its new names on the disk: each purchase is
// saved and stands, and the player hears so, with the system's words and
// that a power cut may undo it, once until a save is on the disk again.
TEST_F(SaveNotOnDiskTest, IsToldAsSavedOnceUntilASaveIsOnTheDiskAgain) {
  RecordLog();
  FromTheLogosToTheShop();
  const base::WString folder = base::ToWide(UserFolder().string(), base::kEncodingUtf8);
  {
    const testing_support::FolderSyncsFail failing;
    Buy(0);
    EXPECT_EQ(Level(kWicks), 0);
    const base::WString shown = Told();
    EXPECT_NE(shown.find(u"Your progress is saved in " + folder), base::WString::npos)
        << base::ToNarrow(shown, base::kEncodingUtf8);
    EXPECT_NE(shown.find(u"(Input/output error): it may not survive a power cut."), base::WString::npos);
    EXPECT_EQ(shown.find(u"could not be saved"), base::WString::npos);
    SaveWindow("save_not_on_disk.png");
    ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
    EXPECT_EQ(map().screenState, kScreenUpgradeShop) << "the shop is as it was";
    Buy(1);
    EXPECT_EQ(Level(kCannons), 0);
    EXPECT_EQ(Told(), u"") << "told once";
    EXPECT_NE(Stored(UserFolder()).find("<gems amount=\"20\"/>"), std::string::npos) << "both purchases stand";
  }
  EXPECT_TRUE(Logged(u"could not be put on the disk"));
  Buy(0);
  EXPECT_EQ(Told(), u"") << "on the disk";
  const testing_support::FolderSyncsFail failing;
  Buy(1);
  EXPECT_NE(Told().find(u"may not survive a power cut"), base::WString::npos) << "told again after one was";
  EXPECT_NE(Stored(UserFolder()).find("<gems amount=\"0\"/>"), std::string::npos);
}

// Unknown to the game, which reads past it: notes of about size bytes in all,
// each holding the filling, kept at the end of the player's profile.
void AddNotes(std::string& profile, std::size_t size, const std::string& filling) {
  const std::string note = "<note text=\"" + filling + "\"/>";
  std::string notes;
  while (notes.size() + note.size() < size) notes += note;
  profile.insert(profile.rfind("</Profile>"), "<notes>" + notes + "</notes>");
}

struct SavedSurroundings {
  const char* name;
  // Makes the player's profile into what the file holds.
  std::function<void(std::string& profile)> edit;
  // Puts it beside the profiles in the player's folder.
  std::function<void(const fs::path& folder)> plant;
};

void PrintTo(const SavedSurroundings& c, std::ostream* out) { *out << c.name; }

class SavedSurroundingsTest : public WorkshopSaveScenario, public ::testing::WithParamInterface<SavedSurroundings> {
 protected:
  std::string StartProfile() const override {
    std::string profile = WorkshopSaveScenario::StartProfile();
    if (GetParam().edit) GetParam().edit(profile);
    return profile;
  }
  void SetUp() override {
    fs::create_directories(UserFolder());
    if (GetParam().plant) GetParam().plant(UserFolder());
    WorkshopSaveScenario::SetUp();
  }
};

TEST_P(SavedSurroundingsTest, APurchaseIsSavedWithoutAWordAndTheNextStartReadsIt) {
  RecordLog();
  FromTheLogosToTheShop();
  Buy(0);
  EXPECT_EQ(Told(), u"") << "nothing failed";
  EXPECT_FALSE(Logged(u"Profiles would"));
  EXPECT_FALSE(Logged(u"Profiles cannot be saved"));
  const std::string saved = Stored(UserFolder());
  EXPECT_LE(saved.size(), file::Profiles::kMostBytes);
  EXPECT_NE(saved.find("<gems amount=\"25\"/>"), std::string::npos);
  EXPECT_NE(saved.find("<upgrade id=\"1\" level=\"0\"/>"), std::string::npos);

  RestartGame();
  Deliver(8);
  FromTheLogosToTheShop();
  EXPECT_EQ(Gems(), 25);
  EXPECT_EQ(Level(kWicks), 0);
  Buy(1);
  EXPECT_EQ(Told(), u"") << "and every save after it";
  EXPECT_NE(Stored(UserFolder()).find("<upgrade id=\"2\" level=\"0\"/>"), std::string::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Surroundings, SavedSurroundingsTest,
    ::testing::Values(
        SavedSurroundings{"WhiteSpaceWrittenAsReferences",
                          [](std::string& profile) {
                            Replace(profile, "<gems", "&#32;<gems");
                            Replace(profile, "</Profiles>", "&#10;&#9;</Profiles>");
                            Replace(profile, "<tutorial", "&#0;<tutorial");
                          },
                          {}},
        // Saved indented, it would be half as large again, beyond what a
        // start reads.
        SavedSurroundings{"CompactNearTheLimit",
                          [](std::string& profile) { AddNotes(profile, 1'040'000, std::string(1000, 'x')); }, {}},
        SavedSurroundings{"TemporaryNameTakenByAFolder", {},
                          [](const fs::path& folder) { fs::create_directory(folder / "profiles.xml.tmp"); }}),
    testing_support::RowName());
// clang-format on

class TooLargeToSaveTest : public WorkshopSaveScenario {
 protected:
  // An apostrophe is written as a reference six times its size.
  std::string StartProfile() const override {
    std::string profile = WorkshopSaveScenario::StartProfile();
    AddNotes(profile, 200'000, std::string(1000, '\''));
    return profile;
  }
};

// The game saves as it starts: the player is told over the logos, and not
// again by the purchases after it.
TEST_F(TooLargeToSaveTest, IsToldOnceAndTheFileStaysAsItWas) {
  RecordLog();
  const std::string before = Stored(UserFolder());
  const base::WString shown = Told();
  EXPECT_NE(shown.find(u"would grow too large"), base::WString::npos) << base::ToNarrow(shown, base::kEncodingUtf8);
  EXPECT_NE(shown.find(u"Play goes on"), base::WString::npos);
  SaveWindow("save_failed_TooLarge.png");
  ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
  FromTheLogosToTheShop();
  Buy(0);
  EXPECT_EQ(Gems(), 25) << "bought";
  Buy(1);
  EXPECT_EQ(Level(kCannons), 0) << "the shop sells on";
  EXPECT_EQ(Told(), u"") << "told once";
  EXPECT_TRUE(Logged(u"Profiles would take more than"));
  EXPECT_EQ(Stored(UserFolder()), before) << "byte for byte";
}

}  // namespace
}  // namespace dialog_test
