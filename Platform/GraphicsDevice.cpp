/*
 * Carries out Direct3D 9 style device calls on OpenGL 3.3 core. Setters only record the program,
 * layout, stream, indices and constant registers. Each draw passes them through PrepareDraw, which
 * checks the stream's size, binds through the bindings object, uploads changed buffers and, when
 * uniformsVersion_ differs from the program's, sends the constants and the half-pixel fixup.
 * BindTarget chooses the render target, the off-screen back buffer or the window, and rects given
 * to GL are flipped only for the window's bottom-up rows. Present blits and swaps, fences the
 * frame for the next scene to wait on, then places the back buffer again.
 */
#include "Platform/GraphicsDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/Clock.h"

namespace platform {
namespace {

// A value outside the enum falls through the switch and draws triangles.
GLenum Mode(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::kPointList: return GL_POINTS;
    case PrimitiveType::kLineList: return GL_LINES;
    case PrimitiveType::kLineStrip: return GL_LINE_STRIP;
    case PrimitiveType::kTriangleList: return GL_TRIANGLES;
    case PrimitiveType::kTriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::kTriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// Vertices read by a draw of that many primitives. Lists take a fixed count each, and a line strip
// takes one more than its lines. Strips and fans of triangles take two more, so 4 triangles take
// 12 as a list and 6 as a strip.
long long VertexCount(PrimitiveType type, long long primitives) {
  switch (type) {
    case PrimitiveType::kPointList: return primitives;
    case PrimitiveType::kLineList: return primitives * 2;
    case PrimitiveType::kLineStrip: return primitives + 1;
    case PrimitiveType::kTriangleList: return primitives * 3;
    case PrimitiveType::kTriangleStrip:
    case PrimitiveType::kTriangleFan: break;
  }
  return primitives + 2;
}

// Takes one 8-bit channel of a packed colour and scales it to 0..1: for 0xFF336699, shift 16 gives
// 0x33, and 51 / 255 = 0.2.
float Channel(std::uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

// Where the rects do not overlap, right ends up at or left of left, or bottom at or above top,
// which callers treat as empty.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Set once before the devices it is for are made or reset.
bool keepFramesAfterPresent = false;

// Also clears older errors, so that one fault is reported once.
DeviceResult TakeErrors() {
  // glGetError returns one flag per call and several may be set, so it is drained until it reports
  // none.
  bool failed = false;
  while (glGetError() != GL_NO_ERROR) failed = true;
  return failed ? DeviceResult::kInvalidCall : DeviceResult::kOk;
}

}  // namespace

GraphicsDevice::GraphicsDevice(std::shared_ptr<GraphicsContext> context)
    : context_(std::move(context)), samplers_(std::make_unique<GraphicsSamplers>(context_)) {
  // The core profile draws only with a vertex array object bound; this one stays bound for the
  // device's life and holds the attribute pointers set for each draw.
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
}

GraphicsDevice::~GraphicsDevice() {
  // GL silently ignores a zero sync, so a device that was never presented needs no check here.
  glDeleteSync(static_cast<GLsync>(lastFrameDrawn_));
  glDeleteVertexArrays(1, &vertexArray_);
  // Runs while context_ is still held, since members are destroyed only after this body.
  CountFills(false);
}

void GraphicsDevice::CountFills(bool on) {
  // The query's existence is what marks counting as on; BeginFill, EndFill and CountCopiedFill do
  // nothing without it.
  if (on && !fillQuery_) glGenQueries(1, &fillQuery_);
  if (!on && fillQuery_) {
    glDeleteQueries(1, &fillQuery_);
    fillQuery_ = 0;
  }
}

void GraphicsDevice::BeginFill() {
  if (fillQuery_) glBeginQuery(GL_SAMPLES_PASSED, fillQuery_);
}

void GraphicsDevice::EndFill() {
  if (!fillQuery_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint pixels = 0;
  // Reading GL_QUERY_RESULT stalls until the draw has finished, which is why counting is slow; the
  // stage 0 texture and the blend state recorded are those the draw just used.
  glGetQueryObjectuiv(fillQuery_, GL_QUERY_RESULT, &pixels);
  fills_.push_back({bindings_.BoundTexture(0), pixels, states_.IsBlendEnabled()});
}

// A copy passes no samples through the pipeline for the query to count.
void GraphicsDevice::CountCopiedFill(const GraphicsTexture& texture, PixelRect copied) {
  if (!fillQuery_) return;
  if (states_.IsScissorEnabled()) copied = Intersect(copied, states_.GetScissorRect());
  // Example: a 100 by 50 copy cut by the scissor rect to 40 by 50 counts 2000 pixels. The max with
  // 0 keeps a rect with no overlap at 0 rather than wrapping to a huge unsigned product.
  const auto width = static_cast<std::uint64_t>(std::max(0, copied.right - copied.left));
  const auto height = static_cast<std::uint64_t>(std::max(0, copied.bottom - copied.top));
  fills_.push_back({&texture, width * height, false});
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(SDL_Window* window, const PresentParameters& parameters) {
  auto context = GraphicsContext::Create(window);
  if (!context) return nullptr;
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(std::move(context)));
  // A device whose first Reset fails is destroyed along with its context, and the caller gets
  // null.
  if (device->Reset(parameters) != DeviceResult::kOk) return nullptr;
  return device;
}

DeviceResult GraphicsDevice::TestCooperativeLevel() {
  switch (loss_) {
    case Loss::kNone: return DeviceResult::kOk;
    case Loss::kLost:
      // Lost is reported once; then the device waits for its reset.
      loss_ = Loss::kNotReset;
      return DeviceResult::kDeviceLost;
    case Loss::kNotReset: break;
  }
  return DeviceResult::kDeviceNotReset;
}

DeviceResult GraphicsDevice::Reset(const PresentParameters& parameters) {
  // A simulated loss must first be reported by TestCooperativeLevel; until then Reset fails, as a
  // lost Direct3D 9 device does.
  if (loss_ == Loss::kLost) return DeviceResult::kDeviceLost;
  if (parameters.width <= 0 || parameters.height <= 0) return DeviceResult::kInvalidCall;
  // Sizes are checked first, so an invalid call does not use up a simulated failure.
  if (failingResets_ > 0) {
    --failingResets_;
    return DeviceResult::kOutOfVideoMemory;
  }
  // On failure, the previous back buffer, parameters and loss state all stay as they were.
  if (!PlaceBackBuffer(parameters)) return DeviceResult::kOutOfVideoMemory;
  parameters_ = parameters;
  PaceAtInterval();
  loss_ = Loss::kNone;
  inScene_ = false;

  // The order matters: parameters_ and the back buffer must be in place before TargetRect gives
  // the whole target to the viewport and the states' scissor.
  SetRenderTarget(nullptr);
  states_.Reset(TargetRect());
  samplers_->Reset();
  for (int stage = 0; stage < kTextureStages; ++stage) SetTexture(stage, nullptr);
  // With these dropped, every draw fails in PrepareDraw until the renderer sets them again.
  program_.reset();
  layout_.reset();
  stream_.reset();
  indices_.reset();
  stride_ = 0;
  return TakeErrors();
}

void GraphicsDevice::KeepFramesAfterPresent(bool keep) { keepFramesAfterPresent = keep; }

bool GraphicsDevice::PlaceBackBuffer(const PresentParameters& parameters) {
  const int width = parameters.width;
  const int height = parameters.height;
  int windowWidth = 0;
  int windowHeight = 0;
  context_->GetDrawableSize(&windowWidth, &windowHeight);
  // The window's own framebuffer serves only when nothing needs an off-screen one: it has no
  // depth-stencil here, and its pixels are not kept after a swap.
  if (!keepFramesAfterPresent && !parameters.depthStencil && windowWidth == width && windowHeight == height) {
    backBuffer_.reset();
    return true;
  }
  // An off-screen buffer of the same size and depth-stencil is kept as it is, so a Present that
  // changed nothing does not remake it.
  if (backBuffer_ && backBuffer_->GetWidth() == width && backBuffer_->GetHeight() == height &&
      backBuffer_->HasDepthStencil() == parameters.depthStencil) {
    return true;
  }
  auto backBuffer = std::make_unique<GraphicsFramebuffer>(context_, width, height, 0, parameters.depthStencil);
  // An incomplete framebuffer is dropped, and the old back buffer stays.
  if (!backBuffer->IsComplete()) return false;
  backBuffer_ = std::move(backBuffer);
  return true;
}

// A display the window moved to, or a new mode, may refresh at another rate.
void GraphicsDevice::PaceAtInterval() {
  const bool atDisplay = parameters_.interval == PresentInterval::kDisplay;
  context_->SetVerticalSync(atDisplay);
  if (atDisplay) {
    // The pacer takes the rate current at this reset; a 0 for an unknown rate is passed on as it
    // stands.
    pacer_.emplace(context_->GetRefreshRate());
  } else {
    pacer_.reset();
  }
}

void GraphicsDevice::SimulateDeviceLoss(int failingResets) {
  // kLost makes Present fail and Reset refuse until TestCooperativeLevel has reported it once.
  loss_ = Loss::kLost;
  failingResets_ = failingResets;
}

std::shared_ptr<GraphicsBuffer> GraphicsDevice::CreateBuffer(BufferKind kind, std::size_t bytes) {
  // A zero-size buffer is refused with null rather than made.
  if (bytes == 0) return nullptr;
  return std::shared_ptr<GraphicsBuffer>(new GraphicsBuffer(context_, kind, bytes));
}

std::shared_ptr<GraphicsTexture> GraphicsDevice::CreateTexture(int width, int height, int levels,
                                                               TextureFormat format) {
  return GraphicsTexture::Create(context_, width, height, levels, format);
}

std::shared_ptr<GraphicsTexture> GraphicsDevice::CreateRenderTarget(int width, int height) {
  return GraphicsTexture::CreateTarget(context_, width, height);
}

std::shared_ptr<GraphicsProgram> GraphicsDevice::CreateProgram(const std::string& vertexSource,
                                                               const std::string& pixelSource, std::string* errors) {
  return GraphicsProgram::Create(context_, vertexSource, pixelSource, errors);
}

DeviceResult GraphicsDevice::BeginScene() {
  // A nested BeginScene is refused before it would wait, so only a scene that opens waits for the
  // last frame.
  if (inScene_) return DeviceResult::kInvalidCall;
  inScene_ = true;
  WaitForLastFrame();
  return DeviceResult::kOk;
}

DeviceResult GraphicsDevice::EndScene() {
  if (!inScene_) return DeviceResult::kInvalidCall;
  inScene_ = false;
  return DeviceResult::kOk;
}

DeviceResult GraphicsDevice::Present() {
  // Both kLost and kNotReset fail, so nothing is shown until a Reset succeeds.
  if (loss_ != Loss::kNone) return DeviceResult::kDeviceLost;
  // Off-screen drawing reaches the window only through this blit; with the window's own buffer,
  // the swap alone shows the frame.
  if (backBuffer_) ShowBackBuffer();
  context_->Swap();
  // Presented again without a scene between: the bound holds all the same.
  WaitForLastFrame();
  // The fence follows the swap, so it signals once everything up to this frame is drawn; the next
  // BeginScene, or the next Present, waits on it.
  lastFrameDrawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Set only at the display's interval; WaitForNextFrame sleeps until this moment and then clears
  // it.
  if (pacer_) nextFrameAt_ = pacer_->NextFrameAt(ReadCounter());
  // A window resized since, or frames to be kept, may move the back buffer;
  // where one cannot be made, drawing stays where it was.
  PlaceBackBuffer(parameters_);
  // ShowBackBuffer left the window bound for drawing and PlaceBackBuffer may have replaced the
  // buffer, so the target and its viewport are bound again.
  BindTarget();
  return TakeErrors();
}

void GraphicsDevice::WaitForNextFrame() {
  if (nextFrameAt_) SleepUntil(*nextFrameAt_);
  nextFrameAt_.reset();
}

// Nothing else waits for a frame drawn straight into the window, and the
// software rasteriser queues such frames without bound: the picture would lag
// ever further behind the game and each queued frame would hold its memory.
// The next frame is recorded while the last is drawn, but its scene starts
// only once the last is done. The software rasteriser keeps the textures a
// frame drew from, and the blocks it sorted the frame's draws into, until it
// next draws into the same buffer of work, and takes a second buffer for a
// frame that starts while another is still drawing: that one then held a
// level's pictures through the next level and the campaign's peak 6 MiB
// higher. A driver that never signals costs a second a frame, not a hang.
void GraphicsDevice::WaitForLastFrame() {
  // The flush bit sends the fence to the GPU before waiting, so the wait cannot block on a command
  // still queued on the client side.
  constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
  if (!lastFrameDrawn_) return;
  glClientWaitSync(static_cast<GLsync>(lastFrameDrawn_), GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
  // The wait's result is not looked at: after a timeout the sync is still deleted, and the scene
  // goes ahead.
  glDeleteSync(static_cast<GLsync>(lastFrameDrawn_));
  lastFrameDrawn_ = nullptr;
}

void GraphicsDevice::ShowBackBuffer() {
  int width = 0;
  int height = 0;
  context_->GetDrawableSize(&width, &height);
  const int sourceWidth = backBuffer_->GetWidth();
  const int sourceHeight = backBuffer_->GetHeight();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->GetName());
  // Read and draw bindings are set separately, so the window stays bound for drawing until Present
  // calls BindTarget.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit is cut by the scissor test just as a draw is, so the test is turned off for the whole
  // window to be written.
  glDisable(GL_SCISSOR_TEST);
  // The window's rows go bottom up: the back buffer's top row lands at its top.
  const GLenum filter = width == sourceWidth && height == sourceHeight ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT, filter);
}

DeviceResult GraphicsDevice::Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) {
  // Flags must name at least one buffer and nothing other than the three known ones.
  if (flags == 0 || (flags & ~(kClearTarget | kClearDepth | kClearStencil)) != 0) return DeviceResult::kInvalidCall;
  // Direct3D 9 clears only the viewport, so the viewport becomes the scissor box, narrowed by the
  // scissor rect when that test is on.
  PixelRect area{viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
  if (states_.IsScissorEnabled()) area = Intersect(area, states_.GetScissorRect());
  glEnable(GL_SCISSOR_TEST);
  states_.ApplyScissorBox(area);
  // Direct3D clears depth whatever the depth-write state says.
  glDepthMask(GL_TRUE);
  // GL takes red, green, blue and alpha; the packed colour holds alpha in its top byte, with red
  // below it.
  glClearColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24));
  glClearDepth(z);
  glClearStencil(static_cast<GLint>(stencil));
  GLbitfield mask = 0;
  if (flags & kClearTarget) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & kClearStencil) mask |= GL_STENCIL_BUFFER_BIT;
  glClear(mask);
  ++counters_.clears;
  // The scissor test and the depth mask are set back from the render states, so the clear leaves
  // no state of its own behind.
  states_.ApplyScissor();
  states_.ApplyDepth();
  return TakeErrors();
}

