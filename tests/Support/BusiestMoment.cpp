#include "tests/Support/BusiestMoment.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Game/Map/KpMap.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"

namespace testing_support {

namespace {

constexpr int kNormalMode = 1;
constexpr float kReplaySpeed = 2.0f;
constexpr float kMaxFrameSeconds = 900.0f;

struct Moment {
  const CampaignBuildOrder* order = nullptr;
  int frame = 0;
  std::size_t crowd = 0;
};

// The level from its start with its build order, frame by frame, until
// onFrame returns false or the level ends. False when the level does not
// load.
template <class OnFrame>
bool Replay(LevelRun& level, const CampaignBuildOrder& order, OnFrame onFrame) {
  if (!level.loadCampaignLevel(order.mode, order.episode, order.level)) return false;
  level.map().gameSpeed = kReplaySpeed;
  BuildOrderPlayer player(level, order.steps);
  int frame = 0;
  level.runUntil(
      [&] {
        player.play();
        return level.ended() || !onFrame(frame++);
      },
      kMaxFrameSeconds);
  return true;
}

// The level played through; the first frame of its largest crowd, or of a
// crowd larger than busiest.
bool FindPeak(LevelRun& level, const CampaignBuildOrder& order, Moment& busiest) {
  return Replay(level, order, [&](int frame) {
    if (const std::size_t crowd = Crowd(level.map()); crowd > busiest.crowd) busiest = {&order, frame, crowd};
    return true;
  });
}

// Every normal level played through; the first frame of the largest crowd.
// A level played again finds the plinths its first play bought already
// owned and goes otherwise, so the busiest level's moment is taken from a
// second play of it.
std::optional<Moment> FindBusiestMoment(LevelRun& level) {
  Moment busiest;
  for (const CampaignBuildOrder& order : CampaignBuildOrders())
    if (order.mode == kNormalMode && !FindPeak(level, order, busiest)) return std::nullopt;
  if (!busiest.order) return std::nullopt;
  Moment replayed;
  if (!FindPeak(level, *busiest.order, replayed) || !replayed.order) return std::nullopt;
  return replayed;
}

// Found once per process, by the first level run that asks.
std::optional<Moment> busiestMoment;
bool busiestMomentSought = false;

}  // namespace

std::size_t Crowd(const KpMap& map) { return map.waves->enemies().size() + map.bullets->bullets().size(); }

bool PlayToBusiestMoment(LevelRun& level, int framesBefore) {
  if (!std::exchange(busiestMomentSought, true)) busiestMoment = FindBusiestMoment(level);
  if (!busiestMoment) return false;
  // The profile, whichever the run has, owns what a first play buys before
  // the replay comes to the moment, as the play that found it did.
  if (!Replay(level, *busiestMoment->order, [](int) { return true; })) return false;
  const int start = std::max(0, busiestMoment->frame - framesBefore);
  bool reached = false;
  const bool played = Replay(level, *busiestMoment->order, [&](int frame) {
    reached = frame >= start;
    return !reached;
  });
  return played && reached;
}

std::size_t BusiestCrowd() { return busiestMoment ? busiestMoment->crowd : 0; }

}  // namespace testing_support
