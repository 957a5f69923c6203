#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/ShaderCompiler.h"

namespace render {

struct TranslatedShaderPair {
  platform::CompiledShader vertex;
  platform::CompiledShader pixel;
};

// Both texts of a pair made into the device's language, as every shader of
// the game is (through the shader cache); nothing, with the compiler's
// messages in errors, when either does not build.
std::optional<TranslatedShaderPair> TranslateShaderPair(std::string_view vertexSource, std::string_view pixelSource,
                                                        std::string* errors);

}  // namespace render
