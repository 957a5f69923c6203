/*
 * Checks file::Profiles against its profiles.xml in the user data folder: loading from absent,
 * damaged and odd files, edits, folders and names outside ASCII, names XML cannot hold, a failed
 * replace, and the save at shutdown. Most tests write the file through the fixture's folder, load,
 * change, save, and then load a second Profiles to see what the next start would find.
 */
#include "Core/File/Profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/UserDataFileContainer.h"
#include "tests/Core/File/ProfilesFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/TempFolder.h"

namespace {

using profiles_test::kThreeProfiles;
using profiles_test::Names;
using profiles_test::ProfilesTest;

// One file on disk and what loading it must give: names in document order, the current name, and
// whether the file counts as damaged.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: there is none
  Names names;
  base::WString current;
  // True when the load sets ProfilesCorruptFlag and moves the file aside to profiles.xml.corrupt.
  bool corrupt;
};

// Lets gtest name each row by its name field.
void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.name; }

class ProfilesLoadTest : public ProfilesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ProfilesLoadTest, LoadAlwaysEndsWithACurrentProfileAndNeverLosesTheFile) {
  const LoadCase& c = GetParam();
  // The NoFile row writes nothing, so the load finds no file.
  if (c.file) folder_.WriteFile("profiles.xml", *c.file);

  file::Profiles profiles;
  profiles.Load();
  ExpectProfiles(profiles, c.names, c.current);
  EXPECT_EQ(ProfilesCorruptFlag, c.corrupt);
  // A damaged file is moved aside, not rewritten: profiles.xml is gone and the copy holds exactly
  // the bytes that failed to load.
  if (c.corrupt) {
    EXPECT_FALSE(Exists("profiles.xml"));
    EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), *c.file);
  } else {
    EXPECT_FALSE(Exists("profiles.xml.corrupt"));
    EXPECT_EQ(folder_.ReadFile("profiles.xml"), c.file.value_or("")) << "loading writes nothing";
  }

  ASSERT_EQ(profiles.Save(), 0);
  // Cleared before the reload, so a reload that found the new file damaged would show.
  ProfilesCorruptFlag = false;
  ExpectSaved(c.names, c.current);
  EXPECT_FALSE(ProfilesCorruptFlag);
  if (c.corrupt) {
    EXPECT_EQ(folder_.ReadFile("profiles.xml.corrupt"), *c.file) << "the next save leaves the copy alone";
  }
}

// The one profile a load makes when the file offers none. An empty <Profiles/> root gets it
// without counting as damage, while an empty file or another root element are damaged.
const base::WString kDefault = kDefaultProfileName;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, ProfilesLoadTest,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, {kDefault}, kDefault, false},
        LoadCase{"Garbage", "<Profiles currentProfile=\"A\"><Profile", {kDefault}, kDefault, true},
        LoadCase{"Empty", "", {kDefault}, kDefault, true},
        LoadCase{"NoProfilesRoot", "<Other currentProfile=\"A\"/>", {kDefault}, kDefault, true},
        LoadCase{"EmptyRoot", "<Profiles/>", {kDefault}, kDefault, false},
        LoadCase{"Complete", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + kThreeProfiles, {u"A", u"B", u"C"}, u"B", false},
        LoadCase{"NoCurrentAttribute", "<Profiles><Profile name=\"A\"/><Profile name=\"B\"/></Profiles>",
                 {u"A", u"B"}, u"A", false},
        LoadCase{"CurrentProfileMissing", "<Profiles currentProfile=\"C\"><Profile name=\"A\"/></Profiles>",
                 {u"A", u"C"}, u"C", false},
        LoadCase{"ProfileWithoutName", "<Profiles currentProfile=\"B\"><Profile/><Profile name=\"B\"/></Profiles>",
                 {u"", u"B"}, u"B", false},
        LoadCase{"NamesNotUtf8ThatReadAlike",
                 "<Profiles currentProfile=\"\xFF" "A\"><Profile name=\"\xFE" "A\"/>"
                 "<Profile name=\"\xFF" "A\"/></Profiles>",
                 {u"\uFFFDA", u"\uFFFDA (2)"}, u"\uFFFDA (2)", false},
        LoadCase{"NameNotUtf8ThatReadsAsAnother",
                 "<Profiles currentProfile=\"\xFE" "A\"><Profile name=\"\xFE" "A\"/>"
                 "<Profile name=\"\xEF\xBF\xBD" "A\"/><Profile name=\"\xFF" "A\"/></Profiles>",
                 {u"\uFFFDA (2)", u"\uFFFDA", u"\uFFFDA (3)"}, u"\uFFFDA (2)", false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });
