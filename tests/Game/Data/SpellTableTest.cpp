/*
 * Tests how SpellTable loads sheet text. loadText splits rows on semicolons, turns each accepted
 * row into a SpellDef and hands each image path it accepts to the ImageMaker it is given. The
 * fixture's recorder keeps those paths and returns no image, and the recorded log catches what the
 * table reports, so each test checks rows, image requests and messages together.
 */
#include "Game/Data/SpellTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Image.h"
#include "tests/Game/Data/ProtoFixtures.h"

namespace {

class SpellTableTest : public ::testing::Test {
 protected:
  SpellTableTest() { proto_fixtures::RecordLog(log_); }
  ~SpellTableTest() override { SingletonRegistry::Shutdown(); }

  // Records the paths it is asked for and makes no image.
  SpellTable::ImageMaker recorder() {
    // Returns null for every path, so spells load without images, while images_ shows which paths
    // were asked for and in what order.
    return [this](const base::WString& path) -> std::unique_ptr<render::Image> {
      images_.push_back(base::ToNarrow(path, base::kEncodingUtf8));
      return nullptr;
    };
  }

  std::vector<base::WString> log_;
  std::vector<std::string> images_;
};

TEST_F(SpellTableTest, RowsReadInFileOrderAndOnlyAHashMarkerIsAComment) {
  SpellTable table;
  // The header and the row starting with a hash and a space are skipped, while #x is read as a
  // spell. The blank line and the CRLF ending are passed over, leaving spells 3000 and 3001.
  table.loadText(
      "#;proto;icon;dim;spell;price\n"
      "s;3000;kp/a;kp/a_dim;4;10\r\n"
      "\n"
      "#x;3001;kp/b;kp/b_dim;5;12\n"
      "# ;3002;kp/c;kp/c_dim;6;7\n",
      "spells_sheet.csv", recorder());
  ASSERT_EQ(table.spells().size(), 2u);
  const SpellDef& first = *table.spells()[0];
  EXPECT_EQ(first.protoId, 3000);
  EXPECT_EQ(first.imagePath1, "kp/a");
  EXPECT_EQ(first.imagePath2, "kp/a_dim");
  EXPECT_EQ(first.spellId, 4);
  EXPECT_EQ(first.instantPrice, 10);
  EXPECT_EQ(table.find(5), table.spells()[1].get());
  EXPECT_EQ(table.find(6), nullptr);
  EXPECT_EQ(images_, (std::vector<std::string>{"kp/a", "kp/a_dim", "kp/b", "kp/b_dim"}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(SpellTableTest, ShortRowsAndNonNumbersAreLoggedOncePerCause) {
  SpellTable table;
  // The rows s;1;a and s;2 are too short and dropped. The two rows with x and z in number cells
  // stay, with 0 in place of each unreadable number. The two causes give one message each.
  table.loadText("s;1;a\ns;2\ns;x;a;b;y;3\ns;z;a;b;1;1\n", "spells_sheet.csv", recorder());
  ASSERT_EQ(table.spells().size(), 2u);
  EXPECT_EQ(table.spells()[0]->protoId, 0);
  EXPECT_EQ(log_.size(), 2u);
}

// The sheet named its images as it liked, and they were opened as named.
TEST_F(SpellTableTest, ImagePathsThatLeaveTheDataFolderAreNotOpenedAndAreLoggedOnce) {
  SpellTable table;
  // An absolute path, paths that climb above the data folder, a UNC path and a drive path are not
  // opened. kp/../kp/a_dim stays inside the folder and is opened as written.
  table.loadText(
      "s;1;/home/player/.ssh/id_rsa;kp/../kp/a_dim;4;10\n"
      "s;2;kp/../../save.png;kp/b;5;10\n"
      "s;3;\\\\server\\icon.png;C:\\icon.png;6;10\n",
      "spells_sheet.csv", recorder());
  ASSERT_EQ(table.spells().size(), 3u) << "the spells stay, without those images";
  EXPECT_EQ(images_, (std::vector<std::string>{"kp/../kp/a_dim", "kp/b"}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(u"spells_sheet.csv"), std::u16string::npos);
  EXPECT_NE(log_[0].find(u"leaves the data folder"), std::u16string::npos);
}

TEST_F(SpellTableTest, MissingFileGivesNoSpells) {
  SpellTable table;
  // A sheet that is not there leaves the table empty.
  table.load(u"kp/no_such_sheet.csv", recorder());
  EXPECT_TRUE(table.spells().empty());
}

}  // namespace
