/*
 * Records a frame's state changes and draws into the command stream instead of calling the device.
 * SetState and SetTarget only update the pending state and mark it dirty. A draw is held and grown
 * while the next one continues it under unchanged state. Once a draw cannot be merged, FlushDraw
 * records the held one before FlushState records the fields of pending that differ from applied.
 * Clear and CopyTexture flush the held draw first so the stream keeps the caller's order, and a
 * colour-only clear that a later full-screen copy covers has its flags rewritten to none.
 */
#include <algorithm>

#include "Core/Base/IgnoreResult.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"

namespace render {

namespace {

// How far a draw of this type advances its start per primitive; 0 for the
// strips and fans, whose primitives share vertices and so never continue
// another draw.
std::uint32_t IndicesPerPrimitive(std::uint32_t type) {
  switch (type) {
    case kTriangleList: return 3;
    case kLineList: return 2;
    case kPointList: return 1;
    default: return 0;
  }
}

}  // namespace

QLResultEnum Render::SetState(const RenderState* state, bool force) {
  if (state == lastState_ && !force) return QL_OK;
  lastState_ = state;
  // Targets count as equal when their textures are; only a different texture replaces the scale
  // and offset with it.
  if (state->target.texture != pending_.target.texture) {
    pending_.target = state->target;
    dirty_ = true;
  }
  // A field is written, and the state marked dirty, only when it differs, so an equal state object
  // leaves the held draw free to merge.
  const auto copy = [this](auto& wanted, const auto& given) {
    if (wanted == given) return;
    wanted = given;
    dirty_ = true;
  };
  copy(pending_.shader, state->shader);
  copy(pending_.vertexBuffer, state->vertexBuffer);
  copy(pending_.indexBuffer, state->indexBuffer);
  copy(pending_.blendMode, state->blendMode);
  copy(pending_.scissorEnabled, state->scissorEnabled);
  // A disabled scissor's rectangle and a disabled depth test's write flag do
  // not reach the device, so they cannot make the state differ.
  if (state->scissorEnabled) copy(pending_.scissorRect, state->scissorRect);
  copy(pending_.depthEnabled, state->depthEnabled);
  if (state->depthEnabled) copy(pending_.depthWrite, state->depthWrite);
  return QL_OK;
}

QLResultEnum Render::SetTarget(const RenderState* state) {
  if (state->target.texture != pending_.target.texture) {
    pending_.target = state->target;
    dirty_ = true;
  }
  return QL_OK;
}

// Describes the device as it is at start-up and after a reset: the back
// buffer bound and every state at its default.
void Render::ResetState() {
  // Applied and pending start equal, so the next flush records nothing until a field changes.
  // lastTarget_ null matches the back buffer that the screen target names, so no target command is
  // recorded either.
  RenderState state;
  state.target = ScreenTarget();
  applied_ = state;
  pending_ = state;
  pointSampling_ = false;
  lastState_ = nullptr;
  lastTarget_ = nullptr;
  resendAll_ = false;
}

RenderState::Target Render::ScreenTarget() const {
  return {nullptr, screenScaleX_, screenScaleY_, screenOffsetX_, screenOffsetY_};
}

// Drawing that still wants a target that went draws on the screen. The device
// may still hold it as its target, so the next flush sends everything again,
// the target first.
void Render::ForgetTexture(const Texture* texture) {
  for (ShaderImpl* impl : shaderImpls_) impl->ForgetTexture(texture);
  // A texture that is neither wanted, applied nor the last recorded target needs only the shaders
  // told.
  if (texture != pending_.target.texture && texture != applied_.target.texture && texture != lastTarget_) return;
  // Only the pending target moves to the screen; applied_ and lastTarget_ are overwritten by the
  // full resend at the next flush.
  if (pending_.target.texture == texture) pending_.target = ScreenTarget();
  lastState_ = nullptr;
  dirty_ = true;
  resendAll_ = true;
}

// Only pointers are cleared: the shader is gone, so it cannot be unbound.
void Render::ForgetShader(const ShaderImpl* impl) {
  if (impl != pending_.shader && impl != applied_.shader) return;
  if (pending_.shader == impl) pending_.shader = nullptr;
  if (applied_.shader == impl) applied_.shader = nullptr;
  lastState_ = nullptr;
  dirty_ = true;
}

bool Render::IsReadyToRender() {
  // A device that is not ready cannot take this frame: its recorded commands are dropped so the
  // next frame starts from an empty stream.
  if (CheckDevice()) return true;
  RewindCommands();
  return false;
}

QLResultEnum Render::BeginScene() {
  inScene_ = true;
  QLResultEnum result = Record(kOpBeginScene);
  ForEachCache([&result](BufferDoubleCacheBase& cache) {
    // Every cache begins its frame even after a failure; the first non-OK result, the Record's
    // included, is the one returned.
    if (const QLResultEnum begun = cache.BeginFrame(); result == QL_OK) result = begun;
  });
  return result;
}

QLResultEnum Render::RecordTarget() {
  Texture* target = pending_.target.texture;
  const QLResultEnum result = target ? Record(kOpSetTarget, target) : Record(kOpSetBackBuffer);
  // lastTarget_ follows only a recorded command, so a failed record is tried again by the next
  // Clear or flush.
  if (result == QL_OK) lastTarget_ = target;
  // A clear recorded before this target command can no longer be covered by a copy.
  coverableClearAt_ = -1;
  return result;
}

QLResultEnum Render::Clear(std::uint32_t flags, const float colour[4], float z, std::uint32_t stencil) {
  // The held draw goes first so that it lands before the clear in the stream.
  if (const QLResultEnum result = FlushDraw(); result != QL_OK) return result;
  if (resendAll_ || pending_.target.texture != lastTarget_) {
    if (const QLResultEnum result = RecordTarget(); result != QL_OK) return result;
    dirty_ = true;
  }
  // Depth and stencil are left alone by a copy: only a clear of colour alone
  // can be covered.
  const std::int64_t flagsAt = std::int64_t{commands_.Seek(0, base::kSeekCurrent)} + sizeof(std::int32_t);
  coverableClearAt_ = flags == kClearColor ? flagsAt : -1;
  return Record(kOpClear, flags, colour[0], colour[1], colour[2], colour[3], z, stencil);
}

QLResultEnum Render::DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
  return QueueDraw({false, type, startVertex, primitiveCount, 0, 0});
}