std::vector<std::uint32_t> GraphicsDevice::ReadPixels(const PixelRect& rect) const {
  const PixelRect target = TargetRect();
  // The rect must lie wholly inside the target and be non-empty; for example, left 0 with right 0
  // is refused as empty.
  if (rect.left < 0 || rect.top < 0 || rect.right > target.right || rect.bottom > target.bottom ||
      rect.left >= rect.right || rect.top >= rect.bottom) {
    return {};
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int bottomUpRows = BottomUpRows();
  // On a bottom-up target, GL counts from the bottom row: on a 480-row window, rows 10 to 30 start
  // at GL row 480 - 30 = 450. BGRA with 8_8_8_8_REV stores each pixel as one 32-bit 0xAARRGGBB
  // value on any byte order.
  glReadPixels(rect.left, bottomUpRows ? bottomUpRows - rect.bottom : rect.top, width, height, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  if (bottomUpRows) {
    // GL returns the bottom row first, so rows are swapped in pairs from both ends; the middle row
    // of an odd height stays put.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(pixels.begin() + top * width, pixels.begin() + (top + 1) * width,
                       pixels.begin() + bottom * width);
    }
  }
  return pixels;
}

DeviceResult GraphicsDevice::SetRenderTarget(std::shared_ptr<GraphicsTexture> texture) {
  // Only textures made as render targets can be drawn into; null selects the back buffer.
  if (texture && !texture->IsRenderTarget()) return DeviceResult::kInvalidCall;
  target_ = std::move(texture);
  BindTarget();
  const PixelRect whole = TargetRect();
  SetViewport({0, 0, whole.right, whole.bottom, 0.0f, 1.0f});
  states_.SetScissorRect(whole);
  return DeviceResult::kOk;
}

