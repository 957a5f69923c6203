#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Widget/BaseBoard.h"

class HUDWindow;
class KpMap;

// The fonts every screen shares.
enum class GameFont : std::size_t {
  kMain32a,  // "main_32_1", the tutorial page
  kMain32b,  // "main_32_2"
  kMain42a,  // "main_42_1"
  kMain42b,  // "main_42_2"
  kMain80,   // "main_80", captions and level results
  kMain42c,  // "main_42_3", the screens' default and the popups
  kCount,
};

// The game's only frame: the bridge between the frame manager's widgets and
// the map controller, which draws and drives every screen itself. It owns
// the map and the shared fonts, loads the particle effects, and passes the
// frame's update, drawing, keys and pointer on to the map. Its hit rectangle
// covers far more than any screen, so that every click reaches it.
class GameWindow : public widget::BaseBoard {
 public:
  GameWindow();
  ~GameWindow() override;

  QLResultEnum Init() override;

  QLResultEnum OnUpdate(float dt) override;
  QLResultEnum OnDrawBefore(render::Graphics* graphics, layer::Layer* layer) override;
  // The modal overlay and then the banner, over the map, its screens and the
  // frame's layers.
  QLResultEnum OnDrawAfter(render::Graphics* graphics, layer::Layer* layer) override;
  // Keys and characters reach every screen; the debug keys act besides.
  QLResultEnum OnKeyDown(int key) override;
  QLResultEnum OnChar(char16_t unit) override;
  // The pointer goes to the map in whole design units; presses and releases
  // only from the design area, not from the strips and bars around it.
  QLResultEnum OnWidgetMouseDown(const math::Point3& point, int button) override;
  QLResultEnum OnWidgetMouseDoubleClick(const math::Point3& point, int button) override;
  QLResultEnum OnWidgetMouseUp(const math::Point3& point, int button) override;
  QLResultEnum OnWidgetMouseMove(const math::Point3& point) override;
  QLResultEnum OnWidgetMouseDrag(const math::Point3& point) override;
  // The screens scroll with the wheel, beneath an overlay too.
  QLResultEnum OnWidgetMouseWheel(const math::Point3& point, std::int16_t delta) override;

  // Null until Init has made it.
  KpMap* map() const { return map_.get(); }
  // Each font is read when it is first asked for, so that the logos wait
  // for none. Null when the font could not be made.
  render::Font* font(GameFont which) const { return readFont(which).Get(); }
  static const char16_t* fontPath(GameFont which);
  // Every screen writes in these: what the player reads when one of them,
  // or a page of it, is missing or cannot be read whole, read now; empty
  // when all are read.
  base::WString damagedFontText() const;
  // A counted use of the font, empty when it could not be made.
  resource::ResourceHandle<render::BMFont> fontHandle(GameFont which) const { return readFont(which); }
  // A confirmation over everything: while it is set, presses, releases and
  // moves go to it instead of the map (drags to both). The update deletes
  // it, before the map's update, once it has closed.
  void setModalOverlay(std::unique_ptr<HUDWindow> overlay);
  HUDWindow* modalOverlay() const { return modalOverlay_.get(); }
  // The level-name banner: updated, drawn over the level while it is
  // played, without input, and deleted by the update once it has closed.
  void setBanner(std::unique_ptr<HUDWindow> banner);
  HUDWindow* banner() const { return banner_.get(); }
  int lastMouseX() const { return lastMouseX_; }
  int lastMouseY() const { return lastMouseY_; }
  // Reads the particle effects and their atlas, the first time only: past
  // the first frame, or at a level's load, whichever comes first.
  void readParticles();

 private:
  void startPastTheFirstFrame();
  const resource::ResourceHandle<render::BMFont>& readFont(GameFont which) const;
  // Keys that change the running level, for testing the game by hand.
  void onDebugKey(int key);
  void pressAt(const math::Point3& point, int button);
  void pointerAt(const math::Point3& point, bool dragging);

  // Filled as the fonts are first asked for; a font that failed is not tried
  // again.
  mutable std::array<resource::ResourceHandle<render::BMFont>, static_cast<std::size_t>(GameFont::kCount)> fonts_;
  mutable std::array<bool, static_cast<std::size_t>(GameFont::kCount)> fontsTried_{};
  std::unique_ptr<KpMap> map_;
  std::unique_ptr<HUDWindow> modalOverlay_;
  std::unique_ptr<HUDWindow> banner_;
  int lastMouseX_ = 0;
  int lastMouseY_ = 0;
  bool particlesRead_ = false;
  bool pastTheFirstFrame_ = false;
};

// The running game window's font when it has loaded; null without a window
// or before the font loads, and the text is then not drawn.
render::Font* LoadedGameFont(GameFont which);

// A counted use of the running game window's font; empty without a window.
resource::ResourceHandle<render::BMFont> GameFontHandle(GameFont which);
