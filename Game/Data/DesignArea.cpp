/*
 * Reports the part of design space the screen shows, taken from the application's layout, or the
 * full design area when no application has laid out a non-empty area.
 */
#include "Game/Data/DesignArea.h"

#include "Framework/GameApplication.h"

std::array<float, 4> ShownDesignArea() {
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application) return {0.0f, 0.0f, kDesignWidth, kDesignHeight};
  const std::array<float, 4>& area = application->GetLayout().visibleArea;
  if (area[2] <= 0.0f || area[3] <= 0.0f) return {0.0f, 0.0f, kDesignWidth, kDesignHeight};
  return area;
}