QLResultEnum Render::DrawIndexedPrimitive(std::uint32_t type, std::uint32_t startIndex, std::uint32_t primitiveCount,
                                          std::uint32_t minVertex, std::uint32_t vertexCount, bool texelExact) {
  return QueueDraw({true, type, startIndex, primitiveCount, minVertex, vertexCount, texelExact});
}

QLResultEnum Render::CopyTexture(Texture* texture, const int from[4], int toX, int toY) {
  if (const QLResultEnum result = FlushDraw(); result != QL_OK) return result;
  // The copy must reach the device under the current target and scissor. A target command recorded
  // here resets coverableClearAt_.
  if (dirty_) {
    if (const QLResultEnum result = FlushState(); result != QL_OK) return result;
  }
  // The covered clear's flags are overwritten with 0 in place, and the write position goes back to
  // the end, so the clear command stays but clears nothing.
  if (coverableClearAt_ >= 0 && CoversBackBuffer(from, toX, toY)) {
    const std::uint32_t end = commands_.Seek(0, base::kSeekCurrent);
    const std::uint32_t none = 0;
    commands_.Seek(static_cast<std::int32_t>(coverableClearAt_), base::kSeekBegin);
    const bool cleared = WriteField(commands_, none);
    commands_.Seek(static_cast<std::int32_t>(end), base::kSeekBegin);
    if (!cleared) return QL_FAIL;
  }
  // Once this copy is recorded, no later copy may cover the clear.
  coverableClearAt_ = -1;
  int rect[4];
  std::copy(from, from + 4, rect);
  return Record(kOpCopyTexture, texture, rect, toX, toY);
}

// The device cuts a copy by the scissor, as it does a draw, and by the
// viewport, as it does a clear. Only the back buffer's size is known here.
bool Render::CoversBackBuffer(const int from[4], int toX, int toY) const {
  // Example: an 800 x 600 back buffer is covered by from {0, 0, 800, 600} at (0, 0), since 0 + 800
  // - 0 >= 800 and 0 + 600 - 0 >= 600. The 64-bit sums keep large coordinates from wrapping.
  return !pending_.target.texture && !pending_.scissorEnabled && backBufferWidth_ > 0 && backBufferHeight_ > 0 &&
         toX <= 0 && toY <= 0 && std::int64_t{toX} + from[2] - from[0] >= backBufferWidth_ &&
         std::int64_t{toY} + from[3] - from[1] >= backBufferHeight_;
}

