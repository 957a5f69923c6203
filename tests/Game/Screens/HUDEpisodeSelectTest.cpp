// The episode select of the running campaign, played with the mouse through
// the game window's own events: the row of plates is dragged both ways and
// snaps to a plate, the arrows step it, a click on the middle plate or the
// play button opens an open episode's levels, and a screen without episodes
// or without its pictures goes on, saying what it lacks.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/TextConversion.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "tests/Support/AudioTime.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/TempFolder.h"
#include "tests/Support/WindowPicture.h"

namespace {

using testing_support::DesignPoint;

constexpr int kNormalMode = 1;
// The point clicked as the middle plate; the drags at y 384 run through the same row.
constexpr DesignPoint kMiddlePlate{512.0f, 384.0f};
// Long enough for any slide of the row and any fade of the play button.
constexpr float kSettleSeconds = 1.0f;

// Drives the episode screen with pointer events and records every log line into log_, so tests can
// check what a screen reports missing.
class EpisodeSelectTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    Deliver(8);
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  }

  KpMap& map() { return *game().getMap(); }
  HUD& hud() { return *map().hud; }

  // Closes every window first so the new screen is the only window and the top one Screen finds,
  // then plays one frame before the test looks at it.
  void Open(const base::WString& layoutPath = u"kp/episode_select") {
    hud().closeAllWindows();
    hud().pushWindow(std::make_unique<HUDEpisodeSelectIOS>(map(), layoutPath));
    map().screenState = kScreenEpisodes;
    Play(kFrameTime);
  }
  // Null once the top window is no longer the episode screen, as after the levels open.
  HUDEpisodeSelectIOS* Screen() { return dynamic_cast<HUDEpisodeSelectIOS*>(hud().topWindow()); }
  const EpisodeCarousel& Row() { return Screen()->carousel(); }

  // A missing button fails the test but returns a default point, so the rest of the test still
  // runs.
  DesignPoint ButtonCentre(const char16_t* name) {
    const KpButtonFrame* button = Screen()->findButton(name);
    EXPECT_NE(button, nullptr) << base::ToNarrow(name, base::kEncodingUtf8);
    if (!button) return {};
    return {button->x + button->width / 2.0f, button->y + button->height / 2.0f};
  }
  void ClickButton(const char16_t* name) { Click(ButtonCentre(name)); }
  // Waits a full settle after each click because an arrow click during a slide is ignored.
  void StepRight(int plates) {
    for (int i = 0; i < plates; ++i) {
      ClickButton(u"arrow_right");
      Play(kSettleSeconds);
    }
  }

  // Pressed at fromX, moved in eight steps to toX and held there; the row
  // starts with the first move.
  void DragAndHold(float fromX, float toX, float y, float heldSeconds) {
    // The press is delivered before the moves, and the first move only starts the row, so the held
    // offset follows seven eighths of the distance: 600 to 480 gives 120 × 7/8 = 105.
    Post({fromX, y}, true);
    Deliver(1);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) Hover({fromX + (toX - fromX) * static_cast<float>(i) / kSteps, y});
    Play(heldSeconds);
  }

  // Returns "(none)" for a missing anchor so it cannot be mistaken for an empty text.
  base::WString ShownText(const char16_t* anchor) {
    for (const auto& [name, text] : Screen()->texts)
      if (name == anchor) return text;
    return u"(none)";
  }

  bool Logged(std::u16string_view text) const {
    for (const base::WString& line : log_)
      if (line.find(text) != base::WString::npos) return true;
    return false;
  }

  std::vector<base::WString> log_;
};

std::string Narrow(const base::WString& text) { return base::ToNarrow(text, base::kEncodingUtf8); }

