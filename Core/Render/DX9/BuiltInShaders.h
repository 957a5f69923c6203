#pragma once

namespace render {

// The shader pairs every frame is drawn with: Geom for untextured geometry,
// TexturedMult and TexturedTint for images and text, and TexturedCopy for
// opaque pictures at full colour, which the multiplying shader would leave as
// they are.

inline constexpr const char* kVertexShaderGeomText = R"(
float4x4 Proj;
struct VS_INPUT {
  float3 pos : POSITION;
  float4 color : COLOR0;
};
struct VS_OUTPUT {
  float4 Pos : POSITION;
  float4 Color : COLOR0;
};
void vertex_shader(VS_INPUT In, out VS_OUTPUT Out) {
  Out.Pos = mul(float4(In.pos, 1), Proj);
  Out.Color = In.color;
}
)";

inline constexpr const char* kPixelShaderGeomText = R"(
struct PS_INPUT {
  float4 Pos : POSITION;
  float4 Color : COLOR0;
};
void pixel_shader(PS_INPUT Input, out float4 vColorOut : COLOR0) {
  vColorOut = Input.Color;
}
)";

inline constexpr const char* kVertexShaderTexturedMultText = R"(
float4x4 Proj;
struct VS_INPUT {
  float4 pos : POSITION;
  float4 color : COLOR0;
  float4 colorSpec : COLOR1;
  float2 TuTv : TEXCOORD0;
};
struct VS_OUTPUT {
  float4 Pos : POSITION;
  float4 Color : COLOR0;
  float2 TuTv : TEXCOORD0;
};
void vertex_shader(VS_INPUT In, out VS_OUTPUT Out) {
  Out.Pos = mul(In.pos, Proj);
  Out.Color = In.color;
  Out.TuTv = In.TuTv;
}
)";

inline constexpr const char* kPixelShaderTexturedMultText = R"(
texture g_MeshTexture;
sampler TextureSampler = sampler_state {
  Texture = <g_MeshTexture>;
  MipFilter = LINEAR;
  MinFilter = LINEAR;
  MagFilter = LINEAR;
};
struct PS_INPUT {
  float4 Color : COLOR0;
  float2 TuTv : TEXCOORD0;
};
void pixel_shader(PS_INPUT Input, out float4 vColorOut : COLOR0) {
  vColorOut = Input.Color * tex2D(TextureSampler, Input.TuTv);
}
)";

inline constexpr const char* kVertexShaderTexturedTintText = R"(
float4x4 Proj;
struct VS_INPUT {
  float4 pos : POSITION;
  float4 color : COLOR0;
  float4 colorSpec : COLOR1;
  float2 TuTv : TEXCOORD0;
};
struct VS_OUTPUT {
  float4 Pos : POSITION;
  float4 Color : COLOR0;
  float2 TuTv : TEXCOORD0;
  float2 Tint : TEXCOORD1;
};
void vertex_shader(VS_INPUT In, out VS_OUTPUT Out) {
  Out.Pos = mul(In.pos, Proj);
  Out.Color = In.color;
  Out.TuTv = In.TuTv;
  Out.Tint.xy = In.colorSpec.gb;
}
)";

// The software rasteriser fills a shader that only samples for less than
// one that also multiplies by the vertex colour. The device's sampler states
// filter it, as they do the others.
inline constexpr const char* kPixelShaderTexturedCopyText = R"(
sampler TextureSampler;
struct PS_INPUT {
  float2 TuTv : TEXCOORD0;
};
void pixel_shader(PS_INPUT Input, out float4 vColorOut : COLOR0) {
  vColorOut = tex2D(TextureSampler, Input.TuTv);
}
)";

// The specular colour's green and blue weigh the texture against the vertex
// colour; alpha is always texture times vertex alpha.
inline constexpr const char* kPixelShaderTexturedTintText = R"(
texture g_MeshTexture;
sampler TextureSampler = sampler_state {
  Texture = <g_MeshTexture>;
  MipFilter = LINEAR;
  MinFilter = LINEAR;
  MagFilter = LINEAR;
};
struct PS_INPUT {
  float4 Color : COLOR0;
  float2 TuTv : TEXCOORD0;
  float2 Tint : TEXCOORD1;
};
void pixel_shader(PS_INPUT Input, out float4 vColorOut : COLOR0) {
  float4 t = tex2D(TextureSampler, Input.TuTv);
  vColorOut.rgb = t.rgb * Input.Tint.y + Input.Color.rgb * Input.Tint.x;
  vColorOut.a = t.a * Input.Color.a;
}
)";

struct ShaderPairText {
  const char* vertex;
  const char* pixel;
};

inline constexpr ShaderPairText kBuiltInShaderPairs[] = {
    {kVertexShaderGeomText, kPixelShaderGeomText},
    {kVertexShaderTexturedMultText, kPixelShaderTexturedMultText},
    {kVertexShaderTexturedTintText, kPixelShaderTexturedTintText},
    {kVertexShaderTexturedMultText, kPixelShaderTexturedCopyText},
};

}  // namespace render
