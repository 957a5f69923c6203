#include "Game/Screens/HUDLevelResultWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/LevelRewards.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/DecimalText.h"
#include "Game/Map/KpMap.h"
#include "Game/RunningGameMap.h"
#include "Game/Screens/LevelsSeen.h"
#include "Game/World/KpWallet.h"
#include "Game/World/ParticleEffect.h"

namespace {

// The display steps kept in the window's phase; each count runs one second.
enum Phase : std::int32_t {
  kGrowing = 0,
  kKillScore = 1,
  kComboBonus = 2,
  kLifeBonus = 3,
  kTotalScore = 4,
  kResting = 5,
};

constexpr float kGrowTime = 0.25f;
constexpr float kGrowSpeed = 4.0f;
constexpr float kCountTime = 1.0f;
constexpr int kStarImages = 3;
// The episode bonus counts the stars of the normal levels.
constexpr int kNormalMode = 1;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

// The share f of the count, rounded; sums of two ints stay exact in a double.
long long CountedUpTo(long long count, float share) {
  return static_cast<long long>(static_cast<double>(count) * share + 0.5);
}

int LifeBonus(const KpMap& map) { return TruncateToInt(std::floor(map.life * 100.0f)); }

// The effects still running on the map play out rather than stop.
void FadeMapEffects(const KpMap& map) {
  for (const auto* effects : {&map.fxEmitters, &map.hitEmitters})
    for (ParticleEffect* effect : *effects) effect->finish();
}

// Paid once per profile, at the level end at which every normal level of the
// episode has a star in normal mode; the result just stored counts.
int EpisodeBonus(KpMap& map, PlayerProfile& profile) {
  const std::optional<int> flag = EpisodeBonusFlag(map.episodeIndex);
  if (!flag) {
    QL_LOG(u"Episode %d has no finishing bonus; none is paid\n").AddArg(map.episodeIndex);
    return 0;
  }
  if (profile.getEventFlag(*flag)) return 0;
  const int levels = map.getLevelCount(map.episodeIndex);
  if (levels <= 0 || profile.countStarredLevels(map.episodeIndex, kNormalMode, levels) < levels) return 0;
  profile.setEventFlag(*flag);
  return kEpisodeBonusGems;
}

// Stars and gems only for a won level. The new result is stored before the
// episode is counted, so the level end that brings the episode's last star
// pays its bonus at once.
void Settle(HUDLevelResultWindow& window, KpMap& map) {
  const bool won = map.screenState == kScreenLevelWon;
  const int stars = won ? StarsForLife(map.life, map.maxLife) : 0;
  for (int i = 0; i < kStarImages; ++i) window.showImage(u"star" + DecimalText(i), i < stars);
  if (!map.profile || !map.wallet) return;
  PlayerProfile& profile = *map.profile;
  const LevelResult old = profile.getLevelResult(map.episodeIndex, map.levelIndex, map.difficultyMode);
  LevelResult record;
  map.wallet->getResult(map.life, map.difficultyMode, record);
  record.stars = stars;
  profile.storeLevelResult(map.episodeIndex, map.levelIndex, map.difficultyMode, record);
  NoteLevelPlayed(map, map.episodeIndex, map.levelIndex, map.difficultyMode);
  int gems = GemsForNewStars(old.stars, stars);
  if (won) gems += EpisodeBonus(map, profile);
  if (gems > 0) map.wallet->addGems(gems);
  window.setText(u"gems", Text(u"gems") + u": " + DecimalText(gems));
  const long long best = std::max<long long>(record.getTotalScore(), old.high);
  window.bestScoreText = Text(u"game_best_score") + DecimalText(best);
}

// The images a result hides: the other outcome's panel and ribbon, and both
// labels, which neither outcome shows. They are never made, so that the
// pictures of the outcome not shown are never read.
std::vector<base::WString> HiddenImages(const KpMap* map) {
  if (!map) return {};
  if (map->screenState == kScreenLevelWon) return {u"back_lose", u"diffictly_lose", u"defeat_label", u"victory_label"};
  return {u"back_win", u"diffictly", u"defeat_label", u"victory_label"};
}

}  // namespace

HUDLevelResultWindow::HUDLevelResultWindow() : HUDWindow(u"kp/ui_levelresult", HiddenImages(RunningGameMap())) {
  offsetX = offsetY = 0.0f;
  scale = 0.0f;
  KpMap* map = RunningGameMap();
  if (!map) return;
  FadeMapEffects(*map);
  Settle(*this, *map);
}

void HUDLevelResultWindow::update(float dt) {
  HUDWindow::update(dt);
  const KpMap* map = RunningGameMap();
  const KpWallet* wallet = map ? map->wallet.get() : nullptr;
  switch (phase) {
    case kGrowing:
      if (elapsed > kGrowTime) {
        elapsed = 0.0f;
        phase = kKillScore;
      }
      scale += kGrowSpeed * dt;
      break;
    case kKillScore:
      if (!wallet || wallet->killMoney == 0) {
        phase = kComboBonus;
        elapsed = 0.0f;
      }
      offsetY = 0.0f;
      scale = 1.0f;
      break;
    case kComboBonus:
      if (!wallet || wallet->comboBonus == 0) {
        phase = kLifeBonus;
        elapsed = 0.0f;
      }
      break;
    default: break;
  }
}

// The text is set before the phase moves on, so a line's last frame shows
// its full count.
void HUDLevelResultWindow::draw(render::Graphics& graphics) {
  const KpMap* map = RunningGameMap();
  const float share = std::min(elapsed, kCountTime);
  const long long killMoney = map && map->wallet ? map->wallet->killMoney : 0;
  const long long lifeBonus = map ? LifeBonus(*map) : 0;
  const auto moveOnAfterTheLine = [&](Phase next) {
    if (elapsed <= kCountTime) return;
    phase = next;
    elapsed = 0.0f;
  };
  const auto countLine = [&](const char16_t* anchor, const char16_t* key, long long count, Phase next) {
    setText(anchor, Text(key) + DecimalText(CountedUpTo(count, share)));
    moveOnAfterTheLine(next);
  };
  if (phase == kGrowing)
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 2.0f * elapsed);
  else if (phase < kResting)
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  switch (phase) {
    case kKillScore: countLine(u"killScore", u"game_kill_score", killMoney, kLifeBonus); break;
    case kComboBonus:
      setText(u"goldBonus", u"");
      moveOnAfterTheLine(kLifeBonus);
      break;
    case kLifeBonus: countLine(u"lifeBonus", u"game_life_bonus", lifeBonus, kTotalScore); break;
    case kTotalScore:
      countLine(u"totalScore", u"game_total_score", lifeBonus + killMoney, kResting);
      // The best stands beside a total that has counted up, never before it.
      if (phase == kResting) setText(u"bestScore", bestScoreText);
      break;
    default: break;
  }
  HUDWindow::draw(graphics);
}
