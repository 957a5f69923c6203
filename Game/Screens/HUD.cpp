#include "Game/Screens/HUD.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/Format.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderState.h"
#include "Framework/GameApplication.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaves.h"

namespace {

// A hit on the HUD that stands for no spell button.
constexpr std::int32_t kHitButNotSelectable = -2;

std::vector<base::WString> LayersDirectlyIn(file::ImageContainer& layout, const base::WString& group) {
  std::vector<base::WString> names;
  base::IgnoreResult(layout.ListImages(group, false, names, false), "the layout's layers are listed from memory");
  return names;
}

// Over these the menus cover the whole screen: no counter, no spell. The
// profiles and their name field open from the main menu only, far from play.
bool ShowsLevelInterface(int state) {
  switch (state) {
    case kScreenSplash:
    case kScreenMainMenu:
    case kScreenLevelSelect:
    case kScreenEpisodes:
    case kScreenProfiles:
    case kScreenProfileCreate:
    case kScreenProfileRename: return false;
    default: return true;
  }
}

// The screens narrower than a wide window, framed by the side pictures.
bool ShowsSideImages(int state) {
  switch (state) {
    case kScreenEpisodes:
    case kScreenLevelSelect:
    case kScreenUpgradeShop:
    case kScreenProfiles:
    case kScreenProfileCreate:
    case kScreenProfileRename:
    case kScreenModalMessage:
    case kScreenGemShop:
    case kScreenShopGemOffer:
    case kScreenUpgradeResetQuestion: return true;
    default: return false;
  }
}

}  // namespace

HUD::HUD(KpMap& map, const base::WString& layoutPath) : map_(map), layoutPath_(layoutPath) {}

void HUD::readLevelInterface() {
  if (std::exchange(levelInterfaceRead_, true)) return;
  setFont(GameFontHandle(GameFont::kMain42c));
  loadLayout(layoutPath_);
}

HUD::~HUD() {
  // The map's selection points into the spell buttons.
  map_.selectedSpell = nullptr;
}

// The HUD's own reading of a layout: its images keep their listing order,
// only layers directly in "button" are buttons, and its text anchors are
// named by their whole path ("text/coins").
void HUD::loadLayout(const base::WString& layoutPath) {
  layoutPath_ = layoutPath;
  layout.reset(file::FileManager::Instance()->OpenImageContainer(layoutPath));
  if (!layout) {
    QL_LOG(u"The HUD's layout '%s' could not be opened; no level can be played\n").AddArg(layoutPath);
    layoutUnreadable = true;
    return;
  }
  layout->ReadPicturesWhole();
  for (const base::WString& path : LayersDirectlyIn(*layout, u""))
    images.emplace_back(CreateFrameEntryFromPsd(*layout, path));
  for (const base::WString& path : LayersDirectlyIn(*layout, u"button")) {
    auto button = std::make_unique<KpButtonFrame>();
    PlaceFrameOnPsdLayer(*button, *layout, path);
    button->name = file::GetNameWithoutExtension(path);
    buttons.push_back(std::move(button));
  }
  for (const base::WString& path : LayersDirectlyIn(*layout, u"spell/")) {
    std::unique_ptr<KpFrameEntry> frame = CreateBoxFromPsdLayer(*layout, path);
    if (!frame) continue;
    frame->name = file::GetNameWithoutExtension(path);
    spellFrames.push_back(std::move(frame));
  }
  for (const base::WString& path : LayersDirectlyIn(*layout, u"text")) {
    std::unique_ptr<KpFrameEntry> anchor = CreateBoxFromPsdLayer(*layout, path);
    if (!anchor) continue;
    anchor->name = path;
    anchors[path] = std::move(anchor);
  }
  closeLayout();
}

base::WString HUD::levelInterfaceProblem() const {
  if (!layoutUnreadable) return {};
  return u"the HUD's layout " + layoutPath_ + u" is missing or has pictures that could not be read";
}

// A button grows under the pointer only where a press on it would be taken:
// not under a screen, nor while a lesson holds it back.
void HUD::update(float dt) {
  const bool covered = !windows.empty();
  for (const auto& button : buttons)
    if (covered || holdsBack(button->name)) button->hover = 0;
  HUDWindow::update(dt);
  if (spellCastMarker) spellCastMarker->update(dt);
  for (const auto& button : spellButtons) {
    if (covered || holdsSpellsBack()) button->hover = 0;
    button->update(dt);
  }
  // A window may open others as it runs: they wait in the pending list, so
  // the stack keeps its size here.
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i]->update(dt);
  if (!ShowsLevelInterface(map_.screenState)) readAheadForLevels();
  deleteClosedWindows();
  lastClosedWindow_.reset();
  remakeState_ = kScreenNone;
  if (pendingWindows.empty()) return;
  for (auto& window : pendingWindows) windows.push_back(std::move(window));
  pendingWindows.clear();
  noteTopWindow();
}

