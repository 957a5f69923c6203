// What lies on the disk under the profiles' name: files that do not print back
// as they read, damaged files, unreadable files, folders and links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Core/File/Profiles.h"
#include "Core/File/ProfilesText.h"
#include "tests/Core/File/ProfilesFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FileSizeLimit.h"
#include "tests/Support/FolderInTrouble.h"
#include "tests/Support/HardLinksRefused.h"
#include "tests/Support/PermissionsEnforced.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/TestsFolder.h"

namespace {

namespace fs = std::filesystem;
using profiles_test::kThreeProfiles;
using profiles_test::Names;
using profiles_test::ProfilesTest;

std::string ReadWhole(const fs::path& path) {
  // Read in binary so bytes compare exactly; a path that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a file from the fixtures folder under the tests folder.
std::string Fixture(const char* name) { return ReadWhole(testing_support::InTestsFolder("Core/File/Fixtures") / name); }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on from one past each match, so overlapping matches count: "aa" appears twice
  // in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Prints the whole document to text, so that two loaded documents can be compared as strings.
std::string Printed(const tinyxml2::XMLDocument& document) {
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  return printer.CStr();
}

// A run as root could not otherwise meet a file it may not read.
void RunWithPermissionsEnforced(const std::function<void()>& body) {
  const testing_support::PermissionsEnforced enforced;
  // A failed assertion returns from this helper without running body. The test goes on with the
  // failure recorded.
  ASSERT_TRUE(enforced.lowered());
  body();
}

class ProfilesDiskTest : public ProfilesTest {
 protected:
  void SetUp() override {
    ProfilesTest::SetUp();
    // Added after the base SetUp, so the recording output sees every log line the test causes.
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  }

  bool Logged(const std::string& name) const {
    // Matches the full wide path of the file in the test folder, not just its name.
    const base::WString path = folder_.Wide(name);
    return std::any_of(log_.begin(), log_.end(), [&](const auto& line) { return line.find(path) != line.npos; });
  }

  std::vector<base::WString> log_;
};

struct ReadBackCase {
  const char* name;
  std::string document;
};

// Makes gtest show a row by its name instead of its bytes.
void PrintTo(const ReadBackCase& row, std::ostream* out) { *out << row.name; }

class ProfilesReadBackTest : public ProfilesDiskTest, public ::testing::WithParamInterface<ReadBackCase> {};

// One class of these stopped every save for good: the file loaded, and what
// a save wrote of it did not read back.
TEST_P(ProfilesReadBackTest, WhatLoadsIsSavedSoThatItLoadsBackTheSame) {
  folder_.WriteFile("profiles.xml", GetParam().document);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // The hand-edited file must load without being taken for damaged.
  EXPECT_FALSE(ProfilesCorruptFlag);
  // Printed before saving, so that what the next start loads can be compared with it.
  const std::string loaded = Printed(*profiles.GetCurrentProfile()->GetDocument());
  ASSERT_EQ(profiles.Save(), 0);

  file::Profiles next;
  next.SetAlreadyRunning(true);
  next.Load();
  EXPECT_FALSE(ProfilesCorruptFlag) << "the saved file is not taken for damaged";
  EXPECT_FALSE(Exists("profiles.xml.corrupt"));
  ExpectProfiles(next, {u"Ada", u"Mira"}, u"Mira");
  EXPECT_EQ(Printed(*next.GetCurrentProfile()->GetDocument()), loaded);
  EXPECT_NE(loaded.find("<Level id=\"2\" stars=\"1\"/>"), std::string::npos) << "the progress is kept";
  const std::string saved = folder_.ReadFile("profiles.xml");
  next.SetCurrentProfile(u"Ada");
  ASSERT_EQ(next.Save(), 0) << "and every save after it";
  next.SetCurrentProfile(u"Mira");
  ASSERT_EQ(next.Save(), 0);
  // Saving with another current profile and then back again must give the same bytes. This shows
  // the saved file is a fixed point, not something that changes or grows with each save.
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), saved) << "saved again, the file neither grows nor changes";
}