void GraphicsDevice::SetViewport(const Viewport& viewport) {
  // The programs' half pixel follows the viewport's size.
  if (viewport.width != viewport_.width || viewport.height != viewport_.height) ++uniformsVersion_;
  viewport_ = viewport;
  ApplyViewport();
  // The depth range comes from the viewport's minZ and maxZ, as in a Direct3D viewport.
  glDepthRange(viewport.minZ, viewport.maxZ);
}

void GraphicsDevice::ApplyViewport() const {
  const int bottomUpRows = BottomUpRows();
  // Direct3D's y counts from the top, so it is flipped for the window: y 0 with height 100 in a
  // 480-row window gives GL y 380.
  glViewport(viewport_.x, bottomUpRows ? bottomUpRows - viewport_.y - viewport_.height : viewport_.y, viewport_.width,
             viewport_.height);
}

DeviceResult GraphicsDevice::SetTexture(int stage, std::shared_ptr<GraphicsTexture> texture) {
  if (stage < 0 || stage >= kTextureStages) return DeviceResult::kInvalidCall;
  bindings_.BindTexture(stage, texture);
  return DeviceResult::kOk;
}

void GraphicsDevice::ReleaseTexture(const GraphicsTexture& texture) {
  // Stages are matched by address, so every stage that holds this texture is cleared.
  for (int stage = 0; stage < kTextureStages; ++stage)
    if (bindings_.BoundTexture(stage) == &texture) bindings_.BindTexture(stage, nullptr);
}

