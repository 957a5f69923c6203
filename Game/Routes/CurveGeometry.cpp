/*
 * Evaluates quadratic Bezier curves and walks copies of them pushed sideways along their normal.
 * OffsetPoint combines a curve point with the chord normal. OffsetCurveLength sums straight steps
 * of 0.0001 in the parameter, and OffsetCurveParamAtDistance uses the same steps to find the
 * parameter reached after a given arc length. BuildOffsetCurveSamples calls the length once, then
 * the walk repeatedly, to place samples at equal arc spacing. The remaining functions are small
 * stateless helpers.
 */
#include "Game/Routes/CurveGeometry.h"

#include <cmath>

#include "Core/Base/MathRandom.h"

namespace {

// The normal comes from a chord of 0.01 in the parameter. Once t + 0.01 reaches 1, the chord runs
// from 0.98 instead, so t = 0.995 gives a chord from 0.995 back to 0.98.
constexpr float kNormalChord = 0.01f;
constexpr float kBackwardChordStart = 0.98f;
constexpr float kMeasureStep = 0.0001f;
// Enough steps to walk a whole curve and as much again past its end.
constexpr int kMaxWalkSteps = 20002;

// Moves the point at t by offset along the unit normal. A negative offset moves it to the other
// side, and a zero-length chord leaves it on the curve.
CurvePoint OffsetPoint(const QuadCurve& curve, float t, float offset) {
  CurvePoint point;
  QuadBezierPoint(point, curve, t);
  CurvePoint normal;
  QuadBezierNormal(normal, curve, t);
  return {point.x + offset * normal.x, point.y + offset * normal.y};
}

float DistanceBetween(const CurvePoint& a, const CurvePoint& b) { return Distance2D(a.x, a.y, b.x, b.y); }

}  // namespace

void QuadBezierPoint(CurvePoint& out, const QuadCurve& curve, float t) {
  const float u = 1.0f - t;
  const float startWeight = u * u;
  // These weights always sum to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so the point lies
  // halfway between the midpoint of the ends and the control point.
  const float controlWeight = (2.0f * t) * u;
  const float endWeight = t * t;
  out.x = startWeight * curve.start.x + controlWeight * curve.control.x + endWeight * curve.end.x;
  out.y = startWeight * curve.start.y + controlWeight * curve.control.y + endWeight * curve.end.y;
}

void QuadBezierNormal(CurvePoint& out, const QuadCurve& curve, float t) {
  // Only the upper end is clamped. A t above 1 is measured as 1 with the backward chord from 1 to
  // 0.98, while a t below 0 is used as given.
  if (t >= 1.0f) t = 1.0f;
  float u = t + kNormalChord;
  bool backwards = false;
  if (u >= 1.0f) {
    u = kBackwardChordStart;
    backwards = true;
  }
  CurvePoint from;
  CurvePoint to;
  QuadBezierPoint(from, curve, t);
  QuadBezierPoint(to, curve, u);
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) {
    out = {};
    return;
  }
  // A chord along +x (dx > 0, dy = 0) gives the normal (0, 1), which points down the map because y
  // grows downwards.
  out = {-dy / length, dx / length};
  if (backwards) out = {-out.x, -out.y};
}

float OffsetCurveLength(const QuadCurve& curve, float offset) {
  CurvePoint previous = OffsetPoint(curve, 0.0f, offset);
  float total = 0.0f;
  // The first step measures t = 0 against itself and adds nothing. Because t accumulates in
  // floats, the last sample lies near 1 but not always exactly at it.
  for (float t = 0.0f; t <= 1.0f; t += kMeasureStep) {
    const CurvePoint point = OffsetPoint(curve, t, offset);
    total += DistanceBetween(previous, point);
    previous = point;
  }
  return total;
}

float OffsetCurveParamAtDistance(const QuadCurve& curve, float t0, float distance, float offset) {
  CurvePoint previous = OffsetPoint(curve, t0, offset);
  float walked = 0.0f;
  float t = t0;
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    const CurvePoint point = OffsetPoint(curve, t, offset);
    walked += DistanceBetween(previous, point);
    // The returned t is the first step at which the walked length reaches distance, so it may
    // overshoot by up to one step. A distance of zero or less returns t0 at once.
    if (walked >= distance) return t;
    previous = point;
    t += kMeasureStep;
  }
  return t;
}

void BuildOffsetCurveSamples(const QuadCurve& curve, float offset, int count, OwnedRoutePoints& out) {
  // For a moved curve 200 units long and a count of 20, the step is 10, giving samples at arc
  // lengths 0, 10, 20 and so on while t stays at or below 1.
  const float step = OffsetCurveLength(curve, offset) / static_cast<float>(count);
  float t = 0.0f;
  while (t <= 1.0f) {
    auto sample = std::make_unique<RoutePoint>();
    CurvePoint normal;
    QuadBezierNormal(normal, curve, t);
    const CurvePoint point = OffsetPoint(curve, t, offset);
    sample->normalX = normal.x;
    sample->normalY = normal.y;
    sample->x = point.x;
    sample->y = point.y;
    out.push_back(std::move(sample));
    // Without a positive step the walk would stand still.
    if (!(step > 0.0f)) return;
    const float next = OffsetCurveParamAtDistance(curve, t, step, offset);
    // Stops when the walk cannot advance, including when the result is not a number.
    if (!(next > t)) return;
    t = next;
  }
}

float ClampNonNegative(float value) { return value < 0.0f ? 0.0f : value; }

float MinFloat(float a, float b) { return a > b ? b : a; }

// Examples: 0 becomes 270, 90 becomes 0 and 180 becomes 90. Inputs in [0, 360) stay in that range.
float RotateAngleMinus90(float degrees) { return degrees >= 90.0f ? degrees - 90.0f : degrees + 270.0f; }

void RandomPointInRing(CurvePoint& out, float centreX, float centreY, float outerRadius, float innerRadius,
                       math::RandomSequence& random) {
  constexpr float kPi = 3.1415927f;
  // The first draw, scaled to 0–360 degrees, is converted to radians. The second draw sets the
  // radius linearly between the inner and outer radii.
  const float angle = random.Next() * 360.0f * kPi / 180.0f;
  const float radius = random.Next() * (outerRadius - innerRadius) + innerRadius;
  out.x = centreX + std::cos(angle) * radius;
  out.y = centreY + std::sin(angle) * radius;
}

float Distance2D(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}
