#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/Screens/HUDWindow.h"

namespace render {
class Image;
}
class HUD;

// One start-up logo: it fades in from black, holds and fades out to black.
class SplashImage {
 public:
  enum Phase : std::int32_t { kFadeIn = 0, kHold = 1, kFadeOut = 2, kDone = 3 };

  explicit SplashImage(std::unique_ptr<render::Image> image);
  ~SplashImage();

  void update(float dt);
  // Centred on what the screen shows of the design area.
  void draw(render::Graphics& graphics) const;
  // Whether the frame drawn now shows any of the logo: the fade's black
  // cover lets at least one step of the display's 256 of its white through.
  bool showsLogo() const;

  std::unique_ptr<render::Image> image;
  // The picture's file, for the log.
  base::WString path;
  std::int32_t phase = kFadeIn;
  float timer = 0.0f;

 private:
  // The black drawn over the logo: 1 hides it, 0 leaves it whole.
  float cover() const;
};

// The logos of "logo/logo.ini" one after the other while the menu music
// starts; when the last is done, or the player clicked through them, the
// main menu opens.
class KpSplashScreens : public HUDWindow {
 public:
  explicit KpSplashScreens(HUD& hud);
  ~KpSplashScreens() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onClosed() override;
  // Any click moves on to the next logo; "done" once none is left. The
  // point does not matter and nothing plays.
  base::WString click(std::int32_t x, std::int32_t y) override;

  // Whether the frame drawn now shows any of a logo.
  bool showsLogo() const;

  std::vector<std::unique_ptr<SplashImage>> logos;
  std::size_t index = 0;

 private:
  void skipUnreadableLogos();

  HUD& hud_;
  bool musicStarted_ = false;
};

// The image names of a logo list: per line a company name, ';' and the
// names separated by ','; blanks anywhere are ignored. A line without ';' or
// an empty name is logged and skipped.
std::vector<std::string> ReadSplashLogoNames(const std::string& text);
