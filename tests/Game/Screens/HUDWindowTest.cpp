// The screen base: how a layout becomes images, buttons and text anchors,
// which button a point or a click finds, and the texts a screen keeps.

#include "Game/Screens/HUDWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "Core/Base/WString.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "tests/Game/GameDrawFixture.h"
#include "tests/Game/Screens/ScreenLayoutFixture.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/TempFolder.h"

namespace {

using screens_test::LayoutLayer;

// Images listed out of index order, two of them with the same index; two
// buttons on the same square, one in a subgroup, a hidden one over another;
// two layers that both name the anchor "title", and one nested too deep to
// be an anchor.
const std::vector<LayoutLayer> kScreen = {
    {"back", 0, 0, 300, 200, 5},
    {"frame", 0, 0, 300, 200, 2},
    {"glow", 0, 0, 300, 200, 5},
    {"shade", 0, 0, 300, 200, 1},
    {"button/play", 10, 10, 20, 20},
    {"button/under", 10, 10, 20, 20},
    {"button/more/quit.v2", 50, 50, 10, 10},
    {"button/hidden", 70, 70, 10, 10},
    {"button/below", 70, 70, 10, 10},
    {"text/title", 0, 0, 200, 40},
    {"text/title.png", 0, 100, 120, 30},
    {"text/narrow", 0, 150, 0, 20},
    {"text/deeper/nope", 0, 0, 50, 50},
    {"decor/leaf", 0, 0, 5, 5},
};

// Tests how HUDWindow turns a layout into images, buttons and text anchors, which button a point
// or click finds, and how it keeps its texts. Before each test the fixture writes kScreen as the
// layout "kp/screen", so every window built from that path reads the same layers. Most tests build
// a window, change a flag or two on its frames, and compare names, indices or flags. The draw test
// works on its own: it writes a small layout and solid PNGs into a temporary folder, starts a game
// on it, and checks pixels of the drawn picture.
class HUDWindowTest : public screens_test::ScreenLayoutFixture {
 protected:
  // Runs before each test body, so any HUDWindow built from "kp/screen" in a test finds kScreen's
  // layers.
  HUDWindowTest() { WriteLayout("kp/screen", kScreen); }
};

// Keeps the frames' order, so a comparison with a name list checks the order as well as the names.
template <class Frames>
std::vector<base::WString> NamesOf(const Frames& frames) {
  std::vector<base::WString> names;
  for (const auto& frame : frames) names.push_back(frame->name);
  return names;
}

TEST_F(HUDWindowTest, TheLayoutBecomesImagesInIndexOrderButtonsAndAnchors) {
  HUDWindow window(u"kp/screen");
  EXPECT_EQ(window.layout, nullptr) << "the layout goes once it is read";
  // Sorted by index: shade 1, frame 2, then back and glow, both 5, in the order the layout lists
  // them.
  EXPECT_EQ(NamesOf(window.images), (std::vector<base::WString>{u"shade", u"frame", u"back", u"glow"}));
  // Buttons keep layer order, and "button/more/quit.v2" is named "quit", without its subgroup or
  // extension.
  EXPECT_EQ(NamesOf(window.buttons), (std::vector<base::WString>{u"play", u"under", u"quit", u"hidden", u"below"}));

  std::vector<base::WString> anchors;
  for (const auto& [name, anchor] : window.anchors) anchors.push_back(name);
  // Anchors come out sorted by name. "text/deeper/nope" is not among them, and "narrow" is kept
  // even though it has no width.
  EXPECT_EQ(anchors, (std::vector<base::WString>{u"narrow", u"title"}));
  const KpFrameEntry& title = *window.anchors.at(u"title");
  EXPECT_EQ(title.y, 100.0f) << "the later layer of a name wins";
  EXPECT_EQ(title.width, 120.0f);
  EXPECT_EQ(title.image, nullptr);
  EXPECT_TRUE(Logged(u"text/narrow")) << "an anchor without width cannot wrap its text";
}

TEST_F(HUDWindowTest, ALayoutThatCannotBeOpenedLeavesAnEmptyWindowThatFindsNothing) {
  HUDWindow window(u"kp/nowhere");
  EXPECT_TRUE(window.images.empty());
  EXPECT_TRUE(window.buttons.empty());
  EXPECT_TRUE(window.anchors.empty());
  // Without buttons, itemAt answers -1 and click answers an empty name.
  EXPECT_EQ(window.itemAt(0, 0), -1);
  EXPECT_EQ(window.click(0, 0), u"");
  EXPECT_TRUE(Logged(u"kp/nowhere"));
}

// item is the index in buttons that itemAt should return; clicked is the name click should return,
// empty when no button is hit.
struct PointCase {
  const char* name;
  int x;
  int y;
  int item;
  const char16_t* clicked;
};

class HUDWindowPointTest : public HUDWindowTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(HUDWindowPointTest, FindsTheFirstButtonHoldingThePoint) {
  const PointCase& c = GetParam();
  HUDWindow window(u"kp/screen");
  // Hiding "hidden" lets the last row show that itemAt still finds it at index 3, while the click
  // falls through to "below" on the same square.
  window.findButton(u"hidden")->visible = false;
  EXPECT_EQ(window.itemAt(c.x, c.y), c.item);
  EXPECT_EQ(window.click(c.x, c.y), c.clicked);
}

// "play" covers 10 to 30 on both axes, and both edges count, so (30, 30) hits it and (31, 30)
// misses.
INSTANTIATE_TEST_SUITE_P(Points, HUDWindowPointTest,
                         ::testing::Values(PointCase{"OfTwoOnTheSameSquareTheFirstListed", 20, 20, 0, u"play"},
                                           PointCase{"TopLeftCornerCounts", 10, 10, 0, u"play"},
                                           PointCase{"BottomRightCornerCounts", 30, 30, 0, u"play"},
                                           PointCase{"JustBeyondTheRightEdgeIsNone", 31, 30, -1, u""},
                                           PointCase{"InASubgroupNamedWithoutExtension", 55, 55, 2, u"quit"},
                                           PointCase{"HiddenIsFoundButNotClicked", 75, 75, 3, u"below"}),
                         testing_support::RowName());

TEST_F(HUDWindowTest, TheHoverIsStrictWhereTheClickTakesTheEdgeAndHoveredButtonsGrow) {
  HUDWindow window(u"kp/screen");
  KpButtonFrame& play = *window.buttons[0];
  // (30, 30) lies on the bottom right edge of "play": the hover leaves it unhovered, yet the click
  // below finds it.
  window.onMouseMove(30, 30);
  EXPECT_EQ(play.hover, 0);
  EXPECT_EQ(window.click(30, 30), u"play");
  EXPECT_EQ(window.mouseX, 30.0f);

  window.onMouseMove(29, 29);
  EXPECT_EQ(play.hover, 1);
  // After 0.3 seconds of hover, play's scale is 1.1, while the unhovered quit button stays at 1.
  window.update(0.3f);
  EXPECT_FLOAT_EQ(play.scale, 1.1f);
  EXPECT_EQ(window.buttons[2]->scale, 1.0f) << "elsewhere, not hovered";
  EXPECT_FLOAT_EQ(window.elapsed, 0.3f);
}

TEST_F(HUDWindowTest, ATextSetAgainKeepsItsPlaceWithTheNewText) {
  HUDWindow window;
  window.setText(u"title", u"first");
  window.setText(u"score", u"10");
  window.setText(u"title", u"second");
  // Setting "title" a second time changes its text where it stands instead of adding a third
  // entry.
  EXPECT_EQ(window.texts,
            (std::vector<std::pair<base::WString, base::WString>>{{u"title", u"second"}, {u"score", u"10"}}));
}

TEST_F(HUDWindowTest, ShowImageSwitchesOnlyTheImagesOfThatName) {
  HUDWindow window(u"kp/screen");
  window.showImage(u"glow", false);
  // Only the image named "glow" goes hidden; the other three stay visible.
  for (const auto& image : window.images) EXPECT_EQ(image->visible, image->name != u"glow");
  window.showImage(u"glow", true);
  for (const auto& image : window.images) EXPECT_TRUE(image->visible);
}

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

// Creates the parent folders, then saves width times height pixels of one ARGB colour. A failed
// save ends only this helper, through ASSERT_TRUE.
void WriteSolidPng(const testing_support::TempFolder& data, const char* relative, int width, int height,
                   std::uint32_t argb) {
  std::filesystem::create_directories((data.Path() / relative).parent_path());
  ASSERT_TRUE(testing_support::SavePng(data.Path() / relative,
                                       std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb),
                                       width, height));
}

