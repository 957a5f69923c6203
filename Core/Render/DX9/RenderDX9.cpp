/*
 * Implements Render on a platform graphics device modelled on Direct3D 9. Init checks the device's
 * capabilities and prepares the back buffer before running the base Render's Init. Each Device*
 * method turns one replayed command into a device call, and CheckDevice runs the lost-device
 * cycle. When a full-screen window goes inactive or the device reports loss, LostDevice drops the
 * device objects and deviceLost_ is set. Once the device can be used again, ResetDevice resets it
 * with fresh present parameters, remakes the objects and reapplies the default states; a minimized
 * window in windowed mode only skips frames.
 */
#include "Core/Render/DX9/RenderDX9.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Core/App/Application.h"
#include "Core/App/Window.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Render/DX9/BufferImplDX9.h"
#include "Core/Render/DX9/BuiltInShaders.h"
#include "Core/Render/DX9/ShaderImplDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/VertexFormatRegistry.h"

namespace render {

namespace {

// ARGB with full alpha and no colour, laid out as PackClearColour packs it.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
// Init refuses a device whose largest vertex index is below this value, the largest that a 16-bit
// index can name.
constexpr std::uint32_t kMinimumVertexIndex = 0xFFFF;
constexpr platform::ShaderModel kMinimumVertexShader{1, 1};
constexpr platform::ShaderModel kMinimumPixelShader{2, 0};

// Any device result other than kOk becomes QL_FAIL.
QLResultEnum ResultOf(platform::DeviceResult result) { return result == platform::DeviceResult::kOk ? QL_OK : QL_FAIL; }

// Any type not listed, kTriangleList included, maps to a triangle list.
platform::PrimitiveType DevicePrimitive(std::uint32_t type) {
  switch (type) {
    case kPointList: return platform::PrimitiveType::kPointList;
    case kLineList: return platform::PrimitiveType::kLineList;
    case kLineStrip: return platform::PrimitiveType::kLineStrip;
    case kTriangleStrip: return platform::PrimitiveType::kTriangleStrip;
    case kTriangleFan: return platform::PrimitiveType::kTriangleFan;
    default: return platform::PrimitiveType::kTriangleList;
  }
}

// Channels are truncated and keep their low 8 bits, as the device packs them.
std::uint32_t PackClearColour(const float colour[4]) {
  // For example, 1.0 gives 255, 0.5 gives 127 (127.5 truncated), and 2.0 gives 510, whose low 8
  // bits are 254.
  const auto channel = [](float c) { return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f)) & 0xFFu; };
  // Packed as ARGB: alpha from colour[3] in the top byte, then red, green and blue from colour[0],
  // colour[1] and colour[2].
  return channel(colour[3]) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

// CheckDevice waits here while a full-screen device is inactive or lost, so it does not spin
// through frames.
void Sleep100() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

}  // namespace

// Divides both sides by their greatest common divisor, found by Euclid's algorithm: 1920 by 1080
// gives the divisor 120, and so 16 by 9.
AspectRatio::AspectRatio(int a, int b) {
  int x = a;
  int y = b;
  while (y != 0) {
    const int rest = x % y;
    x = y;
    y = rest;
  }
  // 0 by 0 has no ratio; it stays as it is rather than dividing by zero.
  const unsigned divisor = x == 0 ? 1u : static_cast<unsigned>(std::abs(x));
  numerator = static_cast<int>(static_cast<unsigned>(a) / divisor);
  denominator = static_cast<int>(static_cast<unsigned>(b) / divisor);
}

RenderDX9::RenderDX9() { resendScissorOnTargetChange_ = true; }

// Device objects are released while the device still exists, and only then is the device itself
// dropped.
RenderDX9::~RenderDX9() {
  ReleaseDeviceObjects();
  device_.reset();
}

