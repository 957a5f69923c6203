// Every text a screen writes into a box of its layout lies inside that box,
// laid out in the font the screen draws it with: the layouts are ours, and
// sized for our strings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/TextLayout.h"
#include "Game/KpFrameEntry.h"
#include "Game/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDWindow.h"
#include "tests/Game/Screens/MenuScenario.h"

namespace screens_test {
namespace {

// A line may reach this far past its box's edge.
constexpr float kSlack = 2.0f;

struct TextSize {
  float width = 0.0f;
  std::size_t lines = 0;
};

TextSize Measure(const render::BMFont& font, const base::WString& text, float boxWidth) {
  render::TextFormat format;
  format.boxWidth = boxWidth;
  render::TextLines lines;
  render::LayoutLines(text, format, {font.GetGlyphs(), nullptr}, &lines);
  TextSize size;
  size.lines = lines.Size();
  for (std::size_t i = 0; i < lines.Size(); ++i) size.width = std::max(size.width, lines[i].width);
  return size;
}

// What overflows: a line wider than its box, or more lines than the box has
// room for, one line always fitting.
std::vector<std::string> Overflows(const std::string& screen, const HUDWindow& window) {
  std::vector<std::string> found;
  for (const auto& [anchorName, text] : window.texts) {
    const auto anchor = window.anchors.find(anchorName);
    const auto* font = dynamic_cast<const render::BMFont*>(window.fontOf(anchorName));
    if (anchor == window.anchors.end() || !font || text.empty()) continue;
    const KpFrameEntry& box = *anchor->second;
    const TextSize size = Measure(*font, text, box.width);
    const auto roomForLines = std::max<std::size_t>(1, static_cast<std::size_t>(box.height / font->GetLineHeight()));
    if (size.width > box.width + kSlack || size.lines > roomForLines)
      found.push_back(screen + " '" + base::ToNarrow(anchorName, base::kEncodingUtf8) + "': \"" +
                      base::ToNarrow(text, base::kEncodingUtf8) + "\" takes " + std::to_string(size.lines) +
                      " lines of " + std::to_string(static_cast<int>(size.width)) + " px in a box of " +
                      std::to_string(static_cast<int>(box.width)) + " x " + std::to_string(static_cast<int>(box.height)));
  }
  if (const auto* list = dynamic_cast<const HUDButtonListWindow*>(&window)) {
    for (const auto& button : list->buttonList) {
      const auto* font = dynamic_cast<const render::BMFont*>(button->font.Get());
      if (!button->enabled || button->malformed || !button->hasLabel || !font || !button->normalFrame) continue;
      const float plate = button->normalFrame->width;
      const TextSize size = Measure(*font, button->label, 0.0f);
      if (size.width > plate + kSlack)
        found.push_back(screen + " button '" + base::ToNarrow(button->name, base::kEncodingUtf8) + "': \"" +
                        base::ToNarrow(button->label, base::kEncodingUtf8) + "\" is " +
                        std::to_string(static_cast<int>(size.width)) + " px on a plate of " +
                        std::to_string(static_cast<int>(plate)));
    }
  }
  return found;
}

class ScreenTextsFitTest : public MenuScenario {
 protected:
  HUD& hud() { return *game().getMap()->hud; }
  void Check(const std::string& screen, const std::function<void()>& open) {
    hud().closeAllWindows();
    open();
    Play(kFrameTime);
    ASSERT_NE(hud().topWindow(), nullptr) << screen;
    for (const std::string& overflow : Overflows(screen, *hud().topWindow())) ADD_FAILURE() << overflow;
  }
};

TEST_F(ScreenTextsFitTest, EveryScreenWritesItsTextsInsideTheirBoxes) {
  ClickThroughTheLogos();
  Play(kFrameTime);
  Check("main menu", [&] { hud().openMainMenu(); });
  Check("episodes", [&] { hud().openEpisodeSelect(); });
  Check("levels", [&] { hud().openLevelSelect(); });
  Check("workshop", [&] { hud().openShop(0); });
  Check("ember store", [&] { hud().openGemShop(u"mmenu"); });
  Check("wardens", [&] { hud().openProfiles(); });
  Check("message", [&] { hud().showModalMessage(u"Road closed", u"The level file is missing or empty", -1); });
}

TEST_F(ScreenTextsFitTest, EveryScreenOfALevelWritesItsTextsInsideTheirBoxes) {
  ClickThroughTheLogos();
  KpMap& map = *game().getMap();
  map.episodeIndex = 0;
  map.levelIndex = 0;
  map.loadLevel();
  Play(kFrameTime);
  Check("unlock cards", [&] { hud().openUnlockMessage({10000, 20000}); });
  Check("pause menu", [&] {
    map.screenState = kScreenPlay;
    map.openPauseMenu();
  });
  Check("level won", [&] {
    map.screenState = kScreenPlay;
    map.levelWon();
  });
  Check("level lost", [&] {
    map.screenState = kScreenPlay;
    map.levelLost();
  });
}

}  // namespace
}  // namespace screens_test
