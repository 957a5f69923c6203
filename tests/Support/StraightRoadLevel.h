#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The text of a level on the first map with one straight road across it at
// height 240, or the height given, from a spawn off the left edge to the base
// off the right, with the money, the spots and the waves the test gives (the
// inner XML of "spots" and "waves").
inline std::string StraightRoadLevel(int budget, std::string_view spots, std::string_view waves, int height = 240) {
  const std::string y = std::to_string(height);
  return "<map><li>kp/data/maps/e1_l1/background.png</li><budget>" + std::to_string(budget) +
         R"(</budget><points><point id="1" x="-40" y=")" + y + R"("><p name="spawn" value="1"/></point>)" +
         R"(<point id="2" x="1064" y=")" + y + R"("><p name="goal" value="1"/></point></points>)" +
         R"(<links><link sid="1" eid="2" anchor_x="500" anchor_y=")" + y + R"("/></links><spots>)" +
         std::string(spots) + "</spots><waves>" + std::string(waves) + "</waves></map>";
}

}  // namespace testing_support
