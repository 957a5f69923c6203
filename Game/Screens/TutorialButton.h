#pragma once

#include "Game/Screens/HUDLayerButton.h"

// The tutorial page's skip button: a click on it asks whether to end the
// tutorial.
class TutorialButton : public HUDLayerButton {
 public:
  // The images stay the frames'.
  TutorialButton(const KpFrameEntry& normal, const KpFrameEntry& over, const base::WString& label);
  ~TutorialButton() override;

  void onClick(std::int32_t x, std::int32_t y) override;
};
