/*
 * Wraps a shader pair as a resource. The pair is either built in, handed over at construction, or
 * compiled by the Render from a folder's HLSL texts. After compiling, BindVariables adds the
 * projection variable to the implementation's list, and ShaderTextured adds a texture sampler
 * after it. The order in which variables are added fixes their indices in the command stream.
 * Unloading frees the implementation, and with it every variable pointer the shader holds.
 */
#include "Core/Render/Shader.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/File/TextFile.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

namespace render {

Shader::Shader(std::unique_ptr<ShaderImpl> implementation) : implementation_(std::move(implementation)) {
  // With an implementation already present, DoLoad returns QL_OK at once; without one it fails for
  // lack of a Render.
  base::IgnoreResult(Load(), "without an implementation it stays unloaded");
}

QLResultEnum Shader::Release() { return resource::ResourceManager::Instance()->Release(this); }

QLResultEnum Shader::SetRender(Render* render) {
  if (!render) return QL_FAIL;
  render_ = render;
  return QL_OK;
}

QLResultEnum Shader::SetProjection(const math::Matrix4* matrix) {
  // Does nothing until BindVariables has made the variable.
  if (projection_) projection_->Set(matrix);
  return QL_OK;
}

// The name is used as it stands: a folder path ends with '/', and a name
// without one has the file names appended to its last part.
QLResultEnum Shader::DoLoad() {
  if (implementation_) return QL_OK;
  if (!render_) return QL_FAIL;
  const std::string pixel = file::ReadTextFile(GetName() + u"PS.hlsl");
  const std::string vertex = file::ReadTextFile(GetName() + u"VS.hlsl");
  // CreateShader fills implementation_, which BindVariables needs next.
  if (const QLResultEnum result = render_->CreateShader(vertex, pixel, implementation_); result != QL_OK) return result;
  return BindVariables();
}

QLResultEnum Shader::BindVariables() {
  if (!implementation_) return QL_FAIL;
  auto device = implementation_->CreateScalarVariable(kProjectionName, kVertexStage);
  // A shader without the projection constant cannot be bound and fails to load.
  if (!device) return QL_FAIL;
  // AddVariable returns null once the list holds kMaxVariables.
  projection_ = implementation_->AddVariable(
      std::make_unique<ShaderScalarPointer<math::Matrix4>>(implementation_.get(), std::move(device)));
  return projection_ ? QL_OK : QL_FAIL;
}

QLResultEnum Shader::AddPoint4Variable(const std::string& name, ShaderStage stage,
                                       ShaderScalarVariable<math::Point4>** out) {
  if (!implementation_) return QL_FAIL;
  auto device = implementation_->CreateScalarVariable(name, stage);
  if (!device) return QL_FAIL;
  auto* variable = implementation_->AddVariable(
      std::make_unique<ShaderScalarVariable<math::Point4>>(implementation_.get(), std::move(device)));
  if (!variable) return QL_FAIL;
  *out = variable;
  return QL_OK;
}

QLResultEnum Shader::DoUnload() {
  implementation_.reset();
  // The variable belonged to the implementation that was just freed.
  projection_ = nullptr;
  return QL_OK;
}

QLResultEnum ShaderTextured::BindVariables() {
  // The projection is added first, so the texture variable comes after it in the list.
  if (const QLResultEnum result = Shader::BindVariables(); result != QL_OK) return result;
  auto device = GetImplementation()->CreateTextureVariable(kTextureName);
  if (!device) return QL_FAIL;
  texture_ = GetImplementation()->AddVariable(
      std::make_unique<ShaderTextureVariable<>>(GetImplementation(), std::move(device)));
  return texture_ ? QL_OK : QL_FAIL;
}

QLResultEnum ShaderTextured::SetImage(const Image* image) {
  // A null image clears the texture; the same texture again marks nothing.
  if (texture_) texture_->Set(image ? image->GetTexture() : nullptr);
  return QL_OK;
}

QLResultEnum ShaderTextured::DoUnload() {
  // Cleared before the base frees the implementation that owns the variable.
  texture_ = nullptr;
  return Shader::DoUnload();
}

}  // namespace render
