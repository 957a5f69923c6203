/*
 * Skip button of the tutorial page: a click that lands on it asks the tutorial whether to skip.
 */
#include "Game/Screens/TutorialButton.h"

#include "Game/Map/KpTutorial.h"

TutorialButton::TutorialButton(const KpFrameEntry& normal, const KpFrameEntry& over, const base::WString& label)
    : HUDLayerButton(normal, over, label) {}

TutorialButton::~TutorialButton() = default;

void TutorialButton::onClick(std::int32_t x, std::int32_t y) {
  if (hitTest(x, y)) KpTutorial::instance()->askToSkip();
}
