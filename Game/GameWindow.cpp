#include "Game/GameWindow.h"

#include <optional>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderState.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/GameApplication.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDWindow.h"
#include "Game/StartDataCheck.h"

namespace {

constexpr const char16_t* kFontNames[] = {
    u"kp/data/fonts/main_32_1", u"kp/data/fonts/main_32_2", u"kp/data/fonts/main_42_1",
    u"kp/data/fonts/main_42_2", u"kp/data/fonts/main_80",   u"kp/data/fonts/main_42_3",
};
static_assert(std::size(kFontNames) == static_cast<std::size_t>(GameFont::kCount));

constexpr float kReach = 10000.0f;
constexpr float kDebugLife = 100.0f;
constexpr int kDebugGems = 100;
constexpr int kDebugMoney = 1000;

// Key codes are those of the lower-case characters.
constexpr int kKeyShowWaves = '1';
constexpr int kKeyShowAreas = '3';
constexpr int kKeySpellsReady = '4';
constexpr int kKeyGems = 'c';
constexpr int kKeyFullLife = 'h';
constexpr int kKeyLose = 'l';
constexpr int kKeyMoney = 'm';
constexpr int kKeyReloadSheets = 'r';
constexpr int kKeyWin = 'w';

// The platform numbers the left mouse button 1.
constexpr int kLeftButton = 1;

render::Render* ApplicationRender() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  return application ? application->GetRender() : nullptr;
}

struct DesignPoint {
  int x = 0;
  int y = 0;
};

// The point in whole design units when it lies on the design area; the side
// strips of a wide window and the letterbox bars lie outside it.
std::optional<DesignPoint> OnDesignArea(const math::Point3& point) {
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application) return std::nullopt;
  const framework::DesignSize& design = application->GetDesignSize();
  if (!(point.x >= 0.0f && point.x < static_cast<float>(design.width) && point.y >= 0.0f &&
        point.y < static_cast<float>(design.height)))
    return std::nullopt;
  return DesignPoint{static_cast<int>(point.x), static_cast<int>(point.y)};
}

// A closed window still takes the input that arrives before this update.
void UpdateParkedWindow(std::unique_ptr<HUDWindow>& window, float dt) {
  if (!window) return;
  if (!window->isOpen) {
    window.reset();
    return;
  }
  window->update(dt);
}

}  // namespace

GameWindow::GameWindow() = default;

const char16_t* GameWindow::fontPath(GameFont which) { return kFontNames[static_cast<std::size_t>(which)]; }

// The map goes before the fonts its screens draw with, and the overlay before
// the map whose state it may still set.
GameWindow::~GameWindow() {
  banner_.reset();
  modalOverlay_.reset();
  map_.reset();
}

// What cannot be loaded stays empty: the game runs on without it. The game
// opens on its logos; what its first frame does not show is read later.
QLResultEnum GameWindow::Init() {
  SetRect(-kReach, -kReach, 2.0f * kReach, 2.0f * kReach);
  lastMouseX_ = lastMouseY_ = 0;
  map_ = std::make_unique<KpMap>();
  // The wallet holds what the profile does; the profile is saved with it
  // once the first main menu shows (Game::finishStartAhead).
  map_->setWalletGems(map_->profile->getGems());
  map_->hud->openSplash();
  return QL_OK;
}

// What the start read before its first frame in the design, and no frame
// before the logos shows: the particle effects every screen after the logos
// may ask for.
void GameWindow::startPastTheFirstFrame() { readParticles(); }

void GameWindow::readParticles() {
  if (std::exchange(particlesRead_, true)) return;
  render::ParticleSystem* particles = render::ParticleSystem::Instance();
  particles->SetFolder("kp/fx/");
  if (render::Render* render = ApplicationRender())
    base::IgnoreResult(particles->LoadFile("fx2.ptc", *render), "logged; the effects are not drawn");
}

base::WString GameWindow::damagedFontText() const {
  for (std::size_t i = 0; i < static_cast<std::size_t>(GameFont::kCount); ++i) {
    const resource::ResourceHandle<render::BMFont>& font = readFont(static_cast<GameFont>(i));
    if (font && font->IsLoaded() && font->ReadPagesWhole()) continue;
    QL_LOG(u"The font '%s' is missing or cannot be read whole\n").AddArg(kFontNames[i]);
    return DamagedFontText(kFontNames[i]);
  }
  return {};
}

const resource::ResourceHandle<render::BMFont>& GameWindow::readFont(GameFont which) const {
  const auto i = static_cast<std::size_t>(which);
  if (fontsTried_[i]) return fonts_[i];
  fontsTried_[i] = true;
  fonts_[i] = resource::ResourceManager::Instance()->Get<render::BMFont>(kFontNames[i]);
  if (!fonts_[i]) return fonts_[i];
  fonts_[i]->SetRender(ApplicationRender());
  if (!fonts_[i]->IsLoaded()) base::IgnoreResult(fonts_[i]->Load(), "logged; text in that font is not drawn");
  return fonts_[i];
}

QLResultEnum GameWindow::OnUpdate(float dt) {
  if (map_ && !std::exchange(pastTheFirstFrame_, true)) startPastTheFirstFrame();
  UpdateParkedWindow(modalOverlay_, dt);
  UpdateParkedWindow(banner_, dt);
  if (map_) map_->update(dt);
  return QL_OK;
}

void GameWindow::setModalOverlay(std::unique_ptr<HUDWindow> overlay) { modalOverlay_ = std::move(overlay); }

