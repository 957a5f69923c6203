/*
 * Builds the per-link lane routes that enemies follow. build clears the store, merges whatever a
 * route cache file holds, then samples every lane the waves need that is still missing or empty.
 * Routes are vectors of raw pointers into points_, which owns every RoutePoint, so a route stays
 * valid only until clear or the next build. Entries are found by a linear search for the link
 * pointer, and cacheRecords turns the store back into records indexed by the map's link order.
 */
#include "Game/Routes/KpRouteBuilder.h"

#include <algorithm>
#include <set>

#include "Core/Base/FileStream.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Utf.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Routes/RouteMap.h"

namespace {

// The links of a point path, one per step.
std::vector<const KpLink*> LinksAlong(const RouteMap& map, const std::vector<int>& path) {
  // Steps whose points or link the map cannot find are skipped, so the result may hold fewer links
  // than the path has steps. A path of one point or none gives no links.
  std::vector<const KpLink*> links;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const KpPoint* from = map.findPoint(path[i - 1]);
    const KpPoint* to = map.findPoint(path[i]);
    const KpLink* link = from && to ? map.findLink(*from, *to) : nullptr;
    if (link) links.push_back(link);
  }
  return links;
}

// Far more lanes than any level walks: every one is a sampled copy of each
// link on the way, and entries from a file may name any lane at all.
constexpr std::size_t kMaxLanesPerSpawn = 64;

// The set removes repeated keys and orders them ascending, so lanes are computed in key order
// rather than wave order. Once 64 keys are held, the first new key stops the scan.
std::set<int> DistinctLanes(const std::vector<int>& keys) {
  std::set<int> lanes;
  for (const int key : keys) {
    if (lanes.size() == kMaxLanesPerSpawn && !lanes.count(key)) {
      QL_LOG(u"The waves of one spawn point walk more than %d lanes; the others have no routes\n")
          .AddArg(static_cast<int>(kMaxLanesPerSpawn));
      break;
    }
    lanes.insert(key);
  }
  return lanes;
}

}  // namespace

// Example: y = -97.5 gives (97.5 - 65) / 65 * 20 = 10.
int LaneKeyOfEntry(float entryY) { return TruncateToInt((-entryY - 65.0f) / 65.0f * 20.0f); }

void KpRouteBuilder::clear() {
  entries_.clear();
  points_.clear();
}

// A cache holds what the level needed when it was written; whatever lane the
// waves walk now and it lacks is computed.
void KpRouteBuilder::build(const RouteMap& map, const WaveLanes& waves, const base::WString& cachePath) {
  clear();
  // Reading first lets computeRoutes skip every lane the cache already filled with points.
  base::IgnoreResult(readCache(map, cachePath), "what the cache lacks is computed next");
  computeRoutes(map, waves);
}

void KpRouteBuilder::computeRoutes(const RouteMap& map, const WaveLanes& waves) {
  const KpPoint* goal = map.findGoalPoint();
  if (!goal) {
    QL_LOG(u"The level has no goal point; its enemies have no routes\n");
    return;
  }
  std::size_t computed = 0;
  // Each spawn point gets its own shortest path to the goal. A link shared by several paths is
  // sampled once per lane, because later visits find the stored route.
  for (const KpPoint* spawn : map.spawnPoints()) {
    const std::vector<const KpLink*> links = LinksAlong(map, map.findRoute(*spawn, *goal));
    for (const int laneKey : DistinctLanes(waves.laneKeysFrom(spawn->id))) {
      for (const KpLink* link : links) {
        const LaneRoute* known = findLane(link, laneKey);
        // A lane the cache stored with no points is computed again and replaced.
        if (known && !known->empty()) continue;
        const std::optional<QuadCurve> curve = map.curveOf(*link);
        if (!curve) continue;
        // The bound counts only routes sampled here, not those read from the cache.
        if (computed == kMaxComputedRoutes) {
          QL_LOG(u"The level's waves walk more than %d lane routes; the others are left without one\n")
              .AddArg(static_cast<int>(kMaxComputedRoutes));
          return;
        }
        OwnedRoutePoints samples;
        // The lane key is the sideways offset in map units, so lane 20 lies 20 units along the
        // curve's normal.
        BuildOffsetCurveSamples(*curve, static_cast<float>(laneKey), kSamplesPerLink, samples);
        storeRoute(link, laneKey, std::move(samples));
        ++computed;
      }
    }
  }
}

