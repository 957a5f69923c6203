#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FramePacer.h"
#include "Platform/GraphicsBindings.h"
#include "Platform/GraphicsBuffer.h"
#include "Platform/GraphicsCaps.h"
#include "Platform/GraphicsContext.h"
#include "Platform/GraphicsCounters.h"
#include "Platform/GraphicsFormats.h"
#include "Platform/GraphicsFramebuffer.h"
#include "Platform/GraphicsProgram.h"
#include "Platform/GraphicsRenderStates.h"
#include "Platform/GraphicsSamplers.h"
#include "Platform/GraphicsStates.h"
#include "Platform/GraphicsTexture.h"
#include "Platform/GraphicsVertexLayout.h"
#include "Platform/PresentInterval.h"

struct SDL_Window;

namespace platform {

struct PresentParameters {
  int width = 0;
  int height = 0;
  bool windowed = true;
  PresentInterval interval = PresentInterval::kImmediate;
  // Direct3D's automatic depth-stencil buffer, 24-bit depth and 8-bit
  // stencil. Without it, depth tests pass and depth and stencil clears do
  // nothing, as GL does with none.
  bool depthStencil = false;
};

// The renderer's graphics device, with the calls and conventions of a
// Direct3D 9 device carried out on OpenGL 3.3 core. Drawing goes into a back
// buffer of the requested size, where pixel coordinates, viewports, scissor
// rects and read pixels mean what they mean on Direct3D 9, top row first;
// Present shows it in the window, at the moment the present interval asks for.
// A back buffer of the window's size and without depth-stencil is the
// window's own, whose rows go bottom up, and the device mirrors what it gives
// GL; like Direct3D 9's X8R8G8B8 it keeps no alpha, and reads opaque. Any
// other is drawn off-screen and scaled into the window at present. As with Direct3D 9's
// discarding swap, the back buffer's pixels are undefined after a present.
//
// Objects are shared: the device keeps what is set on it alive, as Direct3D 9
// holds references. All of them may outlive the device, but stay unusable.
class GraphicsDevice {
 public:
  // Null when the window cannot get a GL 3.3 core context.
  static std::unique_ptr<GraphicsDevice> Create(SDL_Window* window, const PresentParameters& parameters);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  DeviceCaps GetCaps() const { return QueryDeviceCaps(); }
  const GraphicsCounters& GetCounters() const { return counters_; }
  void ClearCounters() {
    counters_ = {};
    fills_.clear();
  }
  // On, every bind asks GL what it has bound first, and counts a redundant
  // bind when it had it: slow, for tests.
  void CheckBindings(bool on) { bindings_.SetChecking(on); }
  // On, every draw waits for GL to count the pixels it filled and keeps the
  // count until the next ClearCounters: slow, for measuring overdraw.
  void CountFills(bool on);
  const std::vector<DrawFill>& GetFills() const { return fills_; }
  const PresentParameters& GetPresentParameters() const { return parameters_; }
  // On, for the whole process, devices draw off-screen and copy each frame
  // into the window at present, so that it still reads back afterwards: for
  // tests that look at what was presented. Off (the default), a back buffer of
  // the window's size is the window's own. Devices follow it from their next
  // Reset or Present.
  static void KeepFramesAfterPresent(bool keep);
  bool IsBackBufferTheWindow() const { return !backBuffer_; }

  // GL never loses its device; only SimulateDeviceLoss makes these report it.
  DeviceResult TestCooperativeLevel();
  // A new back buffer, and every device state back at its default. Objects
  // made by the device stay valid with their contents.
  DeviceResult Reset(const PresentParameters& parameters);
  // Acts as a lost Direct3D 9 device would, so that the renderer's recovery
  // can be tried: the next test reports lost and Present fails; afterwards
  // the test reports that a reset is needed, until a Reset succeeds. The
  // first failingResets Resets fail as out of video memory.
  void SimulateDeviceLoss(int failingResets = 0);

  std::shared_ptr<GraphicsBuffer> CreateBuffer(BufferKind kind, std::size_t bytes);
  std::shared_ptr<GraphicsTexture> CreateTexture(int width, int height, int levels, TextureFormat format);
  std::shared_ptr<GraphicsTexture> CreateRenderTarget(int width, int height);
  // Null, with the compiler's messages in errors, when it does not build.
  // The sources follow the conventions of GraphicsProgram.h.
  std::shared_ptr<GraphicsProgram> CreateProgram(const std::string& vertexSource, const std::string& pixelSource,
                                                 std::string* errors);

  DeviceResult BeginScene();
  DeviceResult EndScene();
  DeviceResult Present();
  // At the display's interval, returns when the frame after the last present
  // may begin. The loop waits so after each of its frames; a picture shown
  // outside them, such as the loading picture before a load, does not wait,
  // since what follows it is no frame.
  void WaitForNextFrame();
  // Clears the viewport, within the scissor rect when the test is on.
  // colour is 0xAARRGGBB.
  DeviceResult Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil);
  // Pixels of the current target as 0xAARRGGBB, top row first; empty when the
  // rect leaves the target.
  std::vector<std::uint32_t> ReadPixels(const PixelRect& rect) const;

