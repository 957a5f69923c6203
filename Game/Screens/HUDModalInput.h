#pragma once

#include <cstdint>

#include "Game/Screens/HUDButtonListWindow.h"

class KpFrameEntry;
class KpMap;

// The name field over the other screens, on the layout "kp/data/mm": the
// player types a new profile's name (screen state 14) or the current one's
// new name (15). Enter confirms like OK, Escape leaves like cancel. OK
// stands only for a name no profile has. The offered name starts selected,
// as Ctrl+A selects the whole text: the next character replaces it and
// Backspace clears it; End, the right arrow or a press in the field puts the
// cursor after it instead.
class HUDModalInput : public HUDButtonListWindow {
 public:
  // Reads the screen state its opener set to know what the name is for.
  explicit HUDModalInput(KpMap& map);

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onChar(std::int32_t character) override;
  void onKeyDown(std::int32_t key) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  // OK makes or renames the profile and cancel of a rename leaves, both
  // before the map hears the name; by then this window is deleted.
  base::WString click(std::int32_t x, std::int32_t y) override;

  const base::WString& text() const { return text_; }
  bool isSelected() const { return selected_; }
  bool canConfirm() const;

 private:
  void changeText(base::WString text);
  void answer(const base::WString& button);

  KpMap& map_;
  const KpFrameEntry* field_ = nullptr;
  base::WString text_;
  bool selected_ = false;
};

// Closes the create input and returns to where it was asked for: the main
// menu or the profiles.
void LeaveProfileNameInput(KpMap& map);
