#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/WString.h"
#include "Game/Screens/HUDWindow.h"

namespace file {
class ImageContainer;
}
namespace render {
class Graphics;
}
class KpFrameEntry;

// A button a screen owns itself, outside the widget layer: the screen draws
// and updates it and passes it the pointer in design units.
class HUDButton {
 public:
  HUDButton();
  HUDButton(const HUDButton&) = delete;
  HUDButton& operator=(const HUDButton&) = delete;
  virtual ~HUDButton();

  virtual void draw(render::Graphics& /*graphics*/) {}
  virtual void update(float dt) { elapsed += dt; }
  // Hit and selectable.
  virtual bool click(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  virtual bool contains(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  virtual void onMouseDown(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void onMouseUp(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void onMouseMove(std::int32_t /*x*/, std::int32_t /*y*/) {}

  HUDWindow::FontHandle font;
  // A disabled button is neither drawn nor hit.
  bool enabled = true;
  float elapsed = 0.0f;
  // Added to the x of the hit rectangle, the image and the label.
  float shiftX = 0.0f;
  std::int32_t hover = 0;
  float scale = 1.0f;
  // 1 draws and hit-tests the over frame.
  std::int32_t pressed = 0;
  base::WString name;
  float x = 0.0f;
  float y = 0.0f;
  base::WString label;
  float labelX = 0.0f;
  float labelY = 0.0f;
  float labelWidth = 0.0f;
  float labelHeight = 0.0f;
};

// The common button of button-list screens, made from one subgroup
// "<style>_<name>" of the layout's "button" group: its "pos" rectangle, an
// optional "label" rectangle, and the style's shared "_normal" and "_over"
// images. It grows slightly while hovered.
class HUDButtonOver : public HUDButton {
 public:
  HUDButtonOver(file::ImageContainer& layout, const base::WString& subgroup);
  ~HUDButtonOver() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  bool contains(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;

  std::unique_ptr<KpFrameEntry> normalFrame;
  std::unique_ptr<KpFrameEntry> overFrame;
  bool hasLabel = false;
  // The layout lacks the pos layer or one of the style's images (logged):
  // the button has no sure place or look, so it is never drawn or hit,
  // whatever enabled says.
  bool malformed = false;

 private:
  // The over frame while pressed.
  const KpFrameEntry& currentFrame() const;
};

using HUDButtonList = std::vector<std::unique_ptr<HUDButtonOver>>;

// Which of the game's fonts a screen's button labels use.
enum class ButtonFonts {
  kPlayLarge,  // "b2_play" in main_80, the others in main_42_3
  kAllLarge,   // every label in main_80
};

// One button per subgroup of the layout's "button" group, in name order,
// labelled with the localised text of the whole subgroup name.
HUDButtonList LoadButtonList(file::ImageContainer& layout, ButtonFonts fonts);
// The subgroups LoadButtonList makes buttons of, and the button of one.
std::vector<base::WString> ButtonSubgroups(file::ImageContainer& layout);
std::unique_ptr<HUDButtonOver> LoadButton(file::ImageContainer& layout, const base::WString& subgroup,
                                          ButtonFonts fonts);
// The name of the first button holding the point, with the click sound;
// empty, and silent, for none.
base::WString ClickButtonList(const HUDButtonList& buttons, std::int32_t x, std::int32_t y);
