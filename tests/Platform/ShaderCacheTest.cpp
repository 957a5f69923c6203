#include "Platform/ShaderCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ShaderCompiler.h"
#include "tests/Support/TempFolder.h"

namespace {

using namespace platform;

// A matrix, float3, float and array give the constant table several kinds and register layouts to
// carry through an entry.
constexpr char kText[] = R"(
float4x4 projection;
float3 dir;
float bias;
float4 list[2];
float4 vertex_shader(float4 pos : POSITION) : POSITION {
  return mul(pos, projection) * list[1] + float4(dir, bias);
}
)";

class ShaderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { SetShaderCacheFolder(folder.Path().string()); }
  void TearDown() override {
    SetShaderCacheFolder({});
    SetShippedShaderFolder({});
  }

  static CompiledShader Compile() {
    std::string errors;
    std::optional<CompiledShader> shader = CompileShader(kText, "vertex_shader", "vs_1_1", &errors, "VS.hlsl");
    EXPECT_TRUE(shader) << errors;
    // On failure the expectation is recorded and an empty shader returned, so the comparisons that
    // follow report the mismatch.
    return shader.value_or(CompiledShader{});
  }

  // Only the cache folder's top level is listed. Tests count its entries to see whether a
  // translation was written.
  std::vector<std::filesystem::path> Entries() const {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) entries.push_back(entry.path());
    return entries;
  }

  // The key must use the same arguments as Compile, or planted entries would sit under a name
  // CompileShader never reads.
  static std::string Key() { return ShaderCacheKey(kText, "vertex_shader", "vs_1_1", "VS.hlsl"); }

  testing_support::TempFolder folder;
};

// Compares every encoded field, including each constant's register placement. A decode that drops
// or reorders a field fails here.
void ExpectSameShader(const CompiledShader& a, const CompiledShader& b) {
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.glsl, b.glsl);
  EXPECT_EQ(a.warnings, b.warnings);
  EXPECT_EQ(a.constants.GetRegisterCount(), b.constants.GetRegisterCount());
  ASSERT_EQ(a.constants.GetConstants().size(), b.constants.GetConstants().size());
  for (std::size_t i = 0; i < a.constants.GetConstants().size(); ++i) {
    const ShaderConstant& x = a.constants.GetConstants()[i];
    const ShaderConstant& y = b.constants.GetConstants()[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.kind, y.kind) << x.name;
    EXPECT_EQ(x.registerIndex, y.registerIndex) << x.name;
    EXPECT_EQ(x.registerCount, y.registerCount) << x.name;
    EXPECT_EQ(x.firstComponent, y.firstComponent) << x.name;
    EXPECT_EQ(x.components, y.components) << x.name;
    EXPECT_EQ(x.rows, y.rows) << x.name;
    EXPECT_EQ(x.columns, y.columns) << x.name;
    EXPECT_EQ(x.rowPerRegister, y.rowPerRegister) << x.name;
    EXPECT_EQ(x.elementStride, y.elementStride) << x.name;
  }
}

TEST_F(ShaderCacheTest, ATranslationIsKeptAndTakenFromTheCacheTheNextTime) {
  const CompiledShader translated = Compile();
  // The first compile finds no entry, translates, and writes exactly one file.
  ASSERT_EQ(Entries().size(), 1u);
  ExpectSameShader(Compile(), translated);

  // What the cache holds is what comes back, not a new translation.
  CompiledShader marked = translated;
  marked.glsl += "// kept\n";
  // The changed glsl is stored under the same key. If the next Compile returns the appended line,
  // it read the entry rather than translating.
  StoreCachedShader(Key(), marked);
  EXPECT_EQ(Compile().glsl, marked.glsl);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ShaderCacheTest, ADamagedEntryIsIgnoredAndWrittenAgain) {
  const CompiledShader translated = Compile();
  const std::string whole = EncodeCompiledShader(translated);
  std::string flipped = whole;
  // XOR 0x20 flips one bit of the middle byte. The cache must reject the entry, not decode it into
  // a different shader.
  flipped[flipped.size() / 2] ^= 0x20;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      // clang-format off
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"one byte changed", flipped},
      {"longer", whole + "x"},
      {"not an entry", std::string(4096, '\xff')},
      // clang-format on
  };
  const std::string name = Key() + ".shader";
  for (const Case& c : cases) {
    folder.WriteFile(name, c.bytes);
    ExpectSameShader(Compile(), translated);
    // After each bad case, the entry on disk is the full encoding of the fresh translation again.
    EXPECT_EQ(folder.ReadFile(name), whole) << c.name;
  }
}

