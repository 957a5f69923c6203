#pragma once

#include <cstdint>
#include <memory>

#include "Game/Screens/EpisodeCarousel.h"
#include "Game/Screens/HUDWindow.h"
#include "Game/Screens/SideImages.h"

class KpMap;

// The choice of an episode: the episodes' plates in a carousel that the
// player drags or steps with the arrows, the title of the plate in the
// middle, and the play button, which fades out while the row moves. Clicks
// answer through itemAt: the episode to open, or -1. The screen brings the
// strips that the game draws beside it on a wide display, so that their
// pictures are held only while it is open.
class HUDEpisodeSelectIOS : public HUDWindow {
 public:
  explicit HUDEpisodeSelectIOS(KpMap& map, const base::WString& layoutPath = u"kp/episode_select");
  ~HUDEpisodeSelectIOS() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  // The current episode for the play button or a click on the middle plate
  // at rest, when the episode is open; the arrows step the row and answer
  // -1, as does everything else.
  std::int32_t itemAt(std::int32_t x, std::int32_t y) override;

  const EpisodeCarousel& carousel() const { return *carousel_; }
  // Incomplete when the layout lacks one of them.
  const SideImages& sides() const { return sides_; }

 private:
  enum class PlayFade : std::int32_t { kShown = 0, kFadingOut = 1, kHidden = 2, kFadingIn = 3 };

  EpisodePlate makePlate(int episode);
  void onCurrentChanged(int index);
  void onCarouselMoveStarted();
  void onCarouselStopped();
  void updateArrows();
  void updatePlayButton(float dt);

  KpMap& map_;
  // Declared before the carousel, whose plates point at them.
  std::unique_ptr<KpFrameEntry> lockFrame_;
  std::unique_ptr<KpFrameEntry> newFrame_;
  std::unique_ptr<EpisodeCarousel> carousel_;
  SideImages sides_;
  PlayFade playFade_ = PlayFade::kShown;
  bool dragArmed_ = false;
};
