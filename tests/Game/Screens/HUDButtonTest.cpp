// Hover buttons of button-list screens: what a subgroup's name makes of a
// button, where it is hit, how it follows the pointer, and how a screen's
// list is built and clicked.

#include "Game/Screens/HUDButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/KpFrameEntry.h"
#include "tests/Game/Screens/ScreenLayoutFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using screens_test::LayoutLayer;

// The button "ok" lies at x 100 to 140, y 100 to 120; "same" on it.
const std::vector<LayoutLayer> kButtons = {
    {"button/b1_normal", 0, 0, 40, 20},
    {"button/b1_over", 0, 0, 40, 20},
    {"button/b1_ok/pos", 100, 100, 40, 20},
    {"button/b1_ok/label", 105, 102, 30, 16},
    {"button/b1_same/pos", 100, 100, 40, 20},
    {"button/b1_ok_extra/pos", 0, 200, 40, 20},
    {"button/b1__twice/pos", 0, 250, 40, 20},
    {"button/b1/pos", 0, 300, 40, 20},
    {"button/ b1 _ spaced\t/pos", 0, 350, 40, 20},
    {"button/b9_orphan/pos", 0, 400, 40, 20},
    {"button/b1_nowhere/label", 0, 450, 40, 20},
};

// Builds every button from one small layout written before each test: the button layers of
// kButtons plus an English strings file whose only key, b1_ok, reads "Fine".
class HUDButtonTest : public screens_test::ScreenLayoutFixture {
 protected:
  // Both files are written before the container is opened, so it opens over files that already
  // exist; layout_ stays null if opening fails, which the tests that dereference it assert first.
  HUDButtonTest() {
    WriteLayout("kp/list", kButtons);
    root_.WriteFile("kp/strings_en.csv", "b1_ok;Fine\n");
    layout_.reset(file::FileManager::Instance()->OpenImageContainer(u"kp/list"));
  }
  // The destructor body runs before the base fixture's, so the container is released before the
  // base fixture is torn down.
  ~HUDButtonTest() override { layout_.reset(); }

  // Each call makes a separate button, owned by the caller, from the shared container for one
  // subgroup name such as u"b1_ok".
  std::unique_ptr<HUDButtonOver> Make(const base::WString& subgroup) {
    return std::make_unique<HUDButtonOver>(*layout_, subgroup);
  }

  std::unique_ptr<file::ImageContainer> layout_;
};

struct SubgroupCase {
  const char* name;
  const char16_t* subgroup;
  const char16_t* buttonName;
  // The file names of the style images; empty when the layout lacks them.
  const char16_t* normalImage;
  const char16_t* overImage;
  // Also expected to equal whether "lacks the layer" reached the log, so a malformed button must
  // be reported and a sound one must not.
  bool malformed;
};

class HUDButtonSubgroupTest : public HUDButtonTest, public ::testing::WithParamInterface<SubgroupCase> {};

TEST_P(HUDButtonSubgroupTest, TheNameGivesTheStyleAndTheButtonsName) {
  const SubgroupCase& c = GetParam();
  ASSERT_NE(layout_, nullptr);
  const std::unique_ptr<HUDButtonOver> button = Make(c.subgroup);
  EXPECT_EQ(button->name, c.buttonName);
  EXPECT_EQ(button->normalFrame->name, c.normalImage);
  EXPECT_EQ(button->overFrame->name, c.overImage);
  EXPECT_EQ(button->malformed, c.malformed);
  EXPECT_EQ(Logged(u"lacks the layer"), c.malformed);
}

// Worked rows: " b1 _ spaced\t" trims to style b1 and name spaced; "b1__twice" treats the double
// underscore as one cut; b9_orphan finds no b9 style images, so its frame names are empty;
// b1_nowhere has images but only a label layer, no pos.
INSTANTIATE_TEST_SUITE_P(
    Subgroups, HUDButtonSubgroupTest,
    ::testing::Values(SubgroupCase{"StyleThenName", u"b1_ok", u"ok", u"b1_normal", u"b1_over", false},
                      SubgroupCase{"ThirdPartDropped", u"b1_ok_extra", u"ok", u"b1_normal", u"b1_over", false},
                      SubgroupCase{"DoubleUnderscoreIsOneCut", u"b1__twice", u"twice", u"b1_normal", u"b1_over", false},
                      SubgroupCase{"StyleAloneHasNoName", u"b1", u"", u"b1_normal", u"b1_over", false},
                      SubgroupCase{"BlanksAroundPartsTrimmed", u" b1 _ spaced\t", u"spaced", u"b1_normal", u"b1_over",
                                   false},
                      SubgroupCase{"StyleWithoutImagesIsMalformed", u"b9_orphan", u"orphan", u"", u"", true},
                      SubgroupCase{"NoPosLayerIsMalformed", u"b1_nowhere", u"nowhere", u"b1_normal", u"b1_over", true}),
    testing_support::RowName());

struct HitCase {
  const char* name;
  int x;
  int y;
  float shift;
  bool hit;
};

class HUDButtonHitTest : public HUDButtonTest, public ::testing::WithParamInterface<HitCase> {};

