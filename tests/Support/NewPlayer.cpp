/*
 * A player with no build order, ranking the plinths once at construction by distance to the first
 * wave's road and to the goal, then choosing a step each frame. play gives due gifts, asks
 * nextStep for a build on the nearest free plinth or otherwise an upgrade near the goal, and
 * passes that step to its MenuHand across frames until it is taken or refused. A refusal stops all
 * further play. The chosen step, the lines built in this round and the coins it last waited with
 * are the state kept between frames.
 */
#include "tests/Support/NewPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpSpot.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/LevelRun.h"

namespace testing_support {

namespace {

// Points taken along each link's curve to measure a plinth's distance from
// the road.
constexpr int kRoadSamples = 40;

// Assumes the map has its images loaded.
const std::vector<KpFrameEntry*>& SpotImages(const KpMap& map) { return map.mapImages->spotFrames(); }

// The way the first wave's units walk, as the links' curves.
std::vector<QuadCurve> FirstRoad(const KpMap& map) {
  std::vector<QuadCurve> road;
  const std::vector<KpWaveProto*>& waves = map.waves->waves();
  // With no waves, start or goal, the road stays empty; every plinth is then at the largest float
  // from it and keeps file order.
  if (waves.empty()) return road;
  const int spawner = waves.front()->spawner;
  // The default spawner stands for the map's own spawn point.
  const KpPoint* start = spawner == KpWaveProto::kDefaultSpawner ? map.findSpawnPoint() : map.findPoint(spawner);
  const KpPoint* goal = map.findGoalPoint();
  if (!start || !goal) return road;
  const std::vector<int> path = map.findPath(*start, *goal);
  // Written as n + 1 < size so an empty path makes no pass instead of wrapping below zero.
  for (std::size_t n = 0; n + 1 < path.size(); ++n) {
    const KpPoint* from = map.findPoint(path[n]);
    const KpPoint* to = map.findPoint(path[n + 1]);
    const KpLink* link = from && to ? map.findLink(*from, *to) : nullptr;
    // A pair with no link or no curve is skipped, leaving a gap in the road.
    if (const std::optional<QuadCurve> curve = link ? map.routeMap.curveOf(*link) : std::nullopt)
      road.push_back(*curve);
  }
  return road;
}

float DistanceToRoad(const std::vector<QuadCurve>& road, float x, float y) {
  float nearest = std::numeric_limits<float>::max();
  for (const QuadCurve& curve : road) {
    // 41 samples, t from 0 to 1 in steps of 1/40, ends included; the distance is to the nearest
    // sample, not the exact curve.
    for (int n = 0; n <= kRoadSamples; ++n) {
      CurvePoint point;
      QuadBezierPoint(point, curve, static_cast<float>(n) / kRoadSamples);
      nearest = std::min(nearest, Distance2D(x, y, point.x, point.y));
    }
  }
  return nearest;
}

// The spots' indices, the nearest to the distance first, then in file order.
template <typename Distance>
std::vector<int> SpotsByDistance(const KpMap& map, Distance distance) {
  std::vector<std::pair<float, int>> spots;
  const std::vector<KpFrameEntry*>& images = SpotImages(map);
  // Frames with no spot are left out of the ranking.
  for (std::size_t n = 0; n < images.size(); ++n)
    if (images[n]->spot) spots.emplace_back(distance(*images[n]->spot), static_cast<int>(n));
  // Pairs sort by distance, then by index, so ties keep file order.
  std::ranges::sort(spots);
  std::vector<int> order;
  for (const auto& spot : spots) order.push_back(spot.second);
  return order;
}

}  // namespace

NewPlayer::NewPlayer(LevelRun& level, std::int64_t tapSteps, std::vector<BuildStep> gifts)
    : level_(level), hand_(level, tapSteps), gifts_(std::move(gifts)) {
  const KpMap& map = level.map();
  const std::vector<QuadCurve> road = FirstRoad(map);
  spotsByRoad_ = SpotsByDistance(map, [&road](const KpSpot& spot) { return DistanceToRoad(road, spot.x, spot.y); });
  const KpPoint* goal = map.findGoalPoint();
  spotsByGoal_ = SpotsByDistance(
      map, [goal](const KpSpot& spot) { return goal ? Distance2D(spot.x, spot.y, goal->x, goal->y) : 0.0f; });
}

void NewPlayer::play() {
  giveDueGifts();
  // Once a step is refused, the player stops for the rest of the run.
  if (refused_) return;
  // The menus are asked again only once the coins have moved: a wait would
  // otherwise build them before every frame.
  if (!step_ && waitedWith_ != level_.money()) {
    step_ = nextStep();
    // With nothing payable at 120 coins, no step is sought again until the coins differ from 120;
    // the optional starts empty, so the first call always looks.
    waitedWith_ = step_ ? std::nullopt : std::optional<int>(level_.money());
  }
  if (!step_) return;
  // Underway keeps step_ for the next frame's call.
  switch (hand_.take(*step_)) {
    case StepTaking::kUnderway: return;
    case StepTaking::kRefused: refused_ = step_; break;
    case StepTaking::kTaken:
      // Only builds count toward the round's lines; upgrades do not.
      if (step_->kind == BuildStep::kBuild) linesBuilt_.push_back(step_->value);
      break;
  }
  // Taken or refused, the next call chooses a fresh step.
  step_.reset();
}

void NewPlayer::giveDueGifts() {
  // Stops at the first gift not yet due, so any gift listed after it waits too.
  for (; nextGift_ < gifts_.size() && gifts_[nextGift_].fromGroup <= level_.finishedGroups(); ++nextGift_)
    TakeStep(level_, gifts_[nextGift_]);
}

std::optional<BuildStep> NewPlayer::nextStep() {
  const auto free = std::ranges::find_if(spotsByRoad_, [this](int spot) {
    const KpFrameEntry* image = SpotImages(level_.map())[static_cast<std::size_t>(spot)];
    // Only plinths with a spot are in the ranking, so image->spot is never null here.
    return image->spot->open && !level_.towerOn(spot);
  });
  // Upgrades come only once no open plinth is free.
  return free != spotsByRoad_.end() ? nextBuild(*free) : nextUpgrade();
}

std::optional<BuildStep> NewPlayer::nextBuild(int spot) {
  std::vector<LevelRun::Offer> offers = level_.buildOffers();
  const auto built = [this](const LevelRun::Offer& offer) { return std::ranges::count(linesBuilt_, offer.id) > 0; };
  // Once every offered line stands, a new round begins: with lines A and B both built, both are
  // offered again.
  if (std::ranges::all_of(offers, built)) linesBuilt_.clear();
  std::erase_if(offers, built);
  std::erase_if(offers,
                [this](const LevelRun::Offer& offer) { return offer.price > static_cast<float>(level_.money()); });
  if (offers.empty()) return std::nullopt;
  // Among equal prices the first offer is taken.
  const auto dearest = std::ranges::max_element(offers, {}, &LevelRun::Offer::price);
  return Build(spot, dearest->id);
}

// The tower nearest the road's end that can still grow, by its cheapest
// tier, once the coins pay it.
std::optional<BuildStep> NewPlayer::nextUpgrade() {
  for (const int spot : spotsByGoal_) {
    const std::vector<LevelRun::Offer> offers = level_.upgradeOffers(spot);
    // No offers means no tower on the spot, or one that cannot grow further.
    if (offers.empty()) continue;
    const auto cheapest = std::ranges::min_element(offers, {}, &LevelRun::Offer::price);
    // Waits for coins for this tower rather than upgrading one farther from the goal.
    if (cheapest->price > static_cast<float>(level_.money())) return std::nullopt;
    return Up(spot, cheapest->id);
  }
  return std::nullopt;
}

}  // namespace testing_support
