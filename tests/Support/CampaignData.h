#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "Core/Render/ParticleSystem.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "tests/Support/GameDataRoot.h"

namespace testing_support {

// The campaign's data for a world made alone, read from the build's data
// root as the running game reads it, until the object goes: the prototype
// sheets into the library (without sprites) and the particle effects, without
// their atlases since nothing is drawn. Made after the world it loads into,
// so that the services it shuts down go first.
class CampaignData : public InGameData {
 public:
  explicit CampaignData(KpProtoLibrary& library) {
    LoadPrototypeSheets(library, {});
    render::ParticleSystem& particles = *render::ParticleSystem::Instance();
    particles.SetFolder("kp/fx/");
    EXPECT_EQ(particles.LoadTemplates("fx2.ptc"), QL_OK) << "the campaign's particle effects";
  }

  // The text of a file of the data, "kp/levels_normal/level_01_01.xml" say.
  static std::string Text(std::string_view relative) {
    std::ifstream in{std::string(relative), std::ios::binary};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace testing_support
