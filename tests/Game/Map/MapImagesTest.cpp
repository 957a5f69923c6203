/*
 * Tests how a level image path is turned into its layout folder, how KpMapImages reads that
 * folder's layers.xml, and how a KpMapEffect times its showings by episode. LevelLayoutPathTest
 * checks the path rule case by case. MapImagesTest writes a layout under a temporary data root and
 * records the main log, so loads can be checked both by their returned message and by what they
 * log. MapEffectTest steps an effect's clock and records when update reports a showing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/SingletonRegistry.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Map/KpMapEffect.h"
#include "Game/Map/KpMapImages.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

struct LayoutPathCase {
  const char* name;
  const char* levelImageText;
  const char16_t* folder;
};

void PrintTo(const LayoutPathCase& c, std::ostream* out) { *out << c.name; }

class LevelLayoutPathTest : public ::testing::TestWithParam<LayoutPathCase> {
 protected:
  // Shutting the singleton registry down after each case keeps one case's singletons out of the
  // next.
  ~LevelLayoutPathTest() override { SingletonRegistry::Shutdown(); }
};

TEST_P(LevelLayoutPathTest, NamesTheLayoutFolderUnderTheDataRoot) {
  EXPECT_EQ(LayoutFolderOf(LevelLayoutPath(GetParam().levelImageText)), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLayoutPathTest,
    ::testing::Values(
        LayoutPathCase{"UnderTheDataRoot", "kp/data/maps/e1_l1/background.png", u"kp/data/maps/e1_l1"},
        LayoutPathCase{"DesignersDrive", "D:/work/kp/data/maps/m1/background.png", u"kp/data/maps/m1"},
        LayoutPathCase{"DesignersBackslashes", "D:\\work\\kp\\data\\maps\\m1\\background.png", u"kp/data/maps/m1"},
        LayoutPathCase{"LastDataFolderCounts", "/a/kp/data/old/kp/data/maps/m2/bg.png", u"kp/data/maps/m2"},
        LayoutPathCase{"OtherFolderLosesItsFirstEightCharacters", "artwork/maps/m3/bg.png", u"kp/data/maps/m3"},
        LayoutPathCase{"ShorterThanThePrefix", "bg.png", u"kp/data"}, LayoutPathCase{"Empty", "", u"kp/data"}),
    testing_support::RowName());

constexpr const char* kMapLayers = R"(<Layers>
  <Layer name="background" x="0" y="0" width="1366" height="768" ind="0"/>
  <Layer name="fx/reeds1" x="120" y="340" width="8" height="8" ind="1"/>
  <Layer name="fx/reeds2" x="700" y="90" width="8" height="8" ind="2"/>
  <Layer name="^lantern" x="300" y="200" width="40" height="90" ind="3"/>
  <Layer name="fx/deep/not_a_point" x="1" y="1" width="8" height="8" ind="4"/>
</Layers>)";

class MapImagesTest : public ::testing::Test {
 protected:
  MapImagesTest() {
    // Every log line goes into log_, which the missing-layout test counts.
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    // The path loaded below has "kp/data" only after "D:/art/", so it resolves to this folder
    // under the temporary root.
    root_.WriteFile("kp/data/maps/t1/layers.xml", kMapLayers);
  }
  ~MapImagesTest() override { SingletonRegistry::Shutdown(); }

  testing_support::DataRoot root_;
  std::vector<base::WString> log_;
};

TEST_F(MapImagesTest, TheLayoutsTopLayersAndFxPointsAreRead) {
  KpMapImages images{SpotPictures{}};
  std::vector<KpMapEffect*> fx;
  // An empty message means success; with episode 0 the effects get the first episode's name,
  // "tr1", as in MapEffectTest.
  ASSERT_EQ(images.load(LevelLayoutPath("D:/art/kp/data/maps/t1/background.png"), 0, fx), u"");
  std::vector<base::WString> names;
  for (const KpFrameEntry* frame : images.frames()) names.push_back(frame->name);
  EXPECT_EQ(names, (std::vector<base::WString>{u"background", u"^lantern"}));
  const KpFrameEntry& lantern = *images.frames()[1];
  EXPECT_EQ(lantern.x, 300.0f);
  EXPECT_EQ(lantern.height, 90.0f);
  // bottom is y plus height: 200 + 90 = 290.
  EXPECT_EQ(lantern.bottom, 290.0f);
  // z takes the layer's ind attribute.
  EXPECT_EQ(lantern.z, 3);
  EXPECT_TRUE(lantern.ownsImage);
  EXPECT_TRUE(images.spotFrames().empty());

  // Only the two layers directly inside "fx/" become effects; "fx/deep/not_a_point" is neither an
  // effect nor a frame.
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0]->x, 120.0f);
  EXPECT_EQ(fx[0]->y, 340.0f);
  EXPECT_EQ(fx[1]->x, 700.0f);
  EXPECT_EQ(fx[0]->effectName, u"tr1");
  DeleteAllPointers(fx);
}

TEST_F(MapImagesTest, AMissingOrEmptyLayoutIsReportedAndLeavesNothing) {
  KpMapImages images{SpotPictures{}};
  std::vector<KpMapEffect*> fx;
  EXPECT_EQ(images.load(LevelLayoutPath("kp/data/maps/none/background.png"), 0, fx),
            u"the map's layout kp/data/maps/none is missing, cannot be read or has no layers");
  // "x" is shorter than the prefix, so it maps to "kp/data", which has no layers either.
  EXPECT_NE(images.load(LevelLayoutPath("x"), 0, fx), u"");
  EXPECT_TRUE(images.frames().empty());
  EXPECT_TRUE(fx.empty());
  // Each of the two failed loads logs exactly one such line.
  EXPECT_EQ(std::count_if(
                log_.begin(), log_.end(),
                [](const base::WString& line) { return line.find(u"cannot be opened or has no layers") != line.npos; }),
            2);
}

struct FxEpisodeCase {
  const char* name;
  int episode;
  const char16_t* effect;
  float period;
};

void PrintTo(const FxEpisodeCase& c, std::ostream* out) { *out << c.name; }

class MapEffectTest : public ::testing::TestWithParam<FxEpisodeCase> {};

TEST_P(MapEffectTest, ShowsAfterItsFirstDelayThenEvery20SecondsToItsPeriod) {
  const FxEpisodeCase& c = GetParam();
  KpMapEffect item(5.0f, 6.0f, c.episode);
  EXPECT_EQ(item.effectName, c.effect);
  EXPECT_EQ(item.period, c.period);
  // An effect loops only when it has no period.
  EXPECT_EQ(item.loops, c.period == 0.0f);
  EXPECT_GE(item.firstDelay, 3.0f);
  EXPECT_LE(item.firstDelay, 8.0f);

  const bool shows = c.period > 0.0f;
  std::vector<float> shownAt;
  float now = 0.0f;
  // 2000 steps of 0.1 s make 200 s, enough for a first delay of at most 8 s and several 30 s
  // periods.
  for (int frame = 0; frame < 2000; ++frame) {
    now += 0.1f;
    if (item.update(0.1f)) shownAt.push_back(now);
  }
  // The effect counts as started even in episodes where nothing is ever shown.
  EXPECT_TRUE(item.started);
  if (!shows) {
    EXPECT_TRUE(shownAt.empty()) << "later episodes have points but no effect";
    return;
  }
  ASSERT_GE(shownAt.size(), 3u);
  // One step's tolerance, since a showing is recorded at the end of the step that crosses the
  // delay.
  EXPECT_NEAR(shownAt[0], item.firstDelay, 0.11f);
  for (std::size_t i = 1; i < shownAt.size(); ++i) {
    EXPECT_GE(shownAt[i] - shownAt[i - 1], 20.0f - 0.01f) << i;
    // The 0.21 allows two steps of rounding beyond the period.
    EXPECT_LE(shownAt[i] - shownAt[i - 1], c.period + 0.21f) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MapEffectTest,
                         ::testing::Values(FxEpisodeCase{"FirstEpisodeReeds", 0, u"tr1", 30.0f},
                                           FxEpisodeCase{"SecondEpisodeBirds", 1, u"bird", 30.0f},
                                           FxEpisodeCase{"ThirdEpisodeNone", 2, u"", 0.0f},
                                           FxEpisodeCase{"NegativeEpisodeNone", -1, u"", 0.0f}),
                         testing_support::RowName());

}  // namespace