// Every closed window hears of it before any is deleted; a hook may queue
// new windows but finds the stack as it was.
void HUD::deleteClosedWindows() {
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (!windows[i]->isOpen) windows[i]->onClosed();
  const auto closed =
      std::remove_if(windows.begin(), windows.end(), [](const auto& window) { return !window->isOpen; });
  if (closed == windows.end()) return;
  windows.erase(closed, windows.end());
  noteTopWindow();
}

void HUD::noteTopWindow() {
  if (topWindow() == lastTopWindow_) return;
  lastTopWindow_ = topWindow();
  ++topWindowChanges_;
}

void HUD::draw(render::Graphics& graphics) {
  screenShown_ = true;
  const int state = map_.screenState;
  if (ShowsLevelInterface(state)) {
    if (map_.selectedSpell && spellCastMarker) {
      const GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
      if (window)
        spellCastMarker->draw(&graphics, static_cast<float>(window->lastMouseX()),
                              static_cast<float>(window->lastMouseY()), 0.0f);
    }
    for (const auto& button : spellButtons) button->draw(graphics);
    HUDWindow::draw(graphics);
  }
  if (ShowsSideImages(state) && Game::sInstance)
    base::IgnoreResult(Game::sInstance->drawSideImages(graphics), "what fails to draw is missing from this frame only");
  base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void HUD::drawWindows(render::Graphics& graphics, std::int32_t layer) {
  for (const auto& window : windows)
    if (window->drawLayer == layer) window->draw(graphics);
}

bool HUD::holdsBack(const base::WString& button) const {
  if (button == u"play_btn") return blockUiLevel > 1;
  if (button == u"speed_btn") return blockUiLevel != 0;
  return false;
}

void HUD::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  if (HUDWindow* top = topWindow()) top->onMouseMove(x, y);
  for (const auto& button : spellButtons) button->onMouseMove(x, y);
}

void HUD::onMouseUp(std::int32_t x, std::int32_t y) {
  if (HUDWindow* top = topWindow()) top->onMouseUp(x, y);
}

void HUD::onMouseDown(std::int32_t x, std::int32_t y) {
  if (HUDWindow* top = topWindow()) top->onMouseDown(x, y);
}

void HUD::onWheel(std::int32_t delta) {
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i]->onWheel(delta);
}

void HUD::broadcastChar(std::int32_t character) {
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i]->onChar(character);
}

void HUD::broadcastKeyDown(std::int32_t key) {
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i]->onKeyDown(key);
}

std::int32_t HUD::itemAt(std::int32_t x, std::int32_t y) {
  if (!windows.empty()) {
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
      if (const std::int32_t item = (*window)->itemAt(x, y); item != -1) return item;
    return -1;
  }
  if (HUDWindow::itemAt(x, y) != -1) return kHitButNotSelectable;
  for (const auto& button : spellButtons) {
    if (!button->contains(x, y)) continue;
    return button->selectable() ? button->index : kHitButNotSelectable;
  }
  return -1;
}

// The spell buttons act only during play: the menus that have no window of
// their own yet leave the stack empty, and an unseen button must not sell.
base::WString HUD::click(std::int32_t x, std::int32_t y) {
  if (HUDWindow* top = topWindow()) return top->click(x, y);
  if (map_.screenState == kScreenPlay)
    for (const auto& button : spellButtons)
      if (button->click(x, y)) return button->name;
  return HUDWindow::click(x, y);
}

void HUD::pushWindow(std::unique_ptr<HUDWindow> window) {
  if (window) pendingWindows.push_back(std::move(window));
}

bool HUD::openScreen(std::unique_ptr<HUDWindow> window, std::int32_t state) {
  window->notePictures();
  if (window->layoutUnreadable) {
    refuseScreen();
    return false;
  }
  window->openedInState = state;
  pushWindow(std::move(window));
  map_.screenState = state;
  screenShown_ = false;
  return true;
}

// Pictures of every screen they stand beside, read before the screen is
// made, whose making writes the player's defaults.
bool HUD::refusedForTheSides() {
  if (!Game::sInstance || Game::sInstance->sidesReadWhole()) return false;
  refuseScreen();
  return true;
}

