/*
 * Checks that render::BMFont loads a bitmap-font XML description, refuses files it cannot draw,
 * loads by name through the resource manager and measures text without a graphics object. Most
 * tests load kTinyFont, often after Edited has applied literal text edits to it, through a fixture
 * whose SetUp records every log line into log_. The parameterised cases pair each list of edits
 * with the expected result, and a refusal must be the only outcome that logs. The fixture shuts
 * the singleton registry down after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceManager.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

// A font without pages: everything but the drawing works without a Render.
constexpr const char* kTinyFont = R"(<?xml version="1.0"?>
<font>
  <info face="Tiny" size="16" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1" padding="1,2,3,4" spacing="1,1" outline="0"/>
  <common lineHeight="18" base="13" scaleW="64" scaleH="64" pages="0" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
  <pages/>
  <chars count="3">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="13" xadvance="4" page="0" chnl="15"/>
    <char id="65" x="1" y="2" width="8" height="10" xoffset="0" yoffset="3" xadvance="9" page="0" chnl="15"/>
    <char id="86" x="10" y="2" width="8" height="10" xoffset="1" yoffset="3" xadvance="9" page="0" chnl="15"/>
  </chars>
  <kernings count="1">
    <kerning first="65" second="86" amount="-2"/>
  </kernings>
</font>
)";

// One literal replacement: every occurrence of from becomes to, and an empty to deletes the text.
struct Edit {
  std::string from;
  std::string to;
};

// Replaces every occurrence of each edit's text.
std::string Edited(std::string text, const std::vector<Edit>& edits) {
  // Edits are applied in order, so a later edit searches the text that the earlier ones produced.
  for (const Edit& edit : edits) {
    // An edit whose text does not occur fails the test, so a case cannot pass on a font it never
    // changed.
    EXPECT_NE(text.find(edit.from), std::string::npos) << edit.from;
    // The search resumes after the inserted text, so a replacement containing its own search text
    // is not rewritten again; after a deletion it resumes at the same offset.
    for (std::size_t at = text.find(edit.from); at != std::string::npos;
         at = text.find(edit.from, at + edit.to.size())) {
      text.replace(at, edit.from.size(), edit.to);
    }
  }
  return text;
}

// Each test gets a fresh font and an empty record of the log lines written while it runs.
class BMFontLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing after the output is registered leaves log_ holding only what the test's own loads
    // write.
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    log_.clear();
  }
  // Shutting the registry down after each test keeps singletons created or changed during it from
  // carrying into the next test.
  void TearDown() override { SingletonRegistry::Shutdown(); }

  // The stream reads the string's bytes in place, so text must outlive the call; the length is
  // narrowed to 32 bits.
  QLResultEnum Load(const std::string& text) {
    base::MemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()));
    return font_.LoadXml(stream);
  }

  // Every load in a test goes into this one font object.
  render::BMFont font_;
  std::vector<base::WString> log_;
};

// Expected values follow from kTinyFont's info and common elements: face Tiny, size 16, base 13,
// lineHeight 18.
TEST_F(BMFontLoaderTest, ReadsMetricsGlyphsAndKernings) {
  ASSERT_EQ(Load(kTinyFont), QL_OK);
  EXPECT_EQ(font_.GetFace(), "Tiny");
  EXPECT_FLOAT_EQ(font_.GetSize(), 16.0f);
  EXPECT_FLOAT_EQ(font_.GetBase(), 13.0f);
  // The descent of 3 is size 16 minus base 13, and the line advance equals the size of 16 rather
  // than lineHeight 18.
  EXPECT_FLOAT_EQ(font_.GetDescent(), 3.0f);
  EXPECT_FLOAT_EQ(font_.GetLineAdvance(), 16.0f);
  EXPECT_FLOAT_EQ(font_.GetLineHeight(), 18.0f);
  EXPECT_EQ(font_.GetGlyphs().size(), 3u);
  // Glyphs are keyed by UTF-16 code unit; 'V' is id 86, drawn from x 10 with an xoffset of 1.
  const render::BMFontGlyph& v = font_.GetGlyphs().at(u'V');
  EXPECT_FLOAT_EQ(v.x, 10.0f);
  EXPECT_FLOAT_EQ(v.xOffset, 1.0f);
  // The kerning pair first 65, second 86 is found on the second glyph, 'V', looked up by the glyph
  // that precedes it, 'A'.
  EXPECT_FLOAT_EQ(v.KerningAfter(u'A'), -2.0f);
  EXPECT_TRUE(font_.HasGlyph(u'A'));
  EXPECT_FALSE(font_.HasGlyph(u'B'));
}

// One edited variant of kTinyFont and the result its load must give; name becomes the test name.
struct LoadCase {
  const char* name;
  std::vector<Edit> edits;
  QLResultEnum expected;
};

// Runs each LoadCase through the same fixture, so log_ also sees the refusal messages.
class BMFontLoadCaseTest : public BMFontLoaderTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BMFontLoadCaseTest, AcceptsOnlyWhatItCanDraw) {
  // Comparing log_.empty() with success requires a log line for every refusal and none for a good
  // load.
  EXPECT_EQ(Load(Edited(kTinyFont, GetParam().edits)), GetParam().expected);
  // A refusal says why.
  EXPECT_EQ(log_.empty(), GetParam().expected == QL_OK);
}

// A misspelled charset attribute still loads, while removing it fails. A page listed beyond
// pages="0", a count of -1 and a count of 4000000000 all fail. So do removing any one required
// attribute, writing a non-numeric or infinite real, or giving three padding values instead of
// four.
INSTANTIATE_TEST_SUITE_P(
    Files, BMFontLoadCaseTest,
    ::testing::Values(
        LoadCase{"NotUnicode", {{R"(unicode="1")", R"(unicode="0")"}}, QL_FAIL},
        LoadCase{"MisspelledCharsetIsTaken", {{R"(charset="")", R"(chasrset="")"}}, QL_OK},
        LoadCase{"NoCharsetAtAll", {{R"(charset="")", ""}}, QL_FAIL},
        LoadCase{"NoChars", {{"<chars ", "<glyphs "}, {"</chars>", "</glyphs>"}}, QL_FAIL},
        LoadCase{"OrphanKerning", {{R"(second="86")", R"(second="66")"}}, QL_FAIL},
        LoadCase{"NoKerningsIsFine", {{"<kernings", "<others"}, {"</kernings>", "</others>"}}, QL_OK},
        LoadCase{"RedChannelNotOne", {{R"(redChnl="4")", R"(redChnl="0")"}}, QL_FAIL},
        LoadCase{"Packed", {{R"(packed="0")", R"(packed="1")"}}, QL_FAIL},
        LoadCase{"NoPages", {{"<pages/>", ""}}, QL_FAIL},
        LoadCase{"PageBeyondTheCount", {{"<pages/>", R"(<pages><page id="0" file="p.png"/></pages>)"}}, QL_FAIL},
        LoadCase{"NegativePageCount", {{R"(pages="0")", R"(pages="-1")"}}, QL_FAIL},
        LoadCase{"HugePageCount", {{R"(pages="0")", R"(pages="4000000000")"}}, QL_FAIL},
        LoadCase{"MissingAttribute", {{R"( xadvance="4")", ""}}, QL_FAIL},
        LoadCase{"MalformedReal", {{R"(size="16")", R"(size="big")"}}, QL_FAIL},
        LoadCase{"NonFiniteReal", {{R"(size="16")", R"(size="inf")"}}, QL_FAIL},
        LoadCase{"ThreePaddings", {{R"(padding="1,2,3,4")", R"(padding="1,2,3")"}}, QL_FAIL},
        LoadCase{"NotXml", {{"</font>", ""}}, QL_FAIL},
        LoadCase{"NoFontRoot", {{"<font>", "<fnt>"}, {"</font>", "</fnt>"}}, QL_FAIL}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// A size of -16 loads and reports 16, so only the magnitude of the size is kept.
TEST_F(BMFontLoaderTest, ANegativeSizeIsTheSameSize) {
  ASSERT_EQ(Load(Edited(kTinyFont, {{R"(size="16")", R"(size="-16")"}})), QL_OK);
  EXPECT_FLOAT_EQ(font_.GetSize(), 16.0f);
}

TEST_F(BMFontLoaderTest, SkipsCharactersBeyondSixteenBitsInsteadOfFoldingThem) {
  // 0x10041 would fold onto 'A' (0x41); its kerning pair goes with it.
  const std::string text = Edited(
      kTinyFont,
      {{"</chars>",
        R"(<char id="65601" x="30" y="0" width="1" height="1" xoffset="0" yoffset="0" xadvance="50" page="0" chnl="15"/></chars>)"},
       {"</kernings>", R"(<kerning first="65" second="65601" amount="-7"/></kernings>)"}});
  ASSERT_EQ(Load(text), QL_OK);
  // The count stays at 3, so id 65601 is dropped rather than stored as a fourth glyph or folded
  // onto an existing one.
  EXPECT_EQ(font_.GetGlyphs().size(), 3u);
  // 'A' keeps its own xadvance of 9, not the 50 of the out-of-range character.
  EXPECT_FLOAT_EQ(font_.GetGlyphs().at(u'A').xAdvance, 9.0f);
  // The -7 kerning that names 65601 is dropped along with its glyph, so 'A' after 'A' has no
  // kerning.
  EXPECT_FLOAT_EQ(font_.GetGlyphs().at(u'A').KerningAfter(u'A'), 0.0f);
}

// Fonts are named without their ".fnt" extension. A load that fails leaves the resource unloaded
// and without glyphs rather than half-filled.
TEST_F(BMFontLoaderTest, LoadsByNameThroughTheFileManagerAndForgetsAFailedLoad) {
  const testing_support::DataRoot root;
  root.WriteFile("fonts/tiny.fnt", kTinyFont);
  root.WriteFile("fonts/broken.fnt", Edited(kTinyFont, {{R"(unicode="1")", R"(unicode="0")"}}));
  auto* manager = resource::ResourceManager::Instance();

  // Get returns a handle to the named resource; the file is only read when Load is called.
  const auto tiny = manager->Get<render::BMFont>(u"fonts/tiny");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->Load(), QL_OK);
  EXPECT_EQ(tiny->GetGlyphs().size(), 3u);

  const auto broken = manager->Get<render::BMFont>(u"fonts/broken");
  // unicode="0" makes the load fail, as in the NotUnicode case.
  EXPECT_NE(broken->Load(), QL_OK);
  EXPECT_FALSE(broken->IsLoaded());
  EXPECT_TRUE(broken->GetGlyphs().empty());

  // The name is taken as it is: no extension but ".fnt" is tried.
  EXPECT_NE(manager->Get<render::BMFont>(u"fonts/tiny.fnt")->Load(), QL_OK);
}

// The tiny font has no pages, so passing null for both the graphics and the parameter makes
// DrawText only measure.
TEST_F(BMFontLoaderTest, MeasuresWithoutAGraphics) {
  ASSERT_EQ(Load(kTinyFont), QL_OK);
  float size[2] = {};
  render::TextFormat format;
  format.lineSpacing = 4.0f;
  // Three lines, "AV", "A" and "V", with lineSpacing 4 added between lines.
  ASSERT_EQ(font_.DrawText(nullptr, nullptr, u"AV\nA\nV", format, size), QL_OK);
  // The widest line is "AV": an advance of 9 for 'A', plus 9 for 'V', plus the -2 kerning, gives
  // 16.
  EXPECT_FLOAT_EQ(size[0], 16.0f);
  // Three lines of size 16, two line advances of 16 + 4 apart.
  EXPECT_FLOAT_EQ(size[1], 56.0f);
}

}  // namespace
