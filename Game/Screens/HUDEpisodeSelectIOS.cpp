#include "Game/Screens/HUDEpisodeSelectIOS.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "Core/Base/DelegateBindings.h"
#include "Core/Base/Format.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRect.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/DecimalText.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/EpisodeTitle.h"
#include "Game/Screens/LevelsSeen.h"

namespace {

constexpr int kStarsOfEveryMode = 9;
// The band of the screen a press may drag the row in.
constexpr std::int32_t kDragTop = 176, kDragBottom = 574;
// The middle plate: a click on it at rest opens its episode.
constexpr std::int32_t kPlayLeft = 323, kPlayRight = 701, kPlayTop = 201, kPlayBottom = 569;
constexpr float kPlayFadeSpeed = 4.0f;
// The row is cut off short of the screen's sides.
constexpr math::Rect kPlateClip{40.0f, 0.0f, 940.0f, 768.0f};

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

// A layout that failed to open was reported when it was loaded.
bool HasLayer(file::ImageContainer* layout, const base::WString& path) {
  if (!layout) return false;
  if (FindPsdLayer(*layout, path)) return true;
  QL_LOG(u"Episode select: the layout has no layer '%s'; the screen goes on without it\n").AddArg(path);
  return false;
}

std::unique_ptr<KpFrameEntry> LayerFrame(file::ImageContainer* layout, const base::WString& path) {
  return HasLayer(layout, path) ? std::unique_ptr<KpFrameEntry>(CreateFrameEntryFromPsd(*layout, path)) : nullptr;
}

std::unique_ptr<render::Image> LayerImage(file::ImageContainer* layout, const base::WString& path) {
  return HasLayer(layout, path) ? std::unique_ptr<render::Image>(LoadPsdLayerImage(*layout, path)) : nullptr;
}

// The buttons and texts the screen works with by name; each one missing is
// reported, and the screen goes on without it.
void ReportMissingParts(const HUDWindow& window) {
  for (const char16_t* button : {u"play", u"arrow_left", u"arrow_right", u"back", u"shop"})
    if (!window.findButton(button)) QL_LOG(u"Episode select: the layout has no button '%s'\n").AddArg(button);
  for (const char16_t* anchor : {u"levelName", u"caption", u"stars"})
    if (!window.anchors.contains(anchor)) QL_LOG(u"Episode select: the layout has no text '%s'\n").AddArg(anchor);
}

bool InPlayArea(std::int32_t x, std::int32_t y) {
  return x >= kPlayLeft && x <= kPlayRight && y >= kPlayTop && y <= kPlayBottom;
}

// The chapter layers are numbered from 1 without padding past the ninth:
// "chapter_01" ... "chapter_09", "chapter_010".
base::WString ChapterLayer(int episode) { return u"plates/chapter_0" + DecimalText(episode + 1); }

}  // namespace

HUDEpisodeSelectIOS::HUDEpisodeSelectIOS(KpMap& map, const base::WString& layoutPath) : map_(map) {
  load(layoutPath);
  if (layout) ReportMissingParts(*this);
  lockFrame_ = LayerFrame(layout.get(), u"plates/lock");
  newFrame_ = LayerFrame(layout.get(), u"plates/new");
  // A group, which the window base does not draw as a layer of the screen.
  sides_ = {LayerImage(layout.get(), u"sides/l"), LayerImage(layout.get(), u"sides/r")};
  std::vector<EpisodePlate> plates;
  const int episodes = map_.getEpisodeCount();
  for (int episode = 0; episode < episodes; ++episode) plates.push_back(makePlate(episode));
  // Every plate and side holds its own image now.
  closeLayout();
  if (plates.empty()) QL_LOG(u"Episode select: the setup sheet lists no episodes; the row stays empty\n");

  carousel_ = std::make_unique<EpisodeCarousel>(std::move(plates), map_.profile ? map_.profile->getLastEpisode() : 0);
  carousel_->newMarkerText = Text(u"episodeSelectNew");
  carousel_->onCurrentChanged(std::make_unique<base::MemberDelegate1<HUDEpisodeSelectIOS, int, void>>(
      this, &HUDEpisodeSelectIOS::onCurrentChanged));
  carousel_->onMovementStarted(std::make_unique<base::MemberDelegate0<HUDEpisodeSelectIOS, void>>(
      this, &HUDEpisodeSelectIOS::onCarouselMoveStarted));
  carousel_->onMovementStopped(std::make_unique<base::MemberDelegate0<HUDEpisodeSelectIOS, void>>(
      this, &HUDEpisodeSelectIOS::onCarouselStopped));

  if (carousel_->plateCount() > 0) onCurrentChanged(carousel_->current());
  setText(u"caption", Text(u"episodes_caption"));
  // Every star of every mode, as the episodes open on, against three modes
  // of three stars for every level.
  if (map_.profile) {
    setText(u"stars", DecimalText(map_.profile->getStarCount(-1)) + u"/" +
                          DecimalText(kStarsOfEveryMode * static_cast<long long>(map_.getTotalLevelCount())));
  }
  updateArrows();
}

