// The floor of the game's start and of its idle menu: the engine's
// application as the game starts it, with nothing of the game's own. It takes
// the same data folder and its translated shaders, the same per-user folder
// steps and log, and opens the same window, full screen at the display's size
// with the game's design sizes, through the same path; it says when its first
// frame is on screen, as the game does, and goes on showing black frames at
// the display's rate until its window is closed. Its time from the process
// start to that frame is what any start costs before the game loads anything
// of its own, and its cores what showing frames costs.
// bare_window --data_path <the game's data folder>

#include "Core/App/Win32/WinMain.h"
#include "Framework/GameApplication.h"

namespace {

class BareWindow : public framework::GameApplication {
 public:
  BareWindow() {
    makerFolderName_ = u"Orvane";
    productFolderName_ = u"BareWindow";
    windowCaption_ = u"Bare window";
    // The game's: the same screen takes the same layout.
    design_ = {1024, 768, 1366};
    windowed_ = false;
  }

 protected:
  QLResultEnum PostInit() override { return QL_OK; }
  QLResultEnum Update(float) override { return QL_OK; }
};

}  // namespace

app::Application* app::CreateApplication() { return new BareWindow; }

int main(int argc, char** argv) { return app::WinMain(argc, argv); }