void GraphicsDevice::SetProgram(std::shared_ptr<GraphicsProgram> program) { program_ = std::move(program); }

DeviceResult GraphicsDevice::SetShaderConstants(ShaderStage stage, int firstRegister, const float* values,
                                                int registers) {
  // The range is checked as a whole: first register 250 with 8 registers is refused, since it
  // would end past 256.
  if (firstRegister < 0 || registers < 0 || firstRegister + registers > kConstantRegisters) {
    return DeviceResult::kInvalidCall;
  }
  RegisterFile& file = stage == ShaderStage::kVertex ? vertexRegisters_ : pixelRegisters_;
  float* registersStart = file[static_cast<std::size_t>(firstRegister)].data();
  const std::size_t bytes = sizeof(float) * 4 * static_cast<std::size_t>(registers);
  // The renderer sends every constant of a program again with each texture
  // change; unchanged, they need not reach the programs again.
  if (registers == 0 || std::memcmp(registersStart, values, bytes) == 0) return DeviceResult::kOk;
  std::memcpy(registersStart, values, bytes);
  // Any change to either file moves the version, so each program sends both files again on its
  // next draw.
  ++uniformsVersion_;
  return DeviceResult::kOk;
}

DeviceResult GraphicsDevice::SetVertexLayout(std::uint32_t fvf) {
  layout_ = VertexLayout::FromFvf(fvf);
  // fvf_ is stored even for a code that is refused, but layout_ is then empty, so draws fail until
  // a valid layout is set.
  fvf_ = fvf;
  return layout_ ? DeviceResult::kOk : DeviceResult::kInvalidCall;
}