// Edges count inclusively and shiftX moves the whole rectangle: with shift 120 the button spans x
// 220 to 260, so both of those hit while 120, inside the unshifted place, misses.
TEST_P(HUDButtonHitTest, EveryEdgeOfTheShiftedRectangleCounts) {
  const HitCase& c = GetParam();
  const std::unique_ptr<HUDButtonOver> button = Make(u"b1_ok");
  button->shiftX = c.shift;
  EXPECT_EQ(button->contains(c.x, c.y), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, HUDButtonHitTest,
                         ::testing::Values(HitCase{"TopLeftCorner", 100, 100, 0.0f, true},
                                           HitCase{"BottomRightCorner", 140, 120, 0.0f, true},
                                           HitCase{"BeyondTheRightEdge", 141, 110, 0.0f, false},
                                           HitCase{"BelowTheBottomEdge", 120, 121, 0.0f, false},
                                           HitCase{"AboveTheTopEdge", 120, 99, 0.0f, false},
                                           HitCase{"ShiftedRightEdge", 260, 120, 120.0f, true},
                                           HitCase{"ShiftedLeftEdge", 220, 100, 120.0f, true},
                                           HitCase{"ShiftedAwayFromItsLayoutPlace", 120, 110, 120.0f, false}),
                         testing_support::RowName());

// b1_nowhere has no pos layer, so neither its label's area around (10, 460) nor the origin may
// hit; being enabled gives it no place.
TEST_F(HUDButtonTest, AMalformedButtonIsNeverHitEvenWhenEnabled) {
  const std::unique_ptr<HUDButtonOver> button = Make(u"b1_nowhere");
  button->enabled = true;
  EXPECT_FALSE(button->contains(10, 460));
  EXPECT_FALSE(button->contains(0, 0)) << "a missing place is not the origin";
}

// 0.1 s of hover takes the scale from 1.0 to 1.05, and 0.3 s more stops at 1.1; once left, 0.05 s
// takes 1.1 back to 1.05, twice as fast, and 0.3 s more stops at 1.0. elapsed sums every update:
// 0.1 + 0.3 + 0.05 + 0.3 = 0.75.
TEST_F(HUDButtonTest, TheZoomGrowsWhileHoveredAndShrinksFasterOnceLeft) {
  const std::unique_ptr<HUDButtonOver> button = Make(u"b1_ok");
  button->onMouseMove(120, 110);
  EXPECT_EQ(button->hover, 1);
  button->update(0.1f);
  EXPECT_FLOAT_EQ(button->scale, 1.05f);
  button->update(0.3f);
  EXPECT_FLOAT_EQ(button->scale, 1.1f) << "capped";

  button->onMouseMove(300, 300);
  EXPECT_EQ(button->hover, 0);
  button->update(0.05f);
  EXPECT_FLOAT_EQ(button->scale, 1.05f);
  button->update(0.3f);
  EXPECT_FLOAT_EQ(button->scale, 1.0f) << "floored";
  EXPECT_FLOAT_EQ(button->elapsed, 0.75f);
}

// A press is taken only inside the rectangle, survives the pointer leaving it and is cleared by a
// release anywhere; a later press outside does not set it again.
TEST_F(HUDButtonTest, APressHoldsUntilTheNextReleaseAnywhere) {
  const std::unique_ptr<HUDButtonOver> button = Make(u"b1_ok");
  button->onMouseDown(120, 110);
  EXPECT_EQ(button->pressed, 1);
  button->onMouseMove(300, 300);
  EXPECT_EQ(button->pressed, 1);
  button->onMouseUp(300, 300);
  EXPECT_EQ(button->pressed, 0);
  button->onMouseDown(300, 300);
  EXPECT_EQ(button->pressed, 0);
}

// ClickButtonList answers the name of the first listed enabled button containing the point, or an
// empty name; "ok" and "same" share a place, so list order decides until "ok" is disabled.
TEST_F(HUDButtonTest, ADisabledButtonIsNeitherHoveredPressedNorClicked) {
  HUDButtonList buttons;
  buttons.push_back(Make(u"b1_ok"));
  buttons.push_back(Make(u"b1_same"));
  EXPECT_EQ(ClickButtonList(buttons, 120, 110), u"ok") << "the first listed of two on one place";

  HUDButtonOver& ok = *buttons[0];
  ok.enabled = false;
  ok.onMouseMove(120, 110);
  ok.onMouseDown(120, 110);
  EXPECT_EQ(ok.hover, 0);
  EXPECT_EQ(ok.pressed, 0);
  EXPECT_EQ(ClickButtonList(buttons, 120, 110), u"same");
  EXPECT_EQ(ClickButtonList(buttons, 300, 300), u"");
}

// One button per subgroup, sorted by the full subgroup name: the leading space puts " b1 _
// spaced\t" first, and '_' sorting below 'n' puts "b1__twice" before "b1_nowhere"; the style image
// layers make no button, and two buttons may share a name.
TEST_F(HUDButtonTest, AListHasOneButtonPerSubgroupInNameOrderLabelledByTheWholeName) {
  ASSERT_NE(layout_, nullptr);
  const HUDButtonList buttons = LoadButtonList(*layout_, ButtonFonts::kPlayLarge);
  std::vector<base::WString> names;
  for (const auto& button : buttons) names.push_back(button->name);
  EXPECT_EQ(names,
            (std::vector<base::WString>{u"spaced", u"", u"twice", u"nowhere", u"ok", u"ok", u"same", u"orphan"}));
  // Index 4 is b1_ok: its label comes from the strings file keyed by the whole subgroup name, and
  // labelX from its label layer's x of 105.
  const HUDButtonOver& ok = *buttons[4];
  EXPECT_EQ(ok.label, u"Fine");
  EXPECT_TRUE(ok.hasLabel);
  EXPECT_EQ(ok.labelX, 105.0f);
  EXPECT_EQ(buttons[5]->label, u"b1_ok_extra") << "a missing key shows as itself";
  EXPECT_FALSE(buttons[5]->hasLabel);
}

}  // namespace
