#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/Support/BuildOrder.h"
#include "tests/Support/MenuHand.h"

namespace testing_support {

class LevelRun;

// A player who knows no build order, with a hand on the tower menu. It builds
// on the free plinth nearest the road the first wave walks, taking the
// level's tower lines in turn: of the lines not yet built in this round, the
// dearest its coins pay (a round ends once every line stands). When no plinth
// is free it grows the tower nearest the road's end by one tier, the
// cheapest its menu offers, waiting for the coins. It buys no plinth, casts
// no spell and calls no wave early; the first level's lessons give it their
// coins as they give them to the build orders.
class NewPlayer {
 public:
  // Its taps come at least tapSteps steps of the world apart; the gifts are
  // the first level's lessons', empty elsewhere.
  NewPlayer(LevelRun& level, std::int64_t tapSteps, std::vector<BuildStep> gifts);

  // Between two frames: decides its next step when it has none, and goes on
  // taking it.
  void play();

  // A step the game refused though the coins paid for it.
  std::optional<BuildStep> refusedStep() const { return refused_; }

 private:
  std::optional<BuildStep> nextStep();
  std::optional<BuildStep> nextBuild(int spot);
  std::optional<BuildStep> nextUpgrade();
  void giveDueGifts();

  LevelRun& level_;
  MenuHand hand_;
  std::vector<BuildStep> gifts_;
  std::size_t nextGift_ = 0;
  // The plinths, the nearest to the first wave's road first.
  std::vector<int> spotsByRoad_;
  // The towers' plinths, the nearest to the road's end first.
  std::vector<int> spotsByGoal_;
  // The lines built in this round.
  std::vector<int> linesBuilt_;
  std::optional<BuildStep> step_;
  // The coins it had when it last found nothing it could pay.
  std::optional<int> waitedWith_;
  std::optional<BuildStep> refused_;
};

}  // namespace testing_support
