/*
 * Builds a shader program on the render's device from a vertex and a pixel source text, and hands
 * out setter objects bound to named constants of either stage. Compile translates both texts with
 * TranslateShaderPair, links the resulting GLSL into program_, and keeps each stage's constant
 * table. The Create*Variable calls look names up in those tables, so they find nothing until a
 * Compile has succeeded. Each setter holds references to the render and to a table inside this
 * shader, so the shader must outlive its setters; the device is fetched anew on every set.
 */
#include "Core/Render/DX9/ShaderImplDX9.h"

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/ShaderTranslation.h"
#include "Core/Render/DX9/TextureDX9.h"

namespace render {

namespace {

// Collapses every device result other than kOk into QL_FAIL, so callers learn only success or
// failure.
QLResultEnum ResultOf(platform::DeviceResult result) { return result == platform::DeviceResult::kOk ? QL_OK : QL_FAIL; }

void LogCompilerMessages(const std::string& messages) {
  QL_LOG_BLOCK(u"%s\n").AddArg(base::ToWide(messages, base::kEncodingUtf8));
}

class ScalarVariable : public ShaderScalarVariableImpl {
 public:
  ScalarVariable(RenderDX9& render, platform::ShaderConstantTable& table, platform::ShaderConstantHandle handle)
      : render_(render), table_(table), handle_(handle) {}

  // A null matrix fails before the device is touched; the matrix's m storage goes to the table as
  // one flat array.
  QLResultEnum SetMatrix(const math::Matrix4* matrix) override {
    if (!matrix || !render_.GetDevice()) return QL_FAIL;
    return ResultOf(table_.SetMatrix(*render_.GetDevice(), handle_, matrix->m.data()));
  }
  QLResultEnum SetVector(const float value[4]) override {
    if (!render_.GetDevice()) return QL_FAIL;
    return ResultOf(table_.SetVector(*render_.GetDevice(), handle_, value));
  }
  QLResultEnum SetFloat(float value) override {
    if (!render_.GetDevice()) return QL_FAIL;
    return ResultOf(table_.SetFloat(*render_.GetDevice(), handle_, value));
  }

 private:
  RenderDX9& render_;
  platform::ShaderConstantTable& table_;
  platform::ShaderConstantHandle handle_;
};

class TextureVariable : public ShaderTextureVariableImpl {
 public:
  TextureVariable(RenderDX9& render, platform::ShaderConstantTable& table, platform::ShaderConstantHandle handle)
      : render_(render), table_(table), handle_(handle) {}

  QLResultEnum SetTexture(Texture* texture) override {
    if (!render_.GetDevice()) return QL_FAIL;
    // The static_cast assumes every texture handed in is a TextureDX9; a null texture passes a
    // null device texture to the table. GetDeviceTexture may first fill a texture still pending
    // from CreateOnFirstUse.
    auto* deviceTexture = static_cast<TextureDX9*>(texture);
    return ResultOf(
        table_.SetTexture(*render_.GetDevice(), handle_, deviceTexture ? deviceTexture->GetDeviceTexture() : nullptr));
  }

 private:
  RenderDX9& render_;
  platform::ShaderConstantTable& table_;
  platform::ShaderConstantHandle handle_;
};

}  // namespace

ShaderImplDX9::ShaderImplDX9(RenderDX9* render) : ShaderImpl(render), renderDX9_(render) {}

QLResultEnum ShaderImplDX9::Compile(const std::string& vertexSource, const std::string& pixelSource) {
  // Returns before the sources are stored, so a call with no render or device leaves the earlier
  // sources in place.
  if (!renderDX9_ || !renderDX9_->GetDevice()) return QL_FAIL;
  // The sources are kept even when translation or linking then fails.
  vertexSource_ = vertexSource;
  pixelSource_ = pixelSource;

  std::string errors;
  std::optional<TranslatedShaderPair> pair = TranslateShaderPair(vertexSource_, pixelSource_, &errors);
  if (!pair) {
    LogCompilerMessages(errors);
    return QL_FAIL;
  }
  platform::CompiledShader* vertex = &pair->vertex;
  platform::CompiledShader* pixel = &pair->pixel;
  // Only the translated GLSL of each stage reaches the device; a failed link leaves program_ empty
  // and logs its messages.
  program_ = renderDX9_->GetDevice()->CreateProgram(vertex->glsl, pixel->glsl, &errors);
  if (!program_) {
    LogCompilerMessages(errors);
    return QL_FAIL;
  }
  // A warning of a shader that builds is worth a look, not a failure.
  for (const std::string* warnings : {&vertex->warnings, &pixel->warnings}) {
    if (!warnings->empty()) LogCompilerMessages(*warnings);
  }
  // Done only after a successful link, so a failed Compile leaves the previous constant tables in
  // place even though program_ was overwritten.
  vertexConstants_ = std::move(vertex->constants);
  pixelConstants_ = std::move(pixel->constants);
  return QL_OK;
}

std::unique_ptr<ShaderScalarVariableImpl> ShaderImplDX9::CreateScalarVariable(const std::string& name,
                                                                              ShaderStage stage) {
  // A constant the shader does not declare fails the binding, and so the
  // load, instead of every replay that would set it.
  platform::ShaderConstantTable& table = stage == kPixelStage ? pixelConstants_ : vertexConstants_;
  // Any stage other than kPixelStage reads the vertex table.
  const auto handle = table.Find(name);
  if (!handle) return nullptr;
  return std::make_unique<ScalarVariable>(*renderDX9_, table, *handle);
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderImplDX9::CreateTextureVariable(const std::string& name) {
  // Texture constants are looked up only in the pixel stage's table, so a sampler declared only in
  // the vertex text yields null.
  const auto handle = pixelConstants_.Find(name);
  if (!handle) return nullptr;
  return std::make_unique<TextureVariable>(*renderDX9_, pixelConstants_, *handle);
}

}  // namespace render