DeviceResult GraphicsDevice::SetStreamSource(std::shared_ptr<GraphicsBuffer> vertices, int stride) {
  // A stream must be a vertex buffer with a positive stride; null unsets it, whatever the stride.
  if (vertices && (vertices->GetKind() != BufferKind::kVertex || stride <= 0)) return DeviceResult::kInvalidCall;
  stream_ = std::move(vertices);
  stride_ = stride;
  return DeviceResult::kOk;
}

DeviceResult GraphicsDevice::SetIndices(std::shared_ptr<GraphicsBuffer> indices) {
  // Any kind other than vertex is taken as indices; the index size comes from the buffer itself.
  if (indices && indices->GetKind() == BufferKind::kVertex) return DeviceResult::kInvalidCall;
  indices_ = std::move(indices);
  return DeviceResult::kOk;
}

DeviceResult GraphicsDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitives) {
  if (startVertex < 0 || primitives < 0) return DeviceResult::kInvalidCall;
  const long long count = VertexCount(type, primitives);
  // The range is checked before the zero-primitive early return, so a call that reads out of range
  // fails even when it would draw nothing.
  if (!PrepareDraw(startVertex + count)) return DeviceResult::kInvalidCall;
  if (primitives == 0) return DeviceResult::kOk;
  BeginFill();
  glDrawArrays(Mode(type), startVertex, static_cast<GLsizei>(count));
  EndFill();
  ++counters_.draws;
  return TakeErrors();
}

