#include "tests/Support/LevelRun.h"

#include <cmath>
#include <utility>

#include "Core/Base/TextConversion.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/UnlockCards.h"

namespace testing_support {

namespace {

constexpr int kNormalMode = 1;

}  // namespace

LevelRun::LevelRun(Game& game) : map_(*game.getMap()) {}

bool LevelRun::loadCampaignLevel(int mode, int episode, int level, std::uint32_t seed) {
  map_.difficultyMode = mode;
  map_.episodeIndex = episode;
  map_.levelIndex = level;
  map_.worldSeed = seed;
  map_.loadLevel();
  ReadUnlockCards(map_);
  return map_.levelLoadError.empty();
}

bool LevelRun::loadLevelText(std::string_view xml, int episode, int level, std::uint32_t seed) {
  levelFolder_.WriteFile("level.xml", xml);
  map_.difficultyMode = kNormalMode;
  map_.episodeIndex = episode;
  map_.levelIndex = level;
  map_.levelPath = levelFolder_.Wide("level.xml");
  map_.worldSeed = seed;
  map_.restart();
  ReadUnlockCards(map_);
  return map_.levelLoadError.empty();
}

void LevelRun::setFrames(int perSecond, std::function<void(KpMap&)> draw) {
  frameStep_ = 1.0f / static_cast<float>(perSecond);
  draw_ = std::move(draw);
}

void LevelRun::frame() {
  map_.update(frameStep_);
  if (draw_) draw_(map_);
}

void LevelRun::step(float seconds) {
  const long frames = std::lround(seconds / frameStep_);
  for (long n = 0; n < frames; ++n) frame();
}

bool LevelRun::runUntil(const std::function<bool()>& done, float maxSeconds) {
  const long frames = std::lround(maxSeconds / frameStep_);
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
