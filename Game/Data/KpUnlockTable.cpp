/*
 * Reads the unlock sheet once, at construction, into lines keyed by episode and then by level.
 * Each line keeps the ids it adds and the length of the shared id prefix that is open from it on.
 * Queries look up a level from the player's position, either the current level or the furthest
 * progress, and scan that prefix. Hardcore mode skips the lookup. readLine carries the place from
 * one line to the next, so the constructor must read the lines in file order.
 */
#include "Game/Data/KpUnlockTable.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "Core/Base/NumberText.h"
#include "Core/Base/TextTokenizer.h"
#include "Core/File/TextFile.h"
#include "Game/Data/PlayerPosition.h"

namespace {

constexpr int kHardcore = 3;
constexpr int kEveryTower = -1;
// The hardcore heroes, announced on the first level of hardcore.
const std::vector<int> kHardcoreNewTowers = {36, 37, 38};

}  // namespace

KpUnlockTable::KpUnlockTable(PlayerPosition& position) : position_(position) {
  TextTokenizer lines(file::ReadTextFile(kSheetPath, file::kMostSheetBytes), '\n', true);
  // The place starts at episode 0, level 0, and is what a first line without number cells is filed
  // under.
  LevelPlace place;
  for (std::string line; lines.NextToken(&line);) readLine(line, place);
}

void KpUnlockTable::readLine(std::string line, LevelPlace& place) {
  std::erase(line, ' ');
  // A line of a CRLF file ends in '\r'; a blank one holds nothing else and
  // must not read as a line of episode 0.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // With the spaces gone, a line that holds only tabs is blank.
  if (line.find_first_not_of('\t') == std::string::npos) return;
  TextTokenizer cells(std::move(line), ';', false);
  // A missing cell keeps what the previous line gave.
  cells.NextInt(place.episode).NextInt(place.level);
  std::string idList;
  cells.NextToken(&idList);

  // A second line for the same level replaces that level's new ids and moves its openCount to the
  // end of the list. The earlier ids stay in allIds_ and count for every later line.
  Line& entry = lines_[place.episode][place.level];
  entry.newIds.clear();
  TextTokenizer ids(idList, ',', false);
  for (std::string id; ids.NextToken(&id);) {
    // An id that does not start with a number is stored as 0.
    if (!id.empty()) entry.newIds.push_back(base::LeadingInt(id).value_or(0));
  }
  allIds_.insert(allIds_.end(), entry.newIds.begin(), entry.newIds.end());
  // For example, the lines {5,6} and then {7} give allIds_ = 5,6,7 with openCounts 2 and 3, so the
  // second level opens 5, 6 and 7.
  entry.openCount = allIds_.size();
}

const KpUnlockTable::Line* KpUnlockTable::find(LevelPlace place) const {
  const auto episode = lines_.find(place.episode);
  if (episode == lines_.end()) return nullptr;
  const auto level = episode->second.find(place.level);
  return level == episode->second.end() ? nullptr : &level->second;
}

bool KpUnlockTable::isOpenOn(LevelPlace place, int protoId) const {
  const Line* line = find(place);
  // A level without a line of its own opens nothing, even the towers of earlier lines.
  if (!line) return false;
  const auto open = allIds_.begin() + static_cast<std::ptrdiff_t>(line->openCount);
  return std::any_of(allIds_.begin(), open, [protoId](int id) { return id == protoId || id == kEveryTower; });
}

bool KpUnlockTable::isTowerUnlocked(int protoId) {
  // In hardcore, every id counts as unlocked, whatever the sheet says.
  return position_.getDifficultyMode() == kHardcore || isOpenOn(position_.getCurrentLevel(), protoId);
}

bool KpUnlockTable::isUnlockedByProgress(int protoId) { return isOpenOn(position_.getFurthestProgress(), protoId); }

std::vector<int> KpUnlockTable::getNewUnlocks() {
  const LevelPlace current = position_.getCurrentLevel();
  if (position_.getDifficultyMode() == kHardcore) {
    // In hardcore, the heroes are announced only on episode 0, level 0; every other hardcore level
    // announces nothing.
    return current == LevelPlace{} ? kHardcoreNewTowers : std::vector<int>{};
  }
  const Line* line = find(current);
  return line ? line->newIds : std::vector<int>{};
}

KpUnlockTable::Offer KpUnlockTable::offerOnCurrentLevel() {
  Offer offer;
  // In hardcore, the whole id list is offered; otherwise only the current line's prefix is
  // offered, and a level without a line offers nothing.
  std::size_t openCount = allIds_.size();
  if (position_.getDifficultyMode() == kHardcore) {
    offer.everyTower = true;
  } else {
    const Line* line = find(position_.getCurrentLevel());
    openCount = line ? line->openCount : 0;
  }
  // The ids keep the order in which they first appear in the sheet; -1 sets the flag and is never
  // put in the list.
  std::unordered_set<int> seen;
  for (std::size_t i = 0; i < openCount; ++i) {
    const int id = allIds_[i];
    if (id == kEveryTower)
      offer.everyTower = true;
    else if (seen.insert(id).second)
      offer.ids.push_back(id);
  }
  return offer;
}

std::vector<LevelPlace> KpUnlockTable::levels() const {
  std::vector<LevelPlace> places;
  // The maps are ordered, so the places come out sorted by episode and then by level.
  for (const auto& [episode, lines] : lines_)
    for (const auto& line : lines) places.push_back({episode, line.first});
  return places;
}
