/*
 * On each update the base window's messages are processed first. Then, while the window still
 * exists and an application instance is present, a pending mode-switch request is carried out in
 * place of that update's tick. Otherwise display, work-area and frame changes are followed in that
 * order, and the application ticks. The first failing step's result is returned and ends the
 * update. Activation and deactivation are forwarded to the application when one exists.
 */
#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"

namespace framework {

GameWindow::GameWindow(input::InputWin32* input) : app::Window(input, false, false, true) {}

QLResultEnum GameWindow::OnUpdate(float dt) {
  if (const QLResultEnum result = app::Window::OnUpdate(dt); result != QL_OK) return result;
  // A message just handled may have closed the window: nothing is drawn
  // into a window that is gone.
  if (!IsCreated() || IsFinished()) return QL_OK;
  GameApplication* application = GameApplication::Instance();
  if (!application) return QL_OK;
  if (IsModeSwitchRequested()) {
    // The request is cleared before the switch runs, so it is consumed even if the switch fails
    // and is not repeated on the next update.
    ClearModeSwitchRequest();
    return application->OnModeSwitchKey();
  }
  if (TakeDisplayChange())
    if (const QLResultEnum result = application->FollowDisplay(); result != QL_OK) return result;
  if (TakeWorkAreaChange())
    if (const QLResultEnum result = application->FollowWorkArea(); result != QL_OK) return result;
  if (TakeFrameChange())
    if (const QLResultEnum result = application->FitWindowToFrame(); result != QL_OK) return result;
  return application->Tick(dt);
}

void GameWindow::OnActivate() {
  if (GameApplication* application = GameApplication::Instance()) application->OnActivate();
}

void GameWindow::OnDeactivate() {
  if (GameApplication* application = GameApplication::Instance()) application->OnDeactivate();
}

}  // namespace framework