// Two profiles with what hand-editing leaves at every place between their
// elements.
std::string ProfilesHolding(const std::string& left) {
  // Inserts left before the first profile, inside each profile before and after its levels,
  // between the profiles and before the closing root tag. Mira's second level carries stars="1",
  // which the test checks was kept.
  return "<Profiles currentProfile=\"Mira\">" + left + "<Profile name=\"Ada\">" + left +
         "<Level id=\"1\" stars=\"3\"/>" + left + "</Profile>" + left +
         "<Profile name=\"Mira\"><Level id=\"1\" stars=\"2\"/><Level id=\"2\" stars=\"1\"/>" + left + "</Profile>" +
         left + "</Profiles>";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, ProfilesReadBackTest,
    ::testing::Values(
        ReadBackCase{"TextAfterTheRoot", Fixture("text-after-root.xml")},
        ReadBackCase{"StrayEndTagAfterTheRoot", Fixture("stray-end-tag.xml")},
        ReadBackCase{"TextAndTabsInsideProfiles", Fixture("text-in-profiles.xml")},
        ReadBackCase{"SpaceAsAReference", ProfilesHolding("&#32;")},
        ReadBackCase{"LineFeedAsAReference", ProfilesHolding("&#10;")},
        ReadBackCase{"TabAsAReference", ProfilesHolding("&#x9;")},
        ReadBackCase{"CarriageReturnAsAReference", ProfilesHolding("&#13;")},
        ReadBackCase{"VerticalTabAsAReference", ProfilesHolding("&#11;")},
        ReadBackCase{"FormFeedAsAReference", ProfilesHolding("&#12;")},
        ReadBackCase{"ZeroAsAReference", ProfilesHolding("&#0;")},
        ReadBackCase{"TextCutAtAZero", ProfilesHolding("&#0;notes")},
        ReadBackCase{"SpacesBeforeText", ProfilesHolding("&#32;&#9;notes")},
        ReadBackCase{"EmptyCharacterData", ProfilesHolding("<![CDATA[]]>")},
        ReadBackCase{"CommentsAndSpaces", ProfilesHolding("<!-- by hand -->&#32;")}),
    testing_support::RowName());
// clang-format on

TEST_F(ProfilesDiskTest, ASaveThatWouldNotLoadBackIsRefusedAndTheOldFileKept) {
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // Printed after the root, this text would end the file unterminated.
  tinyxml2::XMLDocument* document = profiles.GetCurrentProfile()->GetDocument();
  // The text node is added after the root element, so the save must refuse what it would print.
  document->InsertEndChild(document->NewText("text"));

  EXPECT_NE(profiles.Save(), 0);
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), kThreeProfiles);
  // A refused save leaves no temporary file beside the kept one.
  EXPECT_FALSE(Exists("profiles.xml.tmp"));
  EXPECT_TRUE(Logged("profiles.xml"));
}

TEST_F(ProfilesDiskTest, EveryDamagedFileIsKeptAside) {
  const std::string damaged = Fixture("damaged.xml");
  const char* const kept[] = {"profiles.xml.corrupt", "profiles.xml.corrupt.2", "profiles.xml.corrupt.3"};
  for (int start = 0; start < 3; ++start) {
    // Each start's damaged file differs by its last character, so each kept name can be matched to
    // the start that set it aside.
    folder_.WriteFile("profiles.xml", damaged + std::to_string(start));
    // The flag is not cleared between loads here, so it is reset to show that this load set it.
    ProfilesCorruptFlag = false;
    file::Profiles profiles;
    profiles.Load();
    EXPECT_TRUE(ProfilesCorruptFlag);
    EXPECT_TRUE(Logged(kept[start]));
    ASSERT_TRUE(profiles.GetSetAside());
    EXPECT_EQ(profiles.GetSetAside()->reason, file::ProfilesSetAside::Reason::kDamaged);
    EXPECT_EQ(profiles.GetSetAside()->keptAs, folder_.Wide(kept[start])) << "the player is told where";
  }
  // Earlier kept files are not overwritten: each start took the next free name.
  for (int start = 0; start < 3; ++start) EXPECT_EQ(folder_.ReadFile(kept[start]), damaged + std::to_string(start));
  ExpectSaved({kDefaultProfileName}, kDefaultProfileName);
}

// What a start finds of the profiles after two saves, the last good copy
// beside them.
struct LastGoodCopyCase {
  const char* name;
  // Takes the path of the profiles file and of its last good copy, "profiles.xml.bak".
  std::function<void(const fs::path& profiles, const fs::path& copy)> damage;
  Names loaded;
  base::WString current;
  // The player is told, and of which start.
  bool told;
  // Whether the set-aside report says the profiles came from the last good copy.
  bool fromCopy;
  // The folder holds no second names for a file, so every save copies the
  // file it replaces.
  bool linksRefused = false;
};

void PrintTo(const LastGoodCopyCase& row, std::ostream* out) { *out << row.name; }

class ProfilesLastGoodCopyTest : public ProfilesDiskTest, public ::testing::WithParamInterface<LastGoodCopyCase> {};