// clang-format on

struct EditCase {
  const char* what;
  // Run on a fresh load of kThreeProfiles, whose current profile is B.
  std::function<void(file::Profiles&)> edit;
  Names names;
  base::WString current;
};

TEST_F(ProfilesTest, EditsAreKeptByTheNextSave) {
  const EditCase cases[] = {
      // clang-format off
      {"deleting the current profile selects the first left", [](auto& p) { p.DeleteProfile(u"B"); },
       {u"A", u"C"}, u"A"},
      {"deleting another keeps the current one", [](auto& p) { p.DeleteProfile(u"A"); }, {u"B", u"C"}, u"B"},
      {"deleting an unknown name changes nothing", [](auto& p) { p.DeleteProfile(u"b"); }, {u"A", u"B", u"C"}, u"B"},
      {"deleting every profile selects a new default one",
       [](auto& p) {
         // Deleting B moves the current profile to A, deleting A moves it to C, and deleting C
         // leaves nothing, so a kDefault profile is made and selected.
         for (const char16_t* name : {u"A", u"B", u"C"}) p.DeleteProfile(name);
       },
       {kDefault}, kDefault},
      {"renaming the current profile", [](auto& p) { p.RenameCurrentProfile(u"X"); }, {u"A", u"X", u"C"}, u"X"},
      {"selecting an existing profile creates nothing", [](auto& p) { p.SetCurrentProfile(u"C"); },
       {u"A", u"B", u"C"}, u"C"},
      {"selecting a new name appends a profile", [](auto& p) { p.SetCurrentProfile(u"D"); },
       {u"A", u"B", u"C", u"D"}, u"D"},
      // clang-format on
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewritten for every case, so no case starts from an earlier case's save.
    folder_.WriteFile("profiles.xml", kThreeProfiles);
    file::Profiles profiles;
    profiles.SetAlreadyRunning(true);
    profiles.Load();
    c.edit(profiles);
    ExpectProfiles(profiles, c.names, c.current);
    ASSERT_EQ(profiles.Save(), 0);
    ExpectSaved(c.names, c.current);
  }
}

TEST_F(ProfilesTest, BeforeALoadNothingIsFoundAndSelectingLoadsFirst) {
  folder_.WriteFile("profiles.xml", kThreeProfiles);
  file::Profiles profiles;
  // With no document loaded, the rename has nothing to act on, so lookups and names come back
  // empty and Save fails without touching the file.
  profiles.RenameCurrentProfile(u"X");
  EXPECT_EQ(profiles.FindProfile(u"A"), nullptr);
  ExpectProfiles(profiles, {}, u"");
  EXPECT_NE(profiles.Save(), 0);
  EXPECT_EQ(folder_.ReadFile("profiles.xml"), kThreeProfiles);

  // Selecting loads the file first. The earlier rename to X left no trace, so A, B and C appear
  // and C is current.
  profiles.SetCurrentProfile(u"C");
  ExpectProfiles(profiles, {u"A", u"B", u"C"}, u"C");
  EXPECT_EQ(profiles.GetCurrentProfile(), profiles.FindProfile(u"C"));
}

TEST_F(ProfilesTest, NamesAndFoldersOutsideAsciiSurviveASave) {
  // The folder names themselves hold an accented letter and CJK characters, so the path must be
  // converted correctly as well as the names.
  const base::WString root = folder_.Wide("Orvane \u00E9/Lanternfall2 \u65E5\u672C/");
  ASSERT_EQ(file::UserDataFileContainer::Instance()->SetRootPath(root), QL_OK);
  // The third name starts with a character outside the basic plane, which takes a surrogate pair
  // in UTF-16.
  const Names names = {kDefault, u"\u0418\u0433\u0440\u043E\u043A", u"\U0001F600 caf\u00E9"};

  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // Neither name is in the file, so each selection appends a profile after the default, and the
  // last one selected is current.
  profiles.SetCurrentProfile(names[1]);
  profiles.SetCurrentProfile(names[2]);
  ASSERT_EQ(profiles.Save(), 0);

  // The same folders spelled as UTF-8 bytes.
  const std::string saved = folder_.ReadFile("Orvane \xC3\xA9/Lanternfall2 \xE6\x97\xA5\xE6\x9C\xAC/profiles.xml");
  EXPECT_NE(saved.find(base::ToNarrow(names[1], base::kEncodingUtf8)), std::string::npos) << "stored as UTF-8";
  ExpectSaved(names, names[2]);
}

