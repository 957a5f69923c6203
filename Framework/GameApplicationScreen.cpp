#include "Core/Base/LogMessage.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Framework/ScreenModeListeners.h"

namespace framework {

// The monitors and their work areas are read at every layout and fit check:
// a panel may have come or gone, or a monitor been added, since the start.
ScreenEnvironment GameApplication::GetScreenEnvironment() const {
  app::MonitorList monitors;
  monitors.Enumerate();
  // Without any monitor reported the screen is taken to be just large enough
  // for the widest design window. Its frame is asked of the window manager
  // only then, or when a window is laid out.
  app::MonitorInfo fallback;
  if (monitors.GetCount() == 0) {
    const app::WindowSize widest =
        window_->GetWindowSizeForClient({static_cast<int>(design_.maxWidth), static_cast<int>(design_.height)});
    fallback.width = fallback.workWidth = widest.width;
    fallback.height = fallback.workHeight = widest.height;
  }
  std::vector<app::MonitorInfo> all;
  for (int i = 0; i < monitors.GetCount(); ++i) all.push_back(*monitors.Get(i));
  return {ChooseMonitor(monitors, fallback),
          [this](app::WindowSize client) { return window_->GetWindowSizeForClient(client); },
          [this](float width, float height, math::Matrix4* out) {
            return render_->MakeOrthoProjection(width, height, out);
          },
          std::move(all)};
}

QLResultEnum GameApplication::ComputeScreenLayout(bool windowed, ScreenSettings* settings) {
  return framework::ComputeScreenLayout(design_, GetScreenEnvironment(), windowed, settings, &layout_);
}

bool GameApplication::WindowExceedsScreen() const {
  const app::MonitorInfo monitor = GetScreenEnvironment().monitor;
  const app::WindowSize window =
      window_->GetWindowSizeForClient({static_cast<int>(design_.maxWidth), static_cast<int>(design_.height)});
  return window.width > monitor.workWidth || window.height > monitor.workHeight;
}

QLResultEnum GameApplication::MakeOffscreenTarget(const ScreenSettings& settings) {
  if (!settings.useTarget) return QL_OK;
  if (const QLResultEnum result = render_->CreateRenderTarget(
          static_cast<int>(settings.targetWidth), static_cast<int>(settings.targetHeight), &offscreenTarget_, false);
      result != QL_OK) {
    return result;
  }
  offscreenTarget_->SetProjection(settings.targetProjection);
  offscreenTarget_->SetMapping(settings.targetScaleX, settings.targetScaleY, settings.targetOffsetX,
                               settings.targetOffsetY);
  return QL_OK;
}

QLResultEnum GameApplication::DrawBorders(render::Graphics* graphics) {
  graphics->SetColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
  for (const auto& border : layout_.borders) graphics->FillRect({border[0], border[1], border[2], border[3]});
  return QL_OK;
}

// The mode switched to is the one the player chose: the one the game returns
// to once the display leaves room for it again.
QLResultEnum GameApplication::SwitchScreenMode() {
  const bool wasWindowed = window_->IsWindowed();
  const QLResultEnum result = LayOutScreen(!wasWindowed, true);
  if (window_->IsWindowed() != wasWindowed) windowed_ = window_->IsWindowed();
  return result;
}

// The window manager framed the window only once it was mapped, or framed
// it anew after the one before ended: the window is laid out again with that
// frame, as the start would have laid it out, centred in the work area
// unless the player has placed it, or full screen where the framed window
// does not fit. The player's choice of a window stays in the profile.
QLResultEnum GameApplication::FitWindowToFrame() {
  if (!window_->IsWindowed()) return QL_OK;
  return LayOutScreen(true, false);
}

// A display that took another size, or a monitor that came or went, is laid
// out on as the start would lay it out for the mode the player chose: full
// screen where the window does not fit, and the window again once it fits.
QLResultEnum GameApplication::FollowDisplay() {
  const app::MonitorInfo monitor = GetScreenEnvironment().monitor;
  QL_LOG(u"The display is %dx%d now: the screen is laid out again\n").AddArg(monitor.width).AddArg(monitor.height);
  return LayOutScreen(windowed_, false);
}

// A game full screen only because the window the player chose did not fit
// is laid out again once the work area leaves room for the window: a window
// manager may take in a display's new size well after the screen took it,
// and a display laid out for in between was measured by the old work area.
// Nothing else moves for a work area that changed.
QLResultEnum GameApplication::FollowWorkArea() {
  if (!windowed_ || window_->IsWindowed() || WindowExceedsScreen()) return QL_OK;
  return FollowDisplay();
}

// Lays the screen out for the mode asked, on the monitors as they are now,
// and puts the window and the renderer in it. A window that does not fit is
// refused, when asked, to a full-screen game, whose mode stays; otherwise
// the game goes full screen instead, as it starts. A window that has no
// place of its own yet, because it has only been full screen or the player
// never moved it, is centred in the work area as it is now; one the player
// placed stays there while it stands on the screen.
QLResultEnum GameApplication::LayOutScreen(bool windowed, bool refuseUnfit) {
  const bool wasWindowed = window_->IsWindowed();
  ScreenSettings settings;
  if (const QLResultEnum result = ComputeScreenLayout(windowed, &settings); result != QL_OK) return result;
  if (settings.didNotFit) {
    if (refuseUnfit && !wasWindowed) return QL_OK;
    QL_LOG(u"The window does not fit the screen with its frame: the game goes full screen\n");
  }
  offscreenTarget_.reset();

  QL_LOG(u"mRender->PrepareSwitchScreenMode()\n");
  if (const QLResultEnum result = render_->PrepareSwitchScreenMode(); result != QL_OK) return result;
  if (!settings.renderParam.windowed) {
    QL_LOG(u"SwitchWindowMode(false)\n");
    if (const QLResultEnum result = window_->SwitchWindowMode(settings.windowSize, false); result != QL_OK) {
      return result;
    }
    QL_LOG(u"mRender->SwitchScreenMode()\n");
    if (const QLResultEnum result = render_->SwitchScreenMode(settings.renderParam); result != QL_OK) return result;
  } else {
    window_->OfferWindowedPosition(settings.position);
    KeepWindowOnScreen(GetScreenEnvironment(), settings.windowSize);
    QL_LOG(u"mWindow->SetWindowedSize()\n");
    if (const QLResultEnum result = window_->SetWindowedSize(settings.windowSize); result != QL_OK) return result;
    QL_LOG(u"mRender->SwitchScreenMode()\n");
    if (const QLResultEnum result = render_->SwitchScreenMode(settings.renderParam); result != QL_OK) return result;
    QL_LOG(u"SwitchWindowMode(true)\n");
    if (const QLResultEnum result = window_->SwitchWindowMode(settings.windowSize, true); result != QL_OK)
      return result;
  }
  if (const QLResultEnum result = MakeOffscreenTarget(settings); result != QL_OK) return result;
  if (window_->IsWindowed() != wasWindowed) ScreenModeListeners::Broadcast(window_->IsWindowed());
  return QL_OK;
}

void GameApplication::KeepWindowOnScreen(const ScreenEnvironment& environment, app::WindowSize window) {
  const app::WindowPosition place = window_->GetPosition();
  const app::WindowPosition kept = KeepOnScreen(place, window, environment);
  if (kept == place) return;
  QL_LOG(u"The window's place %d,%d stands off the screen: it is moved to %d,%d\n")
      .AddArg(place.x)
      .AddArg(place.y)
      .AddArg(kept.x)
      .AddArg(kept.y);
  window_->MoveOntoScreen(kept);
}

}  // namespace framework