  // Null means the back buffer. The viewport and the scissor rect are reset
  // to the whole target, as Direct3D 9 does.
  DeviceResult SetRenderTarget(std::shared_ptr<GraphicsTexture> texture);
  void SetViewport(const Viewport& viewport);
  GraphicsRenderStates& GetRenderStates() { return states_; }
  GraphicsSamplers& GetSamplers() { return *samplers_; }
  DeviceResult SetTexture(int stage, std::shared_ptr<GraphicsTexture> texture);
  // The stages that still sample texture sample nothing: the texture whose
  // owner let it go then goes at once, not at the next bind of its stage.
  void ReleaseTexture(const GraphicsTexture& texture);

  void SetProgram(std::shared_ptr<GraphicsProgram> program);
  // Writes registers of the stage's constant file, 4 floats each. Like
  // Direct3D 9's, the files belong to the device and outlast program changes.
  DeviceResult SetShaderConstants(ShaderStage stage, int firstRegister, const float* values, int registers);

  // Fails for codes VertexLayout cannot read.
  DeviceResult SetVertexLayout(std::uint32_t fvf);
  DeviceResult SetStreamSource(std::shared_ptr<GraphicsBuffer> vertices, int stride);
  DeviceResult SetIndices(std::shared_ptr<GraphicsBuffer> indices);
  DeviceResult DrawPrimitive(PrimitiveType type, int startVertex, int primitives);
  // Index values are relative to baseVertex; minVertex and vertices give the
  // range they fall in.
  DeviceResult DrawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertices, int startIndex,
                                    int primitives);

  // The driver keeps a texture deleted since the last draw until the next
  // draw sets anew the textures the shaders sample: a draw of one point that
  // the rasteriser discards does it at once, so that the memory of pictures
  // let go is free before others are made. Changes nothing else.
  DeviceResult ReturnTexturesLetGo();

  // Copies the texels of from, top row first, to the target with their top
  // left at (toX, toY), within the viewport and, when the test is on, the
  // scissor rect: the pixels of a texel-exact quad drawn unblended with point
  // sampling, without drawing it. Fails for a compressed texture and for a
  // rect that leaves the texture.
  DeviceResult CopyTexture(GraphicsTexture& texture, const PixelRect& from, int toX, int toY);

  static constexpr int kConstantRegisters = 256;

 private:
  enum class Loss { kNone, kLost, kNotReset };
  using RegisterFile = std::array<std::array<float, 4>, kConstantRegisters>;

  explicit GraphicsDevice(std::shared_ptr<GraphicsContext> context);
  // The window's own when it has that size, no depth-stencil is asked for and
  // frames need not be kept, else an off-screen one; false when that cannot
  // be made.
  bool PlaceBackBuffer(const PresentParameters& parameters);
  void ShowBackBuffer();
  PixelRect TargetRect() const;
  // The target's height when its rows go bottom up (the window's), else 0.
  int BottomUpRows() const;
  void BindTarget();
  void ApplyViewport() const;
  void PaceAtInterval();
  void WaitForLastFrame();
  // Binds what a draw reading vertices [0, vertexEnd) of the stream needs.
  bool PrepareDraw(long long vertexEnd);
  void UploadUniforms();
  void BeginFill();
  void EndFill();
  void CountCopiedFill(const GraphicsTexture& texture, PixelRect copied);

  std::shared_ptr<GraphicsContext> context_;
  std::unique_ptr<GraphicsSamplers> samplers_;
  // Null while the window's own is the back buffer.
  std::unique_ptr<GraphicsFramebuffer> backBuffer_;
  PresentParameters parameters_;
  // Only at the display's interval.
  std::optional<FramePacer> pacer_;
  // When the frame after the last present may begin, until it is waited for.
  std::optional<std::uint64_t> nextFrameAt_;
  // The GL sync object that signals when the last presented frame is drawn;
  // null once the next scene has waited for it.
  void* lastFrameDrawn_ = nullptr;
  GraphicsRenderStates states_;
  Viewport viewport_;
  unsigned vertexArray_ = 0;
  int boundBottomUpRows_ = 0;
  GraphicsCounters counters_;
  GraphicsBindings bindings_{counters_};
  unsigned fillQuery_ = 0;
  std::vector<DrawFill> fills_;
  Loss loss_ = Loss::kNone;
  int failingResets_ = 0;
  bool inScene_ = false;

  std::shared_ptr<GraphicsTexture> target_;
  std::shared_ptr<GraphicsProgram> program_;
  std::optional<VertexLayout> layout_;
  std::uint32_t fvf_ = 0;
  std::shared_ptr<GraphicsBuffer> stream_;
  int stride_ = 0;
  std::shared_ptr<GraphicsBuffer> indices_;
  RegisterFile vertexRegisters_{};
  RegisterFile pixelRegisters_{};
  // Bumped by every change a program's uniforms depend on.
  std::uint64_t uniformsVersion_ = 1;
};

}  // namespace platform
