// libFuzzer entry for the tutorial script "kp/tutorial.xml" as a map plays
// it: each step's page is laid out from the tutorial's layout, and each event
// the script names is heard by every step in file order, whose commands then
// act on a map made once for the process.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/TutorialStep.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"
#include "tests/Support/TempFolder.h"

namespace {

// The map on the game's built data, the current folder when the process
// starts, with a per-user folder of its own. The data root then becomes the
// target's, where the script is written beside the built tutorial layout.
class PlayingMap {
 public:
  PlayingMap() {
    const std::filesystem::path builtData = std::filesystem::current_path();
    fuzz_support::Check(file::UserDataFileContainer::Instance()->SetRootPath(userFolder_.Wide()) == QL_OK,
                        "the per-user folder is made");
    map = std::make_unique<KpMap>();
    const std::filesystem::path pages = fuzz_support::FuzzDataRoot().Path() / "kp/data";
    std::filesystem::create_directories(pages);
    std::filesystem::create_directory_symlink(builtData / "kp/data/tutorial", pages / "tutorial");
  }

  // Every input starts from a player who has seen no lesson; the steps'
  // states would otherwise pile up in the profile.
  void forgetLessons() {
    tinyxml2::XMLElement* profile = file::Profiles::Instance()->GetCurrentProfile();
    if (tinyxml2::XMLElement* lessons = profile ? profile->FirstChildElement("tutorial") : nullptr)
      profile->DeleteChild(lessons);
  }

  std::unique_ptr<KpMap> map;

 private:
  testing_support::TempFolder userFolder_;
};

void Tell(const KpTutorial& tutorial, const base::WString& event, KpMap& map) {
  for (const auto& step : tutorial.steps()) {
    switch (step->due(event, map)) {
      case TutorialStep::Change::kActivated: step->activate(map); break;
      case TutorialStep::Change::kCompleted: step->complete(map); break;
      case TutorialStep::Change::kNone: break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PlayingMap playing;
  playing.forgetLessons();
  fuzz_support::WriteInput("kp/tutorial.xml", data, size);
  KpTutorial tutorial;
  for (const auto& step : tutorial.steps()) {
    Tell(tutorial, step->activateEvent, *playing.map);
    tutorial.showPage(*step);
    Tell(tutorial, step->completeEvent, *playing.map);
    tutorial.hidePage();
  }
  return 0;
}
