#include "tests/Support/LevelRun.h"

#include <cmath>

#include "Core/Base/MathRandom.h"
#include "Core/Base/TextConversion.h"
#include "Game/Game.h"
#include "Game/KpMap.h"
#include "Game/KpButtonFrame.h"
#include "Game/KpWaves.h"
#include "Game/Screens/HUD.h"

namespace testing_support {

namespace {

constexpr int kNormalMode = 1;
// More than any level brings; a click that misses must not loop for ever.
constexpr int kMostUnlockCards = 32;

}  // namespace

LevelRun::LevelRun(Game& game) : map_(*game.getMap()) {}

bool LevelRun::loadCampaignLevel(int mode, int episode, int level, std::uint32_t seed) {
  map_.difficultyMode = mode;
  map_.episodeIndex = episode;
  map_.levelIndex = level;
  math::Random(seed);
  map_.loadLevel();
  readUnlockCards();
  return map_.levelLoadError.empty();
}

bool LevelRun::loadLevelText(std::string_view xml, int episode, int level, std::uint32_t seed) {
  levelFolder_.WriteFile("level.xml", xml);
  map_.difficultyMode = kNormalMode;
  map_.episodeIndex = episode;
  map_.levelIndex = level;
  map_.levelPath = levelFolder_.Wide("level.xml");
  math::Random(seed);
  map_.restart();
  readUnlockCards();
  return map_.levelLoadError.empty();
}

void LevelRun::readUnlockCards() {
  // A frame without time lets the queued message join the HUD's stack.
  map_.update(0.0f);
  for (int card = 0; card < kMostUnlockCards && map_.screenState == kScreenUnlockMessage; ++card) {
    const HUDWindow* message = map_.hud->topWindow();
    const KpButtonFrame* ok = message ? message->findButton(u"ok") : nullptr;
    if (!ok) return;
    const int x = static_cast<int>(ok->x + ok->width / 2.0f);
    const int y = static_cast<int>(ok->y + ok->height / 2.0f);
    map_.onPress(x, y);
    map_.onClick(x, y);
  }
}

void LevelRun::frame() { map_.update(kFrameStep); }

void LevelRun::step(float seconds) {
  const long frames = std::lround(seconds / kFrameStep);
  for (long n = 0; n < frames; ++n) frame();
}

bool LevelRun::runUntil(const std::function<bool()>& done, float maxSeconds) {
  const long frames = std::lround(maxSeconds / kFrameStep);
  for (long n = 0; n < frames; ++n) {
    if (done()) return true;
    frame();
  }
  return done();
}

bool LevelRun::runToEnd(float maxSeconds) {
  return runUntil([this] { return ended(); }, maxSeconds);
}

int LevelRun::money() const { return map_.wallet->money; }

float LevelRun::life() const { return map_.life; }

bool LevelRun::won() const { return map_.screenState == kScreenLevelWon; }

bool LevelRun::lost() const { return map_.screenState == kScreenLevelLost; }

int LevelRun::finishedGroups() const { return map_.waves->finishedGroups(); }

}  // namespace testing_support