// With no window on the stack the player is in the level. A screen let go is
// queued again and the message after it, on top; one that cannot be made
// again was refused in its turn, and said so.
void HUD::refuseScreen() {
  if (lastClosedWindow_) {
    windows.push_back(std::move(lastClosedWindow_));
    noteTopWindow();
  } else if (const std::int32_t state = std::exchange(remakeState_, kScreenNone); state != kScreenNone) {
    const bool remade = state == kScreenMainMenu      ? openMainMenu()
                        : state == kScreenEpisodes    ? openEpisodeSelect()
                        : state == kScreenLevelSelect ? openLevelSelect()
                        : state == kScreenUpgradeShop ? openShop(remakeShopMode_)
                                                      : false;
    if (remade) ShowUnreadableScreenMessage();
    return;
  }
  const HUDWindow* top = topWindow();
  if (!top)
    map_.screenState = kScreenPlay;
  else if (top->openedInState >= 0)
    map_.screenState = top->openedInState;
  ShowUnreadableScreenMessage();
}

void HUD::closeTopWindow() {
  if (windows.empty()) return;
  lastClosedWindow_ = std::move(windows.back());
  windows.pop_back();
  noteTopWindow();
}

void HUD::letClosedScreenGo() {
  if (lastClosedWindow_) {
    const std::int32_t state = lastClosedWindow_->openedInState;
    const bool madeAgain = state == kScreenMainMenu || state == kScreenEpisodes || state == kScreenLevelSelect ||
                           state == kScreenUpgradeShop;
    const bool overALevel = state == kScreenPauseMenu || state == kScreenLevelWon || state == kScreenLevelLost;
    if (madeAgain) remakeState_ = state;
    if (const auto* shop = dynamic_cast<const HUDShopWindow*>(lastClosedWindow_.get())) remakeShopMode_ = shop->mode;
    if (madeAgain || overALevel) lastClosedWindow_.reset();
  }
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (render::Render* render = application ? application->GetRender() : nullptr) render->ReturnTexturesLetGo();
}

void HUD::closeAllWindows() {
  pendingWindows.clear();
  windows.clear();
  lastClosedWindow_.reset();
  remakeState_ = kScreenNone;
  noteTopWindow();
}

void HUD::refreshTopWindow() {
  if (HUDWindow* top = topWindow()) top->refresh();
}

void HUD::addSpellButton(std::int32_t spellId) {
  const SpellDef* spell = map_.spells ? map_.spells->find(spellId) : nullptr;
  if (!spell || !map_.unlockTable || !map_.unlockTable->isTowerUnlocked(spell->protoId)) return;
  if (spellButtons.size() >= spellFrames.size()) return;
  const KpFrameEntry& frame = *spellFrames[spellButtons.size()];
  auto button = std::make_unique<HUDSpellButton>(map_, spellId);
  button->x = frame.x + frame.width / 2.0f;
  button->y = frame.y + frame.height / 2.0f;
  button->index = static_cast<std::int32_t>(spellButtons.size());
  button->name = frame.name;
  spellButtons.push_back(std::move(button));
}

void HUD::resetSpellButtons() {
  for (const auto& button : spellButtons) {
    button->pressed = 0;
    button->elapsed = 0.0f;
  }
}

void HUD::clearSpellButtons() {
  map_.selectedSpell = nullptr;
  spellButtons.clear();
}

void HUD::updateCrystalsText() {
  if (map_.wallet) setText(u"text/crystals", base::ToWide(std::to_string(map_.wallet->gems), base::kEncodingUtf8));
}

void HUD::updateCoinsText() {
  if (!map_.wallet) return;
  setText(u"text/coins", base::ToWide(std::to_string(map_.wallet->displayedMoney), base::kEncodingUtf8));
}

void HUD::updateManaText() {
  WideFormat text(u"%g/%g");
  text.AddFloat(map_.life).AddFloat(map_.maxLife).Finish();
  setText(u"text/mana", text.Text());
}

// The wave under way: one more than the groups already through, never past
// the last.
void HUD::updateWavesText() {
  const int total = map_.waves ? map_.waves->getWaveCount() : 0;
  const int shown = map_.waves ? std::min(map_.waves->finishedGroups() + 1, total) : 0;
  WideFormat text(u"%s %g/%d");
  text.AddString(LocalStrings::Instance()->getString(u"game_wave"))
      .AddFloat(static_cast<float>(shown))
      .AddInt(total)
      .Finish();
  setText(u"text/waves", text.Text());
}
