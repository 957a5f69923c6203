#pragma once

#include <filesystem>

#include "tools/art/Layout.h"

namespace art {

// "kp/data/ui_parts": the group "ui" of icons, badges, bars and rings, the
// build-spot pictures "spots", and the looping markers and spell effects.
void AddUiParts(Layout& layout);

// The plain images of the data set (the start-up logos, ammunition, spell
// icons and their dimmed pairs, flying units' shadows, the income icon), as
// PNG files under root, and the loading picture, as a DDS file of blocks.
bool WritePlainImages(const std::filesystem::path& root);

}  // namespace art
