#include "Game/Map/KpTutorial.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextFile.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/TutorialArrow.h"
#include "Game/RunningGameMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDWindow.h"
#include "Game/Screens/ScreenLayers.h"
#include "Game/Screens/TutorialButton.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"

namespace {

constexpr const char16_t* kPageLayout = u"kp/data/tutorial";
constexpr const char16_t* kSkipLayout = u"kp/data/tutorial/skip";
// The skip button's frames: lit beneath, calm above.
constexpr const char16_t* kSkipFrames[] = {u"button/b4_over", u"button/b4_normal"};
constexpr const char16_t* kDropChanceParam = u"dropChanceOverride";
constexpr const char16_t* kSpotCommand = u"spot";
constexpr const char16_t* kMoneyCommand = u"addMoney";
constexpr const char16_t* kBuySpotEvent = u"buildspot_bought";
// A page's pictures and boxes by the ends of their names: the arrow, and the
// box round what it was drawn to point at.
constexpr std::u16string_view kArrowPicture = u"/arrow";
constexpr std::u16string_view kTargetBox = u"/target";
// From this level the HUD is blocked for the lesson's sake: the lesson on
// screen holds the game.
constexpr int kHoldingBlockLevel = 2;

// The steps the level starts know, by id.
constexpr int kFirstPostStep = 0;
constexpr int kFirstBuildStep = 1;
constexpr int kPlayStep = 2;
constexpr int kWaveHornStep = 3;
constexpr int kSecondTowerStep = 4;
constexpr int kBuildOnBoughtSpotStep = 51;
constexpr int kLaterSteps[] = {6, 7, 8};

bool IsDone(PlayerProfile& profile, int id) { return profile.getTutorialStepState(id) == TutorialStep::kDone; }
void Reset(PlayerProfile& profile, int id) { profile.setTutorialStepState(id, TutorialStep::kNew); }

// A layer of a layer folder that names neither an atlas part nor a file
// beside the layout has no picture: asking the renderer would only log a
// missing image.
bool HasPicture(file::ImageContainer& layout, const base::ImageInfo& layer) {
  return layer.drawable && (layer.inAtlas || layer.fromDocument || layout.ImageFileExists(layer.name));
}

std::unique_ptr<layer::ImageLayer> PictureLayer(render::Image* image, const math::Rect& rect) {
  auto picture = std::make_unique<layer::ImageLayer>();
  picture->SetImage(image, true);
  picture->SetPosition(rect.x, rect.y, 0.0f);
  return picture;
}

}  // namespace

KpTutorial::KpTutorial() {
  loadSteps();
  if (steps_.empty()) {
    unreadableFile_ = kScriptPath;
  } else if (base::WString pictures = unreadablePictures(); !pictures.empty()) {
    QL_LOG(u"The tutorial's pictures '%s' are missing or cannot be read whole; the game goes on without lessons\n")
        .AddArg(pictures);
    steps_.clear();
    unreadableFile_ = std::move(pictures);
  }
  loadState();
  resetSteps();
}

KpTutorial::~KpTutorial() { hidePage(); }

KpTutorial* KpTutorial::forRunningMap() { return RunningGameMap() ? instance() : nullptr; }

void KpTutorial::tell(const base::WString& event) {
  if (KpTutorial* tutorial = forRunningMap()) tutorial->onEvent(event);
}

// A script that cannot be read leaves the tutorial without steps.
void KpTutorial::loadSteps() {
  const std::string text = ReadFileToString(kScriptPath);
  tinyxml2::XMLDocument document;
  const tinyxml2::XMLElement* root = nullptr;
  if (!text.empty() && document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS)
    root = document.FirstChildElement("tutorial");
  if (!root) {
    QL_LOG(
        u"The tutorial script '%s' is missing or has no readable 'tutorial' element; the game goes on "
        u"without lessons\n")
        .AddArg(kScriptPath);
    return;
  }
  for (const tinyxml2::XMLElement* step = root->FirstChildElement("step"); step;
       step = step->NextSiblingElement("step")) {
    if (static_cast<int>(steps_.size()) == kMaxSteps) {
      QL_LOG(u"The tutorial script has more than %d steps; the steps from line %d on are left out\n")
          .AddArg(kMaxSteps)
          .AddArg(step->GetLineNum());
      break;
    }
    steps_.push_back(std::make_unique<TutorialStep>());
    steps_.back()->load(*step);
  }
}