DeviceResult GraphicsDevice::ReturnTexturesLetGo() {
  // Before any draw there is no program, and nothing held.
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  // GL_CURRENT_PROGRAM is zero only until a draw has first used a program.
  if (program == 0) return DeviceResult::kOk;
  // Rasteriser discard keeps the single point from touching any pixel, while the draw still makes
  // the driver set the sampled textures anew.
  glEnable(GL_RASTERIZER_DISCARD);
  glDrawArrays(GL_POINTS, 0, 1);
  glDisable(GL_RASTERIZER_DISCARD);
  return TakeErrors();
}

DeviceResult GraphicsDevice::DrawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertices,
                                                  int startIndex, int primitives) {
  if (!indices_ || indices_->IsLocked() || minVertex < 0 || vertices <= 0 || startIndex < 0 || primitives < 0 ||
      baseVertex + minVertex < 0) {
    return DeviceResult::kInvalidCall;
  }
  const long long count = VertexCount(type, primitives);
  const int indexSize = indices_->GetIndexSize();
  // The indices read must fit in the buffer: with 2-byte indices, startIndex 10 and 4 triangles as
  // a list, bytes 20 up to 44 must lie within its size.
  if ((startIndex + count) * indexSize > static_cast<long long>(indices_->GetSize())) return DeviceResult::kInvalidCall;
  // Checked against the vertices the indices may reach, from baseVertex + minVertex up to
  // baseVertex + minVertex + vertices.
  if (!PrepareDraw(static_cast<long long>(baseVertex) + minVertex + vertices)) return DeviceResult::kInvalidCall;
  if (primitives == 0) return DeviceResult::kOk;
  bindings_.BindIndices(indices_);
  // Indices are uploaded only after a change, and only after BindIndices, so the upload goes into
  // this buffer through the element binding.
  if (indices_->HasChanged()) indices_->Upload(GL_ELEMENT_ARRAY_BUFFER, counters_);
  // The buffer's base plus the first index's byte offset is passed as a pointer, which is how GL
  // takes offsets into a bound element buffer.
  const auto offset =
      indices_->GetBase() + static_cast<std::uintptr_t>(startIndex) * static_cast<std::uintptr_t>(indexSize);
  BeginFill();
  // The range given to GL leaves out baseVertex, which GL adds to each index value after the range
  // applies.
  glDrawRangeElementsBaseVertex(Mode(type), static_cast<GLuint>(minVertex),
                                static_cast<GLuint>(minVertex + vertices - 1), static_cast<GLsizei>(count),
                                indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(offset), baseVertex);
  EndFill();
  ++counters_.draws;
  return TakeErrors();
}

