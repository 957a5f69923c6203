/*
 * Compiles a vertex and a pixel text in turn, with fixed entry-point names and the vs_1_1 and
 * ps_2_0 profiles, and returns both only when each builds.
 */
#include "Core/Render/DX9/ShaderTranslation.h"

#include <utility>

namespace render {

std::optional<TranslatedShaderPair> TranslateShaderPair(std::string_view vertexSource, std::string_view pixelSource,
                                                        std::string* errors) {
  std::optional<platform::CompiledShader> vertex =
      platform::CompileShader(vertexSource, "vertex_shader", "vs_1_1", errors, "VS.hlsl");
  // The pixel text is never compiled once the vertex text fails, so errors then holds nothing from
  // the pixel text.
  if (!vertex) return std::nullopt;
  std::optional<platform::CompiledShader> pixel =
      platform::CompileShader(pixelSource, "pixel_shader", "ps_2_0", errors, "PS.hlsl");
  if (!pixel) return std::nullopt;
  return TranslatedShaderPair{std::move(*vertex), std::move(*pixel)};
}

}  // namespace render
