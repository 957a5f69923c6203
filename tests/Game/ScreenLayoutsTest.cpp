// The screens' generated layouts, opened as the screens open them: every
// picture, button, text box and button place the game looks up by name is
// there, on the screen, and the window base opens each layout without a
// complaint; the buttons that share a place share it exactly.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "Game/Screens/HUDWindow.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/GameDataRoot.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/WorldScenario.h"

namespace {

// Every layer a screen reads must lie within the 1024 by 768 design area.
constexpr float kDesignWidth = 1024.0f, kDesignHeight = 768.0f;

// FileManager and the layer lookups take wide strings, so paths and names are converted from
// UTF-8.
base::WString Wide(const std::string& text) { return base::ToWide(text, base::kEncodingUtf8); }

// The container is owned by the returned pointer; a null result fails the tests' ASSERT_NE.
std::unique_ptr<file::ImageContainer> OpenLayout(const std::string& path) {
  return std::unique_ptr<file::ImageContainer>(file::FileManager::Instance()->OpenImageContainer(Wide(path)));
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  // The game data is loaded once and shared by every test of the suite and of its parameterized
  // subclass.
  static void SetUpTestSuite() { data_ = std::make_unique<testing_support::InGameData>(); }
  static void TearDownTestSuite() { data_.reset(); }

  // A missing layer is a non-fatal failure, and a default-built static ImageInfo stands in for it,
  // so callers can go on reading rect without a null check.
  static const base::ImageInfo& Layer(file::ImageContainer& layout, const std::string& name) {
    static const base::ImageInfo none;
    const base::ImageInfo* layer = layout.FindImageInfo(Wide(name));
    EXPECT_NE(layer, nullptr) << "no layer '" << name << "'";
    return layer ? *layer : none;
  }

 private:
  static inline std::unique_ptr<testing_support::InGameData> data_;
};

// The layers a screen reads by name: pictures (images, buttons, icons), and
// boxes, the rectangles it places things in (text anchors, the places and
// labels of list buttons, the spell buttons' places).
struct ScreenCase {
  const char* name;
  std::string layout;
  std::vector<std::string> pictures;
  std::vector<std::string> boxes;
};

// gtest prints a failing parameter through this, showing its layout path instead of raw struct
// bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.layout; }

// Both parameterized suites take their rows from here, so a layer added to one row is checked by
// both.
std::vector<ScreenCase> ScreenCases() {
  std::vector<std::string> unlockIcons;
  for (int id : {10000, 10001, 10002, 10100, 10200, 20000, 20001, 20002, 20100, 20200, 30000, 30001, 30002, 30100,
                 30200, 40000, 40001, 40002, 40100, 40200, 3000,  3001,  3002,  3003,  3004,  36,    37,    38})
    unlockIcons.push_back("icons/id" + std::to_string(id));
  unlockIcons.push_back("button/ok");
  std::vector<std::string> shopPictures = {"back",
                                           "back_header",
                                           "back_footer",
                                           "button/back_ac",
                                           "button/return_ac",
                                           "button/gem_shop",
                                           "button/reset_premium_points",
                                           "button/down_in",
                                           "button/up_in",
                                           "item_plate/Layer_1",
                                           "item_plate/stars/clear_star",
                                           "item_plate/buy_in",
                                           "item_plate/buy_ac",
                                           "item_plate/grem",
                                           "tabs/up_button_in",
                                           "tabs/up_button_ac",
                                           "scroll/bar",
                                           "scroll/slider_in"};
  // Adds the star pictures star_01 to star_06.
  for (int k = 1; k <= 6; ++k) shopPictures.push_back("item_plate/stars/star_0" + std::to_string(k));
  for (const char* icon : {"wick", "cannon", "mortar", "lantern", "guild", "hands", "eyes", "walls", "ledger",
                           "treasury", "spellwright", "sparks", "hourglass", "bargain"})
    shopPictures.push_back(std::string("icons/") + icon);
  std::vector<std::string> profileBoxes = {"text/banner", "text/caption", "text/select"};
  // Each of the five profile slots adds its text box and the pos and label boxes of its button;
  // with the three texts above and the ten from the b1 buttons, that is 28 boxes.
  for (const std::string slot : {"1", "2", "3", "4", "5"}) {
    profileBoxes.push_back("text/profile" + slot);
    for (const char* part : {"/pos", "/label"}) profileBoxes.push_back("button/bs_p" + slot + part);
  }
  for (const char* button : {"b1_confirm", "b1_delete", "b1_create", "b1_rename", "b1_back"})
    for (const char* part : {"/pos", "/label"}) profileBoxes.push_back(std::string("button/") + button + part);
  // Each row gives its name, its layout path, its pictures and its boxes.
  return {
      {"Hud",
       "kp/ui",
       {"button/options_btn", "button/pause_btn", "button/play_btn", "button/speed_btn", "button/options_btn_ac",
        "button/pause_btn_ac", "button/play_btn_ac", "button/speed_btn_ac"},
       {"spell/s0", "spell/s1", "spell/s2", "spell/s3", "spell/s4", "text/coins", "text/crystals", "text/mana",
        "text/waves"}},
      {"MessageBox",
       "kp/data/mm",
       {"back", "caption_back", "input", "button/b1_normal", "button/b1_over"},
       {"button/b1_cancel/pos", "button/b1_cancel/label", "button/b1_ok/pos", "button/b1_ok/label", "text/caption",
        "text/message"}},
      {"LevelResult",
       "kp/ui_levelresult",
       {"back_win", "back_lose", "diffictly", "diffictly_lose", "victory_label", "defeat_label", "star0", "star1",
        "star2", "button/done", "button/restart", "button/menu"},
       {"text/levelResult", "text/levelName", "text/gameName", "text/gems", "text/bestScore", "text/killScore",
        "text/goldBonus", "text/lifeBonus", "text/totalScore"}},
      {"UnlockMessage", "kp/data/message", unlockIcons, {"text/caption", "text/message", "text/button"}},
      {"EpisodeSelect",
       "kp/episode_select",
       {"back", "caption_ribbon", "title_well", "stars_plate", "plates/chapter_01", "plates/chapter_02", "plates/lock",
        "plates/new", "button/back", "button/shop", "button/play", "button/arrow_left", "button/arrow_right", "sides/l",
        "sides/r"},
       {"text/caption", "text/levelName", "text/stars"}},
      {"LevelSelect",
       "kp/level_select",
       {"back", "skulls", "button/back", "button/upgrade", "button/locked_d", "button/unlocked_d", "plate/super",
        "plate/complete", "plate/incomplete", "plate/locked", "plate/new", "stars_plate/plate", "stars_plate/star",
        "tabs/up_button_in", "tabs/up_button_ac"},
       {"text/episode", "text/gems"}},
      {"GemShop",
       "kp/gem_shop",
       {"back", "caption_ribbon", "gems_well", "button/b_01_in", "button/b_02_in", "button/b_03_in", "button/b_04_in",
        "button/b_05_in", "button/back_in", "button/offers_wall", "pricing/en/1", "pricing/en/2", "pricing/en/3",
        "pricing/en/4", "pricing/en/5", "1/most_popular", "1/best_buy", "1/all_inclusive"},
       {"text/caption", "text/caption_gems", "text/b_01_text", "text/b_02_text", "text/b_03_text", "text/b_04_text",
        "text/b_05_text"}},
      {"Shop", "kp/shop", shopPictures, {"text/caption", "text/gems"}},
      {"Profiles",
       "kp/data/profiles",
       {"back", "button/bs_normal", "button/bs_over", "button/b1_normal", "button/b1_over"},
       profileBoxes},
  };
}

class ScreenLayersTest : public ScreenLayoutTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenLayersTest, EveryLayerTheScreenReadsIsThereOnTheScreen) {
  const ScreenCase& c = GetParam();
  const auto layout = OpenLayout(c.layout);
  ASSERT_NE(layout, nullptr) << c.layout;
  // A layer must have positive size and lie wholly inside the design area: at x 1000, a width of
  // 30 fails because 1030 is beyond 1024.
  auto onScreen = [](const base::ImageInfo& layer, const std::string& name) {
    const math::Rect& r = layer.rect;
    EXPECT_TRUE(r.width > 0 && r.height > 0) << name << " has no size";
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kDesignWidth && r.y + r.height <= kDesignHeight)
        << name << " reaches beyond the design area";
  };
  for (const std::string& name : c.pictures) {
    const base::ImageInfo& layer = Layer(*layout, name);
    // Pictures are drawn, so their pixels must be in the atlas; boxes only give places and are not
    // checked for this.
    EXPECT_TRUE(layer.inAtlas) << name << " has no pixels";
    onScreen(layer, name);
  }
  for (const std::string& name : c.boxes) {
    const base::ImageInfo& layer = Layer(*layout, name);
    onScreen(layer, name);
    // Screens make a frame of a box and place what they draw in its rectangle.
    const std::unique_ptr<KpFrameEntry> frame(CreateFrameEntryFromPsd(*layout, Wide(name)));
    EXPECT_EQ(frame->image, nullptr) << name;
    EXPECT_EQ(frame->x, layer.rect.x) << name;
    EXPECT_EQ(frame->width, layer.rect.width) << name;
    EXPECT_EQ(frame->height, layer.rect.height) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayersTest, ::testing::ValuesIn(ScreenCases()), testing_support::RowName());