QLResultEnum RenderDX9::Init(app::Window* window, const RenderInitParam& param) {
  window_ = window;
  width_ = param.width;
  height_ = param.height;
  windowed_ = param.windowed != 0;
  // The present parameters are filled before the device is made, because the device is created
  // from them.
  if (!window_ || FillPresentParameters() != QL_OK) return QL_FAIL;
  device_ = platform::GraphicsDevice::Create(window_->GetNativeWindow().GetHandle(), presentParameters_);
  if (!device_) return QL_FAIL;

  const platform::DeviceCaps caps = device_->GetCaps();
  QL_LOG(u"Max texture Width: %d\n").AddArg(caps.maxTextureWidth);
  QL_LOG(u"Max texture Height: %d\n").AddArg(caps.maxTextureHeight);
  // A device that cannot index 65535 vertices is simply refused. One below the shader models also
  // marks the application's render as failed and finishes the application.
  if (caps.maxVertexIndex < kMinimumVertexIndex) return QL_FAIL;
  if (caps.vertexShader < kMinimumVertexShader || caps.pixelShader < kMinimumPixelShader) {
    app::Application* application = app::Application::Instance();
    application->SetRenderFailed();
    application->Finish();
    return QL_FAIL;
  }
  anisotropicMinify_ = caps.anisotropicMinify;
  anisotropicMagnify_ = caps.anisotropicMagnify;
  // Scissoring is required, so once Init gets past this point scissorSupported_ is true.
  if (!caps.scissorTest) return QL_FAIL;
  scissorSupported_ = true;

  // The back buffer and the fixed states are in place before the base Render's Init runs.
  if (const QLResultEnum result = PrepareBackBuffer()) return result;
  return Render::Init(window, param);
}

// Frames are shown at the display's refresh: drawing more of them than it
// shows would only burn the player's processor.
// No depth-stencil buffer: nothing drawn enables the depth test or uses the
// stencil, and with one attached the software rasteriser fills every draw on
// its general path, each frame a tenth dearer.
QLResultEnum RenderDX9::FillPresentParameters() {
  presentParameters_ = {width_, height_, windowed_, platform::PresentIntervalOfRun(), false};
  return QL_OK;
}

// The viewport over the whole back buffer, a black first picture, and the
// fixed states.
QLResultEnum RenderDX9::PrepareBackBuffer() {
  // The viewport spans the whole back buffer with a depth range of 0 to 1.
  device_->SetViewport({0, 0, width_, height_, 0.0f, 1.0f});
  // The black picture is presented at once, so the window shows black until the first frame is
  // drawn.
  if (ResultOf(device_->Clear(platform::kClearTarget | platform::kClearDepth, kOpaqueBlack, 1.0f, 0)) != QL_OK ||
      ResultOf(device_->Present()) != QL_OK)
    return QL_FAIL;
  return SetDefaultStates();
}

QLResultEnum RenderDX9::SetDefaultStates() {
  // Starts with the filtering that DeviceSetPointSampling(false) sets: anisotropic where the caps
  // allow it, linear otherwise.
  if (const QLResultEnum result = DeviceSetPointSampling(false)) return result;
  // Clamping on both axes keeps samples at a texture's edge from wrapping to the opposite side.
  device_->GetSamplers().SetAddress(0, platform::TextureAddress::kClamp, platform::TextureAddress::kClamp);

  // The colour comes from the shaders, so the fixed-function colour states
  // have nothing to set here. With blending on, the destination alpha always
  // becomes source alpha + destination alpha.
  platform::GraphicsRenderStates& states = device_->GetRenderStates();
  states.SetCullMode(platform::CullMode::kCounterClockwise);
  states.SetSeparateAlphaBlendEnable(true);
  states.SetAlphaBlendFactors(platform::BlendFactor::kOne, platform::BlendFactor::kOne);
  states.SetDepthEnable(false);
  return QL_OK;
}

QLResultEnum RenderDX9::InitDeviceState() {
  QL_LOG(u"RenderDX9::InitDeviceState()\n");
  if (const QLResultEnum result = PrepareBackBuffer()) return result;
  ResetState();
  return QL_OK;
}

