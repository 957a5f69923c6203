/*
 * Builds the build spots of a level from its "spots" element. Each child element becomes a KpSpot
 * whose centre is read as required attributes, and whose prices and type come from its property
 * bag, truncated into the int range. ReadSpots appends the spots in document order up to a cap,
 * and PresetTowerId reads a spot's preset tower from the same bag.
 */
#include "Game/Data/KpSpot.h"

#include <tinyxml2.h>

#include <cmath>

#include "Core/Base/LogMessage.h"
#include "Game/Data/LevelNumbers.h"

KpSpot::KpSpot(const tinyxml2::XMLElement& element)
    : properties(std::make_unique<KpPropertyBag>(element)),
      x(LevelFloat(element, "x", 0.0f, LevelAttribute::kRequired)),
      y(LevelFloat(element, "y", 0.0f, LevelAttribute::kRequired)) {
  costGold = TruncateToInt(properties->getFloat("cost_gold"));
  costReal = TruncateToInt(properties->getFloat("cost_real"));
  type = TruncateToInt(properties->getFloat("type"));
  // Both prices must truncate to exactly 0, so a spot with a negative price also starts closed.
  open = costGold == 0 && costReal == 0;
  // The out-of-range type is kept in the field; only the log notes it.
  if (type < kPlain || type > kPremium)
    QL_LOG(u"Build spot on line %d has the unknown type %d and is shown as a plain spot\n")
        .AddArg(element.GetLineNum())
        .AddArg(type);
}

std::optional<int> PresetTowerId(const KpSpot& spot) {
  if (!spot.properties) return std::nullopt;
  const float id = spot.properties->getFloat("tower_id");
  // The negated test also rejects NaN. An id below 1 in size would truncate to 0, and 2147483520
  // is the largest float below 2^31, so the cast stays in range: 0.7 gives none, 12.9 gives 12 and
  // -3.5 gives -3.
  if (!(std::fabs(id) >= 1.0f && std::fabs(id) < 2147483520.0f)) return std::nullopt;
  return static_cast<int>(id);
}

int ReadSpots(const tinyxml2::XMLElement* spots, KpSpotList& out) {
  if (!spots) return 0;
  int added = 0;
  for (const tinyxml2::XMLElement* spot = spots->FirstChildElement("spot"); spot; spot = spot->NextSiblingElement()) {
    // The cap is checked before appending, so exactly kMaxSpots are added and the log names the
    // line of the first spot that is left out.
    if (added == kMaxSpots) {
      QL_LOG(u"The level has more than %d build spots; the spots from line %d on are left out\n")
          .AddArg(kMaxSpots)
          .AddArg(spot->GetLineNum());
      break;
    }
    out.push_back(std::make_unique<KpSpot>(*spot));
    ++added;
  }
  return added;
}