// A switched-off tutorial leaves the profile alone: it never reads a step
// again.
void KpTutorial::loadState() {
  waiting_.clear();
  KpMap* map = RunningGameMap();
  PlayerProfile* profile = map ? map->profile.get() : nullptr;
  enabled_ = profile && profile->isTutorialAvailable();
  if (!enabled_) return;
  for (const auto& step : steps_) step->state = profile->getTutorialStepState(step->id);
}

void KpTutorial::onEvent(const base::WString& event) {
  KpMap* map = RunningGameMap();
  if (!enabled_ || !map) return;
  std::vector<TutorialStep*> starting;
  for (const auto& step : steps_) {
    switch (step->due(event, *map)) {
      case TutorialStep::Change::kActivated: starting.push_back(step.get()); break;
      case TutorialStep::Change::kCompleted:
        step->complete(*map);
        ended(*step);
        break;
      case TutorialStep::Change::kNone: break;
    }
  }
  for (TutorialStep* step : starting) start(*step, *map);
  if (shownStep_ || !coveredStep_) return;
  const TutorialStep* covered = std::exchange(coveredStep_, nullptr);
  if (map->profile && map->profile->getTutorialStepState(covered->id) == TutorialStep::kActive) showPage(*covered);
}

bool KpTutorial::canStart(const TutorialStep& step, KpMap& map) {
  if (shownStep_ && map.gameSpeed == 0.0f) return false;
  return step.arrow == LessonArrow::kFixed || step.arrow == LessonArrow::kWaveFace ||
         LessonTarget(map, needsOf(step, true)).has_value();
}

// Its commands run before its page shows, so that the page points at the
// world they leave. A step that cannot start yet keeps its moment: many
// come once only, such as a purchase or a wave's end.
void KpTutorial::start(TutorialStep& step, KpMap& map) {
  if (!canStart(step, map)) {
    if (std::find(waiting_.begin(), waiting_.end(), &step) == waiting_.end()) waiting_.push_back(&step);
    return;
  }
  std::erase(waiting_, &step);
  if (shownStep_) coveredStep_ = shownStep_;
  step.activate(map);
  showPage(step);
  closeStrayMenu(map);
}

// A step that another's command finished meanwhile, or that is not of the
// level now played, waits no longer.
void KpTutorial::startWaiting(KpMap& map) {
  std::erase_if(waiting_, [&map](TutorialStep* step) {
    return step->due(step->activateEvent, map) != TutorialStep::Change::kActivated;
  });
  const auto ready =
      std::find_if(waiting_.begin(), waiting_.end(), [&](const TutorialStep* step) { return canStart(*step, map); });
  if (ready != waiting_.end()) start(**ready, map);
}

void KpTutorial::ended(const TutorialStep& step) {
  if (&step == coveredStep_) coveredStep_ = nullptr;
  if (&step == shownStep_) hidePage();
}

// The words of a lesson on a plinth's ring name a choice on the ring: once
// the ring has closed unchosen, the lesson that sent the player to the
// plinth shows again, and opening the ring starts this one anew.
void KpTutorial::stepBackFromClosedRing(KpMap& map) {
  if (!shownStep_ || shownStep_->arrow != LessonArrow::kPlinthMenu || !map.profile) return;
  if (LessonRingOpen(map, needsOf(*shownStep_, false))) return;
  TutorialStep* ring = nullptr;
  TutorialStep* before = nullptr;
  for (const auto& step : steps_) {
    if (step.get() == shownStep_)
      ring = step.get();
    else if (step->arrow == LessonArrow::kPlinth && step->completeEvent == shownStep_->activateEvent &&
             map.profile->getTutorialStepState(step->id) == TutorialStep::kDone)
      before = step.get();
  }
  if (!ring || !before) return;
  ring->returnTo(TutorialStep::kNew, map);
  before->returnTo(TutorialStep::kActive, map);
  showPage(*before);
}