bool Render::Continues(const PendingDraw& draw) const {
  // Example: a held triangle list starting at 6 with 2 primitives ends at 6 + 2 * 3 = 12, so a
  // triangle-list draw of the same kind starting at 12 continues it. A held count of 0 means
  // nothing is held.
  const std::uint64_t step = IndicesPerPrimitive(draw.type);
  return pendingDraw_.indexed == draw.indexed && pendingDraw_.type == draw.type && pendingDraw_.count != 0 &&
         step != 0 && pendingDraw_.start + pendingDraw_.count * step == draw.start;
}

QLResultEnum Render::QueueDraw(const PendingDraw& draw) {
  // A shader whose variables changed must have them recorded before the next draw, so it stops
  // merging as a state change does.
  const bool stateChanged = dirty_ || (pending_.shader && pending_.shader->AreVariablesChanged());
  if (!stateChanged && Continues(draw)) {
    pendingDraw_.count += draw.count;
    // One quad that is not texel exact makes the whole batch use the device's usual filtering.
    pendingDraw_.texelExact = pendingDraw_.texelExact && draw.texelExact;
    if (draw.indexed) {
      // The merged range spans both draws: held vertices 0 to 4 (count 4) and new ones 4 to 8 give
      // minVertex 0 and count 8.
      const std::uint64_t end = std::max(std::uint64_t{pendingDraw_.minVertex} + pendingDraw_.vertexCount,
                                         std::uint64_t{draw.minVertex} + draw.vertexCount);
      pendingDraw_.minVertex = std::min(pendingDraw_.minVertex, draw.minVertex);
      pendingDraw_.vertexCount = static_cast<std::uint32_t>(end - pendingDraw_.minVertex);
    }
    return QL_OK;
  }
  // The held draw was queued under the applied state, so it is recorded before any state change.
  if (const QLResultEnum result = FlushDraw(); result != QL_OK) return result;
  if (stateChanged) {
    if (const QLResultEnum result = FlushState(); result != QL_OK) return result;
  }
  pendingDraw_ = draw;
  return QL_OK;
}

QLResultEnum Render::FlushDraw() {
  if (pendingDraw_.count == 0) return QL_OK;
  const PendingDraw& draw = pendingDraw_;
  // Sampling is recorded only when a batch needs a different filter from the last one recorded.
  if (draw.texelExact != pointSampling_) {
    const std::uint8_t point = draw.texelExact;
    if (const QLResultEnum result = Record(kOpSetPointSampling, point); result != QL_OK) return result;
    pointSampling_ = draw.texelExact;
  }
  QLResultEnum result;
  if (draw.indexed) {
    // With no applied index buffer, the recorded size is 0.
    const std::uint32_t indexSize = applied_.indexBuffer ? applied_.indexBuffer->GetElementSize() : 0;
    result =
        Record(kOpDrawIndexedPrimitive, draw.type, indexSize, draw.start, draw.count, draw.minVertex, draw.vertexCount);
  } else {
    result = Record(kOpDrawPrimitive, draw.type, draw.start, draw.count);
  }
  if (result != QL_OK) return result;
  coverableClearAt_ = -1;
  // Keeping indexed but setting count to 0 makes Continues refuse the next draw until one is held
  // again.
  pendingDraw_ = {draw.indexed, kNoPrimitive, 0, 0, 0, 0};
  return QL_OK;
}

