/*
 * Declares the renderer's back end: a Render subclass that owns one platform graphics device and
 * builds the base class's textures, shaders and buffers and its Device* hooks on top of it. Shader
 * constant setters and TextureDX9 objects keep only a reference to this object. They fetch the
 * device through GetDevice on every call and fail when it is null, so clearing device_ makes them
 * fail instead of touching a stale device. The remaining fields hold the window size, the present
 * parameters and flags that the private start-up and reset steps work with.
 */
#pragma once

#include <memory>

#include "Core/Render/Render.h"
#include "Platform/GraphicsDevice.h"

namespace render {

// The graphics device's ratio of a screen's sides, reduced.
struct AspectRatio {
  AspectRatio(int a, int b);
  int numerator;
  int denominator;
};

// The renderer's back end on the graphics device: start-up checks, the fixed
// device state, the replayed device operations, and the road through a lost
// device and back.
class RenderDX9 : public Render {
 public:
  RenderDX9();
  ~RenderDX9() override;

  QLResultEnum Init(app::Window* window, const RenderInitParam& param) override;
  QLResultEnum PrepareSwitchScreenMode() override;
  QLResultEnum SwitchScreenMode(const RenderInitParam& param) override;

  // TextureDX9::Create downcasts what this hands back with dynamic_cast and fails on any other
  // type, so the texture made here must be a TextureDX9 for that path to work.
  QLResultEnum CreateTexture(std::unique_ptr<Texture>& out) override;
  QLResultEnum CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                            std::unique_ptr<ShaderImpl>& out) override;
  QLResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>& out) override;
  QLResultEnum CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) override;
  QLResultEnum CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) override;
  QLResultEnum CreateTexturedCopyShader(std::unique_ptr<ShaderImpl>& out) override;
  QLResultEnum CreateVertexBuffer(const VertexFormat& format, std::uint32_t count, bool dynamic,
                                  std::unique_ptr<VertexBufferImpl>& out) override;
  QLResultEnum CreateIndexBuffer(std::uint32_t indexSize, std::uint32_t count, bool dynamic,
                                 std::unique_ptr<IndexBufferImpl>& out) override;

  // Non-owning pointer into device_, null when no device is held; every shown caller checks for
  // null before use.
  platform::GraphicsDevice* GetDevice() const { return device_.get(); }
  void ReturnTexturesLetGo() override;
  void WaitForNextFrame() override;
  bool IsDeviceLost() const { return deviceLost_; }
  bool IsScissorSupported() const { return scissorSupported_; }

 protected:
  bool CheckDevice() override;
  QLResultEnum DeviceClear(std::uint32_t flags, const float colour[4], float z, std::uint32_t stencil) override;
  QLResultEnum DeviceBeginScene() override;
  QLResultEnum DeviceEndScene() override;
  QLResultEnum DoPresent() override;
  QLResultEnum DeviceSetRenderTarget(Texture* texture) override;
  QLResultEnum DeviceSetShader(ShaderImpl* impl) override;
  QLResultEnum DeviceSetVertexFormat(std::uint32_t formatId) override;
  QLResultEnum DeviceSetVertexBuffer(VertexBufferImpl* buffer) override;
  QLResultEnum DeviceSetIndexBuffer(IndexBufferImpl* buffer) override;
  QLResultEnum DeviceSetBlendMode(std::uint32_t mode) override;
  QLResultEnum DeviceSetScissorEnable(bool enable) override;
  QLResultEnum DeviceSetScissorRect(const int rect[4]) override;
  QLResultEnum DeviceSetDepth(bool enable, bool write) override;
  QLResultEnum DeviceSetPointSampling(bool point) override;
  QLResultEnum DeviceDrawPrimitive(std::uint32_t type, std::uint32_t startVertex,
                                   std::uint32_t primitiveCount) override;
  QLResultEnum DeviceDrawIndexedPrimitive(std::uint32_t type, std::uint32_t indexSize, std::uint32_t startIndex,
                                          std::uint32_t primitiveCount, std::uint32_t minVertex,
                                          std::uint32_t vertexCount) override;
  QLResultEnum DeviceCopyTexture(Texture* texture, const int from[4], int toX, int toY) override;

 private:
  QLResultEnum FillPresentParameters();
  QLResultEnum InitDeviceState();
  QLResultEnum SetDefaultStates();
  QLResultEnum PrepareBackBuffer();
  QLResultEnum LostDevice();
  QLResultEnum ResetDevice();

  app::Window* window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool windowed_ = true;
  // Sole owner of the device; textures and shader variables hold no device pointer of their own,
  // so after device_ changes they see the new device on their next call.
  std::unique_ptr<platform::GraphicsDevice> device_;
  platform::PresentParameters presentParameters_;
  bool deviceLost_ = false;
  // Read by IsScissorSupported; it starts false, so any query made before it is set reports no
  // scissor support.
  bool scissorSupported_ = false;
  bool anisotropicMinify_ = false;
  bool anisotropicMagnify_ = false;
};

}  // namespace render
