#include "Game/Game.h"

#include <string>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Profiles.h"
#include "Core/File/ReadProblem.h"
#include "Core/File/TextFile.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameWindow.h"
#include "Game/Data/DesignArea.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/XmlAttributes.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/DamagedDataNotices.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/KpSplashScreens.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/ShortcutLink.h"
#include "Game/StartDataCheck.h"
#include "Platform/Browser.h"
#include "Platform/Clock.h"
#include "Platform/MessageBox.h"

namespace {

constexpr const char16_t* kPlayLinkFile = u"play.url";
constexpr const char16_t* kDataPrefix = u"kp/";
constexpr const char16_t* kLoadingPicture = u"kp/data/loading";
constexpr const char16_t* kSides = u"kp/data/sides";
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The screens that show the side images in the borders: the episode
// carousel, the level select, the upgrade shop and a modal message.
bool ShowsSidesInBorders(int screenState) {
  return screenState == kScreenEpisodes || screenState == kScreenLevelSelect || screenState == kScreenUpgradeShop ||
         screenState == kScreenModalMessage;
}

// The image's top edge at y, its left or right edge (anchorX) at x.
void DrawScaled(render::Graphics& graphics, render::Image& image, std::int32_t anchorX, float scale, float x, float y) {
  math::Transform2D placement;
  placement.Scale(scale, scale);
  placement.Translate(x, y);
  auto draw = graphics.DrawImage(&image);
  draw->anchorX = anchorX;
  draw.Transform2D(placement);
}

bool PlayLinkFileExists() { return file::FileManager::Instance()->FileExists(kPlayLinkFile, nullptr, 0, nullptr); }

// A pipe or a folder under the name is there, yet is no link file.
std::string PlayLinkProblem() {
  return file::WhyNoFile(kPlayLinkFile) == file::ReadProblem::kNotAFile ? "File play.url is not a file!"
                                                                        : "File play.url not found!";
}

}  // namespace

Game::Game() {
  makerFolderName_ = u"Orvane";
  productFolderName_ = u"Lanternfall2";
  // Until the string table is read at start-up, the caption is the title.
  windowCaption_ = u"Lanternfall 2";
  design_ = kGameDesignSize;
  sInstance = this;
}

// The particle atlases, like the images and the shader held here, are the
// renderer's, which the base destroys after this.
Game::~Game() {
  if (render::ParticleSystem* particles = render::ParticleSystem::Existing()) particles->ReleaseAtlases();
  if (w4::SoundTags* tags = w4::SoundTags::Existing(); tags && tags->GetPlayerVolumes() == &volumes_) {
    tags->SetPlayerVolumes(nullptr);
  }
  openPlayLink();
  if (sInstance == this) sInstance = nullptr;
}

// An installation without "play.url" is incomplete: the player is told and
// nothing else starts.
QLResultEnum Game::PreInit() {
  if (!PlayLinkFileExists()) {
    Finish();
    const std::string problem = PlayLinkProblem();
    QL_LOG(u"%s\n").AddArg(base::ToWide(problem, base::kEncodingUtf8));
    platform::ShowErrorBox("Error", problem);
    return QL_FAIL;
  }
  // The game's data is read from its pack while the pack exists, and packed
  // into it with "--pack". The string table comes from there too, while the
  // keys it lacks are collected in the player's own folder.
  file::FileManager::Instance()->mounts[kDataPrefix] = u"data.dat";
  // Before the profiles are read, so that a start that ends here writes
  // nothing of the player's; a build of the packs mends what it would find.
  if (!IsPacking()) {
    StartData start = ReadStartData(kDataPrefix);
    if (!start.missing.empty()) {
      endForDamagedData(start.missing);
      return QL_FAIL;
    }
    mainMenuLayout_ = std::move(start.mainMenuLayout);
  }
  LocalStrings* strings = LocalStrings::Instance();
  const base::WString userFolder = file::UserDataFileContainer::Instance()->GetRootPath();
  if (!userFolder.empty()) strings->setMissingStringsPath(userFolder + u"missing_strings.csv");
  windowCaption_ = strings->getString(u"game_caption");
  file::Profiles::Instance()->Load();
  readWindowMode();
  w4::SoundTags::Instance()->SetPlayerVolumes(&volumes_);
  return QL_OK;
}