QLResultEnum Render::FlushState() {
  if (dirty_) {
    if (resendAll_ || pending_.target.texture != lastTarget_) {
      if (const QLResultEnum result = RecordTarget(); result != QL_OK) return result;
    }
    const bool targetChanged = applied_.target.texture != pending_.target.texture;
    applied_.target = pending_.target;
    const bool resendScissor = resendAll_ || (targetChanged && resendScissorOnTargetChange_);

    // Binding the applied shader again unbinds it first, which marks its
    // variables: after a failed replay they are sent again with it.
    if (resendAll_ || pending_.shader != applied_.shader) {
      if (const QLResultEnum result = Record(kOpSetShader, pending_.shader); result != QL_OK) return result;
      if (applied_.shader) base::IgnoreResult(applied_.shader->OnUnbind(), "it only marks the variables to send");
      if (pending_.shader) base::IgnoreResult(pending_.shader->OnBind(), "binding records nothing that can fail");
      applied_.shader = pending_.shader;
    }

    if (resendAll_ || pending_.vertexBuffer != applied_.vertexBuffer) {
      // A vertex buffer that went away (null) needs no layout.
      VertexBufferImpl* buffer = pending_.vertexBuffer;
      // The layout is recorded when nothing was bound before or the format differs; buffers of one
      // format share it.
      if (buffer &&
          (resendAll_ || !applied_.vertexBuffer || applied_.vertexBuffer->GetFormatId() != buffer->GetFormatId())) {
        if (const QLResultEnum result = Record(kOpSetVertexFormat, buffer->GetFormatId()); result != QL_OK) {
          return result;
        }
      }
      if (const QLResultEnum result = Record(kOpSetVertexBuffer, buffer); result != QL_OK) return result;
      applied_.vertexBuffer = buffer;
    }
    if (resendAll_ || pending_.indexBuffer != applied_.indexBuffer) {
      if (const QLResultEnum result = Record(kOpSetIndexBuffer, pending_.indexBuffer); result != QL_OK) return result;
      applied_.indexBuffer = pending_.indexBuffer;
    }

    // Sampling is otherwise recorded per batch by FlushDraw; a full resend sends the value last
    // recorded.
    if (resendAll_) {
      const std::uint8_t point = pointSampling_;
      if (const QLResultEnum result = Record(kOpSetPointSampling, point); result != QL_OK) return result;
    }
    if (resendAll_ || pending_.blendMode != applied_.blendMode) {
      if (const QLResultEnum result = Record(kOpSetBlendMode, pending_.blendMode); result != QL_OK) return result;
      applied_.blendMode = pending_.blendMode;
    }

    if (resendScissor || pending_.scissorEnabled != applied_.scissorEnabled) {
      const std::uint8_t enabled = pending_.scissorEnabled;
      if (const QLResultEnum result = Record(kOpSetScissorEnable, enabled); result != QL_OK) return result;
      applied_.scissorEnabled = pending_.scissorEnabled;
    }
    // The rectangle is converted to device pixels now, with the target just applied. A disabled
    // scissor's rectangle stays unsent.
    if (resendScissor || (pending_.scissorEnabled && pending_.scissorRect != applied_.scissorRect)) {
      int rect[4];
      if (const QLResultEnum result = ToDeviceRect(pending_.scissorRect.data(), rect); result != QL_OK) return result;
      if (const QLResultEnum result = Record(kOpSetScissorRect, rect); result != QL_OK) return result;
      applied_.scissorRect = pending_.scissorRect;
    }

    if (resendAll_ || pending_.depthEnabled != applied_.depthEnabled ||
        (pending_.depthEnabled && pending_.depthWrite != applied_.depthWrite)) {
      // The write flag travels only with an enabled test.
      const std::uint8_t enabled = pending_.depthEnabled;
      const std::uint8_t write = pending_.depthWrite;
      // The command carries one byte when the test is off and two when it is on, so its reader
      // must check the first byte to know the length.
      const QLResultEnum result = enabled ? Record(kOpSetDepth, enabled, write) : Record(kOpSetDepth, enabled);
      if (result != QL_OK) return result;
      applied_.depthEnabled = pending_.depthEnabled;
      applied_.depthWrite = pending_.depthWrite;
    }

    // Reached only when every command above was recorded; a failure returns with dirty_ and
    // resendAll_ still set.
    dirty_ = false;
    resendAll_ = false;
  }

  ShaderImpl* shader = pending_.shader;
  // Changed variables are recorded on every flush, dirty or not, with their values written after
  // the command by the shader itself.
  if (shader && shader->AreVariablesChanged()) {
    if (const QLResultEnum result = Record(kOpSetShaderVariables, shader); result != QL_OK) return result;
    return shader->WriteVariables(commands_);
  }
  return QL_OK;
}

QLResultEnum Render::EndScene() {
  inScene_ = false;
  QLResultEnum result = QL_OK;
  // Every cache ends its frame before the held draw is recorded. As in BeginScene, every step runs
  // and the first failure is returned.
  ForEachCache([&result](BufferDoubleCacheBase& cache) {
    if (const QLResultEnum ended = cache.EndFrame(); result == QL_OK) result = ended;
  });
  if (const QLResultEnum flushed = FlushDraw(); result == QL_OK) result = flushed;
  if (const QLResultEnum recorded = Record(kOpEndScene); result == QL_OK) result = recorded;
  return result;
}

// Only recorded: the device presents when ExecuteCommands replays the stream.
QLResultEnum Render::Present() { return Record(kOpPresent); }

}  // namespace render