using HUDWindowDrawTest = framework_test::GameDrawFixture;

// A red image over the whole design area, a green button in its middle and
// a hidden button in the top left corner, with the window at half size and
// its images moved 100 to the right.
TEST_F(HUDWindowDrawTest, HalfScaleZoomsAboutTheDesignCentreAndTheOffsetMovesOnlyImages) {
  const testing_support::TempFolder data;
  data.WriteFile("kp/zoom/layers.xml", R"(<Layers>
    <Layer name="back" x="0" y="0" width="1024" height="768"/>
    <Layer name="button/middle" x="462" y="334" width="100" height="100"/>
    <Layer name="button/corner" x="0" y="0" width="64" height="64"/>
  </Layers>)");
  WriteSolidPng(data, "kp/zoom/back.png", framework_test::kDesignWidth, framework_test::kDesignHeight, kRed);
  WriteSolidPng(data, "kp/zoom/button/middle.png", 100, 100, kGreen);
  WriteSolidPng(data, "kp/zoom/button/corner.png", 64, 64, kGreen);
  framework_test::TestGame& game = Start(data.Wide(""));

  HUDWindow window(u"kp/zoom");
  window.scale = 0.5f;
  window.offsetX = 100.0f;
  window.findButton(u"corner")->visible = false;
  const framework_test::Picture picture = Draw(game, [&](render::Graphics* graphics) { window.draw(*graphics); });
  // Reads the picture row by row, kDesignWidth pixels to a row.
  const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * framework_test::kDesignWidth + x)]; };

  // Half of 1024 x 768 about (512, 384), then half of the offset: x 306 to
  // 818, y 192 to 576.
  EXPECT_EQ(at(309, 195), kRed);
  EXPECT_EQ(at(815, 573), kRed);
  // Each edge is probed 3 pixels inside and 3 outside: 303 and 309 about 306, 815 and 821 about
  // 818, 189 and 195 about 192, 573 and 579 about 576.
  EXPECT_EQ(at(303, 300), framework_test::kBackground);
  EXPECT_EQ(at(821, 300), framework_test::kBackground);
  EXPECT_EQ(at(400, 189), framework_test::kBackground);
  EXPECT_EQ(at(400, 579), framework_test::kBackground);
  // The button stays centred at half size: 487 to 537.
  EXPECT_EQ(at(512, 384), kGreen);
  // The 100-pixel square from 462 to 562 halves about 512 to 487 to 537, with no offset; 490 and
  // 534 lie 3 inside, and 484 and 540 lie 3 outside.
  EXPECT_EQ(at(490, 362), kGreen);
  EXPECT_EQ(at(534, 406), kGreen);
  EXPECT_EQ(at(484, 384), kRed);
  EXPECT_EQ(at(540, 384), kRed);
  // Where the hidden button would be, left of the moved image.
  EXPECT_EQ(at(272, 208), framework_test::kBackground) << "the hidden button is not drawn";
}

}  // namespace