bool RenderDX9::CheckDevice() {
  // A windowed device may render unless its window is minimized; a full-screen one only while its
  // window is active.
  const bool mayRender = windowed_ ? !window_->IsMinimized() : window_->IsActive();
  if (!mayRender) {
    // Windowed, a hidden window only skips the frame, and the device objects are kept.
    if (windowed_) return false;
    // Full-screen, the first inactive check drops the device objects and sets deviceLost_; each
    // later check sleeps 100 ms.
    if (deviceLost_) {
      Sleep100();
    } else {
      base::IgnoreResult(LostDevice(), "dropping the device's objects cannot fail");
      deviceLost_ = true;
    }
    return false;
  }
  // Returns true only when the device is usable and nothing is pending; any reset attempt also
  // skips the frame.
  switch (device_->TestCooperativeLevel()) {
    case platform::DeviceResult::kOk:
      if (!deviceLost_) return true;
      // The objects were dropped when the full-screen window went to the
      // background, but this device never loses its own and answers OK where
      // Direct3D 9 would ask for the reset that brings them back.
      [[fallthrough]];
    case platform::DeviceResult::kDeviceNotReset:
      // deviceLost_ is cleared only when the reset works; either way this frame is skipped.
      if (ResetDevice() != QL_FAIL) deviceLost_ = false;
      return false;
    // Objects are dropped only on the first report of loss, and each call while the device is lost
    // waits 100 ms.
    case platform::DeviceResult::kDeviceLost:
      if (!deviceLost_) {
        base::IgnoreResult(LostDevice(), "dropping the device's objects cannot fail");
        deviceLost_ = true;
      }
      Sleep100();
      return false;
    // Any other result skips the frame and changes no state.
    default: return false;
  }
}

// The device objects go before the mode changes; the ResetDevice at the end of SwitchScreenMode
// brings them back.
QLResultEnum RenderDX9::PrepareSwitchScreenMode() { return LostDevice(); }

QLResultEnum RenderDX9::SwitchScreenMode(const RenderInitParam& param) {
  windowed_ = param.windowed != 0;
  width_ = param.width;
  height_ = param.height;
  if (const QLResultEnum result = SetScreen(param)) return result;
  if (FillPresentParameters() != QL_OK) return QL_FAIL;
  return ResetDevice();
}

QLResultEnum RenderDX9::LostDevice() {
  QL_LOG(u"RenderDX9::LostDevice()\n");
  LoseDeviceObjects();
  return QL_OK;
}

QLResultEnum RenderDX9::ResetDevice() {
  QL_LOG(u"RenderDX9::ResetDevice()\n");
  if (FillPresentParameters() != QL_OK) return QL_FAIL;
  // Reset takes the parameters just refilled, so a mode switch's new size and windowing reach the
  // device.
  switch (device_->Reset(presentParameters_)) {
    case platform::DeviceResult::kOk: break;
    case platform::DeviceResult::kDeviceLost: QL_LOG(u"\tD3DERR_DEVICELOST\n"); return QL_FAIL;
    case platform::DeviceResult::kOutOfVideoMemory: QL_LOG(u"\tD3DERR_OUTOFVIDEOMEMORY \n"); return QL_FAIL;
    default: return QL_FAIL;
  }
  QL_LOG(u"\tD3D_OK\n");
  // What does not come back is drawn without; the device itself is back.
  if (ResetDeviceObjects() != QL_OK) QL_LOG(u"\tsome render targets or dynamic textures cannot be made again\n");
  // After every successful reset, the viewport, a black picture and the default states are applied
  // again.
  return InitDeviceState();
}

QLResultEnum RenderDX9::CreateTexture(std::unique_ptr<Texture>& out) {
  out = std::make_unique<TextureDX9>(this);
  return QL_OK;
}

// out is set only when compilation succeeds; on failure it keeps what it held.
QLResultEnum RenderDX9::CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                                     std::unique_ptr<ShaderImpl>& out) {
  auto shader = std::make_unique<ShaderImplDX9>(this);
  if (const QLResultEnum result = shader->Compile(vertexSource, pixelSource)) return result;
  out = std::move(shader);
  return QL_OK;
}

QLResultEnum RenderDX9::CreateGeomShader(std::unique_ptr<ShaderImpl>& out) {
  return CreateShader(kVertexShaderGeomText, kPixelShaderGeomText, out);
}

QLResultEnum RenderDX9::CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) {
  return CreateShader(kVertexShaderTexturedMultText, kPixelShaderTexturedMultText, out);
}

QLResultEnum RenderDX9::CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) {
  return CreateShader(kVertexShaderTexturedTintText, kPixelShaderTexturedTintText, out);
}

// The copy shader reuses the multiplying vertex shader; only the pixel stage differs.
QLResultEnum RenderDX9::CreateTexturedCopyShader(std::unique_ptr<ShaderImpl>& out) {
  return CreateShader(kVertexShaderTexturedMultText, kPixelShaderTexturedCopyText, out);
}

