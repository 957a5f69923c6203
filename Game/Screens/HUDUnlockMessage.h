#pragma once

#include <cstdint>
#include <vector>

#include "Game/Screens/HUDWindow.h"

// The cards that announce what a level makes available, one per id whose
// icon the layout "kp/data/message" holds, in the order given. Every "ok"
// but the last turns to the next card; the last reaches the map, which
// closes the message.
class HUDUnlockMessage : public HUDWindow {
 public:
  explicit HUDUnlockMessage(const std::vector<std::int32_t>& ids);

  void draw(render::Graphics& graphics) override;
  // "ok" on the last card; empty otherwise, also for the "ok" that turns a
  // card.
  base::WString click(std::int32_t x, std::int32_t y) override;
  // The cards name no items.
  std::int32_t itemAt(std::int32_t, std::int32_t) override { return -1; }
  void show(std::int32_t id);

  // Ids without an icon are left out: no card could show them.
  bool hasCards() const { return !queue.empty(); }

  struct IconCard {
    std::int32_t id;
    KpFrameEntry* frame;  // owned by the window's images
  };

  std::vector<std::int32_t> queue;
  std::size_t index = 0;
  std::vector<IconCard> icons;

 private:
  FontHandle textFont_;
  FontHandle buttonFont_;
};