void Game::endForDamagedData(const base::WString& problem) {
  Finish();
  SetExitCode(1);
  QL_LOG(u"The game cannot start: %s\n").AddArg(problem);
  platform::ShowErrorBox(base::ToNarrow(windowCaption_, base::kEncodingUtf8),
                         base::ToNarrow(problem, base::kEncodingUtf8));
}

// No "fs" means full screen; "fs" says windowed unless its "v" is true.
void Game::readWindowMode() {
  const tinyxml2::XMLElement* profile = file::Profiles::Instance()->GetCurrentProfile();
  const tinyxml2::XMLElement* fullscreen = profile ? profile->FirstChildElement("fs") : nullptr;
  if (!fullscreen) {
    windowed_ = false;
    return;
  }
  windowed_ = !xml_attributes::ReadBool(*fullscreen, "v");
}

// What cannot be loaded stays empty; the game runs on without it.
QLResultEnum Game::PostInit() {
  purchase::PurchaseSystem::Instance()->LoadCatalogue(kCatalogue);
  loadMobShader();
  loadSideImages();
  // The root window makes the map controller as it becomes the main frame.
  gameWindow_ = new GameWindow;
  return SetMainFrame(gameWindow_);
}

void Game::loadMobShader() {
  resource::ResourceHandle<TMobShader> shader =
      resource::ResourceManager::Instance()->Get<TMobShader>(TMobShader::kFolder);
  if (!shader || shader->SetRender(GetRender()) != QL_OK || shader->Load() != QL_OK) {
    QL_LOG(u"The enemy shader could not be loaded\n");
    return;
  }
  mobShader_ = std::move(shader);
}

void Game::loadSideImages() {
  const std::unique_ptr<file::ImageContainer> sides(file::FileManager::Instance()->OpenImageContainer(kSides));
  if (!sides) return;
  nightSides_ = {CreateImage(u"l", sides.get()), CreateImage(u"r", sides.get())};
}

bool Game::sidesReadWhole() {
  if (nightSides_.complete() && nightSides_.left->FillNow() && nightSides_.right->FillNow()) return true;
  QL_LOG(u"The side pictures '%s' are missing or cannot be read whole\n").AddArg(kSides);
  return false;
}

// Without its own pair the episode select takes the others.
const SideImages& Game::sidesFor(std::optional<int> state) const {
  if (state != kScreenEpisodes) return nightSides_;
  const KpMap* map = getMap();
  const auto* episodes = map && map->hud ? dynamic_cast<const HUDEpisodeSelectIOS*>(map->hud->topWindow()) : nullptr;
  return episodes && episodes->sides().complete() ? episodes->sides() : nightSides_;
}

std::unique_ptr<file::ImageContainer> Game::takeMainMenuLayout() { return std::move(mainMenuLayout_); }

bool Game::finishStartAhead(std::uint64_t until) {
  if (startFinished_) return true;
  if (!dataCheck_) {
    // Every screen writes in the game's fonts: without one the start ends,
    // as without the main menu's own.
    if (const base::WString fonts = gameWindow_ ? gameWindow_->damagedFontText() : base::WString(); !fonts.empty()) {
      startFinished_ = true;
      endForDamagedData(fonts);
      return true;
    }
    if (KpMap* map = getMap(); map && map->profile) map->profile->save();
    dataCheck_ = std::make_unique<DamagedDataCheck>();
    if (platform::ReadCounter() >= until) return false;
  }
  if (!dataCheck_->runUntil(until)) return false;
  startFinished_ = true;
  for (const base::WString& notice : dataCheck_->notices()) ShowMessageText(notice);
  dataCheck_.reset();
  return true;
}

// A root window that another main frame replaced is on its way out.
KpMap* Game::getMap() const { return gameWindow_ && GetMainFrame() == gameWindow_ ? gameWindow_->map() : nullptr; }

std::optional<int> Game::screenState() const {
  const KpMap* map = getMap();
  return map ? std::optional<int>(map->screenState) : std::nullopt;
}

void Game::pauseLevel() {
  if (KpMap* map = getMap()) map->pauseIfPlaying();
}

