#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

class KpMap;

namespace testing_support {

class BuildOrderPlayer;
class LevelRun;

// A command of a play beyond its build order, given at a fixed step of the
// world by the player's hand on the HUD and the map.
struct PlayCommand {
  enum Kind { kCast, kSell, kSpeed };
  Kind kind;
  std::int64_t step;
  // The spell button's index; the spot whose tower is sold; the game speed.
  int value;
};

// What the game made of a command: taken, or refused as the player sees it
// (a spell that stays as it was, a speed that did not change).
struct CommandAnswer {
  PlayCommand command;
  bool taken = false;

  bool operator==(const CommandAnswer& other) const {
    return command.kind == other.command.kind && command.step == other.command.step &&
           command.value == other.command.value && taken == other.taken;
  }
};

std::ostream& operator<<(std::ostream& out, const CommandAnswer& answer);

// The commands of a replay of the loaded level: every spell it offers cast
// once early and again on the very step its recharge ends, the first one
// also halfway through its recharge, which the game refuses without embers
// to refill it; a stretch at normal speed; and the tower on soldSpot sold.
std::vector<PlayCommand> ReplayCommands(const KpMap& map, int soldSpot);

// Gives the commands at their steps: beforeStep() runs before each of the
// world's steps (KpWorld::beforeWorldStep), ahead of the build order, and
// betweenFrames() before every frame, where it answers the gem shop's offer
// that a refused cast opens with "cancel" and sets the speed again. A sale
// gives the spot up in the build order. It also keeps a fingerprint of the
// world at every whole second of game time, before that step's commands.
class PlayCommandPlayer {
 public:
  PlayCommandPlayer(LevelRun& level, BuildOrderPlayer& order, std::vector<PlayCommand> commands);

  void beforeStep();
  void betweenFrames();

  const std::vector<CommandAnswer>& answers() const { return answers_; }
  const std::vector<std::uint64_t>& fingerprints() const { return fingerprints_; }

 private:
  bool take(const PlayCommand& command);
  bool cast(int buttonIndex);
  bool pressSpeed(int speed);

  LevelRun& level_;
  BuildOrderPlayer& order_;
  std::vector<PlayCommand> commands_;
  std::size_t next_ = 0;
  std::int64_t step_ = 0;
  // The speed the player chose last: a refused cast's offer pauses the game.
  int speed_ = 2;
  std::vector<CommandAnswer> answers_;
  std::vector<std::uint64_t> fingerprints_;
};

}  // namespace testing_support
