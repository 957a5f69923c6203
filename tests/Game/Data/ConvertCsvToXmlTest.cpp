/*
 * Feeds semicolon-separated sheet text to ConvertCsvTextToXml and checks the child elements it
 * adds under a sheet element, and how many log lines it writes. Each case in kSheetCases holds the
 * input, the rendering Describe should give and the expected line count. The fixture records the
 * log before the call and shuts down the singleton registry afterwards. A separate test builds a
 * 300-column sheet to check the column cut and that repeated header names cost only one log line.
 */
#include "Game/Data/ConvertCsvToXml.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "Core/Base/SingletonRegistry.h"
#include "tests/Game/Data/ProtoFixtures.h"

namespace {

// "[a=1 b=2[child...]]" for every row under the sheet, in element order.
std::string Describe(const tinyxml2::XMLElement& parent) {
  // Renders recursively: each row's attributes in order, then its own child rows inside the same
  // brackets, so "[id=10 cost=5.5[id=11 parent=10 cost=7]]" means row 11 sits under row 10, and an
  // empty result means no rows at all.
  std::string text;
  for (const tinyxml2::XMLElement* row = parent.FirstChildElement(); row; row = row->NextSiblingElement()) {
    text += "[";
    for (const tinyxml2::XMLAttribute* a = row->FirstAttribute(); a; a = a->Next())
      text += std::string(a == row->FirstAttribute() ? "" : " ") + a->Name() + "=" + a->Value();
    text += Describe(*row) + "]";
  }
  return text;
}

struct SheetCase {
  const char* name;
  const char* sheet;
  const char* rows;
  // Lines recorded by the log during the call, which need not equal the number of bad rows:
  // ASkippedRowTakesItsTiersAlong expects two.
  int problems;  // log lines
};

// From the first case: top-level rows come out in reverse file order (20 before 10), tiers under
// one parent keep file order, and a decimal comma becomes a point (5,5 to 5.5);
// TierOfATierSkipsTheRow shows only one level of nesting is kept.
const SheetCase kSheetCases[] = {
    {"TiersNestAndTopLevelRowsStandReversed", "id;parent;cost\n10;-1;5,5\n11;10;7\n20;-1;3",
     "[id=20 parent=-1 cost=3][id=10 parent=-1 cost=5.5[id=11 parent=10 cost=7]]", 0},
    {"TiersKeepFileOrder", "id;parent\n1;-1\n2;1\n3;1", "[id=1 parent=-1[id=2 parent=1][id=3 parent=1]]", 0},
    {"QuotesAreText", "id;parent;name\n1;-1;\"a;b\"\n2;-1;\"a\"", "[id=2 parent=-1 name=\"a\"]", 1},
    {"TrailingSemicolonGivesAnEmptyField", "id;parent;special\n1;-1;", "[id=1 parent=-1 special=]", 0},
    {"TrailingSemicolonInTheHeaderNamesNothing", "id;parent;\n1;-1;x", "[id=1 parent=-1]", 1},
    {"CrLfLineEnds", "id;parent\r\n1;-1\r\n\r\n2;-1\r\n", "[id=2 parent=-1][id=1 parent=-1]", 0},
    {"EmptyAndBlankRowsAreSkipped", "\n id;parent \n\n \t \n1;-1\n\r\n", "[id=1 parent=-1]", 0},
    {"FieldsAreTrimmed", "id ; parent ; psd\n 1\t; -1 ;  t_x  ", "[id=1 parent=-1 psd=t_x]", 0},
    {"UnknownColumnsStayAttributes", "id;parent;colour\n1;-1;red", "[id=1 parent=-1 colour=red]", 0},
    {"DuplicateHeaderNameTakesTheLaterField", "id;cost;cost\n1;2;3", "[id=1 cost=3]", 1},
    {"NoParentColumnMeansTopLevel", "id;cost\n1;2\n3;4", "[id=3 cost=4][id=1 cost=2]", 0},
    {"UnreadableParentMeansTopLevel", "id;parent\n1;x", "[id=1 parent=x]", 0},
    {"ParentLaterInTheFileSkipsTheRow", "id;parent\n11;10\n10;-1", "[id=10 parent=-1]", 1},
    {"MissingParentSkipsTheRow", "id;parent\n10;-1\n11;99\n12;98", "[id=10 parent=-1]", 1},
    {"TierOfATierSkipsTheRow", "id;parent\n1;-1\n2;1\n3;2", "[id=1 parent=-1[id=2 parent=1]]", 1},
    {"RepeatedIdNestsUnderTheLaterRow", "id;parent\n5;-1\n5;-1\n6;5", "[id=5 parent=-1[id=6 parent=5]][id=5 parent=-1]",
     0},
    {"ShortRowKeepsTheFieldsItHas", "id;parent;cost\n1;-1", "[id=1 parent=-1]", 1},
    {"ALongRowIsSkipped", "id;parent;cost\n1;-1;3;4\n2;-1;3", "[id=2 parent=-1 cost=3]", 1},
    {"ASkippedRowTakesItsTiersAlong", "id;parent;cost\n1;-1;3;\n2;1;3", "", 2},
    {"HeaderOnlyGivesNoRows", "id;parent;cost\n", "", 0},
    {"EmptyTextGivesNoRows", "", "", 0},
};

class ConvertCsvToXmlTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  ConvertCsvToXmlTest() { proto_fixtures::RecordLog(log_); }
  // Shutdown runs in the destructor body while log_ is still alive, so the next case starts with
  // no registered singletons.
  ~ConvertCsvToXmlTest() override { SingletonRegistry::Shutdown(); }