void Game::rememberScreenMode(bool fullscreen) {
  const KpMap* map = getMap();
  if (map && map->profile) map->profile->setFullscreen(fullscreen);
}

QLResultEnum Game::DrawBorders(render::Graphics* graphics) {
  const std::optional<int> state = screenState();
  if (!state || !ShowsSidesInBorders(*state)) return QL_OK;
  if (!GetLayout().bordersAreSideBars) return GameApplication::DrawBorders(graphics);
  drawBorderSides(*graphics);
  return QL_OK;
}

// Both images take the height of the border, the left one ending at the
// inner edge of the left border.
void Game::drawBorderSides(render::Graphics& graphics) {
  const SideImages& sides = sidesFor(screenState());
  if (!sides.complete() || sides.left->GetHeight() <= 0) return;
  const auto& [left, right] = GetLayout().borders;
  const float scale = left[3] / static_cast<float>(sides.left->GetHeight());
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  DrawScaled(graphics, *sides.left, render::kAnchorRight, scale, left[0] + left[2], left[1]);
  DrawScaled(graphics, *sides.right, render::kAnchorLeft, scale, right[0], right[1]);
}

QLResultEnum Game::drawSideImages(render::Graphics& graphics) {
  const SideImages& sides = sidesFor(screenState());
  if (!sides.complete() || sides.left->GetHeight() <= 0) return QL_OK;
  const float scale = GetLayout().visibleArea[3] / static_cast<float>(sides.left->GetHeight());
  DrawScaled(graphics, *sides.left, render::kAnchorRight, scale, 1.0f, 0.0f);
  DrawScaled(graphics, *sides.right, render::kAnchorLeft, scale, 1023.0f, 0.0f);
  return QL_OK;
}

// The screen is cleared through a Graphics of its own, so the clear reaches
// the back buffer even when a target was drawn into just before.
base::WString Game::drawLoadingScreen() {
  base::WString problem;
  render::Image* picture = GetRender() ? loadingImage() : nullptr;
  // Read whole before it is shown, so that a damaged one is not shown black.
  if (GetRender() && !(picture && picture->FillNow())) {
    picture = nullptr;
    problem = base::WString(u"the loading picture ") + kLoadingPicture + u" is missing or cannot be read";
    QL_LOG(u"The loading picture '%s' is missing or cannot be read\n").AddArg(kLoadingPicture);
  }
  presentLoadingScreen(picture);
  levelFrameDue_ = true;
  // Once on screen the picture is not needed again before the next load, and
  // the level loads and plays without it; the menus read it ahead again.
  loadingImage_.reset();
  loadingImageRead_ = false;
  return problem;
}

void Game::presentLoadingScreen(render::Image* loadingPicture) {
  render::Render* render = GetRender();
  if (!render || !render->IsReadyToRender()) return;
  if (render->BeginScene() != QL_OK) return;
  {
    render::Graphics screen(*render);
    base::IgnoreResult(screen.Clear(render::kClearColor, kBlack, 1.0f, 0),
                       "a failed recording fails the scene's end below");
    if (loadingPicture) {
      // Centred on the design area: the picture is as wide as the widest
      // design, so it fills whatever the screen shows of it.
      math::Transform2D placement;
      if (GetOffscreenTarget()) {
        placement.Scale(GetLayout().targetScaleX, GetLayout().targetScaleY);
        placement.Translate(GetLayout().targetCentreX, GetLayout().targetCentreY);
      } else {
        placement.Translate(static_cast<float>(GetDesignSize().width) * 0.5f,
                            static_cast<float>(GetDesignSize().height) * 0.5f);
      }
      auto draw = screen.DrawImage(loadingPicture);
      draw->anchorX = render::kAnchorCenter;
      draw->anchorY = render::kAnchorMiddle;
      draw.Transform2D(placement);
    }
  }
  // A loading picture that cannot be finished is dropped, as a failed frame is.
  if (render->EndScene() != QL_OK || render->Present() != QL_OK) {
    render->DiscardScene();
    return;
  }
  if (render->ExecuteCommands() == QL_OK) QL_LOG(u"The loading picture is on screen\n");
}

