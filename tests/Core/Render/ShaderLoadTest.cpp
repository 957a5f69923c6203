/*
 * Checks loading a textured shader from files on the DX9 fixture. Each row writes a vertex text
 * and a pixel text into a data root as VS.hlsl and PS.hlsl in one folder, then points a
 * ShaderTextured at that folder with Init. Load and IsLoaded must then agree with the row on
 * whether the texts build and bind. A last test shows that a shader without a Render fails to
 * load.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Render/DX9/BuiltInShaders.h"
#include "Core/Render/Shader.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Support/DataRoot.h"

namespace {

using RenderDX9Test = render_test::RenderDX9Fixture;

// A textured shader from a folder: the two texts are read from it and bound;
// what cannot build or bind fails the load and logs why.
struct FolderShaderCase {
  // Fields: the row name for gtest, the two texts written into the folder, and whether the load is
  // expected to succeed.
  const char* name;
  const char* vertexText;
  const char* pixelText;
  bool loads;
};

void PrintTo(const FolderShaderCase& row, std::ostream* out) { *out << row.name; }

class FolderShaderTest : public RenderDX9Test, public ::testing::WithParamInterface<FolderShaderCase> {};

TEST_P(FolderShaderTest, LoadsFromItsFolder) {
  ASSERT_EQ(Start(), QL_OK);
  testing_support::DataRoot root;
  root.WriteFile("shaders/mob/VS.hlsl", GetParam().vertexText);
  root.WriteFile("shaders/mob/PS.hlsl", GetParam().pixelText);
  render::ShaderTextured shader;
  ASSERT_EQ(shader.SetRender(render_.get()), QL_OK);
  // Init succeeds even for a folder with no files, as the last test shows, so building and binding
  // are judged by Load.
  ASSERT_EQ(shader.Init(u"shaders/mob/"), QL_OK);
  EXPECT_EQ(shader.Load() == QL_OK, GetParam().loads);
  EXPECT_EQ(shader.IsLoaded(), GetParam().loads);
}

// Only the built-in texts load. Loading fails for a pixel text without the texture sampler, a
// vertex text without the Proj matrix, a text that does not parse, and empty texts.
INSTANTIATE_TEST_SUITE_P(
    Texts, FolderShaderTest,
    ::testing::Values(FolderShaderCase{"BuiltInTexts", render::kVertexShaderTexturedMultText,
                                       render::kPixelShaderTexturedMultText, true},
                      FolderShaderCase{"NoTextureSampler", render::kVertexShaderTexturedMultText,
                                       render::kPixelShaderGeomText, false},
                      FolderShaderCase{"NoProjection",
                                       "float4 vertex_shader(float4 p : POSITION) : POSITION { return p; }",
                                       render::kPixelShaderTexturedMultText, false},
                      FolderShaderCase{"SyntaxError", "float4x4 Proj; void vertex_shader(",
                                       render::kPixelShaderTexturedMultText, false},
                      FolderShaderCase{"EmptyTexts", "", "", false}),
    [](const ::testing::TestParamInfo<FolderShaderCase>& info) { return std::string(info.param.name); });

TEST_F(RenderDX9Test, AShaderNeedsItsRenderBeforeLoading) {
  render::Shader shader;
  // SetRender refuses null and leaves the shader without a Render, so Load fails even though Init
  // succeeded.
  EXPECT_EQ(shader.SetRender(nullptr), QL_FAIL);
  ASSERT_EQ(shader.Init(u"nowhere/"), QL_OK);
  EXPECT_EQ(shader.Load(), QL_FAIL);
}

}  // namespace
