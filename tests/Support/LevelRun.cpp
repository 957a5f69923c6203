/*
 * Plays one level of the game's map without a window, for tests. Both loaders set the map's mode,
 * episode, level and seed, start the level, read its unlock cards and report success as an empty
 * load error. Every frame goes through frame(), which takes its length from nextFrameTime_ when
 * set, else the fixed frameStep_, then updates the map and calls the draw hook. step and runToEnd
 * are runUntil with fixed stop conditions, and the queries read the map's wallet, life, screen
 * state and waves directly.
 */
#include "tests/Support/LevelRun.h"

#include <cmath>
#include <utility>

#include "Core/Base/TextConversion.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaves.h"
#include "Game/World/WorldClock.h"
#include "tests/Support/UnlockCards.h"

namespace testing_support {

namespace {

// Levels given as text are always played in this mode.
constexpr int kNormalMode = 1;

}  // namespace

// The game's map is dereferenced here, so the game must already have one; the run keeps a
// reference to it, so the map must outlive the run.
LevelRun::LevelRun(Game& game) : map_(*game.getMap()) {}

bool LevelRun::loadCampaignLevel(int mode, int episode, int level, std::uint32_t seed) {
  // These fields must be set before loadLevel reads them; a seed of 0 is passed through unchanged.
  map_.difficultyMode = mode;
  map_.episodeIndex = episode;
  map_.levelIndex = level;
  map_.worldSeed = seed;
  map_.loadLevel();
  // Unlock cards are read even when the load failed, before the error is checked.
  ReadUnlockCards(map_);
  return map_.levelLoadError.empty();
}

bool LevelRun::loadLevelText(std::string_view xml, int episode, int level, std::uint32_t seed) {
  // Overwrites the level.xml of any earlier call in this run's own folder; restart() then starts
  // from levelPath instead of the campaign's file.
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
  // At 60 the step is 1/60 s; perSecond must be positive.
  frameStep_ = 1.0f / static_cast<float>(perSecond);
  // Clearing the varying times lets frameStep_ govern again.
  nextFrameTime_ = {};
  draw_ = std::move(draw);
}

void LevelRun::setFrameTimes(std::function<float()> nextFrameTime, std::function<void(KpMap&)> draw) {
  // frameStep_ is left as it was and takes over again once setFrames is called.
  nextFrameTime_ = std::move(nextFrameTime);
  draw_ = std::move(draw);
}

float LevelRun::nextFrameTime() { return nextFrameTime_ ? nextFrameTime_() : frameStep_; }

float LevelRun::frame() {
  const float seconds = nextFrameTime();
  // The frame's time is taken first, so the map update and the draw both see the same frame.
  map_.update(seconds);
  if (draw_) draw_(map_);
  return seconds;
}

void LevelRun::step(float seconds) {
  runUntil([] { return false; }, seconds);
}

// Frames of a fixed time are counted, so that a run of whole seconds takes
// whole frames however the float sum would round; frames of changing times
// run until their sum reaches the time.
bool LevelRun::runUntil(const std::function<bool()>& done, float maxSeconds) {
  if (nextFrameTime_) {
    // The sum is kept in double and checked before each frame, so the last frame may overshoot:
    // with frames of 0.4 s and 1.0 s allowed, three frames run (0, 0.4, 0.8 → 1.2).
    for (double spent = 0.0; spent < maxSeconds; spent += frame())
      if (done()) return true;
    return done();
  }
  // With a 1/60 s step, 0.5 s gives lround(30.0) = 30 frames, whatever the rounding of a float
  // sum.
  const long frames = std::lround(maxSeconds / frameStep_);
  for (long n = 0; n < frames; ++n) {
    if (done()) return true;
    frame();
  }
  // done is asked once more after the last frame, so a condition met by that frame still counts.
  return done();
}

bool LevelRun::runToEnd(float maxSeconds) {
  // False when the time ran out with the level still going.
  return runUntil([this] { return ended(); }, maxSeconds);
}

int LevelRun::money() const { return map_.wallet->money; }

float LevelRun::life() const { return map_.life; }

bool LevelRun::won() const { return map_.screenState == kScreenLevelWon; }

bool LevelRun::lost() const { return map_.screenState == kScreenLevelLost; }

int LevelRun::finishedGroups() const { return map_.waves->finishedGroups(); }

// Game time divided by the world clock's step, rounded to the nearest whole step.
std::int64_t LevelRun::worldSteps() const { return std::llround(map_.gameTime / WorldClock::kStep); }

}  // namespace testing_support
