/*
 * Tests what a PlayerProfile stores besides level progress: volumes, tutorial state, event flags
 * and visit counts, full screen and gems. It also tests how values read from a hand-edited file
 * are checked. Setters save the document at once, so tests read profiles.xml through SavedFile
 * right after a call. FolderInTrouble breaks the folder for one scope to show how a failing save
 * reaches the owner. Many checks compare what a new profile reads with what was stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/Game/Data/ProfileFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FolderInTrouble.h"

namespace profile_test {
namespace {

// Finds one element's text anywhere in the saved document.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ProfileTest, VolumesStartFullAndAreWrittenWithSixDecimals) {
  // Music never set reads 1.0 and is still written, as 1.000000, when the sound volume saves.
  EXPECT_FLOAT_EQ(Profile().getMusicVolume(), 1.0f);
  Profile().setSoundVolume(0.5f);
  EXPECT_TRUE(Holds(SavedFile(), "<music v=\"1.000000\"/>")) << SavedFile();
  EXPECT_TRUE(Holds(SavedFile(), "<sound v=\"0.500000\"/>")) << SavedFile();
}

// Every gem picked up saves: a folder that takes no writes is told once, the
// game goes on, and only a failure after a save went through again is told
// again.
TEST_F(ProfileTest, AFailingSaveIsToldOnceUntilASaveGoesThroughAgain) {
  using testing_support::FolderInTrouble;
  using testing_support::FolderTrouble;
  Profile().setGems(1);
  // A good save first, so the failing saves below can be shown to leave the file as it was.
  const std::string saved = SavedFile();
  {
    // The folder is broken only inside this block; after it, saves go through again.
    const FolderInTrouble trouble(folder_.Path(), FolderTrouble::kNotAFolder);
    for (int gems = 2; gems <= 4; ++gems) Profile().setGems(gems);
  }
  ASSERT_EQ(owner_.saveFailuresTold.size(), 1u);
  EXPECT_EQ(owner_.saveFailuresTold[0].cause, file::SaveFailure::Cause::kNotAFolder);
  // The failure names the per-user root folder, the one SetRootPath was given.
  EXPECT_EQ(owner_.saveFailuresTold[0].folder, folder_.Wide());
  EXPECT_EQ(SavedFile(), saved);
  EXPECT_EQ(Profile().getGems(), 4) << "play goes on with what was earned";

  // This save goes through and resets the reported state, so the missing-folder failure below is
  // told as a second report.
  Profile().setGems(5);
  EXPECT_EQ(owner_.saveFailuresTold.size(), 1u);
  EXPECT_TRUE(Holds(SavedFile(), "<gems amount=\"5\"/>")) << "tried again at the next save";
  {
    const FolderInTrouble trouble(folder_.Path(), FolderTrouble::kGone);
    Profile().setGems(6);
  }
  ASSERT_EQ(owner_.saveFailuresTold.size(), 2u);
  EXPECT_EQ(owner_.saveFailuresTold[1].cause, file::SaveFailure::Cause::kFolderMissing);
}

TEST_F(ProfileTest, TheTutorialIsAvailableUntilItsElementSaysOtherwise) {
  // A new profile has the tutorial available; only setTutorialAvailable(false) turns it off.
  EXPECT_TRUE(Profile().isTutorialAvailable());
  // Every level start reads a tutorial parameter: that must not switch the
  // tutorial off for a new player.
  EXPECT_EQ(Profile().getTutorialParam(u"dropChanceOverride"), 0);
  EXPECT_TRUE(Profile().isTutorialAvailable());
  Profile().setTutorialAvailable(false);
  EXPECT_FALSE(Profile().isTutorialAvailable());
}

TEST_F(ProfileTest, TutorialStepsAndParametersAreKeptPerName) {
  // Unknown step ids and parameter names read 0.
  EXPECT_EQ(Profile().getTutorialStepState(4), 0);
  EXPECT_TRUE(Profile().isTutorialAvailable()) << "a step creates the tutorial available";
  Profile().setTutorialStepState(4, 1);
  Profile().setTutorialStepState(5, 2);
  Profile().setTutorialParam(u"dropChanceOverride", 70);
  EXPECT_EQ(Profile().getTutorialStepState(4), 1);
  EXPECT_EQ(Profile().getTutorialStepState(5), 2);
  EXPECT_EQ(Profile().getTutorialParam(u"dropChanceOverride"), 70);
  // Names match in full, so dropChance is not dropChanceOverride.
  EXPECT_EQ(Profile().getTutorialParam(u"dropChance"), 0);
}

// The tutorial reads a state for each step of its script at every level
// start. A save writes the whole document over what the file holds.
TEST_F(ProfileTest, OnlyAChangedTutorialStepIsSaved) {
  Profile().setTutorialStepState(1, 2);
  // A marker in the file shows whether anything saves later, since a save replaces the file's
  // whole content.
  folder_.WriteFile("profiles.xml", "not saved since");
  // 48 reads of unknown steps 2 to 49 must not save.
  for (int id = 2; id < 50; ++id) EXPECT_EQ(Profile().getTutorialStepState(id), 0);
  // Writing the state a step already has, 2 for step 1 and 0 for the unknown step 2, counts as no
  // change.
  Profile().setTutorialStepState(1, 2);
  Profile().setTutorialStepState(2, 0);
  EXPECT_EQ(SavedFile(), "not saved since") << "reads and unchanged states save nothing";

  // A real change saves the whole document, which keeps step 1's earlier value too.
  Profile().setTutorialStepState(2, 1);
  NextRun next(owner_);
  EXPECT_EQ(next.Profile().getTutorialStepState(1), 2);
  EXPECT_EQ(next.Profile().getTutorialStepState(2), 1);
}

// Hardcore counts are kept apart, while easy, normal and hard share one count, so hard's 4 reads
// back in easy.
TEST_F(ProfileTest, EventFlagsAndVisitedCountsAreAttributesOfOneElement) {
  EXPECT_FALSE(Profile().getEventFlag(3));
  Profile().setEventFlag(3);
  Profile().setEpisodeVisited(1, kHardcore, 2);
  Profile().setEpisodeVisited(1, kHard, 4);
  EXPECT_TRUE(Profile().getEventFlag(3));
  EXPECT_FALSE(Profile().getEventFlag(0));
  EXPECT_EQ(Profile().getEpisodeVisited(1, kHardcore), 2);
  EXPECT_EQ(Profile().getEpisodeVisited(1, kEasy), 4) << "easy, normal and hard share their count";
  EXPECT_EQ(Profile().getEpisodeVisited(0, kEasy), 0);
  // The attributes appear in the order they were first set.
  EXPECT_TRUE(Holds(SavedFile(), "<episodeVisited event3=\"1\" episode1h=\"2\" episode1n=\"4\"/>")) << SavedFile();
}

TEST_F(ProfileTest, FullScreenStartsAsTheWindowIs) {
  // With no stored value, full screen follows the owner's window: not windowed means full screen.
  owner_.windowed = false;
  EXPECT_TRUE(Profile().getFullscreen());
  Profile().setFullscreen(false);
  EXPECT_FALSE(Profile().getFullscreen());
}

// Purse before, amount spent, whether spendGems pays, and the purse after.
struct SpendCase {
  const char* name;
  int purse;
  int spent;
  bool paid;
  int left;
};

class SpendGemsTest : public ProfileTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendGemsTest, SpendsOnlyWhatThePurseHolds) {
  const SpendCase& c = GetParam();
  Profile().setGems(c.purse);
  // A spend that is too large or negative is refused and leaves the purse as it was; spending 0
  // from an empty purse succeeds.
  EXPECT_EQ(Profile().spendGems(c.spent), c.paid);
  EXPECT_EQ(Profile().getGems(), c.left);
}

INSTANTIATE_TEST_SUITE_P(Profile, SpendGemsTest,
                         ::testing::Values(SpendCase{"Part", 10, 4, true, 6}, SpendCase{"All", 10, 10, true, 0},
                                           SpendCase{"MoreThanThePurse", 10, 11, false, 10},
                                           SpendCase{"Nothing", 0, 0, true, 0},
                                           SpendCase{"ANegativeAmount", 10, -5, false, 10}),
                         testing_support::RowName());

TEST_F(ProfileTest, GemsNeitherOverflowNorGoBelowZero) {
  Profile().setGems(2147483000);
  // 2147483000 + 1000 would pass the int maximum of 2147483647, so the sum stops there.
  Profile().addGems(1000);
  EXPECT_EQ(Profile().getGems(), 2147483647);
  Profile().addGems(-2147483647);
  // 2147483647 - 2147483647 leaves 0, and the further -10 stops at 0 instead of going negative.
  Profile().addGems(-10);
  EXPECT_EQ(Profile().getGems(), 0);
}

// A profile edited by hand or damaged on the disk: every value the game
// cannot use reads as the value of a new profile.
TEST_F(ProfileTest, ValuesTheGameCannotUseReadAsDefaults) {
  // Each value is broken in its own way: negative counts, mode 9, words where numbers belong, a
  // sound volume of 2.5, stars too large for an int, and elements without an id, a name or any
  // attributes.
  folder_.WriteFile("profiles.xml",
                    "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\" lastEpisode=\"-3\">"
                    "<gems amount=\"-50\"/><mode v=\"9\"/><music v=\"loud\"/><sound v=\"2.5\"/><fs v=\"maybe\"/>"
                    "<tutorial avail=\"true\"><step id=\"1\" state=\"x\"/><param v=\"5\"/></tutorial>"
                    "<episodeVisited episode0n=\"-4\" event1=\"false\"/>"
                    "<levels><level n=\"0\" episode=\"0\" mode=\"1\" stars=\"99999999999\"/>"
                    "<level n=\"1\" episode=\"0\" mode=\"1\" stars=\"99999999999\"/>"
                    "<level n=\"2\" episode=\"0\" mode=\"1\" stars=\"-2\"/><level/></levels>"
                    "<upgrades><upgrade id=\"11\" level=\"-7\"/><upgrade level=\"3\"/></upgrades>"
                    "<owned><spot episode=\"0\" level=\"0\" mode=\"1\"/></owned></Profile></Profiles>");
  PlayerProfile& profile = Profile();
  EXPECT_EQ(profile.getLastEpisode(), 0);
  EXPECT_EQ(profile.getGems(), 0);
  EXPECT_EQ(profile.getMode(), 0);
  // A music value of loud reads 0.
  EXPECT_FLOAT_EQ(profile.getMusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(profile.getSoundVolume(), 1.0f);
  EXPECT_FALSE(profile.getFullscreen());
  EXPECT_TRUE(profile.isTutorialAvailable());
  EXPECT_EQ(profile.getTutorialStepState(1), 0);
  EXPECT_EQ(profile.getTutorialParam(u""), 0) << "a parameter without a name is nobody's";
  EXPECT_EQ(profile.getEpisodeVisited(0, kNormal), 0);
  EXPECT_FALSE(profile.getEventFlag(1));
  // The two levels with 99999999999 stars add up to the int maximum 2147483647 and stay there.
  EXPECT_EQ(profile.getStarCount(-1), 2147483647);
  EXPECT_EQ(profile.getLevelResult(0, 2, kNormal).stars, 0);
  // Level 2's -2 stars read as none, so level 2 is the last open one after the starred levels 0
  // and 1.
  EXPECT_EQ(profile.getLastOpenLevel(0, kNormal), 2);
  // A stored level of -7 reads as the unbought -1.
  EXPECT_EQ(profile.getUpgradeLevel(11), -1);
  EXPECT_EQ(profile.getUpgradeLevel(0), 3) << "an upgrade without an id is upgrade 0";
  EXPECT_FALSE(profile.isSpotOwned(u"", 0, 0)) << "a spot without a name is nobody's";
}

}  // namespace
}  // namespace profile_test
