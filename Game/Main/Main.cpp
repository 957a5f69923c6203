#include "Core/App/Win32/WinMain.h"
#include "Game/Game.h"
#include "Platform/HugePages.h"

app::Application* app::CreateApplication() { return new Game; }

int main(int argc, char** argv) {
  platform::RestartWithHugePageHeap(argv);
  return app::WinMain(argc, argv);
}
