#pragma once

#include <cmath>
#include <limits>

#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/RouteWalk.h"
#include "tests/Support/FuzzCheck.h"

namespace fuzz_support {

// Walks every lane route the builder holds as enemies walk them: before the
// start, along it, past its end and from a place that is not a number.
inline void WalkLaneRoutes(const KpRouteBuilder& builder) {
  constexpr float kPlaces[] = {-1.0f, 0.0f, 0.05f, 0.5f, 0.999f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
  constexpr float kStep = 3.0f;
  for (const auto& entry : builder.entries()) {
    Check(entry->link != nullptr, "every lane route belongs to a link");
    for (const auto& [key, lane] : entry->lanes) {
      for (const float t : kPlaces) {
        RoutePointAt(lane, t);
        const float advanced = AdvanceOnRoute(lane, t, kStep);
        Check(std::isnan(advanced) || advanced >= 0.0f, "a walk never goes back before the start");
      }
    }
  }
}

}  // namespace fuzz_support