void KpTutorial::closeStrayMenu(KpMap& map) {
  KpTowerMenu* menu = map.towerMenu.get();
  if (!menu || !menu->isOpen || (!holdsMap() && map.gameSpeed != 0.0f)) return;
  const bool about = menu->tower ? isAbout(*menu->tower) : menu->spotEntry && isAbout(*menu->spotEntry);
  if (!about) menu->close();
}

bool KpTutorial::isAbout(const KpFrameEntry& spot) {
  KpMap* map = RunningGameMap();
  return map && shownStep_ && IsPlinthLesson(shownStep_->arrow) &&
         &spot == LessonPlinth(*map, needsOf(*shownStep_, false));
}

bool KpTutorial::isAbout(const KpTower& tower) {
  return shownStep_ && IsTowerLesson(shownStep_->arrow) && CanLearnOn(tower, needsOf(*shownStep_, false).money);
}

bool KpTutorial::holdsMap() {
  KpMap* map = RunningGameMap();
  if (!shownStep_ || !map || !map->hud || map->hud->blockUiLevel < kHoldingBlockLevel) return false;
  return IsPlinthLesson(shownStep_->arrow) || IsTowerLesson(shownStep_->arrow);
}

bool KpTutorial::letsOpen(const KpFrameEntry& spot) {
  KpMap* map = RunningGameMap();
  if (!map) return true;
  if (holdsMap()) return isAbout(spot);
  if (map->tutorialSpot == -1) return true;
  LessonNeeds named;
  named.spot = map->tutorialSpot;
  return &spot == LessonPlinth(*map, named);
}

bool KpTutorial::letsOpen(const KpTower& tower) { return !holdsMap() || isAbout(tower); }

bool KpTutorial::letsSell() { return !holdsMap(); }

std::optional<MenuPoint> KpTutorial::pointedAt() {
  KpMap* map = RunningGameMap();
  if (!shownStep_ || !map) return std::nullopt;
  return LessonTarget(*map, needsOf(*shownStep_, false));
}

std::optional<MenuPoint> KpTutorial::drawnTargetOf(const TutorialStep& step) {
  file::ImageContainer* layout = pageLayout();
  const base::ImageInfo* target =
      layout && !step.showFolder.empty() ? layout->FindImageInfo(step.showFolder + base::WString(kTargetBox)) : nullptr;
  if (!target) return std::nullopt;
  return MenuPoint{target->rect.x + target->rect.width * 0.5f, target->rect.y + target->rect.height * 0.5f};
}

LessonNeeds KpTutorial::needsOf(const TutorialStep& step, bool starting) {
  LessonNeeds needs;
  needs.arrow = step.arrow;
  needs.plinthForSale = step.completeEvent == kBuySpotEvent;
  needs.drawnAt = &step == shownStep_ ? drawnTarget_ : drawnTargetOf(step);
  KpMap* map = RunningGameMap();
  if (!map) return needs;
  needs.spot = map->tutorialSpot;
  std::int64_t money = map->wallet ? map->wallet->money : 0;
  if (starting) {
    needs.spot = step.startValue(kSpotCommand).value_or(needs.spot);
    money += step.startTotal(kMoneyCommand);
  }
  needs.money = static_cast<int>(std::clamp<std::int64_t>(money, INT32_MIN, INT32_MAX));
  return needs;
}