// Drags of the row, each after the arrows brought it to a starting plate.
// The campaign has two episodes; the row follows the pointer by all but the
// first of its eight steps.
struct DragCase {
  const char* name;
  int startPlate;
  float fromX;
  float toX;
  float y;
  float heldSeconds;
  // Expected offset while held, within 2, positive when the pointer moved left: 600 to 550 gives
  // 50 × 7/8 = 43.75, while 400 to 520 gives -105.
  float heldOffset;
  // Plate after release and settling; it also indexes the expected title.
  int current;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class EpisodeDragTest : public EpisodeSelectTest, public ::testing::WithParamInterface<DragCase> {};

// Distance and speed decide the snap: 43.75 held for a second slides back, the same 43.75 held for
// 0.1 s goes on, and 105 goes on. A drag toward a side with no plate holds the row at 0, and a
// press at y 600, below the row, moves nothing.
TEST_P(EpisodeDragTest, TheRowFollowsThePointerAndSnapsToAPlate) {
  const DragCase& c = GetParam();
  Open();
  StepRight(c.startPlate);
  ASSERT_EQ(Row().current(), c.startPlate);

  DragAndHold(c.fromX, c.toX, c.y, c.heldSeconds);
  EXPECT_NEAR(Row().offset(), c.heldOffset, 2.0f);
  Release({c.toX, c.y});
  Play(kSettleSeconds);
  EXPECT_EQ(Row().current(), c.current);
  EXPECT_TRUE(Row().idle());
  EXPECT_EQ(Row().offset(), 0.0f);
  EXPECT_EQ(map().screenState, kScreenEpisodes) << "a drag opens nothing";
  const char* titles[] = {"The Reedmarsh", "The Saltcliffs"};
  EXPECT_EQ(Narrow(ShownText(u"levelName")), titles[c.current]);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, EpisodeDragTest,
    ::testing::Values(DragCase{"ALongSlowDragLeftGoesOnToTheNextPlate", 0, 600, 480, 384, 1.0f, 105.0f, 1},
                      DragCase{"AShortSlowDragLeftSlidesBack", 0, 600, 550, 384, 1.0f, 43.75f, 0},
                      DragCase{"AShortQuickFlickLeftGoesOn", 0, 600, 550, 384, 0.1f, 43.75f, 1},
                      DragCase{"ADragRightOnTheFirstPlateHoldsTheRowStill", 0, 400, 560, 384, 1.0f, 0.0f, 0},
                      DragCase{"ALongSlowDragRightGoesBackAPlate", 1, 400, 520, 384, 1.0f, -105.0f, 0},
                      DragCase{"AShortSlowDragRightSlidesBack", 1, 400, 450, 384, 1.0f, -43.75f, 1},
                      DragCase{"ADragLeftOnTheLastPlateHoldsTheRowStill", 1, 600, 440, 384, 1.0f, 0.0f, 1},
                      DragCase{"APressBelowTheRowDragsNothing", 0, 600, 400, 600, 1.0f, 0.0f, 0}),
    testing_support::RowName());

// The click moves current at once and starts the offset one plate spacing back, -320, running to 0
// in 0.4 s: near -160 at 0.2 s, done after 0.2 + 0.25 s. The arrow_left click in between is
// ignored, and each arrow hides on the plate with no neighbour on its side.
TEST_F(EpisodeSelectTest, AnArrowSlidesTheRowAPlateInFourTenthsOfASecondAndIsDeafMeanwhile) {
  Open();
  EXPECT_FALSE(Screen()->findButton(u"arrow_left")->visible) << "no plate before the first";
  ClickButton(u"arrow_right");
  EXPECT_EQ(Row().current(), 1);
  EXPECT_EQ(Row().offset(), -320.0f);
  Play(0.2f);
  EXPECT_NEAR(Row().offset(), -160.0f, 15.0f);
  ClickButton(u"arrow_left");
  EXPECT_EQ(Row().current(), 1) << "a click during the slide";
  Play(0.25f);
  EXPECT_TRUE(Row().idle());
  EXPECT_EQ(Row().offset(), 0.0f);
  EXPECT_TRUE(Screen()->findButton(u"arrow_left")->visible);
  EXPECT_FALSE(Screen()->findButton(u"arrow_right")->visible) << "no plate after the last";
}

// A 40-pixel drag held for half a second hides the play button; after settling it is visible again
// with full alpha in colour[3].
TEST_F(EpisodeSelectTest, ThePlayButtonFadesWhileTheRowMovesAndComesBackAtRest) {
  Open();
  KpButtonFrame& play = *Screen()->findButton(u"play");
  DragAndHold(600, 560, 384, 0.5f);
  EXPECT_FALSE(play.visible);
  Release({560, 384});
  Play(kSettleSeconds);
  EXPECT_TRUE(play.visible);
  EXPECT_EQ(play.colour[3], 1.0f);
}

// Clicks without a drag, after the arrows brought the row to a plate; the
// second episode waits for nine stars the profile does not have.
struct ClickCase {
  const char* name;
  int startPlate;
  // A point, or the button named.
  DesignPoint point;
  const char16_t* button;
  int state;
  // Expected episodeIndex; 7 means the click left the preset value alone.
  int episode;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class EpisodeClickTest : public EpisodeSelectTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EpisodeClickTest, OnlyTheMiddlePlateOfAnOpenEpisodeLeadsToItsLevels) {
  const ClickCase& c = GetParam();
  Open();
  StepRight(c.startPlate);
  // Preset to a value no opening click yields, so an unchanged 7 shows nothing was opened.
  map().episodeIndex = 7;
  Click(c.button ? ButtonCentre(c.button) : c.point);
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, c.state);
  EXPECT_EQ(map().episodeIndex, c.episode);
  // The episode screen stays on top exactly when the click opened nothing.
  EXPECT_EQ(Screen() != nullptr, c.state == kScreenEpisodes) << "the episodes close as the levels open";
}

