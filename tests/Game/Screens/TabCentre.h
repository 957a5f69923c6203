#pragma once

#include "Core/Layer/Layer.h"
#include "Game/Screens/HUDTab.h"
#include "tests/Support/PointerScenario.h"

namespace screens_test {

// The middle of a tab's face: its root stands at the face's bottom centre.
inline testing_support::DesignPoint TabCentre(const HUDTab& tab) {
  return {tab.root->GetPosition().x, tab.root->GetPosition().y - static_cast<float>(tab.height / 2)};
}

}  // namespace screens_test