// The window base makes an image of every top-level layer and of every layer
// in "button", boxes included: none may give a complaint about the layout.
class ScreenOpeningTest : public testing_support::WorldScenario, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // Outlives the log, which writes to it until the game shuts down.
  std::vector<base::WString> log_;
};

TEST_P(ScreenOpeningTest, TheWindowBaseOpensTheScreenQuietlyWithAnImageForEachLayer) {
  const base::WString path = Wide(GetParam().layout);
  // The recording output is added before the window is built, so every message during construction
  // is caught.
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  const HUDWindow window(path);
  // Any line naming this layout's path counts as a complaint about it.
  for (const base::WString& line : log_)
    EXPECT_EQ(line.find(path), base::WString::npos) << base::ToNarrow(line, base::kEncodingUtf8);
  EXPECT_FALSE(window.images.empty());
  for (const auto& image : window.images)
    EXPECT_NE(image->image, nullptr) << base::ToNarrow(image->name, base::kEncodingUtf8);
  for (const auto& button : window.buttons)
    EXPECT_NE(button->image, nullptr) << base::ToNarrow(button->name, base::kEncodingUtf8);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenOpeningTest, ::testing::ValuesIn(ScreenCases()), testing_support::RowName());

// Each button and its "_ac" highlight must share one rectangle inside x 770 to 1012 and y 10 to
// 66.
TEST_F(ScreenLayoutTest, TheHudsButtonsShareTheirPlacesInTheTopRightAndTheSpellPlacesLineTheBottom) {
  const auto hud = OpenLayout("kp/ui");
  ASSERT_NE(hud, nullptr);
  for (const char* button : {"options_btn", "pause_btn", "play_btn", "speed_btn"}) {
    const math::Rect& plain = Layer(*hud, std::string("button/") + button).rect;
    const math::Rect& lit = Layer(*hud, std::string("button/") + button + "_ac").rect;
    EXPECT_TRUE(plain.x == lit.x && plain.y == lit.y && plain.width == lit.width && plain.height == lit.height)
        << button << " and its highlight stand on different rectangles";
    EXPECT_TRUE(plain.x >= 770 && plain.x + plain.width <= 1012 && plain.y >= 10 && plain.y + plain.height <= 66)
        << button;
  }
  for (int k = 0; k < 5; ++k) {
    const math::Rect& place = Layer(*hud, "spell/s" + std::to_string(k)).rect;
    // Spell places step 78 apart from x 30, so 70-wide places leave gaps of 8, and the fifth runs
    // from 342 to 412; y 690 plus height 70 ends at 760, within 768.
    EXPECT_EQ(place.x, 30.0f + 78.0f * static_cast<float>(k));
    EXPECT_EQ(place.y, 690.0f);
    EXPECT_EQ(place.width, 70.0f);
    EXPECT_EQ(place.height, 70.0f);
  }
}