// A side plate at x 832 lies one plate spacing, 320, right of the middle; plate 1 is locked, so
// neither its middle nor play opens anything.
INSTANTIATE_TEST_SUITE_P(
    Clicks, EpisodeClickTest,
    ::testing::Values(ClickCase{"TheMiddlePlateOpensItsLevels", 0, kMiddlePlate, nullptr, kScreenLevelSelect, 0},
                      ClickCase{"ThePlayButtonOpensTheMiddleEpisode", 0, {}, u"play", kScreenLevelSelect, 0},
                      ClickCase{"ASidePlateOpensNothing", 0, {832.0f, 384.0f}, nullptr, kScreenEpisodes, 7},
                      ClickCase{"ALockedPlateOpensNothing", 1, kMiddlePlate, nullptr, kScreenEpisodes, 7},
                      ClickCase{"ThePlayButtonOfALockedEpisodeOpensNothing", 1, {}, u"play", kScreenEpisodes, 7}),
    testing_support::RowName());

// With no stars stored, plate 0 is open and carries the new marker, while plate 1 carries the lock
// and its "9 stars" text; the counter reads 0 of 126.
TEST_F(EpisodeSelectTest, AClosedEpisodeWearsTheLockAndTheStarsItWaitsForAnOpenOneItsNewMarker) {
  Open();
  const EpisodePlate& open = Row().plate(0);
  const EpisodePlate& closed = Row().plate(1);
  EXPECT_EQ(open.lock, nullptr);
  EXPECT_NE(open.newMarker, nullptr) << "no level of it seen yet";
  EXPECT_TRUE(open.text.empty());
  EXPECT_NE(closed.lock, nullptr);
  EXPECT_EQ(closed.newMarker, nullptr);
  EXPECT_EQ(Narrow(closed.text), "9 stars");
  EXPECT_EQ(Narrow(ShownText(u"caption")), "Choose a Road");
  EXPECT_EQ(Narrow(ShownText(u"stars")), "0/126");
}

// The counter is the count the roads open on: every star of every mode.
TEST_F(EpisodeSelectTest, EveryStarOfEveryModeMovesTheCounter) {
  // Three results of 3, 2 and 1 stars, stored under different arguments, add up to 6 on the
  // counter.
  map().profile->storeLevelResult(0, 0, 0, {.stars = 3});
  map().profile->storeLevelResult(0, 0, 1, {.stars = 2});
  map().profile->storeLevelResult(0, 1, 3, {.stars = 1});
  Open();
  EXPECT_EQ(Narrow(ShownText(u"stars")), "6/126");
}

