// A level of the campaign played inside its HUD with the mouse, through the
// game window's own events: spells are chosen, cast, recharged and bought
// back, the game is paused and sped up, and the level ends in its result
// window, whose buttons lead on.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDBuyGemScreen.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/Screens/LevelResultTexts.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/TexturesHeld.h"
#include "tests/Support/WindowPicture.h"

namespace {

using testing_support::DesignPoint;

constexpr int kNormalMode = 1;
// Longer than level 1-1 lasts at double speed.
constexpr float kMaxLevelSeconds = 900.0f;
// The result window grows in and counts its three score lines up.
constexpr float kResultCountUpSeconds = 4.0f;

DesignPoint CentreOf(const KpFrameEntry& frame) {
  return {frame.x + frame.width / 2.0f, frame.y + frame.height / 2.0f};
}

// WCAG's relative luminance of an ARGB pixel.
double Luminance(std::uint32_t pixel) {
  const auto channel = [pixel](int shift) {
    const double c = static_cast<double>((pixel >> shift) & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

class LevelScreensTest : public screens_test::MenuScenario {
 protected:
  KpMap& map() { return level().map(); }
  HUD& hud() { return *map().hud; }

  void LoadLevel(int episode, int levelIndex) {
    ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, episode, levelIndex));
    // The HUD takes its new spell buttons with the next frame.
    Play(kFrameTime);
  }

  HUDSpellButton& Spell(int index) { return *hud().spellButtons.at(static_cast<std::size_t>(index)); }
  DesignPoint SpellPoint(int index) { return {Spell(index).x, Spell(index).y}; }
  void ClickButton(HUDWindow& window, const char16_t* name) {
    KpButtonFrame* button = window.findButton(name);
    ASSERT_NE(button, nullptr) << "no button " << base::ToNarrow(name, base::kEncodingUtf8);
    Click(CentreOf(*button));
  }

  // Plays the level to its end and lets the result window count up.
  void PlayToTheResult(const std::vector<testing_support::BuildStep>& steps) {
    testing_support::BuildOrderPlayer player(level(), steps);
    map().gameSpeed = 2.0f;
    ASSERT_TRUE(level().runUntil(
        [&] {
          player.play();
          return level().ended();
        },
        kMaxLevelSeconds));
    Play(kResultCountUpSeconds);
  }

  // What the refills' price tags add to the band over the buttons' top
  // edges, found by hiding them for a frame: within each button's share of
  // the row, the tag stands over the button, and the tags of neighbours are
  // apart by the room the HUD leaves between its plates.
  void ExpectEachPriceTagOverItsOwnButton() {
    constexpr float kTagsApart = 6.0f, kHalfButton = 35.0f, kAbove = 30.0f, kBelow = 12.0f;
    ASSERT_GE(hud().spellButtons.size(), 2u);
    const float step = Spell(1).x - Spell(0).x;
    const float slotHalf = (step - kTagsApart) / 2.0f;
    const testing_support::WindowPicture tagged = testing_support::CaptureGameWindow(game());
    for (const auto& button : hud().spellButtons) button->features.instantRecharge = false;
    const testing_support::WindowPicture bare = testing_support::CaptureGameWindow(game());
    for (const auto& button : hud().spellButtons) button->features.instantRecharge = true;
    for (const auto& button : hud().spellButtons) {
      const float top = button->y - kHalfButton;
      float left = button->x, right = button->x;
      for (float y = top - kAbove; y < top + kBelow; y += 1.0f)
        for (float x = button->x - step / 2.0f; x < button->x + step / 2.0f; x += 1.0f)
          if (tagged.pixels[tagged.indexOf(x, y)] != bare.pixels[bare.indexOf(x, y)]) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      EXPECT_LT(left, button->x) << "spell " << button->index << " shows a price tag";
      EXPECT_GE(left, button->x - slotHalf) << "spell " << button->index;
      EXPECT_LE(right, button->x + slotHalf) << "spell " << button->index;
    }
  }

  // What the result window adds to the level's picture, found by drawing it
  // at no size for a frame.
  struct ResultPictures {
    testing_support::WindowPicture shown;
    testing_support::WindowPicture under;
  };
  ResultPictures CaptureWithAndWithout(HUDLevelResultWindow& result) {
    ResultPictures pictures{testing_support::CaptureGameWindow(game()), {}};
    const float scale = result.scale;
    result.scale = 0.0f;
    pictures.under = testing_support::CaptureGameWindow(game());
    result.scale = scale;
    return pictures;
  }

  // The result leaves the HUD's counters in sight, the hearth and the coins
  // the level ended with among them: not a pixel of a counter's plate
  // changes under it.
  void ExpectTheCountersShowThrough(HUDLevelResultWindow& result) {
    const ResultPictures pictures = CaptureWithAndWithout(result);
    ASSERT_NE(pictures.shown.pixels, pictures.under.pixels) << "the result is drawn";
    std::vector<std::string> plates;
    for (const auto& image : hud().images) {
      const std::string name = base::ToNarrow(image->name, base::kEncodingUtf8);
      if (!name.starts_with("plate_")) continue;
      plates.push_back(name);
      int covered = 0;
      for (float y = image->y; y < image->y + image->height; y += 1.0f)
        for (float x = image->x; x < image->x + image->width; x += 1.0f)
          covered += pictures.shown.pixels[pictures.shown.indexOf(x, y)] !=
                     pictures.under.pixels[pictures.under.indexOf(x, y)];
      EXPECT_EQ(covered, 0) << "the result covers the counter " << name;
    }
    EXPECT_NE(std::find(plates.begin(), plates.end(), "plate_mana"), plates.end());
    EXPECT_NE(std::find(plates.begin(), plates.end(), "plate_coins"), plates.end());
  }

  // The rows round the title's box, within the picture.
  static std::vector<float> RowsAround(const KpFrameEntry& title, float reach) {
    std::vector<float> rows;
    for (float y = std::max(title.y - reach, reach); y < std::min(title.y + title.height + reach, 768.0f - reach);
         y += 1.0f)
      rows.push_back(y);
    return rows;
  }

  // The rows of the title's ribbon where its stitches run: across the band
  // the title stands on, a row the stitches' dashes light against the rows
  // a few pixels above and below it, in a picture without the title.
  static std::vector<float> StitchRows(const testing_support::WindowPicture& bare, const KpFrameEntry& title) {
    constexpr float kNear = 3.0f, kReach = 40.0f;
    constexpr double kLighter = 0.04, kDashed = 0.25;
    std::vector<float> rows;
    for (const float y : RowsAround(title, kReach)) {
      int lit = 0, all = 0;
      for (float x = title.x; x < title.x + title.width; x += 1.0f) {
        const double here = Luminance(bare.pixels[bare.indexOf(x, y)]);
        ++all;
        lit += here > Luminance(bare.pixels[bare.indexOf(x, y - kNear)]) + kLighter &&
               here > Luminance(bare.pixels[bare.indexOf(x, y + kNear)]) + kLighter;
      }
      if (static_cast<double>(lit) / all >= kDashed) rows.push_back(y);
    }
    return rows;
  }

  // The words of a ribbon's anchor, descenders and all, stand between the
  // stitches of the ribbon, clear of them: the letters are what the words
  // add to the picture. The anchor keeps its words.
  void ExpectBetweenTheStitches(HUDLevelResultWindow& result, const char16_t* anchorName, const base::WString& words) {
    constexpr float kClear = 2.0f, kReach = 40.0f;
    const auto anchor = result.anchors.find(anchorName);
    ASSERT_NE(anchor, result.anchors.end());
    const KpFrameEntry& box = *anchor->second;
    const auto said = std::find_if(result.texts.begin(), result.texts.end(),
                                   [&](const auto& text) { return text.first == anchorName; });
    ASSERT_NE(said, result.texts.end());
    const base::WString kept = said->second;
    const std::string named = base::ToNarrow(words, base::kEncodingUtf8);
    result.setText(anchorName, words);
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    result.setText(anchorName, u"");
    const testing_support::WindowPicture bare = testing_support::CaptureGameWindow(game());
    result.setText(anchorName, kept);
    float top = 1e9f, bottom = -1e9f;
    for (const float y : RowsAround(box, kReach))
      for (float x = box.x; x < box.x + box.width; x += 1.0f)
        if (shown.pixels[shown.indexOf(x, y)] != bare.pixels[bare.indexOf(x, y)]) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_LT(top, bottom) << "\"" << named << "\" is drawn";
    const std::vector<float> stitches = StitchRows(bare, box);
    const bool above = std::any_of(stitches.begin(), stitches.end(), [&](float row) { return row < top - kClear; });
    const bool below = std::any_of(stitches.begin(), stitches.end(), [&](float row) { return row > bottom + kClear; });
    EXPECT_TRUE(above && below) << "the letters of \"" << named << "\" from " << top << " to " << bottom
                                << " have no stitches above and below them";
    for (const float row : stitches)
      EXPECT_FALSE(row >= top - kClear && row <= bottom + kClear)
          << "the stitches at " << row << " cross the letters of \"" << named << "\" from " << top << " to " << bottom;
  }
  // The outcome's title, and the name of every difficulty.
  void ExpectTheRibbonsWordsBetweenTheirStitches(HUDLevelResultWindow& result, const char16_t* title) {
    ExpectBetweenTheStitches(result, u"levelResult", LocalStrings::Instance()->getString(title));
    for (int mode = 0; mode <= kHardcoreMode; ++mode)
      ExpectBetweenTheStitches(result, u"gameName", DifficultyName(mode));
  }

  HUDLevelResultWindow* ResultWindow() { return dynamic_cast<HUDLevelResultWindow*>(hud().topWindow()); }

  bool ImageShown(const HUDWindow& window, const char16_t* name) {
    for (const auto& image : window.images)
      if (image->name == name) return image->visible;
    ADD_FAILURE() << "no image " << base::ToNarrow(name, base::kEncodingUtf8);
    return false;
  }

  // A result shows its outcome's panel, and of the pages of the result's
  // pictures the game holds that outcome's alone.
  void ExpectTheOutcomesPicturesAlone(const HUDLevelResultWindow& result, const char16_t* panel,
                                      std::u16string_view page) {
    EXPECT_TRUE(ImageShown(result, panel));
    EXPECT_EQ(testing_support::TexturesNamed(u"kp/ui_levelresult/ui_levelresult_"), 1);
    EXPECT_EQ(testing_support::TexturesNamed(page), 1);
  }
};

// With the options' debug switch on, R starts the level over on sheets read
// again, L loses it and W wins it, while towers stand and units walk.
TEST_F(LevelScreensTest, TheDebugKeysRestartLoseAndWinALevelInPlay) {
  constexpr int kWickPost = 10000;
  const auto press = [&](int scancode) {
    testing_support::PostKey(WindowId(), scancode, true);
    testing_support::PostKey(WindowId(), scancode, false);
    Deliver(2);
  };
  int startMoney = 0;
  const auto playWithATower = [&] {
    LoadLevel(0, 0);
    map().debugKeysEnabled = true;
    startMoney = level().money();
    ASSERT_NE(level().build(0, kWickPost), nullptr);
    Play(5.0f);
  };
  ASSERT_NO_FATAL_FAILURE(playWithATower());
  press(SDL_SCANCODE_R);
  EXPECT_TRUE(map().towers.empty());
  EXPECT_EQ(level().money(), startMoney);
  Play(1.0f);

  ASSERT_NO_FATAL_FAILURE(playWithATower());
  press(SDL_SCANCODE_L);
  EXPECT_EQ(map().screenState, kScreenLevelLost);
  EXPECT_NE(ResultWindow(), nullptr);
  Play(1.0f);

  ASSERT_NO_FATAL_FAILURE(playWithATower());
  press(SDL_SCANCODE_W);
  EXPECT_EQ(map().screenState, kScreenLevelWon);
  EXPECT_NE(ResultWindow(), nullptr);
  Play(1.0f);
}

TEST_F(LevelScreensTest, SpellsAreChosenCastRechargeAndAreBoughtBackForGems) {
  // Level 2-2 is the first to offer all five spells.
  LoadLevel(1, 1);
  ASSERT_EQ(hud().spellButtons.size(), 5u);
  // Kindle Hearth needs a tower to boost.
  ASSERT_NE(level().build(5, 10000), nullptr);
  // Spells are cast wherever the release falls on the map.
  const DesignPoint field = {512.0f, 400.0f};

  for (int i = 0; i < 4; ++i) {
    Click(SpellPoint(i));
    EXPECT_EQ(map().selectedSpell, &Spell(i)) << "spell " << i;
    Click(field);
    EXPECT_EQ(map().selectedSpell, nullptr) << "spell " << i;
    EXPECT_TRUE(Spell(i).isRecharging()) << "spell " << i;
  }
  // The hearth is cast the moment it is chosen.
  Click(SpellPoint(4));
  EXPECT_TRUE(Spell(4).isRecharging());
  EXPECT_EQ(map().selectedSpell, nullptr);
  SaveWindow("hud_spells_recharging.png");
  ExpectEachPriceTagOverItsOwnButton();

  // Paused, nothing recharges; at double speed twice as fast.
  ClickButton(hud(), u"pause_btn");
  EXPECT_EQ(map().gameSpeed, 0.0f);
  const float remaining = Spell(0).elapsed;
  Play(1.0f);
  EXPECT_FLOAT_EQ(Spell(0).elapsed, remaining);
  ClickButton(hud(), u"speed_btn");
  EXPECT_EQ(map().gameSpeed, 2.0f);
  Play(1.0f);
  EXPECT_NEAR(Spell(0).elapsed, remaining - 2.0f, 0.1f);
  ClickButton(hud(), u"play_btn");
  EXPECT_EQ(map().gameSpeed, 1.0f);

  // The flare's refill costs its price in embers, once per release, and the
  // same release finds it ready and selects it.
  map().wallet->addGems(30 - map().wallet->gems);
  Click(SpellPoint(0));
  EXPECT_FALSE(Spell(0).isRecharging());
  EXPECT_EQ(map().wallet->gems, 20);
  EXPECT_EQ(map().selectedSpell, &Spell(0));

  // The others recharge on their own.
  level().step(61.0f);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(Spell(i).isRecharging()) << "spell " << i;

  // The level's result sells no refill: over it no spell shows a price,
  // which its panel would cut ("1" for 10).
  for (int i = 1; i < 4; ++i) {
    Click(SpellPoint(i));
    Click(field);
    ASSERT_TRUE(Spell(i).isRecharging()) << "spell " << i;
  }
  map().levelWon();
  Play(kResultCountUpSeconds);
  ASSERT_NE(ResultWindow(), nullptr);
  SaveWindow("level_result_spells_recharging.png");
  const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
  for (const auto& button : hud().spellButtons) button->features.instantRecharge = false;
  EXPECT_EQ(testing_support::CaptureGameWindow(game()).pixels, shown.pixels) << "a price tag shows over the result";
}

// Pixels of the box around (x, y), half this wide and high, that show the
// too-dear red: far more red than green or blue.
int ReddishPixels(const testing_support::WindowPicture& picture, float x, float y, float half) {
  int count = 0;
  for (float py = y - half; py < y + half; py += 1.0f)
    for (float px = x - half; px < x + half; px += 1.0f) {
      const std::uint32_t pixel = picture.pixels[picture.indexOf(px, py)];
      const int red = static_cast<int>((pixel >> 16) & 0xFFu), green = static_cast<int>((pixel >> 8) & 0xFFu);
      const int blue = static_cast<int>(pixel & 0xFFu);
      if (red > 180 && green < red * 3 / 5 && blue < red * 3 / 5) ++count;
    }
  return count;
}

// While the flare recharges its refill's price stands over it, red once the
// purse cannot pay it; a click then offers the ember store, whose packs this
// build cannot sell, and its back button returns to the level.
TEST_F(LevelScreensTest, ARefillShortOfEmbersIsPricedRedAndOffersTheEmberStore) {
  LoadLevel(1, 1);
  Play(4.0f);
  Click(SpellPoint(0));
  Click({512.0f, 400.0f});
  HUDSpellButton& flare = Spell(0);
  ASSERT_TRUE(flare.isRecharging());
  map().gameSpeed = 0.0f;
  const DesignPoint priceTag{flare.x + 12.0f, flare.y - 35.0f};
  map().wallet->addGems(100 - map().wallet->gems);
  const int paid = ReddishPixels(testing_support::CaptureGameWindow(game()), priceTag.x, priceTag.y, 12.0f);
  map().wallet->addGems(3 - map().wallet->gems);
  const int tooDear = ReddishPixels(testing_support::CaptureGameWindow(game()), priceTag.x, priceTag.y, 12.0f);
  EXPECT_GT(tooDear, paid + 20) << "the price turns red";
  SaveWindow("hud_spell_refill_too_dear.png");

  Click(SpellPoint(0));
  Play(kFrameTime);
  EXPECT_TRUE(flare.isRecharging());
  EXPECT_EQ(map().wallet->gems, 3);
  ASSERT_EQ(map().screenState, kScreenMapGemOffer);
  auto* offer = dynamic_cast<HUDModalDialog*>(hud().topWindow());
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->texts.at(0).second, LocalStrings::Instance()->getString(u"convertCristallToMoneyDialogTitle"));
  Play(0.3f);
  SaveWindow("hud_spell_refill_offer.png");
  ClickListButton(*offer, u"ok");
  Play(kFrameTime);
  auto* store = dynamic_cast<HUDBuyGemScreen*>(hud().topWindow());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(map().screenState, kScreenGemShop);
  const KpFrameEntry& pack = *store->items.front()->plate;
  Click(CentreOf(pack));
  Play(kFrameTime);
  auto* closed = dynamic_cast<HUDModalMessage*>(hud().topWindow());
  ASSERT_NE(closed, nullptr) << "the player is told why nothing was bought";
  EXPECT_EQ(closed->texts.at(1).second, LocalStrings::Instance()->getString(u"gemShopClosedText"));
  Play(0.3f);
  SaveWindow("ember_store_closed_in_play.png");
  ClickListButton(*closed, u"ok");
  Play(kFrameTime);
  ASSERT_EQ(hud().topWindow(), store);
  ClickButton(*store, u"back_in");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_EQ(map().wallet->gems, 3);
}

// Nearly at the end of its recharge the flare's pale face shows almost
// whole under the seconds. Whatever the seconds change on the face is what
// the player reads them by: between its lightest and darkest parts it keeps
// the contrast readable text needs (4.5 to 1, WCAG's AA).
TEST_F(LevelScreensTest, TheRechargeSecondsStandOutOnTheSpellsPaleFace) {
  LoadLevel(1, 1);
  map().gameSpeed = 0.0f;
  Play(2.0f);
  HUDSpellButton& flare = Spell(0);
  ASSERT_FALSE(flare.isRecharging());
  const testing_support::WindowPicture ready = testing_support::CaptureGameWindow(game());
  flare.pressed = 1;
  flare.elapsed = 1.5f;
  const testing_support::WindowPicture recharging = testing_support::CaptureGameWindow(game());
  SaveWindow("hud_spell_seconds.png");

  // The icon's box below the price tag, which stands on its top edge.
  constexpr float kHalf = 35.0f, kBelowPrice = 14.0f;
  const std::size_t from = ready.indexOf(flare.x - kHalf, flare.y - kHalf + kBelowPrice);
  const std::size_t to = ready.indexOf(flare.x + kHalf, flare.y + kHalf);
  const auto width = static_cast<std::size_t>(ready.width);
  std::vector<double> changed;
  for (std::size_t row = from / width; row < to / width; ++row)
    for (std::size_t column = from % width; column < to % width; ++column) {
      const std::size_t at = row * width + column;
      if (ready.pixels[at] != recharging.pixels[at]) changed.push_back(Luminance(recharging.pixels[at]));
    }
  ASSERT_GT(changed.size(), 100u) << "the seconds are not drawn";
  std::sort(changed.begin(), changed.end());
  const double darkest = changed[changed.size() / 20];
  const double lightest = changed[changed.size() - 1 - changed.size() / 20];
  EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5) << "lightest " << lightest << ", darkest " << darkest;
}

