// The tab bar: where its tabs stand, which tab a click selects, what a
// selection shows, and indices that name no tab.

#include "Game/Screens/HUDTabBar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "tests/Game/Screens/ScreenLayoutFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

// The lit tab is 180 x 50 with its lower edge at y 150, so the tabs stand at
// x 300, 500 and 700 and are hit strictly within 90 of those and between
// y 100 and 150.
class HUDTabBarTest : public screens_test::ScreenLayoutFixture {
 protected:
  // Both tab images, idle and lit, are 180 × 50 at y 100, which puts each tab's lower edge at y
  // 150.
  HUDTabBarTest() {
    WriteLayout("kp/tabs", {{"tabs/up_button_in", 0, 100, 180, 50}, {"tabs/up_button_ac", 0, 100, 180, 50}});
    // The fixture owns the opened container, which every bar it builds reads.
    layout_.reset(file::FileManager::Instance()->OpenImageContainer(u"kp/tabs"));
  }

  // Builds a bar of three tabs; the enabled flags may be fewer than the tabs.
  std::unique_ptr<HUDTabBar> Bar(const std::vector<bool>& enabled) {
    return std::make_unique<HUDTabBar>(*layout_, std::vector<base::WString>{u"tab_a", u"tab_b", u"tab_c"}, enabled);
  }

  // Gives the index of the selected tab, or -1 when none is; a second selected tab fails the test,
  // and the scan goes on and returns the last one.
  static std::int32_t Selected(const HUDTabBar& bar) {
    std::int32_t selected = -1;
    for (std::size_t i = 0; i < bar.tabs.size(); ++i) {
      if (!bar.tabs[i]->selected) continue;
      EXPECT_EQ(selected, -1) << "a second selected tab " << i;
      selected = static_cast<std::int32_t>(i);
    }
    return selected;
  }

  std::unique_ptr<file::ImageContainer> layout_;
};

// clicked is what clickTest returns, -1 for a miss, and selectedAfter is the tab selected
// afterwards.
struct ClickCase {
  const char* name;
  std::vector<bool> enabled;
  std::int32_t x;
  std::int32_t y;
  std::int32_t clicked;
  std::int32_t selectedAfter;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class HUDTabBarClickTest : public HUDTabBarTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HUDTabBarClickTest, AClickSelectsTheFirstTabItHits) {
  const ClickCase& c = GetParam();
  const std::unique_ptr<HUDTabBar> bar = Bar(c.enabled);
  EXPECT_EQ(bar->clickTest(c.x, c.y), c.clicked);
  EXPECT_EQ(Selected(*bar), c.selectedAfter);
}

const std::vector<bool> kAllEnabled = {true, true, true};

// 789 is 89 right of the third tab's centre and y 101 is just inside, so that click hits; 390 is
// exactly 90 from the first centre, and y 150 and y 100 lie on the lines, so those miss and tab 0
// stays selected. A disabled middle tab takes no room, so the third tab also stands at 500 and
// takes the click; with the first disabled, the second stands at 300.
INSTANTIATE_TEST_SUITE_P(
    Clicks, HUDTabBarClickTest,
    ::testing::Values(ClickCase{"SecondTab", kAllEnabled, 500, 125, 1, 1},
                      ClickCase{"ThirdTabNearItsEdges", kAllEnabled, 789, 101, 2, 2},
                      ClickCase{"TheSelectedTabAgain", kAllEnabled, 300, 125, 0, 0},
                      ClickCase{"OnTheRightEdgeOfTheFirst", kAllEnabled, 390, 125, -1, 0},
                      ClickCase{"OnTheLine", kAllEnabled, 500, 150, -1, 0},
                      ClickCase{"AboveTheTabs", kAllEnabled, 500, 100, -1, 0},
                      ClickCase{"ADisabledMiddleTabIsCoveredByTheThird", {true, false, true}, 500, 125, 2, 2},
                      ClickCase{"ADisabledFirstTabIsNeverHit", {false, true, true}, 300, 125, 1, 1},
                      ClickCase{"MissingFlagsCountAsEnabled", {true}, 700, 125, 2, 2}),
    testing_support::RowName());

