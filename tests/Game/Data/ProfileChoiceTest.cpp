/*
 * Tests how PlayerProfile creates, selects, renames and deletes named profiles in the shared
 * file::Profiles document, and what a selection passes on to the owner. Through the ProfileTest
 * fixture, Profile() loads the document from the per-user folder on its first call, so a test that
 * writes profiles.xml must do so before that call. NextRun loads a second document from the saved
 * file to show what a later start of the game would find. Setters and profile changes are expected
 * to reach the file without an explicit save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/Game/Data/ProfileFixture.h"

namespace profile_test {
namespace {

using Names = std::vector<base::WString>;

// With no file, the current profile is kDefaultProfileName, which PlayerProfile hides from both
// its name list and its display name.
TEST_F(ProfileTest, AFreshDocumentShowsNoNamedProfile) {
  EXPECT_EQ(Profile().getProfileNames(), Names{});
  EXPECT_EQ(Profile().getDisplayName(), u"");
  EXPECT_EQ(file::Profiles::Instance()->GetCurrentProfileName(), kDefaultProfileName);
}

// Deleting Bob falls back to the remaining named profile Ann, and deleting Ann falls back to the
// default profile.
TEST_F(ProfileTest, NamedProfilesComeAndGoAfterTheUnnamedOne) {
  Profile().createProfile(u"Ann");
  Profile().createProfile(u"Bob");
  EXPECT_EQ(Profile().getProfileNames(), (Names{u"Ann", u"Bob"}));
  EXPECT_EQ(Profile().getDisplayName(), u"Bob");

  Profile().deleteCurrentProfile();
  EXPECT_EQ(Profile().getProfileNames(), Names{u"Ann"});
  EXPECT_EQ(Profile().getDisplayName(), u"Ann");
  EXPECT_EQ(file::Profiles::Instance()->GetCurrentProfileName(), u"Ann");

  Profile().deleteCurrentProfile();
  EXPECT_EQ(Profile().getProfileNames(), Names{});
  EXPECT_EQ(Profile().getDisplayName(), u"");
  EXPECT_EQ(file::Profiles::Instance()->GetCurrentProfileName(), kDefaultProfileName);
}

// A document saved with the unnamed player's profile current among named
// ones: its progress was made before any name was given and stays.
TEST_F(ProfileTest, TheUnnamedPlayersProfileIsNeverDeleted) {
  // The document makes the profile called first current, with 9 gems, and puts Ann after it with
  // 3.
  folder_.WriteFile("profiles.xml",
                    "<Profiles currentProfile=\"first\"><Profile name=\"first\"><gems amount=\"9\"/></Profile>"
                    "<Profile name=\"Ann\"><gems amount=\"3\"/></Profile></Profiles>");
  EXPECT_EQ(Profile().getDisplayName(), u"first");
  // Deleting while that first profile is current removes nothing and leaves its 9 gems in place.
  Profile().deleteCurrentProfile();
  // The document's own name list, unlike getProfileNames, includes the first profile.
  EXPECT_EQ(file::Profiles::Instance()->GetProfileNames(), (Names{u"first", u"Ann"}));
  EXPECT_EQ(Profile().getGems(), 9);

  Profile().selectProfile(u"Ann");
  // Deleting Ann returns to the first profile, whose display name then reads empty.
  Profile().deleteCurrentProfile();
  EXPECT_EQ(file::Profiles::Instance()->GetProfileNames(), Names{u"first"});
  EXPECT_EQ(Profile().getGems(), 9) << "back on the unnamed player's progress";
  EXPECT_EQ(Profile().getDisplayName(), u"");
}

// Gems and upgrade levels are per profile: Bob's fresh profile reads 0 gems and -1, the unbought
// level, for upgrade 11.
TEST_F(ProfileTest, EachProfileKeepsItsOwnProgress) {
  Profile().createProfile(u"Ann");
  Profile().setGems(40);
  Profile().setUpgradeLevel(11, 2);
  Profile().createProfile(u"Bob");
  EXPECT_EQ(Profile().getGems(), 0);
  EXPECT_EQ(Profile().getUpgradeLevel(11), -1) << "the upgrade levels of Ann are not Bob's";
  Profile().selectProfile(u"Ann");
  EXPECT_EQ(Profile().getGems(), 40);
  EXPECT_EQ(Profile().getUpgradeLevel(11), 2);
}

TEST_F(ProfileTest, SelectingAProfileHandsItsSettingsToTheGame) {
  Profile().createProfile(u"Ann");
  Profile().setGems(7);
  Profile().setMode(kHard);
  Profile().setFullscreen(true);
  // Resetting the owner makes the checks below show only what selectProfile itself passes on.
  owner_.mode = kEasy;
  owner_.tutorialLoads = 0;

  // Selecting hands the profile's 7 gems and hard mode to the owner and reloads the tutorial state
  // once; the window is windowed while the profile asks for full screen, so the screen mode is
  // switched.
  Profile().selectProfile(u"Ann");
  EXPECT_EQ(owner_.walletGems, 7);
  EXPECT_EQ(owner_.mode, kHard);
  EXPECT_EQ(owner_.tutorialLoads, 1);
  EXPECT_EQ(owner_.screenSwitches, 1) << "the windowed game switches to the full screen the profile asks for";
  EXPECT_FALSE(owner_.windowed);
  EXPECT_TRUE(Profile().getFullscreen());

  // The fake's switch left windowed false, so a second selection has nothing to switch.
  Profile().selectProfile(u"Ann");
  EXPECT_EQ(owner_.screenSwitches, 1) << "the screen already is in the profile's mode";
}

TEST_F(ProfileTest, RenamingKeepsTheProfileAndSavesTheName) {
  Profile().createProfile(u"Ann");
  Profile().setGems(5);
  // The rename keeps the gems and needs no save call, as the next run shows.
  Profile().renameCurrentProfile(u"Anna");
  EXPECT_EQ(Profile().getProfileNames(), Names{u"Anna"});
  EXPECT_EQ(Profile().getDisplayName(), u"Anna");

  NextRun next(owner_);
  EXPECT_EQ(next.Profile().getDisplayName(), u"Anna");
  EXPECT_EQ(next.Profile().getGems(), 5);
}

TEST_F(ProfileTest, ANewProfileGetsTheCurrentSchema) {
  Profile().createProfile(u"Ann");
  Profile().save();
  const std::string saved = SavedFile();
  // The exact tag text also pins the attribute order: name before version.
  EXPECT_NE(saved.find("<Profile name=\"Ann\" version=\"4\">"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<levels/>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<towers/>"), std::string::npos) << saved;
}

// Sets one value of each stored kind, then reads all of them back from a second document loaded
// from the saved file.
TEST_F(ProfileTest, EverythingStoredSurvivesTheNextRun) {
  Profile().createProfile(u"Ann");
  Profile().setGems(25);
  Profile().setMode(kHard);
  Profile().storeLevelResult(1, 2, kHard, {.kills = 90, .combo = 4, .healthBonus = 30, .stars = 2});
  Profile().setUpgradeLevel(12, 1);
  Profile().addOwnedSpot(u"spot_a", 1, 2);
  Profile().setTutorialAvailable(false);
  Profile().setTutorialStepState(7, 2);
  Profile().setTutorialParam(u"dropChanceOverride", 30);
  Profile().setMusicVolume(0.25f);
  Profile().setSoundVolume(0.5f);
  Profile().setFullscreen(false);
  Profile().setEventFlag(2);
  Profile().setEpisodeVisited(1, kHard, 3);

  owner_.mode = kHard;
  NextRun next(owner_);
  PlayerProfile& reloaded = next.Profile();
  EXPECT_EQ(reloaded.getDisplayName(), u"Ann");
  EXPECT_EQ(reloaded.getGems(), 25);
  EXPECT_EQ(reloaded.getMode(), kHard);
  const LevelResult result = reloaded.getLevelResult(1, 2, kHard);
  EXPECT_EQ(result.kills, 90);
  EXPECT_EQ(result.combo, 4);
  EXPECT_EQ(result.healthBonus, 30);
  EXPECT_EQ(result.stars, 2);
  // The high is derived: 90 kills plus 30 health bonus gives 120, with the combo adding nothing.
  EXPECT_EQ(result.high, 120);
  // Storing a result in episode 1 recorded it as the last episode.
  EXPECT_EQ(reloaded.getLastEpisode(), 1);
  EXPECT_EQ(reloaded.getUpgradeLevel(12), 1);
  EXPECT_TRUE(reloaded.isSpotOwned(u"spot_a", 1, 2));
  EXPECT_FALSE(reloaded.isTutorialAvailable());
  EXPECT_EQ(reloaded.getTutorialStepState(7), 2);
  EXPECT_EQ(reloaded.getTutorialParam(u"dropChanceOverride"), 30);
  EXPECT_FLOAT_EQ(reloaded.getMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(reloaded.getSoundVolume(), 0.5f);
  EXPECT_FALSE(reloaded.getFullscreen());
  EXPECT_TRUE(reloaded.getEventFlag(2));
  EXPECT_EQ(reloaded.getEpisodeVisited(1, kHard), 3);
}

TEST_F(ProfileTest, ADamagedFileIsKeptAsideAndPlayStartsOnAFreshProfile) {
  // The document is cut off before its closing tags, so it cannot be parsed.
  const std::string damaged = "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\"><gems amount=\"9\"/>";
  folder_.WriteFile("profiles.xml", damaged);

  EXPECT_EQ(Profile().getGems(), 0);
  EXPECT_EQ(Profile().getDisplayName(), u"");
  // The unreadable file is kept byte for byte as profiles.xml.corrupt, and the global flag is
  // raised.
  EXPECT_TRUE(ProfilesCorruptFlag);
  EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), damaged);

  // Creating a profile saves the fresh document where profiles.xml was.
  Profile().createProfile(u"Bob");
  NextRun next(owner_);
  EXPECT_EQ(next.Profile().getDisplayName(), u"Bob") << "the fresh document is saved in the damaged one's place";
}

}  // namespace
}  // namespace profile_test
