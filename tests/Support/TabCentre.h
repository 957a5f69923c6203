#pragma once

#include "Core/Layer/Layer.h"
#include "Game/Screens/HUDTab.h"
#include "tests/Support/PointerScenario.h"

namespace testing_support {

// The middle of a tab's face: its root stands at the face's bottom centre.
inline DesignPoint TabCentre(const HUDTab& tab) {
  return {tab.root->GetPosition().x, tab.root->GetPosition().y - static_cast<float>(tab.height / 2)};
}

}  // namespace testing_support
