// Translates the engine's own shaders and the shader pairs named on the
// command line into a shader-cache folder shipped with the game, so that no
// start, not even the first, waits for the HLSL compiler.
// translate_shaders <output folder> [<vertex file> <pixel file>]...

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Core/Render/DX9/BuiltInShaders.h"
#include "Core/Render/DX9/ShaderTranslation.h"
#include "Platform/ShaderCache.h"

namespace {

std::optional<std::string> ReadText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Translate(const std::string& vertex, const std::string& pixel, const std::string& what) {
  std::string errors;
  if (render::TranslateShaderPair(vertex, pixel, &errors)) return true;
  std::fprintf(stderr, "translate_shaders: %s: %s\n", what.c_str(), errors.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: translate_shaders <output folder> [<vertex file> <pixel file>]...\n");
    return 2;
  }
  platform::SetShaderCacheFolder(argv[1]);
  bool translated = true;
  for (const render::ShaderPairText& pair : render::kBuiltInShaderPairs)
    translated = Translate(pair.vertex, pair.pixel, "a built-in pair") && translated;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::optional<std::string> vertex = ReadText(argv[i]), pixel = ReadText(argv[i + 1]);
    if (!vertex || !pixel) {
      std::fprintf(stderr, "translate_shaders: %s or %s cannot be read\n", argv[i], argv[i + 1]);
      translated = false;
      continue;
    }
    translated = Translate(*vertex, *pixel, argv[i]) && translated;
  }
  return translated ? 0 : 1;
}
