#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Screens/HUDWindow.h"

// The card that announces what a level makes available: every id whose icon
// the layout "kp/data/message" holds stands on it in one row, in the order
// given, and the text tells of the chosen one, the first at the start. The
// pointer on another icon, or a press on it, chooses that one. One "ok"
// closes the card: the map hears it and play begins.
class HUDUnlockMessage : public HUDWindow {
 public:
  explicit HUDUnlockMessage(const std::vector<std::int32_t>& ids);
  ~HUDUnlockMessage() override;

  void draw(render::Graphics& graphics) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  // "ok" for the button; empty otherwise, a press on an icon choosing it.
  base::WString click(std::int32_t x, std::int32_t y) override;
  // The card names no items to the map.
  std::int32_t itemAt(std::int32_t, std::int32_t) override { return -1; }
  // Chooses the id's icon and shows its text; an id not on the card changes
  // nothing.
  void show(std::int32_t id);
  // The id of the icon under the point, -1 for none.
  std::int32_t iconAt(std::int32_t x, std::int32_t y) const;

  // Ids without an icon are left out: no card could show them.
  bool hasCards() const { return !icons.empty(); }

  struct Icon {
    std::int32_t id;
    // Its place and size in the row.
    std::unique_ptr<KpFrameEntry> frame;
  };

  std::vector<Icon> icons;
  // The id whose text shows.
  std::int32_t chosen = -1;

 private:
  void layOutRow();

  FontHandle textFont_;
  FontHandle buttonFont_;
  // The lantern light behind the chosen icon, one of the window's images.
  KpFrameEntry* glow_ = nullptr;
};
