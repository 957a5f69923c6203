#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "tests/Support/BuildOrder.h"
#include "tests/Support/MenuHand.h"

class KpMap;

namespace testing_support {

class BuildOrderPlayer;
class LevelRun;

// A command of a play, given at a fixed step of the world by the player's
// hand on the HUD and the map: beside the build order, or a move of the
// hand for a step of the order or for the sale.
struct PlayCommand {
  enum Kind { kCast, kSpeed, kPause, kEarlyWave, kSelect, kOrderMove };
  Kind kind;
  std::int64_t step;
  // The spell button's index; the game speed; nothing for the others.
  int value = 0;
  // An order move's move and the step of the order, or the sale, it serves.
  HandMove move = HandMove::kTapOnSpot;
  BuildStep orderStep{};
};

// Steps of the world between the hand's taps on the tower menu in a replay,
// and between the opening of a menu and any other command. The menu opens,
// and closes, once it has counted 0.2 s of real time; at double speed these
// steps are more than that and the steps of the longest frame (a quarter
// second of game time) that may have gone before the tap in its frame. So
// the menu has opened, or gone, at every frame rate when the next tap comes.
constexpr std::int64_t kMenuTapSteps = 45;

// How a play's commands reach the game. Before the world's steps, they land
// on their steps at any frame rate, inside the frame; between frames, as a
// player's hand gives them, the frames cut short to end on the steps of the
// commands.
enum class CommandWay { kBeforeSteps, kBetweenFrames };

// What the game made of a command: taken, or refused as the player sees it
// (a spell that stays as it was, a speed that did not change, a hint or a
// unit that was not there to press, a menu that did not open or did not do
// the step), and the step at which it came.
struct CommandAnswer {
  PlayCommand command;
  bool taken = false;
  std::int64_t givenAt = 0;

  bool operator==(const CommandAnswer& other) const {
    const BuildStep& orderStep = command.orderStep;
    const BuildStep& otherOrderStep = other.command.orderStep;
    return command.kind == other.command.kind && command.step == other.command.step &&
           command.value == other.command.value && command.move == other.command.move &&
           orderStep.kind == otherOrderStep.kind && orderStep.spot == otherOrderStep.spot &&
           orderStep.value == otherOrderStep.value && taken == other.taken && givenAt == other.givenAt;
  }
};

std::ostream& operator<<(std::ostream& out, const CommandAnswer& answer);

// The commands of a replay of the loaded level: the first group of waves
// called early; every spell it offers cast once early and again on the very
// step its recharge ends, the first one also halfway through its recharge,
// which the game refuses without embers to refill it; a stretch at normal
// speed; pauses; the tower on soldSpot sold on its menu, where no other
// command comes while the menu shows; and a tap at the edge of a walking
// unit every few seconds, where only some of its frames show.
std::vector<PlayCommand> ReplayCommands(const KpMap& map, int soldSpot);

// Gives the commands at their steps, all of them before the world's steps
// or all between frames. beforeStep() runs before each of the world's steps
// (KpWorld::beforeWorldStep), ahead of the build order, and betweenFrames()
// before every frame; frameTime() tells each frame's time. Between frames in
// both ways the gem shop's offer that a refused cast opens is answered
// "cancel", a pause is held for a few frames, and the speed is set again. It
// also keeps a fingerprint of the world at every whole second of game time,
// before that step's commands. A build order's hand that plays beside them
// before the steps gives its moves through giveNow(), and they join the
// commands, so that a later play gives them again.
class PlayCommandPlayer {
 public:
  // The sale's first tap gives its spot up in the order, when one plays.
  PlayCommandPlayer(LevelRun& level, BuildOrderPlayer* order, std::vector<PlayCommand> commands, CommandWay way);

  void beforeStep();
  void betweenFrames();
  // The frame's time, given the time the frames' schedule wants: between
  // frames, cut short so that the frame ends on the next command's step.
  float frameTime(float wanted) const;
  // A move of the build order's hand, given now, ahead of this step, after
  // the commands of the step. True when the game took it.
  bool giveNow(HandMove move, const BuildStep& step);
  // Whether a command comes between those steps of the world, both counted.
  bool commandBetween(std::int64_t from, std::int64_t to) const;

  // The commands, with the hand's moves, in the order they are given.
  const std::vector<PlayCommand>& commands() const { return commands_; }
  // In the order of the commands.
  std::vector<CommandAnswer> answers() const;
  const std::vector<std::uint64_t>& fingerprints() const { return fingerprints_; }

 private:
  void keepFingerprint();
  void give(std::size_t index);
  bool take(const PlayCommand& command);
  bool cast(int buttonIndex);
  bool pressSpeed(int speed);
  bool pause();
  bool callWaveEarly();
  bool tapBesideUnit();
  bool moveForOrder(HandMove move, const BuildStep& step);

  LevelRun& level_;
  BuildOrderPlayer* order_;
  std::vector<PlayCommand> commands_;
  CommandWay way_;
  // The next command to give.
  std::size_t next_ = 0;
  // The speed the player chose last: a refused cast's offer and a pause
  // stop the game.
  int speed_ = 2;
  int pauseFramesLeft_ = 0;
  // Beside the commands: none for one not given.
  std::vector<std::optional<CommandAnswer>> answers_;
  std::vector<std::uint64_t> fingerprints_;
};

}  // namespace testing_support