struct TitleCase {
  const char* name;
  int mode;
  const char* title;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class EpisodeTitleShownTest : public EpisodeSelectTest, public ::testing::WithParamInterface<TitleCase> {};

// The title depends on difficultyMode, set before the screen opens, so it is right from the first
// frame.
TEST_P(EpisodeTitleShownTest, TheMiddleEpisodesTitleIsShownFromTheStart) {
  map().difficultyMode = GetParam().mode;
  Open();
  EXPECT_EQ(Narrow(ShownText(u"levelName")), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Titles, EpisodeTitleShownTest,
                         ::testing::Values(TitleCase{"Normal", kNormalMode, "The Reedmarsh"},
                                           TitleCase{"Hardcore", kHardcoreMode, "The Reedmarsh by Night"}),
                         testing_support::RowName());

// A layout with the screen's buttons and caption only: no plates, lock, new
// marker, play button or arrows.
constexpr const char* kBareLayout = R"(<Layers>
  <Layer name="button/back" x="28" y="672" width="88" height="88" ind="0"/>
  <Layer name="button/shop" x="908" y="672" width="88" height="88" ind="1"/>
  <Layer name="text/caption" x="218" y="16" width="588" height="76" ind="2"/>
</Layers>)";

struct ShortfallCase {
  const char* name;
  bool noEpisodes;
  bool bareLayout;
  // Substrings each expected somewhere in the log; the bare layout file is written whether or not
  // the row uses it.
  std::vector<const char16_t*> logged;
  // A click on the middle plate opens the first episode wherever there is one.
  int stateAfterClick;
};

void PrintTo(const ShortfallCase& c, std::ostream* out) { *out << c.name; }

class EpisodeShortfallTest : public EpisodeSelectTest, public ::testing::WithParamInterface<ShortfallCase> {};

// In every row the screen refuses both drags, 512 to 400 and 512 to 650, staying idle at offset 0;
// only with episodes present does the middle-plate click open the level select, even without
// pictures.
TEST_P(EpisodeShortfallTest, TheScreenSaysWhatItLacksAndGoesOnWithout) {
  const ShortfallCase& c = GetParam();
  testing_support::TempFolder folder;
  folder.WriteFile("episode_select/layers.xml", kBareLayout);
  // An empty setup table leaves the campaign without episodes.
  if (c.noEpisodes) map().setupTable = KpSetupTable{};
  Open(c.bareLayout ? folder.Wide("episode_select") : u"kp/episode_select");
  ASSERT_NE(Screen(), nullptr);
  for (const char16_t* text : c.logged) EXPECT_TRUE(Logged(text)) << Narrow(text);

  for (const float toX : {400.0f, 650.0f}) {
    DragAndHold(512, toX, 384, 0.5f);
    Release({toX, 384});
    Play(kSettleSeconds);
  }
  EXPECT_EQ(Row().offset(), 0.0f);
  EXPECT_TRUE(Row().idle());
  Click(kMiddlePlate);
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, c.stateAfterClick);
}

// Without episodes only the missing list is checked in the log, and the middle plate opens
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Shortfalls, EpisodeShortfallTest,
    ::testing::Values(ShortfallCase{"NoEpisodes", true, false, {u"lists no episodes"}, kScreenEpisodes},
                      ShortfallCase{"NoPictures",
                                    false,
                                    true,
                                    {u"no layer 'plates/lock'", u"no layer 'plates/new'",
                                     u"no layer 'plates/chapter_01'", u"no button 'play'", u"no text 'stars'"},
                                    kScreenLevelSelect},
                      ShortfallCase{"NeitherEpisodesNorPictures", true, true, {u"lists no episodes"}, kScreenEpisodes}),
    testing_support::RowName());

// A button answers the press with its click, before the release.
TEST_F(EpisodeSelectTest, APressOnAButtonSoundsAtOnce) {
  Open();
  // Settling first puts the screen at rest, so the press lands on a shown, idle arrow.
  Play(kSettleSeconds);
  const testing_support::AudioTimeStands audioTime;
  w4::SoundTags& tags = *w4::SoundTags::Instance();
  // The click sound is the entry tagged "simple" in the sounds sheet.
  tags.Load(u"kp/sounds_sheet.csv");
  const Sound* click = nullptr;
  for (const auto& entry : tags.GetEntries())
    if (entry->tag == u"simple") click = entry->sound.get();
  ASSERT_NE(click, nullptr);
  ASSERT_FALSE(click->IsPlaying());
  // Only the press is sent, and two deliveries later the sound is already playing; the release
  // afterwards just ends the gesture.
  Post(ButtonCentre(u"arrow_right"), true);
  Deliver(2);
  EXPECT_TRUE(click->IsPlaying());
  Release(ButtonCentre(u"arrow_right"));
}

TEST_F(EpisodeSelectTest, PicturesAtRestAndWhileDragged) {
  Open();
  Play(kSettleSeconds);
  SaveWindow("episode_select.png");
  // 700 to 517 is 183 pixels, held at 183 × 7/8 ≈ 160, about half a plate spacing, so the second
  // picture catches the row midway; the release lets it settle afterwards.
  DragAndHold(700, 517, 384, 0.5f);
  SaveWindow("episode_select_dragging.png");
  Release({517, 384});
  Play(kSettleSeconds);
}

}  // namespace
