#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Where the game keeps the profiles below the per-user folder.
inline constexpr const char* kProfilePath = "Orvane/Lanternfall2/profiles.xml";

// Profiles that already hold every value a level start reads, so that
// nothing is added to them while levels load: no upgrades bought, no gems,
// the tutorial's drop chance at 0 and the tutorial switched off, whose
// lessons would pause the first levels; each in the difficulty mode the
// player picked. The first one is current.
struct StartingProfile {
  std::string name;
  int mode = 0;
};
inline std::string FullProfiles(const std::vector<StartingProfile>& players) {
  std::string upgrades;
  for (const int id : {28, 26, 25, 24, 23, 22, 21, 13, 12, 11, 4, 3, 2, 1})
    upgrades += "<upgrade id=\"" + std::to_string(id) + "\" level=\"-1\"/>";
  std::string profiles;
  for (const StartingProfile& player : players)
    profiles += "<Profile name=\"" + player.name +
                "\" version=\"4\"><tutorial avail=\"0\"><param name=\"dropChanceOverride\" v=\"0\"/></tutorial>"
                "<upgrades>" +
                upgrades + "</upgrades><gems amount=\"0\"/><mode v=\"" + std::to_string(player.mode) +
                "\"/><towers/><levels/></Profile>";
  return "<Profiles currentProfile=\"" + players.front().name + "\">" + profiles + "</Profiles>";
}

inline std::string FullProfile() { return FullProfiles({{"p"}}); }

}  // namespace testing_support
