/*
 * Builds the level-select screen: it loads the layout, sets the music and return marker, makes the
 * episode title, places the hardcore buttons, writes the gem count, adds the difficulty tabs, then
 * makes one plate per level. The title, the hardcore badge and the tab bar are shown over the
 * screens, made visible each update only while the map's state is the level select, and the title
 * and badge are freed once the loading screen shows. A click on a tab changes the map's and
 * profile's mode and rebuilds the plates; itemAt and likelyLevel answer from the plates'
 * rectangles.
 */
#include "Game/Screens/HUDLevelSelect.h"

#include <algorithm>
#include <cmath>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Sound/PlayMusicTrack.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/MusicTracks.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/DecimalText.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/EpisodeTitle.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HardcoreUnlock.h"
#include "Game/Screens/LevelsSeen.h"
#include "Game/Screens/NewBadge.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

// Loaded by the constructor and named in the log messages about missing layers and buttons.
constexpr const char16_t* kLayout = u"kp/level_select";
// Event flag of the profile: the hardcore introduction was shown.
constexpr int kHardcoreIntroShown = 0;
constexpr float kTitleWidth = 1024.0f;
// The hardcore buttons stand at the right, below the first rows of plates.
constexpr float kHardcoreButtonX = 857.0f;
constexpr float kHardcoreButtonY = 448.0f;
// The badge stands on the hardcore button's top edge, centred over it: the
// button is the panel's rightmost piece, and a badge reaching past it lay
// over the panel's border.
constexpr float kBadgeY = -20.0f;
// The map's loading phase at which the title and the hardcore badge are freed.
constexpr int kLoadingScreenShown = 1;

// Accepts null, since layoutButton returns null for a button the layout lacks.
void HideButton(KpButtonFrame* button) {
  if (button) button->visible = false;
}

}  // namespace

// Binds the map's profile, so the map must have one when the screen opens.
HUDLevelSelect::HUDLevelSelect(KpMap& map) : map_(map), profile_(*map.profile) {
  load(kLayout);
  w4::PlayMusicTrack(kMenuMusic);
  map_.nameReturnMarker = u"levels";
  makeEpisodeTitle();
  placeHardcoreButtons();
  setText(u"gems", DecimalText(profile_.getGems()));
  // With no layout there is no tab bar; in hardcore the bar has no tabs, and every tab is enabled.
  if (layout) {
    // Hardcore has no difficulties to choose.
    const std::vector<base::WString> tabs =
        hardcore() ? std::vector<base::WString>{}
                   : std::vector<base::WString>{u"level_tab_0", u"level_tab_1", u"level_tab_2"};
    tabBar = std::make_unique<HUDTabBar>(*layout, tabs, std::vector<bool>(tabs.size(), true));
    // Tab indices are the difficulty mode numbers, as onMouseDown sets the mode straight from the
    // tab.
    if (!hardcore()) tabBar->select(map_.difficultyMode);
  }
  ShowOverScreens(*episodeTitle);
  buildPlates();
}

HUDLevelSelect::~HUDLevelSelect() = default;

bool HUDLevelSelect::hardcore() const { return map_.difficultyMode == kHardcoreMode; }

int HUDLevelSelect::levelCount() const {
  return hardcore() ? map_.getHardcoreLevelCount(map_.episodeIndex) : map_.getLevelCount(map_.episodeIndex);
}

KpButtonFrame* HUDLevelSelect::layoutButton(const char16_t* name) const {
  KpButtonFrame* button = findButton(name);
  if (!button) QL_LOG(u"Layout '%s' has no button '%s'\n").AddArg(kLayout).AddArg(name);
  return button;
}

void HUDLevelSelect::makeEpisodeTitle() {
  // Hardcore titles use the smaller 42 font.
  episodeTitle = CentredTextLayer(hardcore() ? GameFont::kMain42c : GameFont::kMain80,
                                  EpisodeTitle(map_.episodeIndex, map_.difficultyMode), kTitleWidth);
  const base::ImageInfo* place = layout ? FindPsdLayer(*layout, u"text/episode") : nullptr;
  // Without the layer the title keeps the position the text layer was made with.
  if (!place) {
    QL_LOG(u"Layout '%s' has no layer 'text/episode'; the episode's name stands at the top\n").AddArg(kLayout);
    return;
  }
  episodeTitle->SetPosition(place->rect.x + place->rect.width / 2.0f, place->rect.y + place->rect.height / 2.0f, 0.0f);
}

void HUDLevelSelect::placeHardcoreButtons() {
  KpButtonFrame* locked = layoutButton(u"locked_d");
  KpButtonFrame* unlocked = layoutButton(u"unlocked_d");
  // In hardcore the skulls image stays and the three buttons go; elsewhere the skulls are hidden.
  if (hardcore()) {
    HideButton(locked);
    HideButton(unlocked);
    HideButton(layoutButton(u"upgrade"));
    return;
  }
  showImage(u"skulls", false);
  const int hardcoreLevels = map_.getHardcoreLevelCount(map_.episodeIndex);
  // An episode with no hardcore levels shows neither button.
  if (hardcoreLevels < 1) {
    HideButton(locked);
    HideButton(unlocked);
    return;
  }
  const bool open = HardcoreUnlocked(map_, map_.episodeIndex);
  // Exactly one of the pair shows, unlocked when hardcore is open, both placed at the same spot.
  for (KpButtonFrame* button : {locked, unlocked}) {
    if (!button) continue;
    button->visible = (button == unlocked) == open;
    button->x = kHardcoreButtonX;
    button->y = kHardcoreButtonY;
  }
  // A badge only when fewer hardcore levels were visited than are open.
  if (open && unlocked &&
      profile_.getEpisodeVisited(map_.episodeIndex, kHardcoreMode) <
          OpenLevelCount(map_, map_.episodeIndex, kHardcoreMode))
    makeHardcoreBadge(*unlocked);
}

