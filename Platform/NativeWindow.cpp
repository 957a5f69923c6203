#include "Platform/NativeWindow.h"

#include <SDL.h>

#include "Platform/DisplayWatch.h"
#include "Platform/FrameWatch.h"
#include "Platform/LoadedLibraries.h"
#include "Platform/MessageQueue.h"
#include "Platform/Video.h"
#include "Platform/WindowManager.h"

namespace platform {

NativeWindow::~NativeWindow() { Destroy(); }

bool NativeWindow::Create(const std::string& title, int x, int y, int width, int height, bool windowed) {
  if (window_ || !EnsureVideo()) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own buffers serve as the graphics device's back buffer when
  // no depth or stencil is asked for: without them, the software rasteriser
  // fills simple draws on its fast path. A device that asks draws off-screen.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Made hidden: who is there to grant full screen is asked through it.
  window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  KeepLoadedLibraries();
  WatchDisplaySize(window_);
  WatchFraming(window_);
  if (!windowed) EnterFullScreen(x, y, width, height);
  SDL_ShowWindow(window_);
  return true;
}

void NativeWindow::Close() {
  if (!IsOpen()) return;
  closed_ = true;
  ForgetWindow(GetId());
  ForgetFraming(window_);
  SDL_HideWindow(window_);
}

void NativeWindow::Destroy() {
  if (!window_) return;
  if (!closed_) ForgetWindow(GetId());
  ForgetFraming(window_);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  closed_ = false;
}

WindowId NativeWindow::GetId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void NativeWindow::GetClientSize(int* width, int* height) const {
  *width = *height = 0;
  if (window_) SDL_GetWindowSize(window_, width, height);
}

std::optional<WindowFrame> NativeWindow::GetDrawnFrame() const { return DrawnWindowFrame(window_); }

bool NativeWindow::IsBeingFramedAnew() const { return window_ && platform::IsBeingFramedAnew(GetId()); }

void NativeWindow::SetMode(int x, int y, int width, int height, bool windowed) {
  if (!window_) return;
  if (windowed) {
    // Whichever window manager holds the window full screen now lets it go.
    if (IsWindowManaged(window_)) AskForFullScreen(window_, false);
    fullScreenAsked_ = false;
    fullScreen_ = false;
    SetBounds(x, y, width, height);
  } else {
    EnterFullScreen(x, y, width, height);
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

// The window covers the display first, which is all of full screen where no
// window manager runs: a window has no frame then, and nobody would answer
// the request. A window manager then takes it over and holds it full screen
// on the monitor, even when the display changes its size. SDL's own full
// screen is not used: it takes the window for the size the display had when
// video started.
void NativeWindow::EnterFullScreen(int x, int y, int width, int height) {
  fullScreen_ = true;
  SDL_SetWindowPosition(window_, x, y);
  SDL_SetWindowSize(window_, width, height);
  if (!IsWindowManaged(window_)) return;
  AskForFullScreen(window_, true);
  fullScreenAsked_ = true;
}

// SDL keeps the frame the window manager last said it draws, so looking
// costs no trip to the X server.
bool NativeWindow::HoldFullScreen() {
  if (!window_) return false;
  WindowFrame frame;
  const bool framed = SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
                      frame != WindowFrame{};
  if (!framed) {
    fullScreenAsked_ = false;
    return false;
  }
  if (fullScreenAsked_) return false;
  AskForFullScreen(window_, true);
  fullScreenAsked_ = true;
  // The window manager that came gave the keyboard to none.
  SDL_RaiseWindow(window_);
  return true;
}

// SDL places the client area, taking off the frame it last heard of; a
// window manager then puts the frame where it was asked to put the window.
// Adding what SDL takes off puts the frame at x, y, whatever SDL has heard:
// before the window manager speaks, and just after full screen, that is
// nothing.
void NativeWindow::SetBounds(int x, int y, int width, int height) {
  if (!window_ || fullScreen_) return;
  SDL_SetWindowSize(window_, width, height);
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  SDL_SetWindowPosition(window_, x + left, y + top);
  FramingPlaced(GetId());
}

void NativeWindow::Show() {
  if (window_) SDL_ShowWindow(window_);
}

void NativeWindow::Hide() {
  if (window_) SDL_HideWindow(window_);
}

void NativeWindow::Restore() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void NativeWindow::TakeFocusIfUnmanaged() {
  if (window_ && !IsWindowManaged(window_)) SDL_SetWindowInputFocus(window_);
}

}  // namespace platform