// A dialog shows OK left of cancel; a message hides cancel and moves OK 120 to
// the right, where it stands alone in the middle.
TEST_F(ScreenLayoutTest, TheMessageBoxButtonsStandOnThePanelInBothForms) {
  const auto box = OpenLayout("kp/data/mm");
  ASSERT_NE(box, nullptr);
  const math::Rect& back = Layer(*box, "back").rect;
  const math::Rect& cancel = Layer(*box, "button/b1_cancel/pos").rect;
  const math::Rect& ok = Layer(*box, "button/b1_ok/pos").rect;
  EXPECT_LT(ok.x + ok.width, cancel.x) << "OK stands left of cancel, apart";
  // After the 120 shift, OK's centre must be at 512: an OK 100 wide would need x 342, since 342 +
  // 120 + 50 = 512.
  EXPECT_EQ(ok.x + 120.0f + ok.width / 2.0f, kDesignWidth / 2.0f) << "the message's OK stands in the middle";
  // The shift moves only x, since the message form moves OK sideways and not up or down.
  auto onPanel = [&](const math::Rect& r, float shift) {
    return r.x + shift >= back.x && r.x + r.width + shift <= back.x + back.width && r.y >= back.y &&
           r.y + r.height <= back.y + back.height;
  };
  EXPECT_TRUE(onPanel(cancel, 0.0f));
  EXPECT_TRUE(onPanel(ok, 0.0f));
  EXPECT_TRUE(onPanel(ok, 120.0f)) << "the message's OK leaves the panel";
  EXPECT_EQ(cancel.width, ok.width);
  EXPECT_EQ(cancel.height, ok.height);
  // The button images are drawn centred on the places, so they must match the places' size.
  for (const char* style : {"button/b1_normal", "button/b1_over"}) {
    const math::Rect& image = Layer(*box, style).rect;
    EXPECT_EQ(image.width, ok.width) << style << " is drawn centred on the places: as large as they are";
    EXPECT_EQ(image.height, ok.height) << style;
  }
}

