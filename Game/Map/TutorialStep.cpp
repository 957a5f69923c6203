/*
 * Reads one tutorial step from its XML element and moves it through the states new, active and
 * done. load fills the events, the condition, the two command lists, the page's folder, its arrow
 * and its localised texts. due first refreshes the state from the profile, then matches the event
 * against the step's state and its condition. activate, complete and returnTo all go through
 * enter, which stores the new state in the profile and then runs the given commands.
 */
#include "Game/Map/TutorialStep.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>

#include "Core/Base/TextConversion.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/XmlAttributes.h"
#include "Game/Map/KpMap.h"

namespace {

// A conditionShop of this value confines the step to its own episode and level.
constexpr int kOnThisLevelOnly = -1;

base::WString WideAttribute(const tinyxml2::XMLElement* element, const char* name) {
  const char* text = element ? element->Attribute(name) : nullptr;
  // A missing element or attribute gives an empty string.
  return text ? base::ToWide(text, base::kEncodingUtf8) : base::WString();
}

void LoadCommands(const tinyxml2::XMLElement* list, std::vector<std::unique_ptr<TutorialCommand>>& commands) {
  if (!list) return;
  // Only "cmd" children are read, in document order.
  for (const tinyxml2::XMLElement* cmd = list->FirstChildElement("cmd"); cmd; cmd = cmd->NextSiblingElement("cmd"))
    commands.push_back(std::make_unique<TutorialCommand>(*cmd));
}

}  // namespace

void TutorialStep::load(const tinyxml2::XMLElement& step) {
  using xml_attributes::ReadInt;
  id = ReadInt(step, "id");
  activateEvent = WideAttribute(&step, "activate");
  completeEvent = WideAttribute(&step, "complete");
  // Without a condition element the fields keep their default of 0, which is not -1, so the step
  // reacts on any level.
  if (const tinyxml2::XMLElement* condition = step.FirstChildElement("condition")) {
    conditionShop = ReadInt(*condition, "shop");
    conditionLevel = ReadInt(*condition, "level");
    conditionEpisode = ReadInt(*condition, "episode");
  }
  LoadCommands(step.FirstChildElement("cmds"), cmds);
  LoadCommands(step.FirstChildElement("onComplete"), onComplete);
  const tinyxml2::XMLElement* show = step.FirstChildElement("show");
  // Read before the null check, since WideAttribute accepts a null element.
  showFolder = WideAttribute(show, "folder");
  if (!show) return;
  const char* arrowName = show->Attribute("arrow");
  arrow = LessonArrowNamed(arrowName ? arrowName : "");
  LocalStrings* strings = LocalStrings::Instance();
  // The texts are keyed by place, so a place listed twice keeps its last text.
  for (const auto& [place, key] : pageTextKeys(step)) texts[place] = strings->getString(key);
}

std::vector<std::pair<base::WString, base::WString>> TutorialStep::pageTextKeys(const tinyxml2::XMLElement& step) {
  std::vector<std::pair<base::WString, base::WString>> keys;
  const tinyxml2::XMLElement* show = step.FirstChildElement("show");
  if (!show) return keys;
  for (const tinyxml2::XMLElement* text = show->FirstChildElement("text"); text;
       text = text->NextSiblingElement("text"))
    keys.emplace_back(WideAttribute(text, "place"), WideAttribute(text, "string"));
  return keys;
}

TutorialStep::Change TutorialStep::due(const base::WString& event, KpMap& map) {
  // Without a profile, the state held in memory is used.
  if (map.profile) state = map.profile->getTutorialStepState(id);
  // The condition is tested only once the event matches.
  if (state == kNew && event == activateEvent && conditionHolds(map)) return Change::kActivated;
  if (state == kActive && event == completeEvent && conditionHolds(map)) return Change::kCompleted;
  return Change::kNone;
}

void TutorialStep::activate(KpMap& map) { enter(kActive, cmds, map); }

void TutorialStep::complete(KpMap& map) { enter(kDone, onComplete, map); }

// An empty list, so no commands run.
void TutorialStep::returnTo(int earlierState, KpMap& map) { enter(earlierState, {}, map); }

std::optional<std::int32_t> TutorialStep::startValue(const base::WString& param) const {
  std::optional<std::int32_t> value;
  // The last match wins: "pause" 1 followed by "pause" 0 gives 0.
  for (const auto& command : cmds)
    if (command->param == param) value = command->value;
  return value;
}

// Added in 64 bits and kept within the int range: a script may give much.
std::int32_t TutorialStep::startTotal(const base::WString& param) const {
  std::int64_t total = 0;
  for (const auto& command : cmds)
    if (command->param == param) total += command->value;
  // For example, two values of 2,000,000,000 add up to 4,000,000,000, which is clamped to
  // INT32_MAX.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

bool TutorialStep::conditionHolds(const KpMap& map) const {
  // Any value other than -1 holds on every level.
  if (conditionShop != kOnThisLevelOnly) return true;
  return map.episodeIndex == conditionEpisode && map.levelIndex == conditionLevel;
}

void TutorialStep::enter(int newState, const std::vector<std::unique_ptr<TutorialCommand>>& commands, KpMap& map) {
  state = newState;
  // The state is stored before the commands run, so commands that read or change the profile find
  // this step already in its new state.
  if (map.profile) map.profile->setTutorialStepState(id, newState);
  for (const auto& command : commands) command->run(map);
}