// Keeps every statement written to the log; the log owns it until the shut-down.
struct RecordingOutput : base::LogOutput {
  void Write(const base::WString& text) override { writes.push_back(text); }
  std::vector<base::WString> writes;
};

TEST_F(ProfilesTest, ProfilesWhoseNamesReadAlikeKeepTheirOwnProgressAndTheLogSaysSo) {
  auto* log = new RecordingOutput;
  base::MainLog::Instance()->AddOutput(log);
  // Two names that differ only in invalid bytes, each with its own gems value, so a mix-up between
  // them shows in the value.
  folder_.WriteFile("profiles.xml",
                    // clang-format off
                    "<Profiles><Profile name=\"\xFE" "A\"><gems v=\"1\"/></Profile>"
                    "<Profile name=\"\xFF" "A\"><gems v=\"2\"/></Profile></Profiles>");
  // clang-format on
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();

  const Names names = profiles.GetProfileNames();
  ASSERT_EQ(names.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Each name as returned must reach its own profile, not the first one that reads alike, and
    // the log must mention that name.
    profiles.SetCurrentProfile(names[i]);
    EXPECT_EQ(profiles.GetCurrentProfile()->FirstChildElement("gems")->IntAttribute("v"), i + 1);
    EXPECT_TRUE(std::any_of(log->writes.begin(), log->writes.end(),
                            [&](const auto& line) { return line.find(names[i]) != line.npos; }));
  }
  EXPECT_EQ(profiles.GetProfileNames().size(), 2u) << "selecting found both, creating none";
}

struct StoredNameCase {
  const char* name;
  // The name as the file spells it.
  std::string stored;
  // The name after loading.
  base::WString read;
  // Whether the log reports the profile as "is now named".
  bool mended;
};

void PrintTo(const StoredNameCase& row, std::ostream* out) { *out << row.name; }

class ProfilesStoredNameTest : public ProfilesTest, public ::testing::WithParamInterface<StoredNameCase> {};

// A carriage return in one name made every save after it fail, for every
// profile: printed as it was, it read back as a line feed. Whatever a name
// holds, the document saves and loads back the same, and each profile keeps
// its own progress under the name the screens show.
TEST_P(ProfilesStoredNameTest, ANameXmlCannotHoldIsMendedOnReadingAndEverySaveGoesThrough) {
  const StoredNameCase& c = GetParam();
  auto* log = new RecordingOutput;
  base::MainLog::Instance()->AddOutput(log);
  // Mira comes first with gems 1, and the odd name is both the second profile and the current one
  // with gems 2, so a lost or merged profile shows in the values.
  folder_.WriteFile("profiles.xml", "<Profiles currentProfile=\"" + c.stored +
                                        "\"><Profile name=\"Mira\"><gems v=\"1\"/>" + "</Profile><Profile name=\"" +
                                        c.stored + "\"><gems v=\"2\"/></Profile></Profiles>");
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // The name is mended while loading. In ReadsAsAnotherName, "Mira&#13;" reads as Mira, which is
  // taken, so it becomes "Mira (2)". Escaped markup and plain non-ASCII letters are names XML can
  // hold, so they load unchanged and nothing is logged.
  ExpectProfiles(profiles, {u"Mira", c.read}, c.read);
  EXPECT_EQ(profiles.GetCurrentProfile()->FirstChildElement("gems")->IntAttribute("v"), 2);
  EXPECT_EQ(std::any_of(log->writes.begin(), log->writes.end(),
                        [&](const auto& line) { return line.find(u"is now named '" + c.read) != line.npos; }),
            c.mended);

  ASSERT_EQ(profiles.Save(), 0);
  // A second start over what was saved must find the mended name unchanged and both progress
  // values still apart.
  file::Profiles next;
  next.SetAlreadyRunning(true);
  next.Load();
  ExpectProfiles(next, {u"Mira", c.read}, c.read);
  EXPECT_EQ(next.GetCurrentProfile()->FirstChildElement("gems")->IntAttribute("v"), 2);
  next.SetCurrentProfile(u"Mira");
  EXPECT_EQ(next.GetCurrentProfile()->FirstChildElement("gems")->IntAttribute("v"), 1);
  EXPECT_EQ(next.Save(), 0) << "and every save after it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, ProfilesStoredNameTest,
    ::testing::Values(
        StoredNameCase{"CarriageReturn", "Ann&#13;", u"Ann", true},
        StoredNameCase{"CarriageReturnAndLineFeed", "Ann&#13;&#10;", u"Ann", true},
        StoredNameCase{"LineFeed", "Ann&#10;", u"Ann", true},
        StoredNameCase{"Tab", "&#9;Ann", u"Ann", true},
        StoredNameCase{"OtherControlCharacter", "A&#1;nn", u"Ann", true},
        StoredNameCase{"Delete", "Ann&#127;", u"Ann", true},
        StoredNameCase{"NextLine", "Ann&#x85;", u"Ann", true},
        StoredNameCase{"NonCharacter", "Ann&#xFFFF;", u"Ann", true},
        StoredNameCase{"ReadsAsAnotherName", "Mira&#13;", u"Mira (2)", true},
        StoredNameCase{"LoneSurrogate", "Ann&#xD800;", u"Ann\uFFFD", true},
        StoredNameCase{"NotUtf8", "Ann\xC0", u"Ann\uFFFD", true},
        StoredNameCase{"EscapedMarkup", "&lt;Ann&amp;&quot;", u"<Ann&\"", false},
        StoredNameCase{"WhatTheNameFieldTakes", "Zo\xC3\xAB\xD0\x98\xD0\xB3\xD0\xBE\xD1\x80\xD1\x8C",
                       u"Zo\u00EB\u0418\u0433\u043E\u0440\u044C", false}),
    testing_support::RowName());