// The message box shows the plain panel alone and writes no caption: that
// panel begins below the caption's box, so no band waits there for a title.
// A caption stands on the captioned panel, which hides the plain one whole.
TEST_F(ScreenLayoutTest, OnlyTheCaptionedPanelHasABandForTheCaption) {
  const auto box = OpenLayout("kp/data/mm");
  ASSERT_NE(box, nullptr);
  const base::ImageInfo& plainPanel = Layer(*box, "back");
  const base::ImageInfo& captionedPanel = Layer(*box, "caption_back");
  const math::Rect& plain = plainPanel.rect;
  const math::Rect& captioned = captionedPanel.rect;
  const math::Rect& caption = Layer(*box, "text/caption").rect;
  const math::Rect& message = Layer(*box, "text/message").rect;
  EXPECT_GE(plain.y, caption.y + caption.height) << "the plain panel reaches into the caption's band";
  EXPECT_LE(plain.y, message.y) << "the message stands on the plain panel";
  // Edges may touch: inner lies inside outer even when it shares a border.
  auto holds = [](const math::Rect& outer, const math::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  };
  EXPECT_TRUE(holds(captioned, caption));
  EXPECT_TRUE(holds(captioned, plain)) << "the plain panel shows beside the captioned one";
  EXPECT_GT(captionedPanel.index, plainPanel.index) << "the captioned panel is drawn over the plain one";
}

// The unlock card writes its button's text into its own box: it must lie on
// the button.
TEST_F(ScreenLayoutTest, TheUnlockCardsButtonTextLiesOnItsButton) {
  const auto card = OpenLayout("kp/data/message");
  ASSERT_NE(card, nullptr);
  const math::Rect& button = Layer(*card, "button/ok").rect;
  const math::Rect& text = Layer(*card, "text/button").rect;
  // The text's box may touch the button's edges but may not pass them.
  EXPECT_TRUE(text.x >= button.x && text.y >= button.y && text.x + text.width <= button.x + button.width &&
              text.y + text.height <= button.y + button.height);
}

}  // namespace
