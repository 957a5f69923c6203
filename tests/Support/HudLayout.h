#pragma once

#include <string>

#include "Core/Base/WString.h"
#include "tests/Support/TempFolder.h"

namespace testing_support {

// The HUD's own layout with the places the campaign gives it, every layer a
// clear pixel of one atlas: the speed and options buttons (each highlighted "_ac" button on
// its plain one's rectangle) at the top right, five spell places of 70 x 70
// along the bottom and the four counters at the top left.
class HudLayout {
 public:
  struct Point {
    float x = 0.0f;
    float y = 0.0f;
  };

  static constexpr Point kPauseButton{798.0f, 38.0f};
  static constexpr Point kPlayButton{860.0f, 38.0f};
  static constexpr Point kSpeedButton{922.0f, 38.0f};
  static constexpr Point kOptionsButton{984.0f, 38.0f};

  // The centre of the n-th spell place.
  static constexpr Point SpellPlace(int n) { return {65.0f + 78.0f * static_cast<float>(n), 725.0f}; }

  HudLayout() {
    folder_.WriteFile("ui/layers.xml", kLayers);
    folder_.WriteFile("ui/ui.png", std::string(kClearPixel, sizeof(kClearPixel) - 1));
  }

  // The layout's path as the HUD opens it.
  base::WString path() const { return folder_.Wide("ui"); }

 private:
  static constexpr const char* kLayers = R"(<Layers>
  <Layer name="plate" x="20" y="680" width="400" height="90" ind="0" atlas="ui.png"/>
  <Layer name="button/pause_btn" x="770" y="10" width="56" height="56" ind="1" atlas="ui.png"/>
  <Layer name="button/play_btn" x="832" y="10" width="56" height="56" ind="2" atlas="ui.png"/>
  <Layer name="button/speed_btn" x="894" y="10" width="56" height="56" ind="3" atlas="ui.png"/>
  <Layer name="button/options_btn" x="956" y="10" width="56" height="56" ind="4" atlas="ui.png"/>
  <Layer name="button/pause_btn_ac" x="770" y="10" width="56" height="56" ind="5" atlas="ui.png"/>
  <Layer name="button/play_btn_ac" x="832" y="10" width="56" height="56" ind="6" atlas="ui.png"/>
  <Layer name="button/speed_btn_ac" x="894" y="10" width="56" height="56" ind="7" atlas="ui.png"/>
  <Layer name="button/options_btn_ac" x="956" y="10" width="56" height="56" ind="8" atlas="ui.png"/>
  <Layer name="spell/s0" x="30" y="690" width="70" height="70" ind="9" atlas="ui.png"/>
  <Layer name="spell/s1" x="108" y="690" width="70" height="70" ind="10" atlas="ui.png"/>
  <Layer name="spell/s2" x="186" y="690" width="70" height="70" ind="11" atlas="ui.png"/>
  <Layer name="spell/s3" x="264" y="690" width="70" height="70" ind="12" atlas="ui.png"/>
  <Layer name="spell/s4" x="342" y="690" width="70" height="70" ind="13" atlas="ui.png"/>
  <Layer name="text/crystals" x="20" y="10" width="160" height="36" ind="14" atlas="ui.png"/>
  <Layer name="text/coins" x="20" y="50" width="160" height="36" ind="15" atlas="ui.png"/>
  <Layer name="text/mana" x="200" y="10" width="160" height="36" ind="16" atlas="ui.png"/>
  <Layer name="text/waves" x="200" y="50" width="200" height="36" ind="17" atlas="ui.png"/>
</Layers>)";

  // A PNG of one pixel, its alpha 0.
  static constexpr char kClearPixel[] =
      "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\x0bIDAT\x78\xda"
      "\x63\x60\0\x02\0\0\x05\0\x01\xe9\xfa\xdc\xd8\0\0\0\0IEND\xae\x42\x60\x82";

  TempFolder folder_;
};

}  // namespace testing_support