// As with shaders, out is left untouched when creation fails.
QLResultEnum RenderDX9::CreateVertexBuffer(const VertexFormat& format, std::uint32_t count, bool dynamic,
                                           std::unique_ptr<VertexBufferImpl>& out) {
  auto buffer = std::make_unique<VertexBufferImplDX9>(this);
  if (const QLResultEnum result = buffer->Create(format, count, dynamic)) return result;
  out = std::move(buffer);
  return QL_OK;
}

QLResultEnum RenderDX9::CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                          std::unique_ptr<IndexBufferImpl>& out) {
  auto buffer = std::make_unique<IndexBufferImplDX9>(this);
  if (const QLResultEnum result = buffer->Create(indexSize, count, dynamic)) return result;
  out = std::move(buffer);
  return QL_OK;
}

// Only the colour, depth and stencil flags are translated; any other bit in flags is dropped.
QLResultEnum RenderDX9::DeviceClear(std::uint32_t flags, const float colour[4], float z, std::uint32_t stencil) {
  std::uint32_t deviceFlags = 0;
  if (flags & kClearColor) deviceFlags |= platform::kClearTarget;
  if (flags & kClearDepth) deviceFlags |= platform::kClearDepth;
  if (flags & kClearStencil) deviceFlags |= platform::kClearStencil;
  return ResultOf(device_->Clear(deviceFlags, PackClearColour(colour), z, stencil));
}

QLResultEnum RenderDX9::DeviceBeginScene() { return ResultOf(device_->BeginScene()); }

QLResultEnum RenderDX9::DeviceEndScene() { return ResultOf(device_->EndScene()); }

void RenderDX9::WaitForNextFrame() {
  if (device_) device_->WaitForNextFrame();
}

// A failure is only logged, and the frame goes on.
void RenderDX9::ReturnTexturesLetGo() {
  if (device_ && device_->ReturnTexturesLetGo() != platform::DeviceResult::kOk)
    QL_LOG(u"The graphics device did not give back the textures let go\n");
}

// Each known failure adds its own log line after the general one, and every failure returns
// QL_FAIL.
QLResultEnum RenderDX9::DoPresent() {
  const platform::DeviceResult result = device_->Present();
  if (result == platform::DeviceResult::kOk) return QL_OK;
  QL_LOG(u"mDevice->Present failed\n");
  if (result == platform::DeviceResult::kDeviceLost) QL_LOG(u"\tD3DERR_DEVICELOST\n");
  if (result == platform::DeviceResult::kInvalidCall) QL_LOG(u"\tD3DERR_INVALIDCALL\n");
  if (result == platform::DeviceResult::kOutOfVideoMemory) QL_LOG(u"\tD3DERR_OUTOFVIDEOMEMORY\n");
  return QL_FAIL;
}

QLResultEnum RenderDX9::DeviceSetRenderTarget(Texture* texture) {
  auto* target = static_cast<TextureDX9*>(texture);
  return ResultOf(device_->SetRenderTarget(target ? target->GetDeviceTexture() : nullptr));
}

QLResultEnum RenderDX9::DeviceSetShader(ShaderImpl* impl) {
  device_->SetProgram(impl ? static_cast<ShaderImplDX9*>(impl)->GetProgram() : nullptr);
  return QL_OK;
}

// An id at or beyond the registry's count fails before the registry is indexed with it.
QLResultEnum RenderDX9::DeviceSetVertexFormat(std::uint32_t formatId) {
  if (formatId >= GetVertexFormatCount()) return QL_FAIL;
  return ResultOf(device_->SetVertexLayout(GetVertexFormat(formatId).fvf));
}

QLResultEnum RenderDX9::DeviceSetVertexBuffer(VertexBufferImpl* buffer) {
  auto* vertices = static_cast<VertexBufferImplDX9*>(buffer);
  // A null buffer unbinds the stream with a stride of 0.
  if (!vertices) return ResultOf(device_->SetStreamSource(nullptr, 0));
  return ResultOf(device_->SetStreamSource(vertices->GetDeviceBuffer(), static_cast<int>(vertices->GetElementSize())));
}

QLResultEnum RenderDX9::DeviceSetIndexBuffer(IndexBufferImpl* buffer) {
  auto* indices = static_cast<IndexBufferImplDX9*>(buffer);
  return ResultOf(device_->SetIndices(indices ? indices->GetDeviceBuffer() : nullptr));
}

