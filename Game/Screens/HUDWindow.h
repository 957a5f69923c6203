#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Core/Base/WString.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"

namespace file {
class ImageContainer;
}
namespace render {
class Graphics;
}
class KpButtonFrame;
class KpFrameEntry;

struct DesignCentre {
  float x = 0.0f;
  float y = 0.0f;
};

// The middle of the design area, about which screens zoom; the origin
// without a running application.
DesignCentre CentreOfDesign();

// A damaged layered document or layer list is read as a layout without
// layers: a screen built on it, like one built on no layout, shows nothing
// to click.
bool LayoutHasLayers(file::ImageContainer* layout);

// The base of every screen and of the in-game HUD: a layered layout read by
// a fixed naming convention into images (top-level layers), buttons (layers
// anywhere in the group "button") and text anchors (layers directly in
// "text"). The HUD keeps open screens on its stack, passes input to them
// and deletes a screen once it clears its open flag.
class HUDWindow {
 public:
  using FontHandle = resource::ResourceHandle<render::BMFont>;

  // No layout: screens that read their own layout start here.
  HUDWindow();
  // Reads the layout and then lets it go. The images named are never made:
  // a screen that never shows some of its layout's images leaves their
  // pictures unread.
  explicit HUDWindow(const base::WString& layoutPath, const std::vector<base::WString>& imagesLeftOut = {});
  HUDWindow(const HUDWindow&) = delete;
  HUDWindow& operator=(const HUDWindow&) = delete;
  virtual ~HUDWindow();

  virtual void draw(render::Graphics& graphics);
  virtual void update(float dt);
  // Screens rebuild their texts here after the profile or the wallet changed.
  virtual void refresh() {}
  // Once, just before the HUD deletes a window whose open flag is clear.
  virtual void onClosed() {}
  virtual void onMouseMove(std::int32_t x, std::int32_t y);
  virtual void onMouseUp(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void onMouseDown(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void onWheel(std::int32_t /*delta*/) {}
  virtual void onChar(std::int32_t /*character*/) {}
  virtual void onKeyDown(std::int32_t /*key*/) {}
  // The index of the first button holding the point, edges included and
  // hidden buttons too; -1 for none.
  virtual std::int32_t itemAt(std::int32_t x, std::int32_t y);
  // The name of the first visible button holding the point; empty for none.
  base::WString buttonAt(std::int32_t x, std::int32_t y) const;
  // buttonAt with the click sound; silent for none.
  virtual base::WString click(std::int32_t x, std::int32_t y);

  // A layout that cannot be opened or has no layers leaves the window empty
  // and sets layoutUnreadable.
  void load(const base::WString& layoutPath, const std::vector<base::WString>& imagesLeftOut = {});
  // Sets layoutUnreadable, logged once, when a picture of the layout could
  // not be read: a screen drawn without it showed its labels on black.
  void notePictures();
  // notePictures, and whether the screen may open: its layout and every
  // picture of it were read. A screen builds what reads the player's profile
  // only then, so that one refused leaves no mark there.
  bool picturesRead();
  // Lets go of the layout once everything is made of it, its pictures noted.
  void closeLayout();
  // Button-list screens make their own buttons of the group "button": the
  // layout's images and text anchors only, the layout kept open. A layout
  // already opened is read instead of the path.
  void loadImagesAndTexts(const base::WString& layoutPath, std::unique_ptr<file::ImageContainer> opened,
                          const std::vector<base::WString>& imagesLeftOut = {});
  // loadImagesAndTexts a piece at a time: the layout, which gives the names
  // of its images (none when it cannot be read), then each image, then the
  // text anchors.
  std::vector<base::WString> openLayout(const base::WString& layoutPath,
                                        std::unique_ptr<file::ImageContainer> opened = nullptr);
  void addImage(const base::WString& path);
  void addTextAnchors();
  KpButtonFrame* findButton(const base::WString& name) const;
  // Replaces the text of the anchor, or adds it after the others.
  void setText(const base::WString& anchor, const base::WString& text);
  void showImage(const base::WString& name, bool visible);
  void setFont(FontHandle font);

  void drawImages(render::Graphics& graphics);
  // Shown or not, as drawImages draws a shown image.
  void drawImage(render::Graphics& graphics, const KpFrameEntry& frame);
  void drawButtons(render::Graphics& graphics);
  void drawTexts(render::Graphics& graphics);
  // Centred in the anchor's box; without the anchor nothing is drawn.
  void drawText(render::Graphics& graphics, const base::WString& anchor, const base::WString& text);
  // The font the text of that anchor is drawn in.
  render::Font* fontOf(const base::WString& anchor) const;

  // 0 is drawn with the map's screens, 1 after everything else.
  std::int32_t drawLayer = 0;
  std::unique_ptr<file::ImageContainer> layout;
  std::vector<std::unique_ptr<KpButtonFrame>> buttons;
  std::map<base::WString, std::unique_ptr<KpFrameEntry>> anchors;
  std::vector<std::unique_ptr<KpFrameEntry>> images;
  std::vector<std::pair<base::WString, base::WString>> texts;
  FontHandle font;
  float elapsed = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  // The window's zoom about the centre of the design window.
  float scale = 1.0f;
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  // A screen closes itself by clearing it.
  bool isOpen = true;
  // The screen has nothing to show or click, or a picture of its layout could
  // not be read: the HUD refuses to open it.
  bool layoutUnreadable = false;
  // The map's screen state the HUD opened the window in; -1 for a window
  // opened without one.
  std::int32_t openedInState = -1;
  // Free for screens; the level result counts its display steps in it.
  std::int32_t phase = 0;
};
