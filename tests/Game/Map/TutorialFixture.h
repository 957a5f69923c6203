#pragma once

#include <filesystem>
#include <string>

#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/TutorialButton.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/TempFolder.h"

namespace tutorial_test {

// The game's built data with a tutorial script of the test's own: every
// other file is the built one, reached through links.
class ScriptedData {
 public:
  ScriptedData() {
    namespace fs = std::filesystem;
    const fs::path built = LF_GAME_DATA_ROOT;
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
      if (entry.path().filename() != "kp") fs::create_symlink(entry.path(), root_.Path() / entry.path().filename());
    fs::create_directory(root_.Path() / "kp");
    for (const fs::directory_entry& entry : fs::directory_iterator(built / "kp"))
      if (entry.path().filename() != "tutorial.xml")
        fs::create_symlink(entry.path(), root_.Path() / "kp" / entry.path().filename());
  }

  std::string Path() const { return root_.Path().string(); }
  void WriteScript(const std::string& xml) const { root_.WriteFile("kp/tutorial.xml", xml); }

 private:
  testing_support::TempFolder root_;
};

// A step of a script: its events and what goes inside it.
inline std::string Step(int id, const char* activate, const char* complete, const std::string& inside = {}) {
  return "<step id=\"" + std::to_string(id) + "\" activate=\"" + activate + "\" complete=\"" + complete + "\">" +
         inside + "</step>";
}
inline std::string Page(const char* folder, const char* textKey) {
  return std::string("<show folder=\"") + folder + "\"><text place=\"" + folder + "/text\" string=\"" + textKey +
         "\"/></show>";
}
inline std::string Commands(const char* list, const std::string& cmds) {
  return std::string("<") + list + ">" + cmds + "</" + list + ">";
}
inline std::string Cmd(const char* param, int value) {
  return std::string("<cmd param=\"") + param + "\" value=\"" + std::to_string(value) + "\"/>";
}
inline std::string Script(const std::string& steps) { return "<tutorial>" + steps + "</tutorial>"; }

// The running game on data whose tutorial script each test writes, for a
// player whose tutorial is switched on.
class TutorialScenario : public screens_test::MenuScenario {
 protected:
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    profile.replace(profile.find("avail=\"0\""), 9, "avail=\"1\"");
    return profile;
  }
  std::string DataPath() const override { return data_.Path(); }

  // The tutorial made anew on the script, as at the game's first use of it.
  KpTutorial& Start(const std::string& script) {
    data_.WriteScript(script);
    delete KpTutorial::Existing();
    return *KpTutorial::instance();
  }
  PlayerProfile& profile() { return *map().profile; }
  int StateOf(int step) { return profile().getTutorialStepState(step); }
  // The skip button's middle, where the player clicks it.
  static testing_support::DesignPoint SkipPoint(const KpTutorial& tutorial) {
    const TutorialButton* button = tutorial.skipButton();
    if (!button) return {};
    return {button->GetPosition().x, button->GetPosition().y};
  }

 private:
  ScriptedData data_;
};

}  // namespace tutorial_test