// A file cut short lost every profile to a new start, and so did one that
// could not be read or was no file, and every damaged file on a folder
// without second names for a file.
TEST_P(ProfilesLastGoodCopyTest, ADamagedFileGoesOnFromTheFileTheLastSaveReplaced) {
  const LastGoodCopyCase& c = GetParam();
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  {
    std::optional<testing_support::HardLinksRefused> refused;
    // The optional confines the refusal of hard links to this block, and only for rows that ask
    // for it.
    if (c.linksRefused) refused.emplace();
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    profiles.SetCurrentProfile(u"D");
    ASSERT_EQ(profiles.Save(), 0);
    // After the first save, the last good copy is the original three-profile file.
    EXPECT_EQ(folder_.ReadFile("profiles.xml.bak"), kThreeProfiles) << "the file the save replaced";
    const std::string first = folder_.ReadFile("profiles.xml");
    profiles.SetCurrentProfile(u"A");
    ASSERT_EQ(profiles.Save(), 0);
    // After the second save, it is what the first save wrote: the copy always holds the file the
    // latest save replaced.
    EXPECT_EQ(folder_.ReadFile("profiles.xml.bak"), first);
    EXPECT_FALSE(profiles.TakeUntoldLastGoodCopyFailure()) << "kept, by a second name or a copy";
    if (c.linksRefused) {
      // A link count of 1 means ".bak" is a file of its own, not a second name for the profiles.
      EXPECT_EQ(fs::hard_link_count(folder_.Path() / "profiles.xml.bak"), 1u) << "a copy";
    }
  }
  const fs::path path = folder_.Path() / "profiles.xml";
  const std::string last = folder_.ReadFile("profiles.xml");
  c.damage(path, folder_.Path() / "profiles.xml.bak");
  // Anything that is not a regular file, or no file at all, gives an empty string, and the
  // comparison below is skipped for it.
  const std::string damaged = fs::is_regular_file(path) ? ReadWhole(path) : std::string();

  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  bool readsPastPermissions = false;
  RunWithPermissionsEnforced([&] {
    // Under lowered privileges, a file without owner read that still opens means permissions are
    // not enforced, and the row is skipped.
    const bool locked =
        fs::is_regular_file(path) && (fs::status(path).permissions() & fs::perms::owner_read) == fs::perms::none;
    readsPastPermissions = locked && std::ifstream(path).is_open();
    if (!readsPastPermissions) profiles.Load();
  });
  if (readsPastPermissions) GTEST_SKIP() << "this process reads files without read permission and cannot give that up";
  // Gives back read permission to the set-aside file, which keeps the permissions it had, so the
  // test can read it and the folder can be cleaned up.
  if (fs::is_regular_file(folder_.Path() / "profiles.xml.corrupt"))
    fs::permissions(folder_.Path() / "profiles.xml.corrupt", fs::perms::owner_read, fs::perm_options::add);
  // The copy holds the first save's file, so its current profile is D, not the A of the second
  // save.
  ExpectProfiles(profiles, c.loaded, c.current);
  EXPECT_EQ(ProfilesCorruptFlag, c.told);
  EXPECT_EQ(profiles.GetSetAside().has_value(), c.told);
  if (c.told) {
    EXPECT_EQ(profiles.GetSetAside()->fromLastGoodCopy, c.fromCopy);
    EXPECT_TRUE(Logged("profiles.xml.bak"));
    if (!damaged.empty()) {
      EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), damaged) << "kept aside whole";
    }
  }
  // After going on from the copy, the next save works and does not raise the flag again.
  ASSERT_EQ(profiles.Save(), 0);
  ProfilesCorruptFlag = false;
  ExpectSaved(c.loaded, c.current);
  EXPECT_FALSE(ProfilesCorruptFlag);
}

