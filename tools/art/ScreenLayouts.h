#pragma once

#include "tools/art/Layout.h"

// The screens' layouts, in the 1024 x 768 design area. Top-level layers are
// images; buttons are layers in "button"; texts are centred in the boxes of
// the layers directly in "text".
namespace art {

// "kp/ui", the HUD over a level: counter plates with icons at the top left,
// the speed and options buttons at the top right, the spell sockets along
// the bottom left with the places of the spell buttons in "spell".
void AddHudLayout(Layout& layout);
// "kp/data/mm", the message box, the modal message, dialog and name input:
// a plain panel ("back") for the message box and a captioned one over it
// ("caption_back") for the others, a text field, the cancel and OK buttons as "button/b1_cancel" and "button/b1_ok"
// (their "pos" and "label" boxes) drawn from "button/b1_normal" and "_over".
void AddMessageBoxLayout(Layout& layout);
// "kp/data/message", the unlock card: one icon per unlockable id in "icons".
void AddUnlockMessageLayout(Layout& layout);
// "kp/ui_levelresult": the won and lost panels, ribbons, stars, the score
// lines and the done, restart and menu buttons.
void AddLevelResultLayout(Layout& layout);
// "kp/episode_select": the night backdrop, the caption ribbon, a plate per
// episode with the lock and new marker laid over them, the arrows, the play,
// back and shop buttons and the title and star wells.
void AddEpisodeSelectLayout(Layout& layout);
// "kp/level_select": the panel the game lays the level plates on, the
// plates by state with their stars and "new" badge, the difficulty tabs,
// the back, upgrade and hardcore buttons, the hardcore "skulls" and the
// gems well.
void AddLevelSelectLayout(Layout& layout);
// "kp/main_menu": the dusk marsh behind the title ("en", "ru"), the play,
// shop, options and quit buttons as a button list, and the greeting's strip.
void AddMainMenuLayout(Layout& layout);
// "kp/data/ingame", the pause menu: a panel, its caption, five list buttons,
// a close disc and the "main_menu_ico" lying over the main menu button.
void AddIngameMenuLayout(Layout& layout);
// "kp/data/profiles": a panel with the caption, the hint, five name slots
// (the current one marked by its "bs_p<n>" button), the create, rename and
// delete buttons and the back and done buttons; the empty anchor "banner"
// comes first in name order.
void AddProfilesLayout(Layout& layout);

// "kp/gem_shop": five gem pack plates as buttons "b_01_in" to "b_05_in" with
// their label boxes, the packs' pictures in "pricing/<language>", the badges
// in "1", the player's gems well, the back and offers-wall buttons.
void AddGemShopLayout(Layout& layout);

// "kp/options", the options dialog over a dimmed game: the volume rows with
// their sliders and step buttons, the window and full-screen switches, the
// close, OK and debug-key buttons.
void AddOptionsLayout(Layout& layout);
// "kp/shop", the upgrade shop: a panel the game scrolls the upgrade plates
// in, cut into a header with the caption ribbon and a footer with the gems
// well, the exit, reset and arrow buttons, the scroll bar, the section tabs,
// the plate with its stars, buy button and ember, and one icon per upgrade.
void AddShopLayout(Layout& layout);

// "kp/data/tutorial", the tutorial's pages: per step a folder ("t0" ... "t8",
// "t51") with a parchment "panel", an "arrow" at what the lesson is about and
// "text", a box without picture for the lesson's text.
void AddTutorialLayout(Layout& layout);
// "kp/data/tutorial/skip": the skip button's looks "button/b4_normal" and
// "button/b4_over" at the bottom right.
void AddTutorialSkipLayout(Layout& layout);

}  // namespace art
