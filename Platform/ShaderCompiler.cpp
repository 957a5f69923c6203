/*
 * Turns a Direct3D 9 style HLSL text into GLSL and a constant table, trying the cache first and
 * storing each fresh result in it. The text passes through three steps in order: PrepareHlslSource
 * checks and rewrites it, CompileHlslToSpirv makes SPIR-V from that, and TranslateSpirvToGlsl
 * makes GLSL from the SPIR-V. The first step that fails ends the call with its messages in errors,
 * and nothing is stored.
 */
#include "Platform/ShaderCompiler.h"

#include <cstdint>
#include <vector>

#include "Platform/ShaderCache.h"
#include "Platform/ShaderCompilerGlsl.h"
#include "Platform/ShaderCompilerSource.h"
#include "Platform/ShaderCompilerSpirv.h"

namespace platform {
namespace {

// Far above any shader; keeps lengths within glslang's int.
constexpr std::size_t kMaxSourceBytes = 1 << 20;

// Only the prefix picks the stage, so "vs_3_0" gives a vertex shader, "ps_2_0" a pixel shader and
// "gs_4_0" none.
std::optional<ShaderStage> StageOfProfile(std::string_view profile) {
  if (profile.starts_with("vs_")) return ShaderStage::kVertex;
  if (profile.starts_with("ps_")) return ShaderStage::kPixel;
  return std::nullopt;
}

}  // namespace

std::optional<CompiledShader> CompileShader(std::string_view source, std::string_view entryPoint,
                                            std::string_view profile, std::string* errors,
                                            std::string_view sourceName) {
  errors->clear();
  const std::optional<ShaderStage> stage = StageOfProfile(profile);
  if (!stage) {
    *errors = "unknown profile '" + std::string(profile) + "'";
    return std::nullopt;
  }
  if (source.size() > kMaxSourceBytes) {
    *errors = std::string(sourceName) + ": the text is too long";
    return std::nullopt;
  }
  // The key is computed from all four inputs. A cached entry of the right stage returns before any
  // step below runs.
  const std::string key = ShaderCacheKey(source, entryPoint, profile, sourceName);
  if (std::optional<CompiledShader> cached = LoadCachedShader(key, *stage)) return cached;
  std::string prepared, messages;
  if (!PrepareHlslSource(source, *stage, entryPoint, &prepared, &messages)) {
    *errors = std::string(sourceName) + ": " + messages;
    return std::nullopt;
  }
  std::vector<std::uint32_t> spirv;
  CompiledShader shader;
  shader.stage = *stage;
  if (!CompileHlslToSpirv(prepared, sourceName, *stage, entryPoint, &spirv, &messages)) {
    *errors = messages;
    return std::nullopt;
  }
  // The messages of a successful HLSL step are kept as the shader's warnings.
  shader.warnings = messages;
  if (!TranslateSpirvToGlsl(spirv, *stage, &shader.glsl, &shader.constants, errors)) {
    *errors = std::string(sourceName) + ": " + *errors;
    return std::nullopt;
  }
  StoreCachedShader(key, shader);
  return shader;
}

}  // namespace platform