// Shortens a file, or lengthens it with zero bytes.
void CutTo(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

// The profiles the first of the two saves left in the last good copy.
const Names kABCD = {u"A", u"B", u"C", u"D"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Damage, ProfilesLastGoodCopyTest,
    ::testing::Values(
        LastGoodCopyCase{"CutBeforeItsClosingTag",
                         [](const fs::path& p, const fs::path&) {
                           // rfind gives where "</Profiles>" starts, so the file keeps everything
                           // before the closing tag.
                           CutTo(p, ReadWhole(p).rfind("</Profiles>"));
                         },
                         kABCD, u"D", true, true},
        LastGoodCopyCase{"CutMidElement",
                         [](const fs::path& p, const fs::path&) { CutTo(p, ReadWhole(p).find("name=\"B") + 3); },
                         kABCD, u"D", true, true},
        LastGoodCopyCase{"TooLarge",
                         [](const fs::path& p, const fs::path&) { CutTo(p, file::Profiles::kMostBytes + 1); },
                         kABCD, u"D", true, true},
        LastGoodCopyCase{"APipe",
                         [](const fs::path& p, const fs::path&) {
                           fs::remove(p);
                           // A named pipe now stands where the profiles file was.
                           ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
                         },
                         kABCD, u"D", true, true},
        LastGoodCopyCase{"CutOnAFolderWithoutSecondNames",
                         [](const fs::path& p, const fs::path&) {
                           CutTo(p, ReadWhole(p).rfind("</Profiles>"));
                         },
                         kABCD, u"D", true, true, true},
        LastGoodCopyCase{"Unreadable",
                         [](const fs::path& p, const fs::path&) { fs::permissions(p, fs::perms::none); },
                         kABCD, u"D", true, true},
        LastGoodCopyCase{"AFolder",
                         [](const fs::path& p, const fs::path&) {
                           fs::remove(p);
                           fs::create_directory(p);
                           // A folder holding a full profiles file now stands under the profiles'
                           // name.
                           std::ofstream(p / "kept.xml") << kThreeProfiles;
                         },
                         kABCD, u"D", true, true, true},
        LastGoodCopyCase{"CopyDamagedToo",
                         [](const fs::path& p, const fs::path& copy) {
                           // Cutting both files to 20 bytes leaves nothing to go on from, so the
                           // game starts with the default profile.
                           CutTo(p, 20);
                           CutTo(copy, 20);
                         },
                         {kDefaultProfileName}, kDefaultProfileName, true, false},
        // As on the first start: whoever removed it meant the game to start anew.
        LastGoodCopyCase{"Removed", [](const fs::path& p, const fs::path&) { fs::remove(p); },
                         {kDefaultProfileName}, kDefaultProfileName, false, false}),
    testing_support::RowName());
// clang-format on

// Two profiles, the second padded so that the file takes exactly size bytes.
std::string ProfilesOfSize(std::uint64_t size) {
  // size must be at least the head and tail lengths together, or the padding length wraps around.
  const std::string head = "<Profiles currentProfile=\"B\"><Profile name=\"A\"/><Profile name=\"B\" pad=\"";
  const std::string tail = "\"/></Profiles>";
  // The pad attribute makes up the difference, so the file is exactly size bytes.
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

struct SizeCase {
  const char* name;
  std::uint64_t size;
  bool keptAside;
};

void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }

class ProfilesSizeTest : public ProfilesDiskTest, public ::testing::WithParamInterface<SizeCase> {};

// Every save prints the document twice and reads it once: a file of tens of
// megabytes stalled each level start for a minute.
TEST_P(ProfilesSizeTest, AFileBeyondASaneSizeIsKeptAsideWholeAndTheGameStartsAnew) {
  // Built just at the limit and one byte past it, to pin where kTooLarge begins.
  const std::string stored = ProfilesOfSize(GetParam().size);
  folder_.WriteFile("profiles.xml", stored);
  {
    file::Profiles profiles;
    profiles.Load();
    EXPECT_EQ(ProfilesCorruptFlag, GetParam().keptAside);
    EXPECT_EQ(profiles.GetSetAside().has_value(), GetParam().keptAside);
    if (GetParam().keptAside) {
      EXPECT_EQ(profiles.GetSetAside()->reason, file::ProfilesSetAside::Reason::kTooLarge);
    }
    if (GetParam().keptAside)
      ExpectProfiles(profiles, {kDefaultProfileName}, kDefaultProfileName);
    else
      ExpectProfiles(profiles, {u"A", u"B"}, u"B");
  }
  EXPECT_EQ(Exists("profiles.xml.corrupt"), GetParam().keptAside);
  if (!GetParam().keptAside) return;
  EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), stored);
  EXPECT_TRUE(Logged("profiles.xml.corrupt"));
  // The set-aside content is not written again; the new file holds the default profile only.
  EXPECT_LT(folder_.ReadFile("profiles.xml").size(), 200u) << "the next save writes the new profiles only";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProfilesSizeTest,
                         ::testing::Values(SizeCase{"AtTheLimit", file::Profiles::kMostBytes, false},
                                           SizeCase{"OneByteBeyond", file::Profiles::kMostBytes + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Written compact, two profiles of about size bytes: the second holds levels
// of the given filling, whose indentation alone takes the file past
// Profiles::kMostBytes.
std::string CompactProfilesOf(std::size_t size, const std::string& filling) {
  const std::string level = "<level pad=\"" + filling + "\"/>";
  std::string levels;
  while (levels.size() + level.size() < size) levels += level;
  return "<Profiles currentProfile=\"B\"><Profile name=\"A\"/><Profile name=\"B\">" + levels + "</Profile></Profiles>";
}

// A file the game accepted was saved indented, half as large again, and the
// next start set every profile aside as too large.
TEST_F(ProfilesDiskTest, AFileNearTheLimitIsSavedCompactSoThatTheNextStartReadsIt) {
  const std::string stored = CompactProfilesOf(1'040'000, std::string(500, 'x'));
  folder_.WriteFile("profiles.xml", stored);
  {
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    ASSERT_FALSE(profiles.GetSetAside());
    // Asserted first, so the test only passes if the save really had to choose the compact layout.
    ASSERT_GT(file::PrintProfiles(*profiles.GetCurrentProfile()->GetDocument(), file::ProfilesLayout::kIndented).size(),
              file::Profiles::kMostBytes)
        << "indented, it would not be read";
    profiles.SetCurrentProfile(u"A");
    ASSERT_EQ(profiles.Save(), 0);
  }
  const std::string saved = folder_.ReadFile("profiles.xml");
  EXPECT_LE(saved.size(), file::Profiles::kMostBytes);
  // Indented output would hold a line break followed by four spaces before an element.
  EXPECT_EQ(saved.find("\n    <"), std::string::npos) << "not indented";
  file::Profiles next;
  next.SetAlreadyRunning(true);
  next.Load();
  EXPECT_FALSE(next.GetSetAside());
  EXPECT_FALSE(ProfilesCorruptFlag);
  ExpectProfiles(next, {u"A", u"B"}, u"A");
  // Counting "<level " in both texts shows the compact save dropped no level.
  EXPECT_EQ(Count(saved, "<level "), Count(stored, "<level ")) << "every level is kept";
}

TEST_F(ProfilesDiskTest, ASaveBeyondTheLimitEvenCompactFailsAndLeavesTheFileAsItWas) {
  // An apostrophe in a value is written as a reference six times its size.
  const std::string stored = CompactProfilesOf(200'000, std::string(1000, '\''));
  folder_.WriteFile("profiles.xml", stored);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  ASSERT_FALSE(profiles.GetSetAside());
  profiles.SetCurrentProfile(u"A");
  EXPECT_NE(profiles.Save(), 0);
  // The failure gives its cause, which is what the player is told.
  EXPECT_EQ(profiles.GetSaveFailure().cause, file::SaveFailure::Cause::kTooLarge);
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), stored);
  EXPECT_FALSE(Exists("profiles.xml.tmp"));
  EXPECT_TRUE(Logged("profiles.xml"));
}

