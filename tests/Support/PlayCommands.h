#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

class KpMap;

namespace testing_support {

class BuildOrderPlayer;
class LevelRun;

// A command of a play beyond its build order, given at a fixed step of the
// world by the player's hand on the HUD and the map.
struct PlayCommand {
  enum Kind { kCast, kSell, kSpeed, kPause, kEarlyWave, kSelect };
  Kind kind;
  std::int64_t step;
  // The spell button's index; the spot whose tower is sold; the game speed;
  // nothing for the others.
  int value;
};

// How a play's commands reach the game. Before the world's steps, they land
// on their steps at any frame rate, inside the frame; between frames, as a
// player's hand gives them, the frames cut short to end on the steps of the
// commands.
enum class CommandWay { kBeforeSteps, kBetweenFrames };

// What the game made of a command: taken, or refused as the player sees it
// (a spell that stays as it was, a speed that did not change, a hint or a
// unit that was not there to press), and the step at which it came.
struct CommandAnswer {
  PlayCommand command;
  bool taken = false;
  std::int64_t givenAt = 0;

  bool operator==(const CommandAnswer& other) const {
    return command.kind == other.command.kind && command.step == other.command.step &&
           command.value == other.command.value && taken == other.taken && givenAt == other.givenAt;
  }
};

std::ostream& operator<<(std::ostream& out, const CommandAnswer& answer);

// The commands of a replay of the loaded level: the first group of waves
// called early; every spell it offers cast once early and again on the very
// step its recharge ends, the first one also halfway through its recharge,
// which the game refuses without embers to refill it; a stretch at normal
// speed; pauses; the tower on soldSpot sold; and a tap at the edge of a
// walking unit every few seconds, where only some of its frames show.
std::vector<PlayCommand> ReplayCommands(const KpMap& map, int soldSpot);

// Gives the commands at their steps. beforeStep() runs before each of the
// world's steps (KpWorld::beforeWorldStep), ahead of the build order, and
// betweenFrames() before every frame; frameTime() tells each frame's time.
// Before the steps, every command is given there; between frames, the
// presses are given between the frames and only the sale, which gives the
// spot up in the build order, before the steps. Between frames in both ways
// the gem shop's offer that a refused cast opens is answered "cancel", a
// pause is held for a few frames, and the speed is set again. It also keeps
// a fingerprint of the world at every whole second of game time, before
// that step's commands.
class PlayCommandPlayer {
 public:
  PlayCommandPlayer(LevelRun& level, BuildOrderPlayer& order, std::vector<PlayCommand> commands, CommandWay way);

  void beforeStep();
  void betweenFrames();
  // The frame's time, given the time the frames' schedule wants: between
  // frames, cut short so that the frame ends on the next press's step.
  float frameTime(float wanted) const;

  // In the order of the commands.
  std::vector<CommandAnswer> answers() const;
  const std::vector<std::uint64_t>& fingerprints() const { return fingerprints_; }

 private:
  bool givenBetweenFrames(const PlayCommand& command) const;
  // The next command given between frames, at or after next; the size of
  // the list for none.
  std::size_t nextBetweenFrames(std::size_t next) const;
  void keepFingerprint();
  void give(std::size_t index);
  bool take(const PlayCommand& command);
  bool cast(int buttonIndex);
  bool pressSpeed(int speed);
  bool pause();
  bool callWaveEarly();
  bool tapBesideUnit();

  LevelRun& level_;
  BuildOrderPlayer& order_;
  std::vector<PlayCommand> commands_;
  CommandWay way_;
  // The next command of each way.
  std::size_t nextBeforeSteps_ = 0;
  std::size_t nextBetweenFrames_ = 0;
  // The world's steps so far.
  std::int64_t step_ = 0;
  // The speed the player chose last: a refused cast's offer and a pause
  // stop the game.
  int speed_ = 2;
  int pauseFramesLeft_ = 0;
  std::map<std::size_t, CommandAnswer> answers_;
  std::vector<std::uint64_t> fingerprints_;
};

}  // namespace testing_support