QLResultEnum KpRouteBuilder::readCache(const RouteMap& map, const base::WString& cachePath) {
  base::FileStream stream;
  const QLResultEnum opened = stream.Open(cachePath, file::kReadAccess, file::kOpenExisting);
  if (opened != QL_OK) return opened;
  base::Bytes bytes;
  const bool whole = base::ReadWholeStream(stream, kMaxCacheBytes, u"Route cache '" + cachePath + u"'", bytes);
  base::IgnoreResult(stream.Close(), "closing a file that was only read");
  // A file that could not be read whole adds nothing to the store.
  if (!whole) return QL_FAIL;
  std::vector<RouteCacheRecord> records;
  std::string problem;
  // Passing the map's link count makes the parser refuse any link index the map lacks, which is
  // what lets addRecord index map.links() without a check.
  if (!ParseRouteCache(bytes, map.links().size(), records, problem)) {
    QL_LOG(u"Route cache '%s' is damaged (%s); the routes are computed instead\n")
        .AddArg(cachePath)
        .AddArg(base::WideFromUtf8Lenient(problem));
    return QL_FAIL;
  }
  for (const RouteCacheRecord& record : records) addRecord(map, record);
  return QL_OK;
}

void KpRouteBuilder::addRecord(const RouteMap& map, const RouteCacheRecord& record) {
  auto entry = std::make_unique<KpLinkRoutes>();
  entry->link = map.links()[record.linkIndex];
  for (const auto& [key, value] : record.laneValues) entry->laneValues[key] = value;
  for (const RouteCacheLane& lane : record.lanes) {
    // A lane key repeated within one record replaces the earlier lane's route, while its points
    // stay owned by points_.
    LaneRoute& route = entry->lanes[lane.key];
    route.clear();
    for (const RoutePoint& point : lane.points) {
      // Each point is copied into points_, and the route keeps a pointer to the copy. The objects
      // owned through unique_ptr do not move when points_ grows.
      points_.push_back(std::make_unique<RoutePoint>(point));
      route.push_back(points_.back().get());
    }
  }
  // A record for a link already in the store adds a second entry, and lookups by link only ever
  // find the first.
  entries_.push_back(std::move(entry));
}

const LaneRoute* KpRouteBuilder::findLane(const KpLink* link, int laneKey) const {
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [link](const auto& routes) { return routes->link == link; });
  if (entry == entries_.end()) return nullptr;
  const auto lane = (*entry)->lanes.find(laneKey);
  // Returns null both when the link has no entry and when its entry lacks the lane; a lane with an
  // empty route still yields a pointer.
  return lane == (*entry)->lanes.end() ? nullptr : &lane->second;
}

void KpRouteBuilder::getRoute(const KpLink* link, int laneKey, LaneRoute& out) const {
  // Copies the pointers, not the points, so out stays usable only while the store keeps them.
  if (const LaneRoute* lane = findLane(link, laneKey)) out = *lane;
}

void KpRouteBuilder::storeRoute(const KpLink* link, int laneKey, OwnedRoutePoints points) {
  auto entry =
      std::find_if(entries_.begin(), entries_.end(), [link](const auto& routes) { return routes->link == link; });
  if (entry == entries_.end()) {
    entries_.push_back(std::make_unique<KpLinkRoutes>());
    entries_.back()->link = link;
    // The iterator is taken again after push_back, which may have moved the vector's storage.
    entry = entries_.end() - 1;
  }
  LaneRoute& route = (*entry)->lanes[laneKey];
  route.clear();
  // Ownership of each point moves into points_, leaving the passed vector holding nulls.
  for (std::unique_ptr<RoutePoint>& point : points) {
    route.push_back(point.get());
    points_.push_back(std::move(point));
  }
}

std::vector<RouteCacheRecord> KpRouteBuilder::cacheRecords(const RouteMap& map) const {
  const std::vector<KpLink*>& links = map.links();
  std::vector<RouteCacheRecord> records;
  for (const auto& entry : entries_) {
    const auto link = std::find(links.begin(), links.end(), entry->link);
    // Entries of links that are not in the map are left out of the records.
    if (link == links.end()) continue;
    RouteCacheRecord& record = records.emplace_back();
    // The index is the link's position in map.links(), the same index addRecord resolves when
    // reading.
    record.linkIndex = static_cast<std::uint32_t>(link - links.begin());
    record.laneValues.assign(entry->laneValues.begin(), entry->laneValues.end());
    // Lanes come out in ascending key order because lanes is a std::map.
    for (const auto& [key, route] : entry->lanes) {
      RouteCacheLane& lane = record.lanes.emplace_back();
      lane.key = key;
      for (const RoutePoint* point : route) lane.points.push_back(*point);
    }
  }
  return records;
}
