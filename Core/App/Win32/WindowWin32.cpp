#include "Core/App/Win32/WindowWin32.h"

#include "Core/App/Application.h"
#include "Core/App/CriticalSection.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Utf.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Platform/KeyboardState.h"
#include "Platform/MessageQueue.h"

namespace app {

namespace {

input::Point PointOf(const platform::Message& message) {
  return {static_cast<float>(message.x), static_cast<float>(message.y)};
}

}  // namespace

WindowWin32::WindowWin32(input::InputWin32* input, bool autoDelete, bool autoFinish, bool keepsParentAlive)
    : base::Task(autoDelete, autoFinish, keepsParentAlive, true), input_(input) {}

WindowWin32::~WindowWin32() { Destroy(); }

bool WindowWin32::CanClose() { return true; }

void WindowWin32::OnActivate() {}

void WindowWin32::OnDeactivate() {}

void WindowWin32::OnCreate() {}

QLResultEnum WindowWin32::Create(WindowPosition position, WindowSize windowSize, WindowSize clientSize, bool windowed,
                                 const base::WString& title) {
  title_ = title;
  if (!ClaimInstance()) return QL_OK;

  position_ = position;
  if (windowed) laidOut_ = position;
  windowSize_ = windowSize;
  clientSize_ = clientSize;
  windowed_ = windowed;
  {
    // Messages sent while the window is being made must reach this object.
    ScopedLock guard(&WindowCreationLock);
    if (!native_.Create(base::Utf8FromWideLenient(title_), position.x, position.y, clientSize.width, clientSize.height,
                        windowed))
      return QL_FAIL;
    platform::SetMessageHandler(native_.GetId(), this);
  }
  if (windowed) client_ = ClientPlace();
  created_ = true;
  OnCreate();
  return QL_OK;
}

bool WindowWin32::ClaimInstance() {
  if (instanceLockPath_.empty() || instance_.IsHeld() || instanceUnavailable_) return true;
  switch (instance_.Acquire(instanceLockPath_)) {
    case platform::SingleInstance::Claim::kAcquired: return true;
    case platform::SingleInstance::Claim::kUnavailable:
      instanceUnavailable_ = true;
      QL_LOG(u"The instance lock '%s' cannot be taken: other copies of the program are not kept out\n")
          .AddArg(base::WideFromUtf8Lenient(instanceLockPath_));
      return true;
    case platform::SingleInstance::Claim::kHeldByAnother: break;
  }
  QL_LOG(u"Another copy of the program is running (it holds '%s'); it is called to the front and this one ends\n")
      .AddArg(base::WideFromUtf8Lenient(instanceLockPath_));
  platform::SingleInstance::AskHolderToRestore(instanceLockPath_);
  Application* application = Application::Instance();
  application->SetAlreadyRunning();
  application->SetExitCode(1);
  application->Finish();
  return false;
}

QLResultEnum WindowWin32::SwitchWindowMode(WindowSize windowSize, bool windowed) {
  if (windowSize == windowSize_ && windowed == windowed_) return QL_OK;
  windowSize_ = windowSize;
  windowed_ = windowed;
  // Full screen has no frame.
  clientSize_ = windowed ? ClientSizeFor(windowSize) : windowSize;
  native_.SetMode(position_.x, position_.y, clientSize_.width, clientSize_.height, windowed);
  if (windowed) client_ = ClientPlace();
  return QL_OK;
}

QLResultEnum WindowWin32::SetWindowedSize(WindowSize windowSize) {
  windowSize_ = windowSize;
  const WindowSize client = ClientSizeFor(windowSize);
  native_.SetBounds(position_.x, position_.y, client.width, client.height);
  client_ = ClientPlace();
  return QL_OK;
}

void WindowWin32::OfferWindowedPosition(WindowPosition position) {
  if (HasOwnPlace()) return;
  position_ = position;
  laidOut_ = position;
}

WindowSize WindowWin32::GetWindowSizeForClient(WindowSize clientSize) const {
  const platform::WindowFrame& frame = Frame();
  return {clientSize.width + frame.left + frame.right, clientSize.height + frame.top + frame.bottom};
}

WindowPosition WindowWin32::ClientPlace() const {
  const platform::WindowFrame& frame = Frame();
  return {position_.x + frame.left, position_.y + frame.top};
}

WindowSize WindowWin32::ClientSizeFor(WindowSize windowSize) const {
  const platform::WindowFrame& frame = Frame();
  return {windowSize.width - frame.left - frame.right, windowSize.height - frame.top - frame.bottom};
}

const platform::WindowFrame& WindowWin32::Frame() const {
  if (frame_) return *frame_;
  frame_ = platform::EstimateWindowFrame(clientSize_.width, clientSize_.height);
  if (!frame_) {
    QL_LOG(u"The window manager does not say what frame it would draw: windows are laid out without one\n");
    frame_.emplace();
  }
  return *frame_;
}

QLResultEnum WindowWin32::OnUpdate(float) {
  if (!created_ || (IsFinished() && IsChildless())) return QL_OK;
  if (closeRequested_ && !destroyed_) Destroy();
  if (instance_.TakeRestoreRequest()) native_.Restore();
  if (destroyed_) return QL_OK;
  // Every message that came by the pass's start is handled before its frame,
  // so that the frame a click is seen in answers it: one message a pass, at
  // the display's rate, left a click's press and release a frame or two
  // behind a move. What comes meanwhile waits for the next pass.
  for (std::size_t pending = platform::PendingMessages(native_.GetId()); pending > 0; --pending) {
    const auto message = platform::PopMessage(native_.GetId());
    if (!message) break;
    HandleMessage(*message);
  }
  if (windowed_ && !minimized_ && !native_.IsBeingFramedAnew()) NoticeDrawnFrame();
  if (!windowed_ && native_.HoldFullScreen())
    QL_LOG(u"A window manager frames the full-screen window as an ordinary one: full screen is asked of it\n");
  return QL_OK;
}

// The frame's place is worked out anew round the client area, which the
// window manager has moved into the frame it put where the window was asked
// to be.
void WindowWin32::NoticeDrawnFrame() {
  const std::optional<platform::WindowFrame> drawn = native_.GetDrawnFrame();
  if (!drawn || *drawn == Frame()) return;
  QL_LOG(u"The window manager frames the window with %d %d %d %d pixels (left right top bottom)\n")
      .AddArg(drawn->left)
      .AddArg(drawn->right)
      .AddArg(drawn->top)
      .AddArg(drawn->bottom);
  frame_ = drawn;
  position_ = {client_.x - drawn->left, client_.y - drawn->top};
  windowSize_ = GetWindowSizeForClient(clientSize_);
  frameChanged_ = true;
}

// The new window manager put its frame where the client area stood, which
// moved the window by the frame: it goes back to its place, or to the one
// the layout gives it, in the frame drawn now.
void WindowWin32::HandleFramedAnew() {
  QL_LOG(u"A window manager framed the window anew: it is laid out again in its place\n");
  if (const std::optional<platform::WindowFrame> drawn = native_.GetDrawnFrame(); drawn && windowed_) {
    frame_ = drawn;
    windowSize_ = GetWindowSizeForClient(clientSize_);
  }
  frameChanged_ = true;
}

void WindowWin32::OnFinish() { closeRequested_ = true; }

void WindowWin32::Destroy() {
  if (!native_.IsOpen()) return;
  destroyed_ = true;
  native_.Close();
  SetFinished();
}

void WindowWin32::HandleMessage(const platform::Message& message) {
  switch (message.type) {
    case platform::MessageType::kActivateApp:
      activated_ = message.flag;
      // An Alt released while another program had the focus was never seen.
      if (!activated_) altHeld_ = false;
      UpdateActivity();
      break;
    case platform::MessageType::kSize:
      minimized_ = message.flag;
      // A window brought back takes the focus where no window manager hands
      // it out: full screen draws only while active, and would otherwise
      // stay black until the player clicked it.
      if (!minimized_ && !windowed_ && !activated_) native_.TakeFocusIfUnmanaged();
      UpdateActivity();
      break;
    case platform::MessageType::kMove: HandleMove(message); break;
    case platform::MessageType::kDisplayChange: (message.flag ? workAreaChanged_ : displayChanged_) = true; break;
    case platform::MessageType::kFramedAnew: HandleFramedAnew(); break;
    case platform::MessageType::kClose:
      if (CanClose()) Finish();
      break;
    case platform::MessageType::kKeyDown: HandleKeyDown(message); break;
    case platform::MessageType::kKeyUp:
      if (message.virtualKey == platform::vk::kMenu) altHeld_ = false;
      input_->KeyUp(message.virtualKey);
      break;
    case platform::MessageType::kCharacter: input_->Character(message.character); break;
    case platform::MessageType::kMouseMove:
      mouseInside_ = true;
      input_->MouseMove(PointOf(message));
      break;
    case platform::MessageType::kMouseDown: input_->MouseDown(PointOf(message), message.button); break;
    case platform::MessageType::kMouseUp: input_->MouseUp(PointOf(message), message.button); break;
    case platform::MessageType::kMouseDoubleClick: input_->MouseDoubleClick(PointOf(message), message.button); break;
    case platform::MessageType::kMouseWheel: input_->MouseWheel(PointOf(message), message.delta); break;
    case platform::MessageType::kMouseLeave:
      mouseInside_ = false;
      input_->MouseMove(PointOf(message));
      input_->MouseLeave(PointOf(message));
      break;
  }
}

// The message places the client area; the position is the frame's. A move
// the window manager made as it framed the window anew is no place of the
// window's own: the window is laid out again in that frame.
void WindowWin32::HandleMove(const platform::Message& message) {
  if (!windowed_ || minimized_ || message.flag) return;
  const platform::WindowFrame& frame = Frame();
  client_ = {message.x, message.y};
  position_ = {message.x - frame.left, message.y - frame.top};
}

void WindowWin32::HandleKeyDown(const platform::Message& message) {
  if (message.virtualKey == platform::vk::kMenu) altHeld_ = true;
  // The Alt key must still be down now, not merely seen going down once.
  if (altHeld_ && message.virtualKey == platform::vk::kReturn && platform::IsKeyDown(platform::vk::kMenu)) {
    modeSwitchRequested_ = true;
    altHeld_ = false;
    return;
  }
  input_->KeyDown(message.virtualKey, message.character);
}

void WindowWin32::UpdateActivity() {
  const bool active = activated_ && !minimized_;
  if (active == active_) return;
  active_ = active;
  if (active) {
    OnActivate();
    return;
  }
  OnDeactivate();
  // A button held while the focus went away would otherwise never come up.
  input_->CancelButtons();
}

}  // namespace app
