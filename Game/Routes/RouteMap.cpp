/*
 * Holds a level's route graph as points and links it makes with new, hands them to
 * DeleteAllPointers in clear and the destructor, and answers lookups by id, by the goal and spawn
 * properties and by endpoints. A link's geometry is a quadratic curve that curveOf rebuilds on
 * each call from its two point ids and its anchor. linkLength, linkNormalAt and pointOnLink all go
 * through curveOf. A link whose point ids are missing therefore gets a length of 0, a zero normal,
 * or an immediate 1.
 */
#include "Game/Routes/RouteMap.h"

#include <tinyxml2.h>

#include <cmath>

#include "Core/Base/OwnedPointers.h"
#include "Game/Routes/PathFinder.h"

namespace {

constexpr float kLengthStep = 0.1f;
// How far past t the normal's chord reaches: a hundredth of the curve.
constexpr float kNormalChord = 0.01f;
// Walk step in t: a thousand steps span the whole curve.
constexpr float kWalkStep = 0.001f;
// A walk from t = 0 passes the end within 1001 steps; from anywhere else the
// bound still ends it.
constexpr int kMaxWalkSteps = 1100;

// Exact float comparison: a property of 0.5 or 2 does not count.
bool HasPropertyOne(const KpPoint& point, const char* name) { return point.properties->getFloat(name) == 1.0f; }

// Unlike QuadBezierNormal, the chord is not turned round near the end.
CurvePoint ForwardNormal(const QuadCurve& curve, float t) {
  // t past 1 is held at 1, but the chord's far end still samples the curve at up to 1.01.
  const float s = t >= 1.0f ? 1.0f : t;
  CurvePoint from;
  CurvePoint to;
  QuadBezierPoint(from, curve, s);
  QuadBezierPoint(to, curve, s + kNormalChord);
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A chord of no length, as when the link's three points coincide, gives (0, 0) rather than
  // dividing by zero.
  if (length == 0.0f) return {};
  // The chord direction turned a quarter turn: a chord of (3, 4) gives (-0.8, 0.6).
  return {-dy / length, dx / length};
}

}  // namespace

RouteMap::~RouteMap() { clear(); }

void RouteMap::clear() {
  DeleteAllPointers(points_);
  DeleteAllPointers(links_);
}

void RouteMap::load(const tinyxml2::XMLElement& map, float scale) {
  // Clearing first hands an earlier load's points and links to DeleteAllPointers, so a reload
  // replaces rather than appends.
  clear();
  if (const tinyxml2::XMLElement* points = map.FirstChildElement("points")) {
    for (const tinyxml2::XMLElement* child = points->FirstChildElement(); child; child = child->NextSiblingElement())
      points_.push_back(new KpPoint(*child, scale));
  }
  if (const tinyxml2::XMLElement* links = map.FirstChildElement("links")) {
    for (const tinyxml2::XMLElement* child = links->FirstChildElement(); child; child = child->NextSiblingElement())
      links_.push_back(new KpLink(*child, scale));
  }
}

const KpPoint* RouteMap::findPoint(int id) const {
  for (const KpPoint* point : points_)
    if (point->id == id) return point;
  return nullptr;
}

const KpPoint* RouteMap::firstPointWithProperty(const char* name) const {
  for (const KpPoint* point : points_)
    if (HasPropertyOne(*point, name)) return point;
  return nullptr;
}

const KpPoint* RouteMap::findGoalPoint() const { return firstPointWithProperty("goal"); }

const KpPoint* RouteMap::findSpawnPoint() const { return firstPointWithProperty("spawn"); }

std::vector<const KpPoint*> RouteMap::spawnPoints() const {
  std::vector<const KpPoint*> spawns;
  for (const KpPoint* point : points_)
    if (HasPropertyOne(*point, "spawn")) spawns.push_back(point);
  return spawns;
}

const KpLink* RouteMap::findLink(const KpPoint& a, const KpPoint& b) const {
  for (const KpLink* link : links_) {
    // Each id may sit at either end; when a and b share one id, the first link touching that point
    // matches.
    const bool hasA = link->startId == a.id || link->endId == a.id;
    const bool hasB = link->startId == b.id || link->endId == b.id;
    if (hasA && hasB) return link;
  }
  return nullptr;
}

std::vector<int> RouteMap::findRoute(const KpPoint& start, const KpPoint& goal) const {
  // A fresh path finder over this map on each call; nothing is kept between routes.
  KpPathFinder finder(*this);
  return finder.findPath(start, goal);
}

std::optional<QuadCurve> RouteMap::curveOf(const KpLink& link) const {
  const KpPoint* start = findPoint(link.startId);
  const KpPoint* end = findPoint(link.endId);
  if (!start || !end) return std::nullopt;
  // The anchor is the middle of the curve's three points.
  return QuadCurve{{start->x, start->y}, {link.anchorX, link.anchorY}, {end->x, end->y}};
}

float RouteMap::linkLength(const KpLink* link) const {
  if (!link) return 0.0f;
  const std::optional<QuadCurve> curve = curveOf(*link);
  if (!curve) return 0.0f;
  // Float steps of 0.1 pass 1 after the sample at 0.9: the last tenth of the
  // curve is left out, and enemies have always walked by this figure.
  CurvePoint previous = curve->start;
  float length = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += kLengthStep) {
    CurvePoint point;
    QuadBezierPoint(point, *curve, t);
    // The t = 0 sample adds nothing, as previous starts at the curve's start.
    length += Distance2D(previous.x, previous.y, point.x, point.y);
    previous = point;
  }
  return length;
}

CurvePoint RouteMap::linkNormalAt(const KpLink& link, float t) const {
  const std::optional<QuadCurve> curve = curveOf(link);
  if (!curve) return {};
  return ForwardNormal(*curve, t);
}

float RouteMap::pointOnLink(const KpLink& link, float t, float distance, float offset) const {
  const std::optional<QuadCurve> curve = curveOf(link);
  // A link without a curve ends at once.
  if (!curve) return 1.0f;
  // A point of the lane: the curve point pushed offset units along the forward normal, so a
  // nonzero offset walks a parallel path whose length differs from the curve's.
  const auto movedPoint = [&](float at) {
    CurvePoint point;
    QuadBezierPoint(point, *curve, at);
    const CurvePoint normal = ForwardNormal(*curve, at);
    return CurvePoint{point.x + offset * normal.x, point.y + offset * normal.y};
  };
  float covered = 0.0f;
  // A distance of 0 or less returns t unchanged, before any step is taken.
  if (covered >= distance) return t;
  CurvePoint previous = movedPoint(t);
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    t += kWalkStep;
    // Passing the end returns 1 even when less than the distance was covered: from t = 0.9995 one
    // step reaches 1.0005 and ends the walk.
    if (t > 1.0f) return 1.0f;
    const CurvePoint point = movedPoint(t);
    covered += Distance2D(previous.x, previous.y, point.x, point.y);
    previous = point;
    if (covered >= distance) return t;
  }
  // Reached only when the step bound runs out before the distance is covered.
  return 1.0f;
}