// The arrow hides while nothing answers its lesson; pointing into a menu, it
// keeps clear of the menu's prices and other icons.
void KpTutorial::placeArrows() {
  KpMap* map = RunningGameMap();
  if (!shownStep_ || !map || shownStep_->arrow == LessonArrow::kFixed) return;
  const LessonNeeds needs = needsOf(*shownStep_, false);
  const std::optional<MenuPoint> target = LessonTarget(*map, needs);
  const bool hiding = !target && arrowsShown_;
  const bool showing = target && !arrowsShown_;
  arrowsShown_ = target.has_value();
  if (!target) {
    if (hiding)
      for (const PageArrow& arrow : arrows_) arrow.layer->SetVisible(false);
    return;
  }
  const auto onScreen = [map](float x, float y) {
    return MenuPoint{x * map->mapScale + map->mapOffsetX, y * map->mapScale + map->mapOffsetY};
  };
  std::vector<MenuBox> keepClear;
  for (const MenuBox& box : LessonKeepClear(*map, needs)) {
    const MenuPoint topLeft = onScreen(box.left, box.top);
    const MenuPoint bottomRight = onScreen(box.right, box.bottom);
    keepClear.push_back({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  }
  const MenuPoint to = onScreen(target->x, target->y);
  const auto same = [](const MenuBox& a, const MenuBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  // Turning the arrow clear tests its pixels: done again only when what it
  // points at or keeps clear of has moved.
  const bool placed =
      !showing && arrowTo_ && arrowTo_->x == to.x && arrowTo_->y == to.y &&
      std::equal(keepClear.begin(), keepClear.end(), arrowKeepClear_.begin(), arrowKeepClear_.end(), same);
  if (showing) {
    for (const PageArrow& arrow : arrows_) arrow.layer->SetVisible(true);
  }
  if (placed) return;
  for (const PageArrow& arrow : arrows_) PointArrow(*arrow.layer, arrow.drawn, drawnTarget_, to, keepClear);
  arrowTo_ = to;
  arrowKeepClear_ = std::move(keepClear);
}

// A lesson whose purchase may already stand in the profile (a bought spot
// stays bought) counts as done once its follow-up is.
void KpTutorial::resetSteps() {
  KpMap* map = RunningGameMap();
  PlayerProfile* profile = map ? map->profile.get() : nullptr;
  if (enabled_ && profile) {
    if (!IsDone(*profile, kFirstBuildStep)) {
      Reset(*profile, kFirstPostStep);
      Reset(*profile, kFirstBuildStep);
    }
    if (!IsDone(*profile, kPlayStep)) Reset(*profile, kPlayStep);
    if (!IsDone(*profile, kSecondTowerStep)) {
      Reset(*profile, kSecondTowerStep);
      Reset(*profile, kWaveHornStep);
    }
    if (!IsDone(*profile, kBuildOnBoughtSpotStep)) {
      if (!IsDone(*profile, kBuySpotStep)) Reset(*profile, kBuySpotStep);
      Reset(*profile, kBuildOnBoughtSpotStep);
    }
    for (const int id : kLaterSteps)
      if (!IsDone(*profile, id)) Reset(*profile, id);
  }
  coveredStep_ = nullptr;
  waiting_.clear();
  releaseGame();
}

void KpTutorial::releaseGame() {
  KpMap* map = RunningGameMap();
  if (!map) return;
  map->dropChanceOverride = 0.0f;
  if (map->hud) {
    map->hud->blockShop = 0;
    map->hud->blockUiLevel = 0;
  }
  map->tutorialSpot = -1;
}

base::WString KpTutorial::unreadablePictures() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application || !application->GetRender()) return {};
  file::FileManager& files = *file::FileManager::Instance();
  const std::unique_ptr<file::ImageContainer> pages(files.OpenImageContainer(kPageLayout));
  if (!LayoutHasLayers(pages.get())) return kPageLayout;
  // Held to the end, so that the atlas they share is read once.
  std::vector<std::unique_ptr<render::Image>> read;
  pages->ReadPicturesWhole();
  for (int i = 0; i < pages->GetImageCount(); ++i) {
    const base::ImageInfo& layer = *pages->GetImageInfo(i);
    if (!HasPicture(*pages, layer)) continue;
    read.push_back(application->CreateImage(layer.name, pages.get()));
    if (!read.back()) return kPageLayout;
  }
  const std::unique_ptr<file::ImageContainer> skip(files.OpenImageContainer(kSkipLayout));
  if (!skip) return kSkipLayout;
  skip->ReadPicturesWhole();
  for (const char16_t* frame : kSkipFrames) {
    read.push_back(skip->FindImageInfo(frame) ? application->CreateImage(frame, skip.get()) : nullptr);
    if (!read.back()) return kSkipLayout;
  }
  return {};
}

file::ImageContainer* KpTutorial::pageLayout() {
  if (!pageLayout_) pageLayout_.reset(file::FileManager::Instance()->OpenImageContainer(kPageLayout));
  return pageLayout_.get();
}

// A layer button always draws its over image above its normal one and only
// grows on hover: the calm "b4_normal" picture goes on top, and the lit one
// beneath gives the button its hit rectangle. The button's images are the
// frames' and stay with them.
void KpTutorial::makeSkipButton() {
  const std::unique_ptr<file::ImageContainer> layout(file::FileManager::Instance()->OpenImageContainer(kSkipLayout));
  if (!layout) return;
  skipBelow_.reset(CreateFrameEntryFromPsd(*layout, kSkipFrames[0]));
  skipAbove_.reset(CreateFrameEntryFromPsd(*layout, kSkipFrames[1]));
  skipButton_ = std::make_unique<TutorialButton>(*skipBelow_, *skipAbove_,
                                                 LocalStrings::Instance()->getString(u"tutorial_skip_label"));
  skipButton_->SetPosition(skipBelow_->x + skipBelow_->width / 2.0f, skipBelow_->y + skipBelow_->height / 2.0f, 0.0f);
}

// The page is laid out for the unzoomed map it points at.
void KpTutorial::showPage(const TutorialStep& step) {
  hidePage();
  shownStep_ = &step;
  if (KpMap* map = RunningGameMap()) {
    map->mapScale = 1.0f;
    map->mapOffsetX = map->mapOffsetY = 0.0f;
  }
  if (!skipButton_) makeSkipButton();
  ShowOverScreens(imageRoot_);
  ShowOverScreens(textRoot_);
  if (skipButton_) ShowOverScreens(*skipButton_);
  setPageVisible(true);
  shown_ = true;
  file::ImageContainer* layout = pageLayout();
  // Without a folder the listing would hold every page of the layout.
  if (!layout || step.showFolder.empty()) return;
  std::vector<base::WString> names;
  base::IgnoreResult(layout->ListImages(step.showFolder, true, names, false),
                     "the layout's layers are listed from memory");
  for (const base::WString& name : names) addPageLayer(step, name);
  arrowsShown_ = true;
  placeArrows();
}

// A layer with a picture is shown as it lies; one without is a box for the
// step's text of that name.
void KpTutorial::addPageLayer(const TutorialStep& step, const base::WString& name) {
  const base::ImageInfo* info = pageLayout_->FindImageInfo(name);
  if (!info) return;
  if (name.ends_with(kTargetBox)) {
    drawnTarget_ = MenuPoint{info->rect.x + info->rect.width * 0.5f, info->rect.y + info->rect.height * 0.5f};
    return;
  }
  framework::GameApplication* application = framework::GameApplication::Instance();
  std::unique_ptr<render::Image> image =
      application && HasPicture(*pageLayout_, *info) ? application->CreateImage(name, pageLayout_.get()) : nullptr;
  if (image) {
    imageLayers_.push_back(PictureLayer(image.release(), info->rect));
    imageRoot_.AddChild(imageLayers_.back().get());
    if (name.ends_with(kArrowPicture)) arrows_.push_back({imageLayers_.back().get(), info->rect});
    return;
  }
  const auto text = step.texts.find(name);
  textLayers_.push_back(CentredTextLayer(GameFont::kMain32a, text == step.texts.end() ? base::WString() : text->second,
                                         info->rect.width));
  textLayers_.back()->SetPosition(info->rect.x + info->rect.width * 0.5f, info->rect.y + info->rect.height * 0.5f,
                                  0.0f);
  textRoot_.AddChild(textLayers_.back().get());
}

void KpTutorial::hidePage() {
  shownStep_ = nullptr;
  arrows_.clear();
  drawnTarget_.reset();
  arrowTo_.reset();
  arrowKeepClear_.clear();
  textLayers_.clear();
  imageLayers_.clear();
  DetachLayer(&imageRoot_);
  DetachLayer(&textRoot_);
  DetachLayer(skipButton_.get());
  // A page that went while the pause menu covered it is not given back.
  shown_ = rememberedShown_ = false;
}

void KpTutorial::setPageVisible(bool visible) {
  imageRoot_.SetVisible(visible);
  textRoot_.SetVisible(visible);
  if (skipButton_) skipButton_->SetVisible(visible);
}

void KpTutorial::suspendDisplay() {
  rememberedShown_ = shown_;
  shown_ = false;
  setPageVisible(false);
}

void KpTutorial::resumeDisplay() {
  shown_ = rememberedShown_;
  setPageVisible(true);
}

bool KpTutorial::onClick(int x, int y) {
  if (!coversPoint(x, y)) return false;
  skipButton_->onClick(x, y);
  return true;
}

void KpTutorial::onMouseMove(int x, int y) {
  if (shown_ && enabled_ && skipButton_) skipButton_->updateHover(x, y);
}

bool KpTutorial::coversPoint(int x, int y) const {
  return shown_ && enabled_ && skipButton_ && skipButton_->hitTest(x, y);
}

// Nothing changes under the pause menu or while the player is asked about
// skipping. While the game is paused no step passes, so whichever frame
// starts a waiting lesson, it starts before the same step.
void KpTutorial::update(float dt) {
  KpMap* map = RunningGameMap();
  if (!enabled_ || !map) return;
  if (map->screenState == kScreenPlay && (shown_ || !shownStep_)) {
    stepBackFromClosedRing(*map);
    if (map->gameSpeed == 0.0f) startWaiting(*map);
  }
  if (!shown_) return;
  if (skipButton_) skipButton_->animate(dt);
  placeArrows();
}

void KpTutorial::onWorldStep(KpMap& map) {
  if (enabled_ && (shown_ || !shownStep_)) startWaiting(map);
}

void KpTutorial::askToSkip() {
  shown_ = false;
  KpMap* map = RunningGameMap();
  if (map && map->hud) map->hud->showTutorialCancelConfirm();
}

// The page may have gone meanwhile (a level start): then there is nothing to
// react with.
void KpTutorial::cancelSkip() { shown_ = imageRoot_.GetParent() != nullptr; }

// The level goes on as it runs without lessons, at the speed the player
// chose: a lesson that held the game would otherwise leave it standing with
// nothing on screen saying why.
void KpTutorial::skip() {
  enabled_ = false;
  coveredStep_ = nullptr;
  waiting_.clear();
  hidePage();
  KpMap* map = RunningGameMap();
  if (map && map->profile) map->profile->setTutorialParam(kDropChanceParam, 0);
  releaseGame();
  if (map && map->profile) map->profile->setTutorialAvailable(false);
  if (map && map->gameSpeed == 0.0f) {
    map->gameSpeed = map->chosenSpeed;
    map->updateSpeedButtons();
  }
}

void KpTutorial::releasePictures() {
  hidePage();
  skipButton_.reset();
  skipAbove_.reset();
  skipBelow_.reset();
  pageLayout_.reset();
}