void GameWindow::setBanner(std::unique_ptr<HUDWindow> banner) { banner_ = std::move(banner); }

// The map and its screens are drawn with alpha blending whatever the frame
// before left set.
QLResultEnum GameWindow::OnDrawBefore(render::Graphics* graphics, layer::Layer*) {
  base::IgnoreResult(graphics->SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  if (map_) map_->draw(*graphics);
  return QL_OK;
}

QLResultEnum GameWindow::OnDrawAfter(render::Graphics* graphics, layer::Layer*) {
  base::IgnoreResult(graphics->SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
  if (modalOverlay_) modalOverlay_->draw(*graphics);
  // The banner names the level being played; a menu or message over the
  // level hides it while it fades on, and so does a lesson's page, whose
  // arrow points at what the banner would cover, and an open tower menu,
  // whose choices and prices it would cover.
  const KpTutorial* tutorial = KpTutorial::Existing();
  const bool lessonShown = tutorial && tutorial->isShown();
  const bool towerMenuShown = map_ && map_->towerMenu && map_->towerMenu->isOpen;
  if (banner_ && map_ && map_->screenState == kScreenPlay && !lessonShown && !towerMenuShown) banner_->draw(*graphics);
  return QL_OK;
}

QLResultEnum GameWindow::OnKeyDown(int key) {
  if (!map_) return QL_OK;
  map_->hud->broadcastKeyDown(key);
  if (map_->debugKeysEnabled && map_->screenState == kScreenPlay) onDebugKey(key);
  return QL_OK;
}

QLResultEnum GameWindow::OnChar(char16_t unit) {
  if (map_) map_->hud->broadcastChar(unit);
  return QL_OK;
}

void GameWindow::onDebugKey(int key) {
  switch (key) {
    case kKeyShowWaves: map_->debugShowWaves = !map_->debugShowWaves; break;
    case kKeyShowAreas: map_->debugShowAreas = !map_->debugShowAreas; break;
    case kKeySpellsReady: map_->hud->resetSpellButtons(); break;
    case kKeyGems: map_->wallet->addGems(kDebugGems); break;
    case kKeyFullLife:
      map_->maxLife = map_->life = kDebugLife;
      map_->hud->updateManaText();
      break;
    case kKeyLose: map_->levelLost(); break;
    case kKeyMoney: map_->wallet->addMoney(kDebugMoney); break;
    case kKeyReloadSheets:
      // The restart reads the sheets again itself, once nothing of the old
      // level draws from them: reading them before would free the
      // prototypes under the standing towers.
      map_->restart();
      break;
    case kKeyWin: map_->levelWon(); break;
    default: break;
  }
}

// The second press of a double click is a press like the first.
QLResultEnum GameWindow::OnWidgetMouseDown(const math::Point3& point, int button) {
  pressAt(point, button);
  return QL_OK;
}

QLResultEnum GameWindow::OnWidgetMouseDoubleClick(const math::Point3& point, int button) {
  pressAt(point, button);
  return QL_OK;
}

// The overlay has every point, off the design area too, so that a release
// anywhere lets go of the button it pressed.
void GameWindow::pressAt(const math::Point3& point, int button) {
  if (button != kLeftButton) return;
  if (modalOverlay_) {
    const int x = TruncateToInt(point.x);
    const int y = TruncateToInt(point.y);
    modalOverlay_->onMouseDown(x, y);
    modalOverlay_->onMouseMove(x, y);
    return;
  }
  if (!map_) return;
  if (const std::optional<DesignPoint> at = OnDesignArea(point)) map_->onPress(at->x, at->y);
}

QLResultEnum GameWindow::OnWidgetMouseUp(const math::Point3& point, int) {
  if (modalOverlay_) {
    modalOverlay_->onMouseUp(TruncateToInt(point.x), TruncateToInt(point.y));
    return QL_OK;
  }
  if (!map_) return QL_OK;
  if (const std::optional<DesignPoint> at = OnDesignArea(point)) map_->onClick(at->x, at->y);
  return QL_OK;
}

QLResultEnum GameWindow::OnWidgetMouseMove(const math::Point3& point) {
  pointerAt(point, false);
  return QL_OK;
}

QLResultEnum GameWindow::OnWidgetMouseDrag(const math::Point3& point) {
  pointerAt(point, true);
  return QL_OK;
}

QLResultEnum GameWindow::OnWidgetMouseWheel(const math::Point3&, std::int16_t delta) {
  if (map_) map_->onWheel(delta);
  return QL_OK;
}

// Wherever the pointer is, so that what it hovered forgets it once it leaves.
// Beneath an overlay the map follows only drags.
void GameWindow::pointerAt(const math::Point3& point, bool dragging) {
  lastMouseX_ = TruncateToInt(point.x);
  lastMouseY_ = TruncateToInt(point.y);
  if (modalOverlay_) modalOverlay_->onMouseMove(lastMouseX_, lastMouseY_);
  if (map_ && (!modalOverlay_ || dragging)) map_->onMove(lastMouseX_, lastMouseY_);
}

render::Font* LoadedGameFont(GameFont which) {
  const GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  render::Font* font = window ? window->font(which) : nullptr;
  return font && font->IsLoaded() ? font : nullptr;
}

resource::ResourceHandle<render::BMFont> GameFontHandle(GameFont which) {
  const GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  return window ? window->fontHandle(which) : resource::ResourceHandle<render::BMFont>();
}
