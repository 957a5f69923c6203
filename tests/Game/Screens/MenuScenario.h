#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDUnlockMessage.h"
#include "Game/Screens/HUDWindow.h"
#include "tests/Support/PointerScenario.h"

namespace screens_test {

// The game started on its built data and played with the mouse from its
// first screen, the logos.
class MenuScenario : public testing_support::PointerScenario {
 protected:
  static constexpr testing_support::DesignPoint kAnywhere{512.0f, 300.0f};

  void SetUp() override {
    PointerScenario::SetUp();
    // The start-up's own window messages go first.
    Deliver(8);
  }

  KpMap& map() { return *game().getMap(); }
  HUD& hud() { return *map().hud; }
  template <class Window>
  Window* Top() {
    return dynamic_cast<Window*>(hud().topWindow());
  }

  // A press moves past a logo; the game has two.
  void ClickThroughTheLogos() {
    Click(kAnywhere);
    Click(kAnywhere);
  }
  // Frames of the menus until what the start left to them is done, in each
  // frame's idle share, the checks of the files the game goes on without
  // told over the screen: at most ten seconds of frames.
  void PlayUntilTheFilesAreChecked() {
    for (int frame = 0; frame < 600 && !game().startFinished(); ++frame) Play(kFrameTime);
    ASSERT_TRUE(game().startFinished()) << "the checks never end";
    Play(kFrameTime);
  }

  void ClickFrame(const KpButtonFrame& button) {
    Click({button.x + button.width / 2.0f, button.y + button.height / 2.0f});
    Play(kFrameTime);
  }
  void ClickNamed(const HUDWindow& window, const char16_t* name) {
    const KpButtonFrame* button = window.findButton(name);
    ASSERT_NE(button, nullptr) << base::ToNarrow(name, base::kEncodingUtf8);
    ClickFrame(*button);
  }

  // A level that brings new towers opens on their card; its OK lets play
  // begin.
  void ReadTheCards() {
    for (int card = 0; card < 8 && map().screenState == kScreenUnlockMessage; ++card) {
      const HUDUnlockMessage* cards = Top<HUDUnlockMessage>();
      ASSERT_NE(cards, nullptr);
      ClickNamed(*cards, u"ok");
    }
    Play(kFrameTime);
    ASSERT_EQ(map().screenState, kScreenPlay);
  }

  // The plate of the level select's level, as a player opens the level.
  void ClickPlate(int level) {
    const HUDLevelSelect* levels = Top<HUDLevelSelect>();
    ASSERT_NE(levels, nullptr);
    const HUDLevelPlate& plate = *levels->plates.at(static_cast<std::size_t>(level));
    Click({static_cast<float>(plate.left + plate.width / 2), static_cast<float>(plate.top + plate.height / 2)});
    Play(kFrameTime);
  }

  // The middle of the window's list button; none, a failure, when the
  // window has no button of that name.
  static std::optional<testing_support::DesignPoint> ListButtonCentre(const HUDButtonListWindow& window,
                                                                      const char16_t* name) {
    for (const auto& button : window.buttonList) {
      if (button->name != name) continue;
      const KpFrameEntry& frame = *button->normalFrame;
      return testing_support::DesignPoint{frame.x + button->shiftX + frame.width / 2.0f, frame.y + frame.height / 2.0f};
    }
    ADD_FAILURE() << "no button " << base::ToNarrow(name, base::kEncodingUtf8);
    return std::nullopt;
  }
  void ClickListButton(const HUDButtonListWindow& window, const char16_t* name) {
    if (const auto centre = ListButtonCentre(window, name)) Click(*centre);
  }
};

}  // namespace screens_test
