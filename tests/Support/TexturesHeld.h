#pragma once

#include <string_view>

#include "Core/Render/ResourceTexture.h"
#include "Core/Resource/ResourceManager.h"

namespace testing_support {

// How many of the textures the game holds have a name containing `part`: a
// layout's layers and its atlases are named after its path.
inline int TexturesNamed(std::u16string_view part) {
  int held = 0;
  for (const auto& [name, texture] : resource::ResourceManager::Instance()->GetMap<resource::ResourceTexture>())
    held += name.find(part) != std::u16string_view::npos;
  return held;
}

}  // namespace testing_support
