#pragma once

#include <optional>
#include <string>

#include "Platform/Message.h"
#include "Platform/WindowFrame.h"

struct SDL_Window;

namespace platform {

// The one top-level window, made for an OpenGL 3.3 core context. Windowed it
// has a caption and cannot be resized; full screen it covers its display.
class NativeWindow {
 public:
  NativeWindow() = default;
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // Windowed, x and y place the window's frame, and width and height are its
  // client area's; full screen they are the display's, which it covers.
  bool Create(const std::string& title, int x, int y, int width, int height, bool windowed);
  void Destroy();
  bool IsCreated() const { return window_ != nullptr; }
  // Hides the window and stops its messages. The window itself stays until
  // Destroy, because a graphics device may still draw on its surface while it
  // releases what it holds.
  void Close();
  bool IsOpen() const { return window_ != nullptr && !closed_; }
  WindowId GetId() const;
  SDL_Window* GetHandle() const { return window_; }

  // The client area's size now, which the window system may have changed
  // since it was set; 0 x 0 without a window.
  void GetClientSize(int* width, int* height) const;
  // The frame the window manager draws round the window now; none while it
  // draws none.
  std::optional<WindowFrame> GetDrawnFrame() const;
  // From the end of the window manager that framed the window until the
  // window is placed in the frame of the next; see FrameWatch.h.
  bool IsBeingFramedAnew() const;

  // Places and sizes as Create does.
  void SetMode(int x, int y, int width, int height, bool windowed);
  // Places and sizes a window; a full-screen one is placed as it leaves full
  // screen: a window manager holding it full screen would take the place
  // for the one to go back to. A window framed anew is placed in its frame.
  void SetBounds(int x, int y, int width, int height);
  void Show();
  void Hide();
  // Brings a minimised window back and in front.
  void Restore();
  // Takes the keyboard focus where no window manager hands it out: on an X
  // server with none, a window mapped again gets it from nobody.
  void TakeFocusIfUnmanaged();
  // For a full-screen window, at every pass: a window manager that came, or
  // came back, after the window went full screen frames it as an ordinary
  // window, cut off by the display's edges and without the keyboard. It is
  // asked for full screen as the window managers' convention has it, once
  // each time it frames the window so. Whether it was asked now.
  bool HoldFullScreen();

 private:
  void EnterFullScreen(int x, int y, int width, int height);

  SDL_Window* window_ = nullptr;
  bool closed_ = false;
  // Full screen was asked of the window manager, which has drawn no frame
  // round the window since.
  bool fullScreenAsked_ = false;
  bool fullScreen_ = false;
};

}  // namespace platform