// The entries shipped with the game are read, never written: a good one
// saves the translation, a damaged one costs only a translation into the
// player's own cache.
TEST_F(ShaderCacheTest, AShippedEntryIsTakenAndADamagedOneTranslatedIntoTheCache) {
  const CompiledShader translated = Compile();
  testing_support::TempFolder shipped;
  CompiledShader marked = translated;
  marked.glsl += "// shipped\n";
  const std::string name = Key() + ".shader";
  shipped.WriteFile(name, EncodeCompiledShader(marked));
  // Removing the player's entry leaves the shipped folder as the only source. An empty cache
  // afterwards shows that a shipped hit writes nothing.
  std::filesystem::remove(folder.Path() / name);
  SetShippedShaderFolder(shipped.Path().string());

  EXPECT_EQ(Compile().glsl, marked.glsl);
  EXPECT_TRUE(Entries().empty());

  shipped.WriteFile(name, "damaged");
  ExpectSameShader(Compile(), translated);
  EXPECT_EQ(Entries().size(), 1u);
  // The shipped file stays as it was; the new translation went into the cache folder instead.
  EXPECT_EQ(shipped.ReadFile(name), "damaged");
}

// A start that translated in place of reading its cache said nothing of it.
TEST_F(ShaderCacheTest, ATranslationInPlaceOfAnEntrySaysWhyInOneLine) {
  const CompiledShader translated = Compile();
  const std::string whole = EncodeCompiledShader(translated);
  CompiledShader pixel = translated;
  pixel.stage = ShaderStage::kPixel;
  const std::string name = Key() + ".shader";
  const std::string path = (folder.Path() / name).string();
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string line;  // empty: the entry is taken, nothing is said
  };
  // The cases run in order on one file. "missing" removes it, and its translation writes it again.
  // "too large" grows whatever file the previous translation left to 4 MiB + 1 = 4,194,305 bytes.
  const Case cases[] = {
      {"whole", [&] { folder.WriteFile(name, whole); }, ""},
      {"missing", [&] { std::filesystem::remove(path); }, path + " is missing"},
      {"damaged", [&] { folder.WriteFile(name, whole.substr(1)); }, path + " is damaged or of another version"},
      {"too large", [&] { std::filesystem::resize_file(path, (4u << 20) + 1); }, path + " is too large"},
      {"of another stage", [&] { folder.WriteFile(name, EncodeCompiledShader(pixel)); }, path + " is of another stage"},
  };
  for (const Case& c : cases) {
    c.plant();
    ::testing::internal::CaptureStderr();
    ExpectSameShader(Compile(), translated);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Each non-empty reason appears as exactly one line on stderr, prefixed "Shader cache:
    // translating, since ".
    EXPECT_EQ(said, c.line.empty() ? "" : "Shader cache: translating, since " + c.line + "\n") << c.name;
  }

  SetShaderCacheFolder({});
  ::testing::internal::CaptureStderr();
  Compile();
  // With the cache folder cleared, compiling reports nothing.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "without a cache there is nothing to explain";
}

// Every strict prefix of a valid encoding, including the empty one, must fail to decode. The
// format therefore has to detect truncation at any byte.
TEST_F(ShaderCacheTest, NoCutOfAnEntryDecodes) {
  const std::string whole = EncodeCompiledShader(Compile());
  ASSERT_TRUE(DecodeCompiledShader(whole));
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(DecodeCompiledShader(std::string_view(whole).substr(0, size))) << size;
  }
}

TEST_F(ShaderCacheTest, APixelShaderWithASamplerReadsBackAsItWasWritten) {
  constexpr char kPixelText[] = R"(
sampler image;
float4 tint;
float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR {
  return tex2D(image, uv) * tint;
}
)";
  std::string errors;
  const std::optional<CompiledShader> shader = CompileShader(kPixelText, "pixel_shader", "ps_2_0", &errors);
  ASSERT_TRUE(shader) << errors;
  // The sampler must be in the table, so the round trip covers a sampler constant and not only
  // floats.
  ASSERT_TRUE(shader->constants.Find("image"));
  const std::optional<CompiledShader> decoded = DecodeCompiledShader(EncodeCompiledShader(*shader));
  ASSERT_TRUE(decoded);
  ExpectSameShader(*decoded, *shader);
}

TEST_F(ShaderCacheTest, TextsThatDifferInAnyInputHaveTheirOwnEntries) {
  const std::string key = Key();
  // Changing any one of the four inputs, even by a trailing space, must give a different key and
  // so a separate entry.
  EXPECT_NE(ShaderCacheKey(std::string(kText) + " ", "vertex_shader", "vs_1_1", "VS.hlsl"), key);
  EXPECT_NE(ShaderCacheKey(kText, "main", "vs_1_1", "VS.hlsl"), key);
  EXPECT_NE(ShaderCacheKey(kText, "vertex_shader", "vs_2_0", "VS.hlsl"), key);
  EXPECT_NE(ShaderCacheKey(kText, "vertex_shader", "vs_1_1", "other.hlsl"), key);
}

}  // namespace
