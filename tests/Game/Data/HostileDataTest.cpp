/*
 * Feeds the data loaders malformed, oversized and out-of-range input and checks that each keeps
 * what is valid and logs a bounded number of lines. It covers a 100,000-row tower sheet, several
 * broken upgrade files, upgrades aimed at unknown prototypes, and data files one byte past the
 * size limit of their kind. The fixture records the log from construction and shuts down the
 * singleton registry on destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/TextFile.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/UpgradeList.h"
#include "tests/Game/Data/ProtoFixtures.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/FakePlayerPosition.h"

namespace {

class HostileDataTest : public ::testing::Test {
 protected:
  HostileDataTest() { proto_fixtures::RecordLog(log_); }
  ~HostileDataTest() override { SingletonRegistry::Shutdown(); }
  std::vector<base::WString> log_;
};

// 100,000 rows: top-level rows with a tier each, and among them rows with a
// missing parent, too few fields, words for numbers and numbers out of range.
std::string HugeSheet(int rows) {
  std::string text = "id;parent;type;levelid;cost;r;strength;cooldown;health;goldIncome;fillColor;addons\n";
  for (int row = 0; row < rows; ++row) {
    const std::string id = std::to_string(row);
    // The last digit picks the row's kind. A 1 is a tier whose parent is the row before, which
    // ends in 0; a 3 names a parent that never exists; a 5 has 4 of 12 fields; a 7 has words for
    // numbers; a 9 has out-of-range values. The rest are plain top-level rows.
    switch (row % 10) {
      case 1:
        text += std::to_string(row + 1000000) + ";" + std::to_string(row - 1) + ";1;1;5;5;5;1;1;0;ff;a/b\n";
        break;
      case 3: text += id + ";" + std::to_string(-5 - row) + ";1\n"; break;
      case 5: text += id + ";-1;1;0\n"; break;
      case 7: text += id + ";-1;one;zero;cheap;far;strong;slow;many;lots;;\n"; break;
      case 9: text += id + ";-1;1;0;1e999;99999999999999;-1e40;0;0;99999999999;ffffffffffffffffff;/\n"; break;
      default: text += id + ";-1;1;0;70,5;300;16;0,5;0;0;ff102030;aim/air\n";
    }
  }
  return text;
}

TEST_F(HostileDataTest, HugeBadSheetLoadsWhatIsValidAndLogsEachCauseOnce) {
  testing_support::DataRoot root;
  constexpr int kRows = 100000;
  root.WriteFile("kp/towers_sheet.csv", HugeSheet(kRows));
  KpProtoLibrary library;
  LoadPrototypeSheets(library, {});

  // Rows ending in 3 lose their parent; every other row loads.
  std::size_t loaded = 0;
  // Each top-level prototype counts itself and its tiers, so the sum covers every row that loaded.
  for (const auto& proto : library.protos()) loaded += 1 + proto->children.list.size();
  // Only rows ending in 3 are lost, 10,000 of 100,000; top-level rows are the 8 in 10 that end in
  // neither 1 nor 3.
  EXPECT_EQ(loaded, static_cast<std::size_t>(kRows - kRows / 10));
  EXPECT_EQ(library.protos().size(), static_cast<std::size_t>(kRows / 10 * 8));
  ASSERT_NE(library.find(0), nullptr);
  EXPECT_FLOAT_EQ(library.find(0)->cost, 70.5f);
  ASSERT_NE(library.find(1000001), nullptr);
  EXPECT_EQ(library.find(1000001)->parent, 0);
  // Row 9 has the out-of-range values: 1e999 gives a cost of 0, 99999999999999 a range of 1e14,
  // 99999999999 a gold income clamped to 2147483647, and "/" no addons.
  const KpProto& huge = *library.find(9);
  EXPECT_FLOAT_EQ(huge.cost, 0.0f);
  EXPECT_FLOAT_EQ(huge.range, 1e14f);
  EXPECT_EQ(huge.goldIncome, 2147483647);
  EXPECT_TRUE(huge.addons.empty());
  EXPECT_EQ(library.find(3), nullptr);
  // Missing parents and short rows in the sheet; each unreadable attribute in
  // the library: a few lines, not one per row.
  EXPECT_GE(log_.size(), 3u);
  EXPECT_LE(log_.size(), 12u);
}

struct HostileUpgrades {
  const char* name;
  const char* text;
  std::size_t upgrades;
  std::size_t logLines;
};

// Each case lists the upgrades expected to survive and the log lines expected. Repeated ids keep
// all three upgrades with one line, negative prices keep the upgrade with two lines, and deep
// nesting inside attributes logs nothing.
const HostileUpgrades kHostileUpgrades[] = {
    {"NotXml", "<upgrades><upgrade id=\"1\">", 0, 1},
    {"NoRoot", "<other/>", 0, 1},
    {"EmptyFile", "", 0, 1},
    {"NegativePrices",
     R"(<upgrades><upgrade id="1"><steps><step cost_r="-5" cost_g="-1"/><step cost_r="-2"/></steps></upgrade></upgrades>)",
     1, 2},
    {"WordsForNumbers",
     R"(<upgrades><upgrade id="x" section="y"><targets><target id="z"/><target/></targets></upgrade></upgrades>)", 1,
     3},
    {"RepeatedIds", R"(<upgrades><upgrade id="1"/><upgrade id="1"/><upgrade id="1"/></upgrades>)", 3, 1},
    {"DeepNesting",
     "<upgrades><upgrade id=\"1\"><steps><step><attributes>"
     "<a><a><a><a><a><a><a><a><a><a/></a></a></a></a></a></a></a></a></a>"
     "</attributes></step></steps></upgrade></upgrades>",
     1, 0},
};

class HostileUpgradesTest : public HostileDataTest, public ::testing::WithParamInterface<HostileUpgrades> {};

TEST_P(HostileUpgradesTest, KeepsWhatIsValidWithALineOrTwo) {
  const HostileUpgrades& c = GetParam();
  UpgradeList list;
  list.loadText(c.text, "upgrades.xml");
  EXPECT_EQ(list.upgrades().size(), c.upgrades);
  EXPECT_EQ(log_.size(), c.logLines);
  for (const auto& upgrade : list.upgrades())
    for (const auto& step : upgrade->steps) {
      // Whatever the input, no loaded step keeps a negative price.
      EXPECT_GE(step->costR, 0);
      EXPECT_GE(step->costG, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileUpgradesTest, ::testing::ValuesIn(kHostileUpgrades),
                         [](const ::testing::TestParamInfo<HostileUpgrades>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HostileDataTest, UnknownTargetsAreLoggedOnceAndActOnNothing) {
  KpProtoLibrary library;
  proto_fixtures::LoadLibrary(library, "", "id;parent;strength\n10;-1;10");
  UpgradeList list;
  list.loadText(R"(<upgrades><upgrade id="1"><targets><target id="10"/><target id="77"/><target id="78"/></targets>
      <steps><step cost_r="1"><attributes><a name="strength" value="-500"/></attributes></step></steps></upgrade>
      <upgrade id="2"><targets><target id="-1"/><target id="79"/></targets></upgrade></upgrades>)",
                "upgrades.xml");
  // Targets 77, 78 and 79 have no prototype in the library, yet together they come to a single log
  // line.
  list.reportUnknownTargets(library);
  EXPECT_EQ(log_.size(), 1u);
  // A step that takes more than the whole value leaves a number, not a crash.
  proto_fixtures::Levels levels{{1, 0}};
  proto_fixtures::Unlocks unlocks{10};
  KpProto proto;
  proto.copyFrom(*library.find(10));
  list.applyToProto(proto, levels, unlocks);
  // The step's -500 takes a strength of 10 below zero; the expected -40 shows the value is not
  // clamped at zero.
  EXPECT_FLOAT_EQ(proto.strength, -40.0f);
}

// Each data file is held to the limit of its kind, checked before it is read:
// a strings file of a gigabyte held the menu up for longer than 20 seconds.
struct OversizedFile {
  const char* name;
  const char* path;
  std::uint32_t limit;
  std::function<void()> load;
};

void PrintTo(const OversizedFile& row, std::ostream* out) { *out << row.name; }

class OversizedFileTest : public HostileDataTest, public ::testing::WithParamInterface<OversizedFile> {};

TEST_P(OversizedFileTest, IsRefusedUnreadWithItsNameAndTheLimitOfItsKind) {
  const OversizedFile& c = GetParam();
  testing_support::DataRoot root;
  root.WriteFile(c.path, "");
  // resize_file makes the file exactly one byte past the limit without writing those bytes; the
  // size is widened to uintmax_t before one is added.
  std::filesystem::resize_file(root.Path() / c.path, std::uintmax_t{c.limit} + 1);
  c.load();
  // The expected line names the path, the file's size and the limit of its kind.
  const base::WString refusal = u"Text file '" + base::ToWide(c.path, base::kEncodingUtf8) + u"' is too large: " +
                                base::ToWide(std::to_string(c.limit + 1), base::kEncodingUtf8) + u" bytes, at most " +
                                base::ToWide(std::to_string(c.limit), base::kEncodingUtf8);
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [&](const auto& line) { return line.find(refusal) != line.npos; }))
      << base::ToNarrow(refusal, base::kEncodingUtf8);
}

// Each load lambda starts the reader for one kind of file; the unlock table, the strings and the
// feature switches are read just by constructing the object.
const OversizedFile kOversizedFiles[] = {
    {"SetupSheet", "kp/setup_sheet.csv", file::kMostSheetBytes, [] { KpSetupTable().load(); }},
    {"UnlockSheet", "kp/unlocks.csv", file::kMostSheetBytes,
     [] {
       testing_support::FakePlayerPosition position;
       KpUnlockTable table(position);
     }},
    {"SpellSheet", "kp/spells_sheet.csv", file::kMostSheetBytes, [] { SpellTable().load(u"kp/spells_sheet.csv", {}); }},
    {"TowerSheet", "kp/towers_sheet.csv", file::kMostSheetBytes,
     [] {
       KpProtoLibrary library;
       LoadPrototypeSheets(library, {});
     }},
    {"Upgrades", "kp/upgrades.xml", file::kMostSheetBytes, [] { UpgradeList().load(u"kp/upgrades.xml"); }},
    {"Strings", "kp/strings_en.csv", file::kMostStringsBytes, [] { LocalStrings strings; }},
    {"FeatureSwitches", "kp/config.xml", file::kMostSettingsBytes, [] { KpFeatureConfig config(u"kp/config.xml"); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, OversizedFileTest, ::testing::ValuesIn(kOversizedFiles), testing_support::RowName());

}  // namespace
