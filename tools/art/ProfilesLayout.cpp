#include <string>

#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// A tall panel like the pause menu's: the caption, the hint, five name slots
// as wide as the longest name shown in the screens' font, and two rows of
// buttons wide enough for "Rename".
constexpr Box kPanel{142, 12, 740, 736};
constexpr Box kBanner{162, 14, 700, 20};
constexpr Box kCaption{162, 34, 700, 96};
constexpr Box kSelect{182, 138, 660, 44};
constexpr Box kSlot{202, 0, 620, 64};
constexpr int kSlotsTop = 194;
constexpr int kSlotStep = 78;
constexpr int kSlots = 5;
constexpr Box kActionButton{0, 592, 200, 64};
constexpr int kActionsLeft = 192;
constexpr int kActionStep = 220;
constexpr Box kLeaveButton{0, 670, 200, 64};

Box SlotRow(int index) { return {kSlot.x, kSlotsTop + kSlotStep * index, kSlot.width, kSlot.height}; }
Box Across(Box button, int left, int index) {
  return {left + kActionStep * index, button.y, button.width, button.height};
}

// A dark hollow with a brass rim, where a name stands in white; the current
// profile's amber plate covers it.
void SlotWell(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 2, box.y + 2, box.width - 4, box.height - 4, 14);
  SetColour(cr, kNight, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kBrass);
  cairo_stroke(cr);
  // A small unlit lantern at the slot's left end: the warden's post.
  Glow(cr, box.x + 30, box.CentreY(), 16, kLantern, 0.35);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 23, box.CentreY() - 11, 14, 22, 4);
  Solid(cr, kIron);
}

void ProfilesPanel(cairo_t* cr) {
  NightSky(cr);
  Panel(cr, kPanel);
  Rule(cr, kPanel.x + 120, kPanel.x + kPanel.width - 120, kCaption.y + kCaption.height + 4);
  for (int i = 0; i < kSlots; ++i) SlotWell(cr, SlotRow(i));
  const int ruleY = kActionButton.y - 10;
  Rule(cr, kPanel.x + 160, kPanel.x + kPanel.width - 160, ruleY);
}

void AddListButton(Layout& layout, const std::string& subgroup, Box box) {
  AddBox(layout, "button/" + subgroup + "/pos", box);
  AddBox(layout, "button/" + subgroup + "/label", box);
}

}  // namespace

void AddProfilesLayout(Layout& layout) {
  AddImage(layout, "back", {0, 0, 1024, 768}, ProfilesPanel);
  for (int i = 0; i < kSlots; ++i) {
    const std::string number = std::to_string(i + 1);
    AddListButton(layout, "bs_p" + number, SlotRow(i));
    AddBox(layout, "text/profile" + number, SlotRow(i));
  }
  const char* actions[] = {"b1_create", "b1_rename", "b1_delete"};
  for (int i = 0; i < 3; ++i) AddListButton(layout, actions[i], Across(kActionButton, kActionsLeft, i));
  AddListButton(layout, "b1_back", Across(kLeaveButton, kActionsLeft, 0));
  AddListButton(layout, "b1_confirm", Across(kLeaveButton, kActionsLeft, 2));
  const Box slot = SlotRow(0);
  AddButtonImage(layout, "button/bs_normal", slot, [slot](cairo_t* cr) { AmberPlate(cr, slot, false); });
  AddButtonImage(layout, "button/bs_over", slot, [slot](cairo_t* cr) { AmberPlate(cr, slot, true); });
  const Box first = Across(kActionButton, kActionsLeft, 0);
  AddButtonImage(layout, "button/b1_normal", first, [first](cairo_t* cr) { AmberPlate(cr, first, false); });
  AddButtonImage(layout, "button/b1_over", first, [first](cairo_t* cr) { AmberPlate(cr, first, true); });
  AddBox(layout, "text/banner", kBanner);
  AddBox(layout, "text/caption", kCaption);
  AddBox(layout, "text/select", kSelect);
}

}  // namespace art
