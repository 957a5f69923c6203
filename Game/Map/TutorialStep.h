#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Core/Base/WString.h"
#include "Game/Map/TutorialCommand.h"
#include "Game/Map/TutorialLesson.h"

namespace tinyxml2 {
class XMLElement;
}
class KpMap;

// One step of the tutorial script: it waits for its activate event, shows
// its page and runs its commands, then waits for its complete event, which
// takes the page away and runs the completion commands. Its state lives in
// the player's profile, so a finished step stays finished.
class TutorialStep {
 public:
  enum State { kNew = 0, kActive = 1, kDone = 2 };
  enum class Change { kNone, kActivated, kCompleted };

  // Missing numbers read as 0, missing names and texts as empty.
  void load(const tinyxml2::XMLElement& step);
  // The keys in the table of texts of what the step's page writes, each
  // with its place on the page.
  static std::vector<std::pair<base::WString, base::WString>> pageTextKeys(const tinyxml2::XMLElement& step);
  // What the event does to the step: start it, complete it or nothing. Takes
  // the profile's state first, since other steps' commands and the level
  // starts change it there.
  Change due(const base::WString& event, KpMap& map);
  // The step's new state, kept in the profile, and its commands run.
  void activate(KpMap& map);
  void complete(KpMap& map);
  // The state taken back, kept in the profile; the commands that led to it
  // are still in force, so none run.
  void returnTo(int earlierState, KpMap& map);
  // The last value the commands run at the start give that command; none
  // when they do not name it.
  std::optional<std::int32_t> startValue(const base::WString& param) const;
  // What the commands run at the start give that command, added up.
  std::int32_t startTotal(const base::WString& param) const;

  int id = 0;
  int state = kNew;
  base::WString activateEvent;
  base::WString completeEvent;
  // With conditionShop -1 the step reacts only on that level; any other
  // value lets it react anywhere.
  int conditionShop = 0;
  int conditionEpisode = 0;
  int conditionLevel = 0;
  std::vector<std::unique_ptr<TutorialCommand>> cmds;
  std::vector<std::unique_ptr<TutorialCommand>> onComplete;
  // The group of the page layout holding the step's page.
  base::WString showFolder;
  // What the page's arrow points at.
  LessonArrow arrow = LessonArrow::kFixed;
  // By full layer name, already localised.
  std::map<base::WString, base::WString> texts;

 private:
  bool conditionHolds(const KpMap& map) const;
  void enter(int newState, const std::vector<std::unique_ptr<TutorialCommand>>& commands, KpMap& map);
};
