#pragma once

#include <cstdint>

#include "Game/Screens/HUDButtonListWindow.h"

class KpMap;

// The wardens' book: five slots with the profiles' names, the current one
// marked by its slot button. A press on a name makes that profile current;
// the buttons create, rename and delete profiles and leave. Delete asks first.
class HUDProfiles : public HUDButtonListWindow {
 public:
  explicit HUDProfiles(KpMap& map);

  void update(float dt) override;
  // The slots after the names or the current profile changed.
  void refresh() override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  base::WString click(std::int32_t x, std::int32_t y) override;

 private:
  KpMap& map_;
};