// Mode 0 disables blending, 1 blends by source alpha over inverse source alpha, and 2 adds the
// source weighted by its alpha. Any other mode changes nothing and still returns QL_OK.
QLResultEnum RenderDX9::DeviceSetBlendMode(std::uint32_t mode) {
  platform::GraphicsRenderStates& states = device_->GetRenderStates();
  switch (mode) {
    case 0: states.SetAlphaBlendEnable(false); return QL_OK;
    case 1:
      states.SetAlphaBlendEnable(true);
      states.SetBlendFactors(platform::BlendFactor::kSourceAlpha, platform::BlendFactor::kInverseSourceAlpha);
      return QL_OK;
    case 2:
      states.SetAlphaBlendEnable(true);
      states.SetBlendFactors(platform::BlendFactor::kSourceAlpha, platform::BlendFactor::kOne);
      return QL_OK;
    default: return QL_OK;
  }
}

QLResultEnum RenderDX9::DeviceSetScissorEnable(bool enable) {
  // Without scissor support the call is skipped but still reports success.
  if (scissorSupported_) device_->GetRenderStates().SetScissorEnable(enable);
  return QL_OK;
}

// The rectangle arrives as x, y, width and height and goes to the device as left, top, right and
// bottom: {10, 20, 100, 50} becomes 10, 20, 110, 70.
QLResultEnum RenderDX9::DeviceSetScissorRect(const int rect[4]) {
  if (scissorSupported_)
    device_->GetRenderStates().SetScissorRect({rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]});
  return QL_OK;
}

// Depth writing is set only when the test is enabled; disabling the test leaves the write state as
// it was.
QLResultEnum RenderDX9::DeviceSetDepth(bool enable, bool write) {
  platform::GraphicsRenderStates& states = device_->GetRenderStates();
  states.SetDepthEnable(enable);
  if (enable) states.SetDepthWrite(write);
  return QL_OK;
}

// Point sampling sets point, point and none. Otherwise each of the first two filters is
// anisotropic where its cap allows it and linear elsewhere, and the third is linear.
QLResultEnum RenderDX9::DeviceSetPointSampling(bool point) {
  using platform::TextureFilter;
  platform::GraphicsSamplers& samplers = device_->GetSamplers();
  if (point) {
    samplers.SetFilters(0, TextureFilter::kPoint, TextureFilter::kPoint, TextureFilter::kNone);
    return QL_OK;
  }
  samplers.SetFilters(0, anisotropicMinify_ ? TextureFilter::kAnisotropic : TextureFilter::kLinear,
                      anisotropicMagnify_ ? TextureFilter::kAnisotropic : TextureFilter::kLinear,
                      TextureFilter::kLinear);
  return QL_OK;
}

QLResultEnum RenderDX9::DeviceDrawPrimitive(std::uint32_t type, std::uint32_t startVertex,
                                            std::uint32_t primitiveCount) {
  return ResultOf(
      device_->DrawPrimitive(DevicePrimitive(type), static_cast<int>(startVertex), static_cast<int>(primitiveCount)));
}

// The second argument is not used, and the base vertex index passed is always 0, so indices
// address the bound vertex buffer from its start.
QLResultEnum RenderDX9::DeviceDrawIndexedPrimitive(std::uint32_t type, std::uint32_t, std::uint32_t startIndex,
                                                   std::uint32_t primitiveCount, std::uint32_t minVertex,
                                                   std::uint32_t vertexCount) {
  return ResultOf(device_->DrawIndexedPrimitive(DevicePrimitive(type), 0, static_cast<int>(minVertex),
                                                static_cast<int>(vertexCount), static_cast<int>(startIndex),
                                                static_cast<int>(primitiveCount)));
}

// Fails without a texture or without its device texture; from is passed on as four ints in the
// order given.
QLResultEnum RenderDX9::DeviceCopyTexture(Texture* texture, const int from[4], int toX, int toY) {
  auto* deviceTexture = static_cast<TextureDX9*>(texture);
  if (!deviceTexture || !deviceTexture->GetDeviceTexture()) return QL_FAIL;
  return ResultOf(
      device_->CopyTexture(*deviceTexture->GetDeviceTexture(), {from[0], from[1], from[2], from[3]}, toX, toY));
}

}  // namespace render