HUDEpisodeSelectIOS::~HUDEpisodeSelectIOS() = default;

EpisodePlate HUDEpisodeSelectIOS::makePlate(int episode) {
  EpisodePlate plate;
  plate.image = LayerFrame(layout.get(), ChapterLayer(episode));
  const int levels = map_.getLevelCount(episode);
  const bool open = map_.isEpisodeUnlocked(episode);
  if (!open && levels > 0) {
    WideFormat text(Text(u"unlockEpisodeText"));
    text.AddInt(map_.getStarsToUnlock(episode)).Finish();
    plate.text = text.Text();
  }
  if (levels == -1) plate.text = Text(u"comingSoon");
  if (!open) plate.lock = lockFrame_.get();
  if (open && EpisodeHasNewLevels(map_, episode, map_.difficultyMode)) plate.newMarker = newFrame_.get();
  return plate;
}

void HUDEpisodeSelectIOS::onCurrentChanged(int index) {
  setText(u"levelName", EpisodeTitle(index, map_.difficultyMode));
}

void HUDEpisodeSelectIOS::onCarouselMoveStarted() {
  if (playFade_ != PlayFade::kHidden) playFade_ = PlayFade::kFadingOut;
}

void HUDEpisodeSelectIOS::onCarouselStopped() { playFade_ = PlayFade::kFadingIn; }

// A press on a button sounds at once; a press beside them may drag the row.
void HUDEpisodeSelectIOS::onMouseDown(std::int32_t x, std::int32_t y) { dragArmed_ = click(x, y).empty(); }

void HUDEpisodeSelectIOS::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  if (!dragArmed_) return;
  if (!carousel_->idle())
    carousel_->drag(static_cast<float>(x));
  else if (y >= kDragTop && y <= kDragBottom)
    carousel_->startDrag(static_cast<float>(x));
}

void HUDEpisodeSelectIOS::onMouseUp(std::int32_t, std::int32_t) {
  if (dragArmed_) carousel_->release();
  dragArmed_ = false;
}

std::int32_t HUDEpisodeSelectIOS::itemAt(std::int32_t x, std::int32_t y) {
  // The release's own click has already sounded.
  const base::WString name = buttonAt(x, y);
  if (name != u"play" && (!InPlayArea(x, y) || !carousel_->idle())) {
    if (name == u"arrow_left") carousel_->step(-1);
    if (name == u"arrow_right") carousel_->step(1);
    return -1;
  }
  const int current = carousel_->current();
  return carousel_->plateCount() > 0 && map_.isEpisodeUnlocked(current) ? current : -1;
}

void HUDEpisodeSelectIOS::update(float dt) {
  HUDWindow::update(dt);
  carousel_->update(dt);
  updateArrows();
  updatePlayButton(dt);
}

void HUDEpisodeSelectIOS::updateArrows() {
  if (KpButtonFrame* left = findButton(u"arrow_left")) left->visible = carousel_->current() > 0;
  if (KpButtonFrame* right = findButton(u"arrow_right"))
    right->visible = carousel_->current() < carousel_->plateCount() - 1;
}

void HUDEpisodeSelectIOS::updatePlayButton(float dt) {
  KpButtonFrame* play = findButton(u"play");
  if (!play) return;
  float& alpha = play->colour[3];
  switch (playFade_) {
    case PlayFade::kShown: std::fill(std::begin(play->colour), std::end(play->colour), 1.0f); break;
    case PlayFade::kFadingOut:
      alpha = std::max(0.0f, alpha - kPlayFadeSpeed * dt);
      if (alpha == 0.0f) playFade_ = PlayFade::kHidden;
      break;
    case PlayFade::kFadingIn:
      alpha = std::min(1.0f, alpha + kPlayFadeSpeed * dt);
      if (alpha == 1.0f) playFade_ = PlayFade::kShown;
      break;
    case PlayFade::kHidden: break;
  }
  play->visible = alpha != 0.0f;
}

void HUDEpisodeSelectIOS::draw(render::Graphics& graphics) {
  drawImages(graphics);
  graphics.SetScissorRect(kPlateClip);
  carousel_->draw(graphics);
  graphics.DisableScissor();
  drawButtons(graphics);
  drawTexts(graphics);
}