// Only a level's load shows it, so the start does not wait for it; a picture
// that cannot be read is tried once, and the screen is then black.
render::Image* Game::loadingImage() {
  render::Render* render = GetRender();
  if (loadingImageRead_ || !render) return loadingImage_.get();
  loadingImageRead_ = true;
  if (render->CreateImageFilledWhenDrawn(kLoadingPicture, &loadingImage_) != QL_OK) loadingImage_.reset();
  // Nothing picks the loading picture by its pixels.
  if (loadingImage_) loadingImage_->KeepNoHitMask();
  return loadingImage_.get();
}

bool Game::readLoadingImageAhead(std::uint64_t until) {
  render::Image* picture = loadingImage();
  return !picture || picture->FillAhead(until);
}

void Game::OnFrameShown() {
  GameApplication::OnFrameShown();
  const KpMap* map = getMap();
  if (!map) return;
  // The frame after a loading picture ends the player's wait for the level.
  if (levelFrameDue_) {
    levelFrameDue_ = false;
    if (map->levelLoadError.empty()) QL_LOG(u"The level's first frame is on screen\n");
    return;
  }
  // The logos' mark waits for a frame that shows a pixel of one: their first
  // frames are black, a fade from black that has not started.
  const auto* splash = dynamic_cast<const KpSplashScreens*>(map->hud->topWindow());
  if (splash && splash->showsLogo() && !logosShown_) {
    logosShown_ = true;
    QL_LOG(u"The logos are on screen\n");
  } else if (map->screenState == kScreenMainMenu && !mainMenuShown_) {
    mainMenuShown_ = true;
    QL_LOG(u"The main menu is on screen\n");
  }
}

void Game::OnActivate() {
  if (SoundSystem* sound = SoundSystem::Existing()) sound->Resume();
}

void Game::OnDeactivate() {
  if (SoundSystem* sound = SoundSystem::Existing()) sound->Pause();
  pauseLevel();
}

// A switch that could not change the mode leaves the profile alone.
QLResultEnum Game::SwitchScreenMode() {
  const bool wasWindowed = GetWindow()->IsWindowed();
  if (const QLResultEnum result = GameApplication::SwitchScreenMode(); result != QL_OK) return result;
  if (GetWindow()->IsWindowed() != wasWindowed) rememberScreenMode(!GetWindow()->IsWindowed());
  return QL_OK;
}

QLResultEnum Game::OnModeSwitchKey() {
  const bool wasWindowed = GetWindow()->IsWindowed();
  if (const QLResultEnum result = SwitchScreenMode(); result != QL_OK) return result;
  if (!wasWindowed && !GetWindow()->IsWindowed()) {
    QL_LOG(u"Alt+Enter: the window would not fit the screen; the game stays full screen\n");
    ShowMessageBox(u"IllegalResolutionMessage");
  }
  return QL_OK;
}

// A modal dialog over the game takes the keys; otherwise they reach the
// root window whichever widget holds the keyboard focus.
widget::WidgetListener* Game::keyListener() const {
  const widget::FrameManager* frames = GetFrameManager();
  if (frames && !frames->GetStack().empty()) {
    const widget::FrameManager::StackEntry& top = frames->GetStack().back();
    if (top.mode == widget::FRAME_MODAL && top.frame != GetMainFrame()) return top.frame->GetListener();
  }
  widget::BaseBoard* root = GetMainFrame();
  return root ? static_cast<widget::WidgetListener*>(root) : nullptr;
}

QLResultEnum Game::OnKeyDown(int key) {
  widget::WidgetListener* listener = keyListener();
  return listener ? listener->OnKeyDown(key) : QL_OK;
}

QLResultEnum Game::OnKeyUp(int key) {
  widget::WidgetListener* listener = keyListener();
  return listener ? listener->OnKeyUp(key) : QL_OK;
}

QLResultEnum Game::OnChar(char16_t unit) {
  widget::WidgetListener* listener = keyListener();
  return listener ? listener->OnChar(unit) : QL_OK;
}

// The file is checked again: a start that found none opens nothing.
void Game::openPlayLink() {
  if (!PlayLinkFileExists()) return;
  const std::string link = ShortcutLink(file::ReadTextFile(kPlayLinkFile, file::kMostSettingsBytes));
  if (!link.empty()) platform::OpenUrl(link);
}