// clang-format on

// The same character in any other value saves and reads back as it was.
TEST_F(ProfilesTest, ACarriageReturnInAnyOtherValueReadsBackAsItWas) {
  // A carriage return in a nested attribute and in element text, neither of them a profile name.
  folder_.WriteFile("profiles.xml",
                    "<Profiles currentProfile=\"A\"><Profile name=\"A\"><owned><spot name=\"x&#13;y\"/></owned>"
                    "<note>a&#13;b</note></Profile></Profiles>");
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  ASSERT_EQ(profiles.Save(), 0);
  file::Profiles next;
  next.SetAlreadyRunning(true);
  next.Load();
  const tinyxml2::XMLElement* profile = next.GetCurrentProfile();
  EXPECT_STREQ(profile->FirstChildElement("owned")->FirstChildElement("spot")->Attribute("name"), "x\ry");
  EXPECT_STREQ(profile->FirstChildElement("note")->GetText(), "a\rb");
  // A second save of the reloaded values must also succeed.
  EXPECT_EQ(next.Save(), 0);
}

// A folder made under the name while the game runs.
TEST_F(ProfilesTest, AFailedReplaceRemovesItsTemporaryFile) {
  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  // The saver writes profiles.xml.tmp and then replaces the real file with it, so a directory
  // under that name makes the replace fail.
  std::filesystem::create_directory(folder_.Path() / "profiles.xml");
  EXPECT_NE(profiles.Save(), 0);
  EXPECT_FALSE(Exists("profiles.xml.tmp"));
}

struct ExitCase {
  const char* what;
  bool load;
  bool alreadyRunning;
  // What profiles.xml must hold after the shutdown.
  std::string file;
};

TEST_F(ProfilesTest, TheShutDownSavesUnlessThisIsASecondInstance) {
  // Indented and ending in a newline, like the text the first case expects the save to write, so
  // saved bytes can be compared exactly.
  const std::string stored = "<Profiles currentProfile=\"A\">\n    <Profile name=\"A\"/>\n</Profiles>\n";
  const ExitCase cases[] = {
      {"a loaded document is saved", true, false,
       "<Profiles currentProfile=\"B\">\n    <Profile name=\"A\"/>\n    <Profile name=\"B\"/>\n</Profiles>\n"},
      {"a second instance saves nothing", true, true, stored},
      {"nothing loaded, nothing saved", false, false, stored},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, still alive after the shutdown inside the loop, so the file can be
    // read afterwards.
    testing_support::TempFolder folder;
    folder.WriteFile("profiles.xml", stored);
    // Made before the profiles, so only the declared dependency keeps the
    // folder alive for the last save.
    ASSERT_EQ(file::UserDataFileContainer::Instance()->SetRootPath(folder.Wide()), QL_OK);
    // The registered instance, the one that SingletonRegistry::Shutdown saves in the first case.
    file::Profiles* profiles = file::Profiles::Instance();
    if (c.load) {
      profiles->Load();
      profiles->SetCurrentProfile(u"B");
    }
    // Set after the edits, so the first two cases differ only in this flag.
    profiles->SetAlreadyRunning(c.alreadyRunning);
    // The profiles' exit save, if any, runs here, before the folder service it depends on is gone.
    SingletonRegistry::Shutdown();
    EXPECT_EQ(folder.ReadFile("profiles.xml"), c.file);
  }
}

}  // namespace
