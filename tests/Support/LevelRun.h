#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tests/Support/TempFolder.h"

class Game;
class KpFrameEntry;
class KpMap;
class KpTower;

namespace testing_support {

// One level of a started game, played headless the way a player would: the
// map updates with a fixed frame time (60 frames a second unless told) and no
// drawing unless told, and the player's commands
// go through the tower menu's rules (a build offers only the level's towers
// on a free open spot, an upgrade only the tiers the menu lists, at its
// price). With the same seed and the same commands a run gives the same
// result.
class LevelRun {
 public:
  // Frame time of every frame, in seconds, unless told otherwise; the game
  // time moves the game speed times as far.
  static constexpr float kFrameStep = 1.0f / 60.0f;

  // The game must have started; its map plays the levels.
  explicit LevelRun(Game& game);

  // The level of the campaign (mode 1 normal, 3 hardcore; 0-based episode
  // and level) from its start, past its unlock cards. The world's sequence
  // takes the seed, or with 0 the level's own, as the game plays it. False
  // when it does not load.
  bool loadCampaignLevel(int mode, int episode, int level, std::uint32_t seed = 0);
  // A level whose file text the test gives, written to a folder of its own
  // and started as a campaign level is, in normal mode, standing for the
  // campaign level of that episode and level (which picks the towers on
  // offer).
  bool loadLevelText(std::string_view xml, int episode = 0, int level = 0, std::uint32_t seed = 0);

  // The frames from now on: that many a second, and after each the map drawn
  // as the game draws it (recorded, not shown) when draw says so.
  void setFrames(int perSecond, std::function<void(KpMap&)> draw = {});
  // The frames from now on: each as long as nextFrameTime answers, in
  // seconds, and drawn as setFrames says.
  void setFrameTimes(std::function<float()> nextFrameTime, std::function<void(KpMap&)> draw = {});

  // Frames for the given seconds of frame time.
  void step(float seconds);
  // One frame; its time in seconds.
  float frame();
  // Frames until done() holds, or until maxSeconds of frame time have gone;
  // done is asked before every frame, so it may also play between frames.
  // True when done() held.
  bool runUntil(const std::function<bool()>& done, float maxSeconds);
  // Frames until the level is won or lost, at most maxSeconds of frame time.
  bool runToEnd(float maxSeconds);

  // The tower commands on the level's spot of that index (in level file
  // order). A build or upgrade that the menu would not offer there, or that
  // the money does not pay, does nothing and gives null or false.
  KpTower* build(int spot, int towerId);
  // To the tier with that prototype id, one of the tower's base prototype's.
  bool upgrade(int spot, int tierId);
  bool sell(int spot);
  bool buySpot(int spot);
  KpTower* towerOn(int spot) const;
  // The menu's price of that tower, or of that tier for the tower on the
  // spot; 0 when it offers none.
  float buildPrice(int towerId) const;
  float upgradePrice(int spot, int tierId) const;
  // The money a spot not yet bought asks; 0 for an open spot or none.
  int spotPrice(int spot) const;
  // An item of the tower menu: the tower it builds or the tier it grows to,
  // by prototype id, at the menu's price.
  struct Offer {
    int id = 0;
    float price = 0.0f;
  };
  // What the build menu of an open spot offers, in the menu's order.
  std::vector<Offer> buildOffers() const;
  // The tiers the menu of the spot's tower offers; none without a tower.
  std::vector<Offer> upgradeOffers(int spot) const;

  KpMap& map() const { return map_; }
  int money() const;
  float life() const;
  bool won() const;
  bool lost() const;
  bool ended() const { return won() || lost(); }
  // Groups of waves that have come and gone.
  int finishedGroups() const;
  // Steps of the world since the level started.
  std::int64_t worldSteps() const;

 private:
  KpFrameEntry* spotImage(int spot) const;
  // The frames' times: every one frameStep_ unless nextFrameTime_ is set.
  float nextFrameTime();

  KpMap& map_;
  TempFolder levelFolder_;
  float frameStep_ = kFrameStep;
  std::function<float()> nextFrameTime_;
  std::function<void(KpMap&)> draw_;
};

}  // namespace testing_support