struct SpellLightCase {
  const char* name;
  int episode;
  int levelIndex;
  int spell;
  // When the light is looked at, from the cast: early, halfway, near the end.
  float seconds[3];
};

void PrintTo(const SpellLightCase& c, std::ostream* out) { *out << c.name; }

class SpellLightTest : public LevelScreensTest, public ::testing::WithParamInterface<SpellLightCase> {};

// The flare dazes whatever is in its light or walks into it for its two
// seconds, and the ember rain burns the ground for its seven: that light
// shows over the whole area, on the dark marsh and on pale chalk, from the
// cast until it ends.
TEST_P(SpellLightTest, LightsItsWholeAreaForAsLongAsItLasts) {
  const SpellLightCase& c = GetParam();
  LoadLevel(c.episode, c.levelIndex);
  // The level's banner fades out first.
  Play(4.0f);
  const DesignPoint field = {512.0f, 400.0f};
  const testing_support::WindowPicture before = testing_support::CaptureGameWindow(game());
  Click(SpellPoint(c.spell));
  Click(field);
  ASSERT_TRUE(Spell(c.spell).isRecharging()) << "the spell was not cast";
  map().gameSpeed = 1.0f;
  // Within the spells' 85 and 95 around.
  constexpr float kRadii[] = {40.0f, 80.0f};
  constexpr double kLit = 0.08;
  float time = 0.0f;
  for (const float at : c.seconds) {
    Play(at - time);
    time = at;
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    if (at == c.seconds[1]) SaveWindow(std::string("spell_light_") + c.name + ".png");
    for (const float radius : kRadii) {
      int lit = 0, all = 0;
      for (int k = 0; k < 64; ++k) {
        const double angle = k * 2.0 * std::numbers::pi / 64.0;
        const float x = field.x + radius * static_cast<float>(std::cos(angle));
        const float y = field.y + radius * static_cast<float>(std::sin(angle));
        ++all;
        lit += Luminance(shown.pixels[shown.indexOf(x, y)]) - Luminance(before.pixels[before.indexOf(x, y)]) > kLit;
      }
      EXPECT_GE(static_cast<double>(lit) / all, 0.9) << at << " s after the cast, " << radius << " from its middle";
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spells, SpellLightTest, ::testing::Values(
    SpellLightCase{"FlareOnTheMarsh", 0, 2, 0, {0.2f, 1.0f, 1.7f}},
    SpellLightCase{"FlareOnChalk", 1, 1, 0, {0.2f, 1.0f, 1.7f}},
    SpellLightCase{"EmberRainOnTheMarsh", 0, 2, 1, {0.5f, 3.5f, 6.5f}},
    SpellLightCase{"EmberRainOnChalk", 1, 1, 1, {0.5f, 3.5f, 6.5f}}),
    testing_support::RowName());
// clang-format on

TEST_F(LevelScreensTest, Level1_1WonByItsBuildOrderEndsWithThreeStarsAndLeadsToTheShop) {
  LoadLevel(0, 0);
  const auto& orders = testing_support::CampaignBuildOrders();
  PlayToTheResult(orders.front().steps);
  ASSERT_EQ(map().screenState, kScreenLevelWon);
  HUDLevelResultWindow* result = ResultWindow();
  ASSERT_NE(result, nullptr);
  for (const char16_t* star : {u"star0", u"star1", u"star2"}) EXPECT_TRUE(ImageShown(*result, star));
  EXPECT_EQ(map().profile->getLevelResult(0, 0, kNormalMode).stars, 3);
  ExpectTheOutcomesPicturesAlone(*result, u"back_win", u"ui_levelresult_won.png");
  ExpectTheCountersShowThrough(*result);
  ExpectTheRibbonsWordsBetweenTheirStitches(*result, u"game_win");
  SaveWindow("level_result_won.png");

  ClickButton(*result, u"done");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  EXPECT_EQ(ShopReturnMarker, u"game");
}

TEST_F(LevelScreensTest, ALostLevelShowsTheDefeatAndIsRestartedOrLeftForTheLevels) {
  LoadLevel(0, 0);
  PlayToTheResult({});
  ASSERT_EQ(map().screenState, kScreenLevelLost);
  HUDLevelResultWindow* result = ResultWindow();
  ASSERT_NE(result, nullptr);
  for (const char16_t* star : {u"star0", u"star1", u"star2"}) EXPECT_FALSE(ImageShown(*result, star));
  ExpectTheOutcomesPicturesAlone(*result, u"back_lose", u"ui_levelresult_lost.png");
  ExpectTheCountersShowThrough(*result);
  ExpectTheRibbonsWordsBetweenTheirStitches(*result, u"game_lose");
  SaveWindow("level_result_lost.png");

  ClickButton(*result, u"restart");
  Play(kFrameTime);
  // The level opens again straight into play: the card of its two new
  // towers was read at its first start.
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_EQ(hud().topWindow(), nullptr);

  // Lost again at once: "menu" goes to the levels.
  map().levelLost();
  Play(kFrameTime);
  ASSERT_NE(ResultWindow(), nullptr);
  ClickButton(*ResultWindow(), u"menu");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenLevelSelect);
}

}  // namespace
