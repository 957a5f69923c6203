/*
 * Fills the level result window's words from localised strings: the title joins the episode title
 * with episode and level numbers counted from 1, the difficulty name looks up a key by mode, and
 * the score lines start at zero through the window's setText.
 */
#include "Game/Screens/LevelResultTexts.h"

#include <array>

#include "Game/Data/LocalStrings.h"
#include "Game/DecimalText.h"
#include "Game/Screens/EpisodeTitle.h"
#include "Game/Screens/HUDWindow.h"

namespace {

// By mode: easy, normal, hard.
constexpr std::array<const char16_t*, 3> kDifficultyKeys = {u"diff_easy", u"diff_normal", u"diff_hard"};

base::WString Text(const base::WString& key) { return LocalStrings::Instance()->getString(key); }

}  // namespace

base::WString LevelResultTitle(int episode, int level, int mode) {
  // Episode 0, level 4 reads "<title> 1 - 5"; adding 1LL in long long keeps the largest int from
  // overflowing.
  return EpisodeTitle(episode, mode) + u" " + DecimalText(episode + 1LL) + u" - " + DecimalText(level + 1LL);
}

base::WString DifficultyName(int mode) {
  // Negative modes and those past the three keys, hardcore among them, read the empty key instead
  // of indexing past the array.
  if (mode < 0 || mode >= static_cast<int>(kDifficultyKeys.size())) return Text(u"");
  return Text(kDifficultyKeys[static_cast<std::size_t>(mode)]);
}

void ShowResultLines(HUDWindow& window, int mode) {
  window.setText(u"gameName", DifficultyName(mode));
  window.setText(u"killScore", Text(u"game_kill_score") + u"0");
  window.setText(u"goldBonus", u"");
  window.setText(u"lifeBonus", Text(u"game_life_bonus") + u"0");
  window.setText(u"totalScore", Text(u"game_total_score") + u"0");
}
