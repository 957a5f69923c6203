#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "tools/art/Layout.h"

namespace art {

// One picture of the drawn layouts for a person to look over: every unit's
// walk cycle, every tower at 8 directions (or its idle and blast frames), and
// every frame of the interface parts, on a map-coloured ground; below them
// the screens over the first map, then every map at a quarter of its size,
// its effect points marked.
bool WriteContactSheet(std::span<const Layout> layouts, std::span<const Layout> screens, std::span<const Layout> maps,
                       const std::filesystem::path& path);

}  // namespace art