// Moved aside, as a damaged file is, it is kept whole; where it cannot be,
// the profiles still go on from the last good copy, and nothing is saved
// over it.
TEST_F(ProfilesDiskTest, AFileThatCannotBeReadNorMovedAsideIsNeverSavedOver) {
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  folder_.WriteFile("profiles.xml.bak", "<Profiles currentProfile=\"B\"><Profile name=\"B\"/></Profiles>");
  const fs::path path = folder_.Path() / "profiles.xml";
  // The file cannot be read, and the folder can be read and entered but not written, so the file
  // can neither be loaded nor moved aside.
  fs::permissions(path, fs::perms::none);
  const fs::perms writable = fs::status(folder_.Path()).permissions();
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  bool blocked = false;
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  RunWithPermissionsEnforced([&] {
    // A probe of both conditions under lowered privileges; if either still succeeds the setup does
    // not hold and the test is skipped.
    blocked = !std::ifstream(path).is_open() && !std::ofstream(folder_.Path() / "probe").is_open();
    if (blocked) profiles.Load();
  });
  // Restored before the skip and the checks, so that the folder and file can be read and cleaned
  // up whatever happens.
  fs::permissions(folder_.Path(), writable);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  if (!blocked) GTEST_SKIP() << "this process reads and writes past permissions and cannot give that up";

  EXPECT_TRUE(ProfilesCorruptFlag);
  ASSERT_TRUE(profiles.GetSetAside());
  EXPECT_EQ(profiles.GetSetAside()->reason, file::ProfilesSetAside::Reason::kUnreadable);
  EXPECT_TRUE(profiles.GetSetAside()->fromLastGoodCopy);
  // An empty keptAs means the unreadable file stays under its own name.
  EXPECT_EQ(profiles.GetSetAside()->keptAs, u"") << "not moved";
  // The profiles come from ".bak", which holds B alone.
  ExpectProfiles(profiles, {u"B"}, u"B");
  EXPECT_NE(profiles.Save(), 0) << "the folder is writable again, yet the file may be the only copy";
  EXPECT_EQ(profiles.GetSaveFailure().cause, file::SaveFailure::Cause::kFileKept);
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), kThreeProfiles);
  EXPECT_FALSE(Exists("profiles.xml.corrupt"));
}

TEST_F(ProfilesDiskTest, ADamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
  // An unfinished root tag makes the file damaged.
  folder_.WriteFile("profiles.xml", "<Profiles");
  const fs::perms writable = fs::status(folder_.Path()).permissions();
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  bool movable = false;
  file::Profiles profiles;
  RunWithPermissionsEnforced([&] {
    // A file that can be made in the folder would mean the folder is not really read-only to this
    // process.
    movable = std::ofstream(folder_.Path() / "probe").is_open();
    if (!movable) profiles.Load();
  });
  fs::permissions(folder_.Path(), writable);
  if (movable) GTEST_SKIP() << "this process writes into read-only folders and cannot give that up";

  EXPECT_TRUE(ProfilesCorruptFlag);
  ASSERT_TRUE(profiles.GetSetAside());
  EXPECT_EQ(profiles.GetSetAside()->keptAs, u"") << "not moved";
  // No last good copy exists, so the game starts with the default profile.
  ExpectProfiles(profiles, {kDefaultProfileName}, kDefaultProfileName);
  EXPECT_NE(profiles.Save(), 0) << "the folder is writable again, yet the file is still the only copy";
  EXPECT_EQ(profiles.GetSaveFailure().cause, file::SaveFailure::Cause::kFileKept);
  // The damaged file, still the only copy, is left byte for byte.
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), "<Profiles");
}

