#pragma once

#include <optional>
#include <string>
#include <utility>

#include "Core/App/Task.h"
#include "Core/Base/WString.h"
#include "Platform/Message.h"
#include "Platform/NativeWindow.h"
#include "Platform/SingleInstance.h"
#include "Platform/WindowFrame.h"

namespace input {
class InputWin32;
}

namespace app {

struct WindowPosition {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPosition&) const = default;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The program's one window, as a task: its update hands the window's messages
// to the message handler, which turns close, activation and Alt+Enter into
// flags and passes mouse and keyboard on to the input.
class WindowWin32 : public base::Task, public platform::MessageHandler {
 public:
  WindowWin32(input::InputWin32* input, bool autoDelete, bool autoFinish, bool keepsParentAlive);
  ~WindowWin32() override;

  virtual bool CanClose();
  virtual void OnActivate();
  virtual void OnDeactivate();
  virtual void OnCreate();

  // A second copy of the program finds the first one's lock, calls its window
  // to the front and finishes the application instead of making a window.
  // Fails when the window could not be made.
  QLResultEnum Create(WindowPosition position, WindowSize windowSize, WindowSize clientSize, bool windowed,
                      const base::WString& title);
  // Takes the lock before anything of this copy touches the files the
  // running copy uses. False when another copy runs: that is logged, the
  // other copy is asked to come to the front and the application finishes
  // with a failure code. A lock that cannot be taken at all is logged and the
  // program runs without it.
  bool ClaimInstance();
  QLResultEnum SwitchWindowMode(WindowSize windowSize, bool windowed);
  QLResultEnum SetWindowedSize(WindowSize windowSize);
  // The place the layout gives the window, taken by a window that has no
  // place of its own: one that has only been full screen, or that stands
  // where the layout last put it. A window the player moved keeps its place.
  void OfferWindowedPosition(WindowPosition position);
  // A place of the window's own that stands off the screen, moved onto it.
  void MoveOntoScreen(WindowPosition position) { position_ = position; }
  // The displays changed (one came or went, or the screen took another
  // size); the framework reads and clears it.
  bool TakeDisplayChange() { return std::exchange(displayChanged_, false); }
  // The window manager's work area changed (a panel came or went, or the
  // window manager took in a display's new size); the framework reads and
  // clears it.
  bool TakeWorkAreaChange() { return std::exchange(workAreaChanged_, false); }
  // A window manager framed the window differently from what it was laid
  // out with, or framed it anew after the one that framed it ended; the
  // framework reads and clears it.
  bool TakeFrameChange() { return std::exchange(frameChanged_, false); }
  // The client area with the frame the window manager draws round it.
  WindowSize GetWindowSizeForClient(WindowSize clientSize) const;

  QLResultEnum OnUpdate(float dt) override;
  // Only asks for the close: the native window goes at the next update.
  void OnFinish() override;
  void HandleMessage(const platform::Message& message) override;

  // The lock file that keeps a second copy of the program out; none when empty.
  void SetInstanceLockPath(std::string path) { instanceLockPath_ = std::move(path); }

  platform::NativeWindow& GetNativeWindow() { return native_; }
  bool IsCreated() const { return created_; }
  bool IsActive() const { return active_; }
  bool IsMinimized() const { return minimized_; }
  bool IsWindowed() const { return windowed_; }
  bool IsMouseInside() const { return mouseInside_; }
  WindowPosition GetPosition() const { return position_; }
  WindowSize GetWindowSize() const { return windowSize_; }
  WindowSize GetClientSize() const { return clientSize_; }
  // Alt+Enter was pressed; the framework reads and clears it.
  bool IsModeSwitchRequested() const { return modeSwitchRequested_; }
  void ClearModeSwitchRequest() { modeSwitchRequested_ = false; }

 private:
  // Asked of the window manager once, when a window is first laid out, and
  // taken again from the frame it draws round the window.
  const platform::WindowFrame& Frame() const;
  // A window manager that started after the window was laid out, or that did
  // not answer in time, frames it only once it is mapped.
  void NoticeDrawnFrame();
  void HandleFramedAnew();
  bool HasOwnPlace() const { return laidOut_ && position_ != *laidOut_; }
  void HandleMove(const platform::Message& message);
  WindowSize ClientSizeFor(WindowSize windowSize) const;
  // The client area's place for the window's place, in the frame known now.
  WindowPosition ClientPlace() const;
  void UpdateActivity();
  void HandleKeyDown(const platform::Message& message);
  void Destroy();

  platform::NativeWindow native_;
  platform::SingleInstance instance_;
  std::string instanceLockPath_;
  bool instanceUnavailable_ = false;
  base::WString title_;
  bool created_ = false;
  bool activated_ = true;
  bool altHeld_ = false;
  bool minimized_ = false;
  bool active_ = true;
  bool windowed_ = true;
  WindowPosition position_;
  // Where the layout last put the window; none while it has only been full
  // screen.
  std::optional<WindowPosition> laidOut_;
  // Where the client area was put or last said to be, windowed.
  WindowPosition client_;
  WindowSize windowSize_{800, 600};
  WindowSize clientSize_{800, 600};
  mutable std::optional<platform::WindowFrame> frame_;
  bool frameChanged_ = false;
  bool displayChanged_ = false;
  bool workAreaChanged_ = false;
  bool closeRequested_ = false;
  bool destroyed_ = false;
  bool modeSwitchRequested_ = false;
  bool mouseInside_ = false;
  input::InputWin32* input_;
};

}  // namespace app
