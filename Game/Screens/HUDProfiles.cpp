/*
 * Fills the profiles screen on the layout "kp/data/profiles" from the profile store and answers
 * presses on it. The constructor sets the caption, calls refresh to label five slots from the
 * profile names, then sets the window's font and the "select" text. refresh labels the slot
 * buttons "p1" to "p5" and the texts "profile1" to "profile5", enabling only the current profile's
 * button and putting away the buttons that need a profile. onMouseDown makes the pressed name
 * current and refreshes, and click asks the HUD to confirm a deletion.
 */
#include "Game/Screens/HUDProfiles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ProfileNameText.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/profiles";
// Names after the fifth are neither shown nor pressable.
constexpr int kSlots = 5;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

// Numbered(u"p", 3) gives "p3".
base::WString Numbered(const char16_t* prefix, int slot) {
  return prefix + base::ToWide(std::to_string(slot), base::kEncodingUtf8);
}

// A point on the box's edge counts as outside.
bool StrictlyInside(const KpFrameEntry& box, std::int32_t x, std::int32_t y) {
  return x > box.x && x < box.x + box.width && y > box.y && y < box.y + box.height;
}

}  // namespace

HUDProfiles::HUDProfiles(KpMap& map) : HUDButtonListWindow(kLayout, ButtonFonts::kPlayLarge), map_(map) {
  setText(u"caption", Text(u"profiles_caption"));
  // Without a profile, refresh returns at once and the slots keep the layout's own texts.
  refresh();
  setFont(GameFontHandle(GameFont::kMain32b));
  setText(u"select", Text(u"profiles_select"));
}

void HUDProfiles::update(float dt) {
  HUDButtonListWindow::update(dt);
  takeGamePointer();
}

// Only the current profile's slot button is enabled, so it alone shows.
void HUDProfiles::refresh() {
  if (!map_.profile) return;
  const std::vector<base::WString>& names = map_.profile->getProfileNames();
  const base::WString& current = map_.profile->getDisplayName();
  const HUDWindow::FontHandle slotFont = GameFontHandle(GameFont::kMain42c);
  // ShownWithin measures what this function makes of a candidate; here that is the name alone, so
  // the name is cut to the plate's width.
  const auto alone = [](const base::WString& shown) { return shown; };
  for (int slot = 1; slot <= kSlots; ++slot) {
    const bool filled = slot <= static_cast<int>(names.size());
    // An empty slot shows the "empty_profile" text; a filled one the name, cut below when a button
    // with a frame matches it.
    base::WString shown = filled ? profile_name_text::Shown(names[slot - 1]) : Text(u"empty_profile");
    for (const auto& button : buttonList) {
      if (button->name != Numbered(u"p", slot)) continue;
      // A wide name is cut to its plate.
      if (filled && slotFont && button->normalFrame)
        shown = profile_name_text::ShownWithin(names[slot - 1], *slotFont.Get(), button->normalFrame->width, alone);
      button->label = shown;
      button->font = slotFont;
      // Two slots holding the same name as the current profile are both enabled.
      button->enabled = filled && names[slot - 1] == current;
    }
    // The text anchor is cut only when a matching button with a frame was found; otherwise it gets
    // the uncut shown name.
    setText(Numbered(u"profile", slot), shown);
  }
  // Rename and delete act on the current warden; without one they are put
  // away, as confirm is without any warden.
  for (const auto& button : buttonList) {
    if (button->name == u"confirm") button->enabled = !names.empty();
    if (button->name == u"rename" || button->name == u"delete") button->enabled = !current.empty();
  }
}

void HUDProfiles::onMouseDown(std::int32_t x, std::int32_t y) {
  HUDButtonListWindow::onMouseDown(x, y);
  if (!map_.profile) return;
  // A copy, so the loop indexes the same names after selectProfile and refresh run.
  const std::vector<base::WString> names = map_.profile->getProfileNames();
  const int filled = std::min(static_cast<int>(names.size()), kSlots);
  for (int slot = 1; slot <= filled; ++slot) {
    const auto anchor = anchors.find(Numbered(u"profile", slot));
    if (anchor == anchors.end() || !StrictlyInside(*anchor->second, x, y)) continue;
    map_.profile->selectProfile(names[slot - 1]);
    refresh();
  }
}

base::WString HUDProfiles::click(std::int32_t x, std::int32_t y) {
  const base::WString button = HUDButtonListWindow::click(x, y);
  // Without a current profile, delete asks nothing.
  if (button == u"delete" && map_.profile && !map_.profile->getDisplayName().empty())
    map_.hud->showProfileDeletionConfirm();
  return button;
}