struct SaveTroubleCase {
  const char* name;
  testing_support::FolderTrouble trouble;
  file::SaveFailure::Cause cause;
};

void PrintTo(const SaveTroubleCase& row, std::ostream* out) { *out << row.name; }

class ProfilesSaveTroubleTest : public ProfilesDiskTest, public ::testing::WithParamInterface<SaveTroubleCase> {};

// The player is told why from what the save met; the file stays as it was,
// and once the folder takes writes again the next save goes through.
TEST_P(ProfilesSaveTroubleTest, AFailedSaveSaysWhyAndLeavesTheFileForTheNextSave) {
  const SaveTroubleCase& c = GetParam();
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  profiles.SetCurrentProfile(u"D");
  {
    // The trouble lasts for this block; holds() says whether it could be set up at all.
    const testing_support::FolderInTrouble trouble(folder_.Path(), c.trouble);
    if (!trouble.holds()) GTEST_SKIP() << "this process writes into read-only folders and cannot give that up";
    EXPECT_NE(profiles.Save(), 0);
    const file::SaveFailure& failure = profiles.GetSaveFailure();
    EXPECT_EQ(failure.cause, c.cause);
    // The failure names the profiles' folder, so the player is told where.
    EXPECT_EQ(failure.folder, folder_.Wide());
    EXPECT_FALSE(failure.description.empty());
    EXPECT_TRUE(Logged("profiles.xml"));
    // Contents() gives where the folder's files can be read while the trouble holds.
    EXPECT_EQ(ReadWhole(trouble.Contents() / "profiles.xml"), kThreeProfiles);
    EXPECT_FALSE(fs::exists(trouble.Contents() / "profiles.xml.tmp"));
  }
  // Outside the block the trouble is gone, and the same Profiles object saves and clears its
  // failure.
  ASSERT_EQ(profiles.Save(), 0);
  EXPECT_EQ(profiles.GetSaveFailure().cause, file::SaveFailure::Cause::kNone);
  ExpectSaved({u"A", u"B", u"C", u"D"}, u"D");
}

using Trouble = testing_support::FolderTrouble;
using Cause = file::SaveFailure::Cause;

INSTANTIATE_TEST_SUITE_P(Troubles, ProfilesSaveTroubleTest,
                         ::testing::Values(SaveTroubleCase{"DiskFull", Trouble::kFull, Cause::kNoRoom},
                                           SaveTroubleCase{"ReadOnly", Trouble::kReadOnly, Cause::kReadOnly},
                                           SaveTroubleCase{"NotAFolder", Trouble::kNotAFolder, Cause::kNotAFolder},
                                           SaveTroubleCase{"Gone", Trouble::kGone, Cause::kFolderMissing}),
                         testing_support::RowName());

// Something other than a file under the profiles' name, or under the name of
// the save's temporary file. The bystander holds three profiles and must come
// through unchanged.
struct PlantedCase {
  const char* name;
  // Path, relative to the test folder, of the three-profile file that must come through unchanged.
  const char* bystander;
  std::function<void(const fs::path& folder)> plant;
  // Whether the save after loading must return 0.
  bool saves;
  Names loaded;
};

void PrintTo(const PlantedCase& row, std::ostream* out) { *out << row.name; }

class ProfilesPlantedTest : public ProfilesDiskTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(ProfilesPlantedTest, NothingIsLostNorWrittenThroughALink) {
  const PlantedCase& c = GetParam();
  // Written first, so that the planted links have a target to point to.
  folder_.WriteFile(c.bystander, kThreeProfiles);
  c.plant(folder_.Path());

  {
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    EXPECT_EQ(profiles.GetProfileNames(), c.loaded);
    profiles.SetCurrentProfile(u"D");
    EXPECT_EQ(profiles.Save() == 0, c.saves);
  }

  EXPECT_EQ(folder_.ReadFile(c.bystander), kThreeProfiles);
  // symlink_status looks at the name itself, so a link left there is seen even when its target
  // exists.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder_.Path() / "profiles.xml.tmp")));
  // "missing.xml" is the dangling link's target; creating it would mean the save wrote through the
  // link.
  EXPECT_FALSE(Exists("missing.xml")) << "a dangling link is not followed to create its target";
  if (!c.saves) return;
  // After the save the profiles' name holds a regular file, not a link.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder_.Path() / "profiles.xml")));
  Names saved = c.loaded;
  saved.push_back(u"D");
  ExpectSaved(saved, u"D");
}

