#pragma once

#include <array>

#include "Framework/ScreenLayout.h"

// The space the game's screens, maps and sprites are laid out in, in design
// units: every display shows the whole of it, a wide one more at the sides,
// up to the widest width.
inline constexpr framework::DesignSize kGameDesignSize{1024, 768, 1366};
inline constexpr float kDesignWidth = static_cast<float>(kGameDesignSize.width);
inline constexpr float kDesignHeight = static_cast<float>(kGameDesignSize.height);

// The stretch of the design space the display shows: x, y, width and height;
// the design area itself while no application has laid the screen out.
std::array<float, 4> ShownDesignArea();