// The badge tells of hardcore levels open and not yet seen: on a locked
// button there is nothing new to go to.
void HUDLevelSelect::makeHardcoreBadge(const KpButtonFrame& button) {
  // Centred over the button by the width of "plate/new" and floored to a whole pixel: a button at
  // 857, 120 wide, with a 60-wide badge puts it at 887.
  NewBadge made = MakeNewBadge(*layout);
  const LayerSize size = SizeOfPsdLayer(*layout, u"plate/new");
  hardcoreNewBadge = std::move(made.badge);
  hardcoreNewText = std::move(made.word);
  hardcoreNewBadge->SetPosition(std::floor(button.x + (button.width - static_cast<float>(size.width)) / 2.0f),
                                button.y + kBadgeY, -1.0f);
  ShowOverScreens(*hardcoreNewBadge);
}

void HUDLevelSelect::buildPlates() {
  // Rebuilding after a tab switch drops the old mode's plates first.
  plates.clear();
  const int count = levelCount();
  if (count <= 0) {
    QL_LOG(u"Episode %d has no levels in mode %d; the level select shows no plates\n")
        .AddArg(map_.episodeIndex)
        .AddArg(map_.difficultyMode);
    return;
  }
  // Reading the plates' results adds to the profile, and a visit is saved.
  if (!picturesRead()) return;
  // Plates are made in level order, index 0 to count-1.
  for (int level = 0; level < count; ++level)
    plates.push_back(std::make_unique<HUDLevelPlate>(profile_, map_.episodeIndex, level, map_.difficultyMode, *layout));
  // The plates keep the badges of this visit.
  NoteOpenLevelsSeen(map_, map_.episodeIndex, map_.difficultyMode);
}

void HUDLevelSelect::draw(render::Graphics& graphics) {
  // Plates draw after the window, so they lie over its images.
  HUDWindow::draw(graphics);
  for (const auto& plate : plates) plate->render(graphics);
}

void HUDLevelSelect::update(float dt) {
  HUDWindow::update(dt);
  for (const auto& plate : plates) plate->update(dt);
  if (tabBar) tabBar->update(dt);
  // The flag is set before the message, so the introduction shows once per profile and never again
  // on the next update.
  if (hardcore() && !profile_.getEventFlag(kHardcoreIntroShown)) {
    profile_.setEventFlag(kHardcoreIntroShown);
    map_.hud->showModalMessage(LocalStrings::Instance()->getString(u"HardcoreTitle"),
                               LocalStrings::Instance()->getString(u"HardcoreDescMessage"), map_.screenState);
  }
  // Re-evaluated every update, so the pieces hide while a message or another screen takes over the
  // state.
  showLayersOverScreens(map_.screenState == kScreenLevelSelect);
  // Later calls to showLayersOverScreens skip the freed layers through its null check.
  if (map_.loadingPhase == kLoadingScreenShown) dropLayersOverScreens();
}

void HUDLevelSelect::showLayersOverScreens(bool shown) {
  if (tabBar) tabBar->root->SetVisible(shown);
  // The badge layers exist only when makeHardcoreBadge ran, hence the null check.
  for (layer::Layer* piece :
       {static_cast<layer::Layer*>(episodeTitle.get()), static_cast<layer::Layer*>(hardcoreNewBadge.get()),
        static_cast<layer::Layer*>(hardcoreNewText.get())})
    if (piece) piece->SetVisible(shown);
}

void HUDLevelSelect::dropLayersOverScreens() {
  episodeTitle.reset();
  hardcoreNewText.reset();
  hardcoreNewBadge.reset();
}

void HUDLevelSelect::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  // Every plate is told the point, and each plate sets or clears its own hover.
  for (const auto& plate : plates) plate->hover(x, y);
  if (tabBar) tabBar->hover(x, y);
}

void HUDLevelSelect::onMouseDown(std::int32_t x, std::int32_t y) {
  if (!tabBar) return;
  const std::int32_t tab = tabBar->clickTest(x, y);
  // -1 means the press hit no tab; in hardcore the bar has no tabs to hit.
  if (tab == -1 || hardcore()) return;
  // The tab index becomes the mode for the map and the stored profile, then the plates are rebuilt
  // for it.
  map_.difficultyMode = tab;
  profile_.setMode(tab);
  w4::SoundTags::Instance()->Play(kClickSoundTag);
  buildPlates();
}

std::int32_t HUDLevelSelect::itemAt(std::int32_t x, std::int32_t y) {
  // The first plate in level order whose strict interior holds the point wins.
  for (const auto& plate : plates)
    if (plate->contains(x, y)) return plate->level;
  return -1;
}

// Locked plates are skipped; an open plate under the stored pointer position returns at once,
// otherwise the highest open level seen is kept.
std::int32_t HUDLevelSelect::likelyLevel() const {
  std::int32_t newest = -1;
  for (const auto& plate : plates) {
    if (!plate->open) continue;
    if (plate->contains(static_cast<std::int32_t>(mouseX), static_cast<std::int32_t>(mouseY))) return plate->level;
    newest = std::max(newest, plate->level);
  }
  return newest;
}
