#include <chrono>
#include <thread>

#include "Core/Base/LogMessage.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameApplication.h"

namespace framework {

namespace {

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// While nothing is shown, no frame holds the loop to the display's rate:
// it waits a frame of its own, so that the window's messages are still
// handled at that pace and the processor rests.
constexpr auto kUnshownFrame = std::chrono::milliseconds(16);

}  // namespace

QLResultEnum GameApplication::Tick(float dt) {
  // A lost device, a minimised window or an inactive full screen: the game
  // stands still until it can be seen again.
  if (!render_->IsReadyToRender()) {
    std::this_thread::sleep_for(kUnshownFrame);
    return QL_OK;
  }
  if (const QLResultEnum result = input_->Update(); result != QL_OK) return result;
  if (const QLResultEnum result = Update(dt); result != QL_OK) return result;
  if (const QLResultEnum result = frameManager_->Update(dt); result != QL_OK) return result;
  DeleteAll();
  if (++framesSinceDraw_ < framesPerDraw_) return QL_OK;
  framesSinceDraw_ = 0;

  if (const QLResultEnum result = render_->BeginScene(); result != QL_OK) {
    render_->DiscardScene();
    return result;
  }
  const QLResultEnum result = DrawFrame();
  // Whatever was recorded of a failed frame is dropped, so the next one can
  // begin afresh.
  if (result != QL_OK) {
    render_->DiscardScene();
    return result;
  }
  OnFrameShown();
  render_->WaitForNextFrame();
  return QL_OK;
}

void GameApplication::OnFrameShown() {
  if (frameShown_) return;
  frameShown_ = true;
  QL_LOG(u"The first frame is on screen\n");
}

QLResultEnum GameApplication::DrawFrame() {
  {
    render::Graphics screen(*render_);
    // The target's picture and the borders cover the window between them:
    // only a frame drawn straight onto the window clears it.
    if (offscreenTarget_) {
      {
        render::Graphics target(*offscreenTarget_);
        if (const QLResultEnum result = target.Clear(render::kClearColor, kBlack, 1.0f, 0); result != QL_OK) {
          return result;
        }
        if (const QLResultEnum result = frameManager_->Draw(&target); result != QL_OK) return result;
      }
      math::Transform2D placement;
      placement.Scale(layout_.targetScaleX, layout_.targetScaleY);
      placement.Translate(layout_.targetCentreX, layout_.targetCentreY);
      // The target is opaque and covers the window: blending it would read
      // every pixel of the window only to throw it away.
      if (const QLResultEnum result = screen.SetBlendMode(render::kBlendOpaque); result != QL_OK) return result;
      auto picture = screen.DrawImage(offscreenTarget_.get());
      picture->anchorX = render::kAnchorCenter;
      picture->anchorY = render::kAnchorMiddle;
      picture.Transform2D(placement);
    } else {
      if (const QLResultEnum result = screen.Clear(render::kClearColor, kBlack, 1.0f, 0); result != QL_OK) {
        return result;
      }
      if (const QLResultEnum result = frameManager_->Draw(&screen); result != QL_OK) return result;
    }
    if (layout_.drawBorders) {
      if (const QLResultEnum result = DrawBorders(&screen); result != QL_OK) return result;
    }
  }
  if (const QLResultEnum result = render_->EndScene(); result != QL_OK) return result;
  if (const QLResultEnum result = render_->Present(); result != QL_OK) return result;
  return render_->ExecuteCommands();
}

}  // namespace framework