const Names kDefaultOnly = {kDefaultProfileName};
const Names kABC = {u"A", u"B", u"C"};

// Some rows worth noting. In the first row the profiles' name links to the folder that holds the
// bystander, and in the second the temporary name links to the bystander itself. With
// "TemporaryNameIsAFolder" the bystander's own folder takes the temporary name, so nothing more is
// planted. With "LastGoodCopyIsAFolder" the plant writes a real profiles file, which loads as A, B
// and C.
INSTANTIATE_TEST_SUITE_P(
    Planted, ProfilesPlantedTest,
    ::testing::Values(
        PlantedCase{"ProfilesAreALinkToAFolder", "elsewhere/kept.xml",
                    [](const fs::path& f) { fs::create_directory_symlink(f / "elsewhere", f / "profiles.xml"); }, true,
                    kDefaultOnly},
        PlantedCase{"TemporaryFileIsALinkToAFile", "elsewhere/kept.xml",
                    [](const fs::path& f) { fs::create_symlink(f / "elsewhere/kept.xml", f / "profiles.xml.tmp"); },
                    true, kDefaultOnly},
        PlantedCase{"TemporaryFileIsALinkToNothing", "elsewhere/kept.xml",
                    [](const fs::path& f) { fs::create_symlink(f / "missing.xml", f / "profiles.xml.tmp"); }, true,
                    kDefaultOnly},
        // Every save failed with "File exists".
        PlantedCase{"TemporaryNameIsAFolder", "profiles.xml.tmp/kept.xml", [](const fs::path&) {}, true, kDefaultOnly},
        // The save goes on without a last good copy.
        PlantedCase{"LastGoodCopyIsAFolder", "profiles.xml.bak/kept.xml",
                    [](const fs::path& f) { std::ofstream(f / "profiles.xml") << kThreeProfiles; }, true, kABC}),
    [](const auto& info) { return std::string(info.param.name); });

// Whoever made the profiles' name a link to a file elsewhere keeps the file
// there: each save replaces that file, beside it, and the link stays; the
// file each save replaced is the last good copy in the player's folder.
TEST_F(ProfilesDiskTest, AFileLinkedElsewhereIsSavedThroughTheLink) {
  folder_.WriteFile("elsewhere/kept.xml", kThreeProfiles);
  const fs::path path = folder_.Path() / "profiles.xml";
  // The profiles' name is a link to a file in another folder.
  fs::create_symlink(folder_.Path() / "elsewhere/kept.xml", path);
  {
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    ExpectProfiles(profiles, kABC, u"B");
    profiles.SetCurrentProfile(u"D");
    ASSERT_EQ(profiles.Save(), 0);
    EXPECT_FALSE(ProfilesCorruptFlag);
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << "the link stays";
  // The last good copy holds the file the save replaced, in the player's folder.
  EXPECT_EQ(folder_.ReadFile("profiles.xml.bak"), kThreeProfiles);
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder_.Path() / "profiles.xml.bak"))) << "a file of its own";
  EXPECT_FALSE(Exists("profiles.xml.tmp"));
  // The save's temporary file, beside the linked file, is gone after the save.
  EXPECT_FALSE(Exists("elsewhere/kept.xml.tmp"));
  ExpectSaved({u"A", u"B", u"C", u"D"}, u"D");
  const std::string saved = folder_.ReadFile("elsewhere/kept.xml");
  // The linked file itself now holds the saved profiles, with D current.
  EXPECT_NE(saved.find("currentProfile=\"D\""), std::string::npos) << "the file linked to is saved";
}

// A last good copy that cannot be kept leaves a later damaged file nothing to
// go on from: the first save that cannot keep it says so, once, and the
// saves go through.
TEST_F(ProfilesDiskTest, ALastGoodCopyThatIsNotAFileIsToldOnceAndLeftAsItIs) {
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  folder_.WriteFile("profiles.xml.bak/kept.xml", kThreeProfiles);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  profiles.SetCurrentProfile(u"D");
  ASSERT_EQ(profiles.Save(), 0);
  // The save went through, yet it reports once that ".bak" could not hold a copy.
  const std::optional<file::SaveFailure> told = profiles.TakeUntoldLastGoodCopyFailure();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->folder, folder_.Wide("profiles.xml.bak"));
  // The description is the text for a folder standing where the copy belongs.
  EXPECT_EQ(told->description, u"it is not a file");
  EXPECT_TRUE(Logged("profiles.xml.bak"));
  profiles.SetCurrentProfile(u"A");
  ASSERT_EQ(profiles.Save(), 0);
  EXPECT_FALSE(profiles.TakeUntoldLastGoodCopyFailure()) << "told once";
  // The folder at ".bak" and what it holds are left as they were.
  EXPECT_EQ(folder_.ReadFile("profiles.xml.bak/kept.xml"), kThreeProfiles);
  ExpectSaved({u"A", u"B", u"C", u"D"}, u"A");
}