// The software rasteriser fills even an unblended, point-sampled quad a texel
// at a time; a copy between framebuffers moves whole rows.
DeviceResult GraphicsDevice::CopyTexture(GraphicsTexture& texture, const PixelRect& from, int toX, int toY) {
  if (from.left < 0 || from.top < 0 || from.right > texture.GetWidth() || from.bottom > texture.GetHeight() ||
      from.left >= from.right || from.top >= from.bottom) {
    return DeviceResult::kInvalidCall;
  }
  const GraphicsFramebuffer* source = texture.ReadFramebuffer();
  // A texture with no framebuffer to read from, which the header says a compressed one has, is
  // refused.
  if (!source) return DeviceResult::kInvalidCall;
  const PixelRect viewport{viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
  // The destination is cut to the viewport and the target. For a copy at toX -10, the first 10
  // columns fall off, and sourceLeft moves right by the same 10.
  const PixelRect to = Intersect({toX, toY, toX + from.right - from.left, toY + from.bottom - from.top},
                                 Intersect(viewport, TargetRect()));
  // A copy that lands wholly outside draws nothing and still succeeds.
  if (to.left >= to.right || to.top >= to.bottom) return DeviceResult::kOk;
  const int sourceLeft = from.left + to.left - toX;
  const int sourceTop = from.top + to.top - toY;
  const int width = to.right - to.left;
  const int height = to.bottom - to.top;
  // The scissor test, as the device's states left it, cuts a copy as it cuts
  // a draw; the viewport does not, hence the cut above.
  // The window's rows go bottom up: the copy's top row lands where its top is.
  const int bottomUpRows = BottomUpRows();
  // Flipping reverses the order of the destination's y pair, so the blit mirrors vertically and
  // the source's first row lands at the window's top.
  const int top = bottomUpRows ? bottomUpRows - to.top : to.top;
  const int bottom = bottomUpRows ? bottomUpRows - to.bottom : to.bottom;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->GetName());
  glBlitFramebuffer(sourceLeft, sourceTop, sourceLeft + width, sourceTop + height, to.left, top, to.right, bottom,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Only the read binding was changed; BindTarget binds both read and draw back to the target.
  BindTarget();
  CountCopiedFill(texture, to);
  return TakeErrors();
}

PixelRect GraphicsDevice::TargetRect() const {
  // A render target's size comes from its own framebuffer, and the back buffer's from the present
  // parameters.
  if (target_) return {0, 0, target_->target_->GetWidth(), target_->target_->GetHeight()};
  return {0, 0, parameters_.width, parameters_.height};
}

// Only the window's own framebuffer counts rows from the bottom; render targets and the off-screen
// back buffer keep Direct3D's top-first order.
int GraphicsDevice::BottomUpRows() const { return target_ || backBuffer_ ? 0 : parameters_.height; }

// Rects given to GL, the front face and the programs' mirror follow the
// target's row order.
void GraphicsDevice::BindTarget() {
  const GraphicsFramebuffer* framebuffer = target_ ? target_->target_.get() : backBuffer_.get();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer ? framebuffer->GetName() : 0);
  const int bottomUpRows = BottomUpRows();
  states_.SetBottomUpRows(bottomUpRows);
  ApplyViewport();
  // The mirror sign in the position fixup depends on this, so a change makes every program upload
  // its uniforms again.
  if (bottomUpRows != boundBottomUpRows_) {
    boundBottomUpRows_ = bottomUpRows;
    ++uniformsVersion_;
  }
}

bool GraphicsDevice::PrepareDraw(long long vertexEnd) {
  // Nothing is bound for a draw that cannot go ahead: a missing program, layout or stream, a
  // locked stream, or a stride shorter than one vertex each refuse it.
  if (!program_ || !layout_ || !stream_ || stream_->IsLocked() || stride_ < layout_->GetSize()) return false;
  // The last vertex read must end within the stream: 4 vertices of stride 24 and size 20 need (4 -
  // 1) * 24 + 20 = 92 bytes.
  if (vertexEnd > 0 && (vertexEnd - 1) * stride_ + layout_->GetSize() > static_cast<long long>(stream_->GetSize())) {
    return false;
  }
  bindings_.UseProgram(program_);
  UploadUniforms();
  // Vertex data is bound and uploaded only after a change.
  if (stream_->HasChanged()) {
    bindings_.BindVertices(stream_);
    stream_->Upload(GL_ARRAY_BUFFER, counters_);
  }
  // Attributes are handed to the bindings on every draw, since the stream, layout or stride may
  // each have changed since the last one.
  bindings_.PointAttributes(stream_, fvf_, *layout_, stride_);
  return true;
}

void GraphicsDevice::UploadUniforms() {
  GraphicsProgram& program = *program_;
  // The version is compared per program, so switching to a program that already holds the current
  // values uploads nothing.
  if (program.uniformsVersion_ == uniformsVersion_) return;
  const auto upload = [](const GraphicsProgram::Constants& constants, const RegisterFile& file) {
    // A negative location means the program declares no constants for that stage.
    if (constants.location < 0) return;
    // Starts at register 0 and sends at most 256 registers, however many the program declares.
    glUniform4fv(constants.location, std::min(constants.registers, kConstantRegisters), file[0].data());
  };
  upload(program.vertexConstants_, vertexRegisters_);
  upload(program.pixelConstants_, pixelRegisters_);
  // x and y are one over the viewport's width and height, the scale of the programs' half-pixel
  // shift; z is -1 on the bottom-up window, so programs mirror their y.
  glUniform3f(program.positionFixupLocation_, 1.0f / static_cast<float>(viewport_.width),
              1.0f / static_cast<float>(viewport_.height), boundBottomUpRows_ ? -1.0f : 1.0f);
  program.uniformsVersion_ = uniformsVersion_;
  ++counters_.uniformUploads;
}

}  // namespace platform