  std::vector<base::WString> log_;
};

TEST_P(ConvertCsvToXmlTest, RowsBecomeUnitsNestedByParent) {
  const SheetCase& c = GetParam();
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* sheet = document.NewElement("towers");
  document.InsertEndChild(sheet);
  ConvertCsvTextToXml(c.sheet, "towers_sheet.csv", *sheet);
  EXPECT_EQ(Describe(*sheet), c.rows);
  EXPECT_EQ(static_cast<int>(log_.size()), c.problems);
}

INSTANTIATE_TEST_SUITE_P(Sheets, ConvertCsvToXmlTest, ::testing::ValuesIn(kSheetCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// A hostile header can neither make every row cost the square of its width
// nor flood the log with a line per column.
TEST(ConvertCsvToXmlWideTest, AHeaderIsCutAfter256ColumnsAndRepeatsAreOneProblem) {
  std::vector<base::WString> log;
  proto_fixtures::RecordLog(log);
  std::string sheet = "id";
  // Builds the header id;c1..c199;c0;c1..c99, 300 columns in all, because column % 200 makes
  // columns 200 to 299 repeat names: c1 stands at columns 1 and 201, c55 at 55 and 255, and c56 at
  // 56 and 256, the last of these past the 256-column cut.
  for (int column = 1; column < 300; ++column) sheet += ";c" + std::to_string(column % 200);
  sheet += "\n1";
  // Field n of the data row holds n, so each attribute value tells which column it came from.
  for (int column = 1; column < 300; ++column) sheet += ";" + std::to_string(column);
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* units = document.NewElement("units");
  document.InsertEndChild(units);
  ConvertCsvTextToXml(sheet, "units_sheet.csv", *units);
  const tinyxml2::XMLElement* row = units->FirstChildElement();
  ASSERT_NE(row, nullptr);
  int attributes = 0;
  for (const tinyxml2::XMLAttribute* a = row->FirstAttribute(); a; a = a->Next()) ++attributes;
  EXPECT_EQ(attributes, 201) << "the id and c0 to c199, repeated names set once";
  EXPECT_STREQ(row->Attribute("c1"), "201") << "a repeated name takes its later field";
  EXPECT_STREQ(row->Attribute("c55"), "255") << "the last column before the cut";
  EXPECT_STREQ(row->Attribute("c56"), "56") << "columns past the cut are ignored";
  // The cut and one line for the repeated names.
  EXPECT_EQ(log.size(), 2u);
  SingletonRegistry::Shutdown();
}

}  // namespace