// On a folder without second names a save copies the file it replaces: a
// copy that runs out of room removed the last good copy there was and left
// none. It stays, no temporary file is left, the save goes through and says
// why, and the next save with room keeps a copy again.
TEST_F(ProfilesDiskTest, ACopyThatRunsOutOfRoomLeavesTheLastGoodCopyThereWas) {
  const testing_support::HardLinksRefused refused;
  // About 4000 bytes, far more than the 1000-byte limit set below allows to copy.
  folder_.WriteFile("profiles.xml", ProfilesOfSize(4000));
  folder_.WriteFile("profiles.xml.bak", kThreeProfiles);
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // With B gone only A is left, so the new list is small enough to fit under the limit.
  profiles.DeleteProfile(u"B");
  {
    // Room for the new list, not for a copy of the old one.
    const testing_support::FileSizeLimit full(1000);
    ASSERT_EQ(profiles.Save(), 0);
  }
  const std::optional<file::SaveFailure> told = profiles.TakeUntoldLastGoodCopyFailure();
  ASSERT_TRUE(told);
  // The description is the system's text for a write past the file size limit.
  EXPECT_EQ(told->description, u"File too large");
  EXPECT_TRUE(Logged("profiles.xml.bak"));
  EXPECT_EQ(folder_.ReadFile("profiles.xml.bak"), kThreeProfiles);
  // The failed copy leaves no partial ".bak.tmp" behind.
  EXPECT_FALSE(Exists("profiles.xml.bak.tmp"));
  EXPECT_FALSE(Exists("profiles.xml.tmp"));
  ExpectSaved({u"A"}, u"A");

  const std::string saved = folder_.ReadFile("profiles.xml");
  profiles.SetCurrentProfile(u"C");
  ASSERT_EQ(profiles.Save(), 0);
  // With room again, the copy holds the file this save replaced, which is the previous save's
  // output.
  EXPECT_EQ(folder_.ReadFile("profiles.xml.bak"), saved);
}

// Anything but a file under the profiles' name: the first save replaced it
// without a word, or failed for good on a folder.
struct StrangeEntryCase {
  const char* name;
  std::function<void(const fs::path& profiles)> plant;
  // The type of entry expected under the kept-aside name, checked without following links.
  fs::file_type kept;
};

void PrintTo(const StrangeEntryCase& row, std::ostream* out) { *out << row.name; }

class ProfilesStrangeEntryTest : public ProfilesDiskTest, public ::testing::WithParamInterface<StrangeEntryCase> {};

TEST_P(ProfilesStrangeEntryTest, IsKeptAsideWithALogLineAndTheGameStartsAnew) {
  const StrangeEntryCase& c = GetParam();
  // "corrupt" is taken by a file and "corrupt.2" by a link to nothing, so the next free name must
  // be "corrupt.3".
  folder_.WriteFile("profiles.xml.corrupt", "an earlier damaged file");
  fs::create_symlink(folder_.Path() / "missing.xml", folder_.Path() / "profiles.xml.corrupt.2");
  c.plant(folder_.Path() / "profiles.xml");
  {
    file::Profiles profiles;
    profiles.Load();
    EXPECT_TRUE(ProfilesCorruptFlag);
    ASSERT_TRUE(profiles.GetSetAside());
    EXPECT_EQ(profiles.GetSetAside()->reason, file::ProfilesSetAside::Reason::kNotAFile);
    EXPECT_EQ(profiles.GetSetAside()->keptAs, folder_.Wide("profiles.xml.corrupt.3"));
    ExpectProfiles(profiles, {kDefaultProfileName}, kDefaultProfileName);
    ASSERT_EQ(profiles.Save(), 0);
  }
  // symlink_status shows that a link was moved aside as a link itself, not as its target.
  EXPECT_EQ(fs::symlink_status(folder_.Path() / "profiles.xml.corrupt.3").type(), c.kept);
  EXPECT_TRUE(Logged("profiles.xml.corrupt.3"));
  EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), "an earlier damaged file");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_.Path() / "profiles.xml.corrupt.2")))
      << "a link kept aside earlier is not taken for a free name";
  // After the save, the profiles' name holds a regular file again.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_.Path() / "profiles.xml")));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ProfilesStrangeEntryTest,
    ::testing::Values(StrangeEntryCase{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                       fs::file_type::fifo},
                      StrangeEntryCase{"LinkToNothing",
                                       [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.xml", p); },
                                       fs::file_type::symlink},
                      StrangeEntryCase{"LinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
                                       fs::file_type::symlink},
                      StrangeEntryCase{"Folder",
                                       [](const fs::path& p) {
                                         fs::create_directory(p);
                                         std::ofstream(p / "kept.xml") << kThreeProfiles;
                                       },
                                       fs::file_type::directory}),
    testing_support::RowName());

}  // namespace
