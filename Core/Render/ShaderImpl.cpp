/*
 * Manages a compiled shader pair on the device, which registers with its Render for as long as it
 * lives. WriteVariables records the variables that changed as a count byte followed by index and
 * value pairs. ReadVariables replays the same bytes during command replay, setting each named
 * variable on the device. A device reset and an unbind mark every variable changed, so that all of
 * them are sent again.
 */
#include "Core/Render/ShaderImpl.h"

#include "Core/Render/Render.h"

namespace render {

ShaderImpl::ShaderImpl(Render* render) : render_(render) {
  // Paired with the unregister in the destructor; after Detach, neither call reaches the Render.
  if (render_) render_->RegisterShaderImpl(this);
}

ShaderImpl::~ShaderImpl() {
  if (render_) render_->UnregisterShaderImpl(this);
}

QLResultEnum ShaderImpl::OnResetDevice() {
  MarkAllVariablesChanged();
  return QL_OK;
}

QLResultEnum ShaderImpl::OnLostDevice() { return QL_OK; }

QLResultEnum ShaderImpl::OnBind() { return QL_OK; }

QLResultEnum ShaderImpl::OnUnbind() {
  MarkAllVariablesChanged();
  return QL_OK;
}

QLResultEnum ShaderImpl::WriteVariables(base::Stream& stream) {
  std::uint8_t count = 0;
  // kMaxVariables keeps this count within one byte.
  for (const auto& variable : variables_) count += variable->IsChanged() ? 1 : 0;
  if (!WriteField(stream, count)) return QL_FAIL;
  for (std::size_t index = 0; index < variables_.size(); ++index) {
    if (!variables_[index]->IsChanged()) continue;
    // For example, with three variables where only the third has changed, the stream gets 1, then
    // 2, then that variable's value.
    if (!WriteField(stream, static_cast<std::uint8_t>(index))) return QL_FAIL;
    if (const QLResultEnum result = variables_[index]->Write(stream); result != QL_OK) return result;
  }
  variablesChanged_ = false;
  return QL_OK;
}

QLResultEnum ShaderImpl::ReadVariables(base::Stream& stream) {
  std::uint8_t count = 0;
  if (!ReadField(stream, count)) return QL_FAIL;
  for (std::uint8_t entry = 0; entry < count; ++entry) {
    std::uint8_t index = 0;
    // An index past the list, or a short stream, fails the whole replay.
    if (!ReadField(stream, index) || index >= variables_.size()) return QL_FAIL;
    if (const QLResultEnum result = variables_[index]->Read(stream); result != QL_OK) return result;
  }
  return QL_OK;
}

void ShaderImpl::MarkAllVariablesChanged() {
  for (const auto& variable : variables_) variable->SetChanged(true);
}

void ShaderImpl::ForgetTexture(const Texture* texture) {
  for (const auto& variable : variables_) variable->ForgetTexture(texture);
}

}  // namespace render