TEST_F(HUDTabBarTest, TabsStandOnTheLineTwoHundredApartAndDisabledOnesTakeNoRoom) {
  const std::unique_ptr<HUDTabBar> bar = Bar({true, false, true});
  std::vector<float> xs;
  for (const auto& tab : bar->tabs) {
    xs.push_back(tab->root->GetPosition().x);
    // y 150 is the lower edge of the tab images: 100 plus 50.
    EXPECT_EQ(tab->root->GetPosition().y, 150.0f);
    EXPECT_EQ(tab->root->GetParent(), bar->root.get());
  }
  // The disabled tab stands where the next enabled one goes, without moving it on.
  EXPECT_EQ(xs, (std::vector<float>{300.0f, 500.0f, 500.0f}));
}

TEST_F(HUDTabBarTest, TheFirstTabStartsSelectedEvenWhenDisabled) {
  const std::unique_ptr<HUDTabBar> bar = Bar({false, true, true});
  EXPECT_EQ(Selected(*bar), 0);
  const HUDTab& first = *bar->tabs[0];
  // A selected tab is drawn at 1.1, lit, with its idle image hidden.
  EXPECT_FLOAT_EQ(first.scale, 1.1f);
  EXPECT_TRUE(first.activeImage->IsVisible());
  EXPECT_FALSE(first.idleImage->IsVisible());
}

// selectedAfter is also used as an index into the tabs, so each case needs a valid one.
struct SelectCase {
  const char* name;
  std::int32_t index;
  std::int32_t selectedAfter;
  bool logged;
};

void PrintTo(const SelectCase& c, std::ostream* out) { *out << c.name; }

class HUDTabBarSelectTest : public HUDTabBarTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(HUDTabBarSelectTest, OnlyAnIndexOfATabSelects) {
  const SelectCase& c = GetParam();
  const std::unique_ptr<HUDTabBar> bar = Bar(kAllEnabled);
  // An index that names no tab logs that it does not exist and keeps the first tab selected.
  bar->select(c.index);
  EXPECT_EQ(Selected(*bar), c.selectedAfter);
  EXPECT_EQ(Logged(u"does not exist"), c.logged);
  // The selected tab is drawn over its neighbours.
  EXPECT_EQ(bar->root->GetChildren().back(), bar->tabs[static_cast<std::size_t>(c.selectedAfter)]->root.get());
}

// -1 and 3 lie on either side of the three tabs.
INSTANTIATE_TEST_SUITE_P(Indices, HUDTabBarSelectTest,
                         ::testing::Values(SelectCase{"Last", 2, 2, false}, SelectCase{"NoTab", -1, 0, true},
                                           SelectCase{"PastTheLast", 3, 0, true}),
                         testing_support::RowName());

TEST_F(HUDTabBarTest, AHoveredTabGrowsAndLightsUpUntilThePointerLeaves) {
  const std::unique_ptr<HUDTabBar> bar = Bar(kAllEnabled);
  const HUDTab& second = *bar->tabs[1];
  bar->hover(500, 125);
  bar->update(0.1f);
  // Growth runs at half a unit a second, so 0.1 s gives 1.05 and the tab lights up.
  EXPECT_FLOAT_EQ(second.scale, 1.05f);
  EXPECT_TRUE(second.activeImage->IsVisible());
  bar->update(1.0f);
  EXPECT_FLOAT_EQ(second.scale, 1.1f) << "grows no further";
  // The tab's layer takes the same scale.
  EXPECT_FLOAT_EQ(second.root->GetScale().x, 1.1f);

  bar->hover(0, 0);
  bar->update(0.05f);
  // Shrinking runs at one unit a second, and the tab goes dark as soon as the pointer leaves.
  EXPECT_FLOAT_EQ(second.scale, 1.05f) << "shrinks twice as fast";
  EXPECT_FALSE(second.activeImage->IsVisible());
  EXPECT_FLOAT_EQ(bar->tabs[0]->scale, 1.1f) << "the selected tab keeps its size";
}

TEST_F(HUDTabBarTest, ALayoutWithoutTabImagesGivesTabsThatAreNeverHit) {
  // A layout holding no images at all.
  WriteLayout("kp/bare", {});
  const std::unique_ptr<file::ImageContainer> bare(file::FileManager::Instance()->OpenImageContainer(u"kp/bare"));
  ASSERT_NE(bare, nullptr);
  HUDTabBar bar(*bare, {u"tab_a"}, {true});
  // (300, 0) would lie inside the tab if its image had given it a place.
  EXPECT_EQ(bar.clickTest(300, 0), -1);
  // The missing lit image is named in the log.
  EXPECT_TRUE(Logged(u"tabs/up_button_ac"));
}

}  // namespace
