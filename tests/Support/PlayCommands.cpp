#include "tests/Support/PlayCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/SpriteDef.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Routes/KpPoint.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "Game/World/WorldClock.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapTaps.h"
#include "tests/Support/WorldFingerprint.h"

namespace testing_support {

namespace {

constexpr std::int64_t kStepsPerSecond = 60;
// The first group's hint shows until its first unit comes, 20 seconds or
// more into every level; the level's banner has gone by then at every
// frame rate.
constexpr std::int64_t kEarlyWave = 600;
// While the first waves walk: the spells find units, and the recharges
// end within every level.
constexpr std::int64_t kFirstCast = 900;
constexpr std::int64_t kBetweenFirstCasts = 120;
constexpr std::int64_t kNormalSpeedFrom = 1500;
constexpr std::int64_t kNormalSpeedUntil = 2100;
// Pauses through the level, each likely to come while a combo of kills
// counts.
constexpr std::int64_t kFirstPause = 2700;
constexpr std::int64_t kBetweenPauses = 1500;
constexpr int kPauses = 6;
// Long enough for the screens to move on while the world stands.
constexpr int kPauseFrames = 10;
constexpr std::int64_t kSale = 3000;
// Half a second off the other commands' whole seconds.
constexpr std::int64_t kFirstTap = 1230;
constexpr std::int64_t kBetweenTaps = 300;
constexpr int kTaps = 30;
// The design area, in which a spell is aimed.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// HUD::itemAt's answer for a point on nothing of the HUD.
constexpr std::int32_t kNoHudItem = -1;
// How far a frame of a unit's walk must reach beyond another for a tap
// between their edges to land on whole pixels clear of both.
constexpr float kEdgeGap = 3.0f;

// Where the map point shows, when that is on the screen and clear of the HUD.
std::optional<ScreenPoint> AimableAt(KpMap& map, float x, float y) {
  const float shownX = x * map.mapScale + map.mapOffsetX;
  const float shownY = y * map.mapScale + map.mapOffsetY;
  if (shownX < 0.0f || shownX >= kDesignWidth || shownY < 0.0f || shownY >= kDesignHeight) return std::nullopt;
  const ScreenPoint at{static_cast<int>(shownX), static_cast<int>(shownY)};
  if (map.hud->itemAt(at.x, at.y) != kNoHudItem) return std::nullopt;
  return at;
}

// Where the map point shows, when a press there reaches the units alone:
// no spot, tower or hint answers it.
std::optional<ScreenPoint> OnlyUnitsAt(KpMap& map, float x, float y) {
  const std::optional<ScreenPoint> at = AimableAt(map, x, y);
  if (!at) return std::nullopt;
  const int mapX = static_cast<int>((static_cast<float>(at->x) - map.mapOffsetX) / map.mapScale);
  const int mapY = static_cast<int>((static_cast<float>(at->y) - map.mapOffsetY) / map.mapScale);
  if (map.mapImages && map.mapImages->spotAt(mapX, mapY)) return std::nullopt;
  if (map.towerAt(mapX, mapY) || (map.waveHints && map.waveHints->hitTest(mapX, mapY))) return std::nullopt;
  return at;
}

// The first walking unit the player can see and click, else the first
// point of the roads.
std::optional<ScreenPoint> SpellTarget(KpMap& map) {
  for (const KpEnemy* unit : map.waves->enemies())
    if (unit->state == KpEnemy::kWalking)
      if (const std::optional<ScreenPoint> at = AimableAt(map, unit->x, unit->y)) return at;
  for (const KpPoint* point : map.routeMap.points())
    if (const std::optional<ScreenPoint> at = AimableAt(map, point->x, point->y)) return at;
  return std::nullopt;
}

// One side of the walk's frames around the unit (left, right, top or
// bottom): how far the frame that reaches furthest that way goes, how far
// the one that reaches least, and the middle of the furthest across the
// side.
struct WalkEdge {
  float furthest = 0.0f;
  float nearest = 0.0f;
  float across = 0.0f;
};

WalkEdge EdgeOfFrames(const KpEnemy& unit, const SpriteDef::FrameList& frames, bool horizontal, float way) {
  std::optional<WalkEdge> edge;
  for (const KpFrameEntry* frame : frames) {
    if (!frame) continue;
    const EnemyBounds box = unit.frameBounds(*frame);
    const float centre = horizontal ? box.centreX : box.centreY;
    const float reach = way * centre + (horizontal ? box.width : box.height) * 0.5f;
    const float across = horizontal ? box.centreY : box.centreX;
    if (!edge) edge = WalkEdge{reach, reach, across};
    if (reach > edge->furthest) *edge = WalkEdge{reach, edge->nearest, across};
    edge->nearest = std::min(edge->nearest, reach);
  }
  return edge.value_or(WalkEdge{});
}

// A point at the edge of a walking unit, inside the frame of its walk that
// reaches furthest on the side where its frames differ most and beyond one
// that reaches least, so that which unit a press there picks depends on
// which frame it shows, unless the press asks where the unit is rather
// than what it shows. A walk whose frames all reach alike has no such
// edge: its middle then.
std::optional<ScreenPoint> EdgeOfWalk(KpMap& map, const KpEnemy& unit) {
  const KpProto* proto = unit.getTierProto();
  const SpriteDef::FrameList* frames = proto && proto->sprite ? proto->sprite->findGroup("walk") : nullptr;
  if (!frames || frames->empty() || !frames->front()) return std::nullopt;
  const EnemyBounds middle = unit.frameBounds(*frames->front());
  std::optional<ScreenPoint> at = OnlyUnitsAt(map, middle.centreX, middle.centreY);
  float widest = kEdgeGap;
  for (const bool horizontal : {true, false})
    for (const float way : {1.0f, -1.0f}) {
      const WalkEdge edge = EdgeOfFrames(unit, *frames, horizontal, way);
      if (edge.furthest - edge.nearest < widest) continue;
      widest = edge.furthest - edge.nearest;
      const float along = way * (edge.furthest - kEdgeGap * 0.5f);
      at = horizontal ? OnlyUnitsAt(map, along, edge.across) : OnlyUnitsAt(map, edge.across, along);
    }
  return at;
}

// The offer's "cancel", once the offer has joined the HUD's windows.
std::optional<ScreenPoint> CancelOnOffer(const KpMap& map) {
  const auto* offer = dynamic_cast<const HUDButtonListWindow*>(map.hud->topWindow());
  if (!offer) return std::nullopt;
  for (const auto& button : offer->buttonList) {
    if (button->name != u"cancel" || !button->normalFrame) continue;
    const KpFrameEntry& frame = *button->normalFrame;
    return ScreenPoint{static_cast<int>(frame.x + button->shiftX + frame.width / 2.0f),
                       static_cast<int>(frame.y + frame.height / 2.0f)};
  }
  return std::nullopt;
}

std::int64_t CooldownSteps(const KpMap& map, const HUDSpellButton& button) {
  const SpellDef* spell = map.spells->find(button.spellId);
  const std::unique_ptr<KpProto> proto = spell ? map.upgradedProto(spell->protoId) : nullptr;
  return proto ? std::llround(proto->cooldown / WorldClock::kStep) : 0;
}

const char* KindName(PlayCommand::Kind kind) {
  switch (kind) {
    case PlayCommand::kCast: return "cast of spell";
    case PlayCommand::kSpeed: return "speed";
    case PlayCommand::kPause: return "pause";
    case PlayCommand::kEarlyWave: return "early wave";
    case PlayCommand::kSelect: return "tap on a unit";
    case PlayCommand::kOrderMove: return "move of the order";
  }
  return "?";
}

const char* MoveName(HandMove move) {
  switch (move) {
    case HandMove::kTapOnSpot: return "tap opening the menu to";
    case HandMove::kTapOnItem: return "tap on the menu's item to";
    case HandMove::kGift: return "gift of";
  }
  return "?";
}

const char* StepName(BuildStep::Kind kind) {
  switch (kind) {
    case BuildStep::kBuild: return "build";
    case BuildStep::kUpgrade: return "upgrade to";
    case BuildStep::kBuySpot: return "buy";
    case BuildStep::kSell: return "sell";
    case BuildStep::kGift: return "coins";
    case BuildStep::kEmberGift: return "embers";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CommandAnswer& answer) {
  const PlayCommand& command = answer.command;
  out << "step " << command.step << ' ';
  if (command.kind == PlayCommand::kOrderMove)
    out << MoveName(command.move) << ' ' << StepName(command.orderStep.kind) << ' ' << command.orderStep.value
        << " on spot " << command.orderStep.spot;
  else
    out << KindName(command.kind) << ' ' << command.value;
  out << (answer.taken ? " taken" : " refused");
  if (answer.givenAt != answer.command.step) out << " at step " << answer.givenAt;
  return out;
}

std::vector<PlayCommand> ReplayCommands(const KpMap& map, int soldSpot) {
  std::vector<PlayCommand> commands = {{PlayCommand::kEarlyWave, kEarlyWave, 0},
                                       {PlayCommand::kSpeed, kNormalSpeedFrom, 1},
                                       {PlayCommand::kSpeed, kNormalSpeedUntil, 2}};
  for (const auto& button : map.hud->spellButtons) {
    const std::int64_t first = kFirstCast + kBetweenFirstCasts * button->index;
    const std::int64_t cooldown = CooldownSteps(map, *button);
    commands.push_back({PlayCommand::kCast, first, button->index});
    if (button->index == 0) commands.push_back({PlayCommand::kCast, first + cooldown / 2, button->index});
    commands.push_back({PlayCommand::kCast, first + cooldown, button->index});
  }
  for (int pause = 0; pause < kPauses; ++pause)
    commands.push_back({PlayCommand::kPause, kFirstPause + kBetweenPauses * pause, 0});
  for (int tap = 0; tap < kTaps; ++tap) commands.push_back({PlayCommand::kSelect, kFirstTap + kBetweenTaps * tap, 0});
  std::int64_t sale = kSale;
  while (std::ranges::any_of(commands, [sale](const PlayCommand& command) {
    return command.step >= sale && command.step <= sale + 2 * kMenuTapSteps;
  }))
    ++sale;
  commands.push_back({PlayCommand::kOrderMove, sale, 0, HandMove::kTapOnSpot, Sell(soldSpot)});
  commands.push_back({PlayCommand::kOrderMove, sale + kMenuTapSteps, 0, HandMove::kTapOnItem, Sell(soldSpot)});
  std::ranges::stable_sort(commands, {}, &PlayCommand::step);
  return commands;
}

PlayCommandPlayer::PlayCommandPlayer(LevelRun& level, BuildOrderPlayer* order, std::vector<PlayCommand> commands,
                                     CommandWay way)
    : level_(level),
      order_(order),
      commands_(std::move(commands)),
      way_(way),
      speed_(static_cast<int>(std::lround(level.map().gameSpeed))),
      answers_(commands_.size()) {}

void PlayCommandPlayer::beforeStep() {
  keepFingerprint();
  if (way_ != CommandWay::kBeforeSteps) return;
  for (; next_ < commands_.size() && commands_[next_].step <= level_.worldSteps(); ++next_) give(next_);
}

// The offer joins the HUD's windows in the frame after the refusal; until
// then there is nothing to answer.
void PlayCommandPlayer::betweenFrames() {
  KpMap& map = level_.map();
  if (map.screenState == kScreenMapGemOffer) {
    if (const std::optional<ScreenPoint> cancel = CancelOnOffer(map)) {
      Tap(map, *cancel);
      pressSpeed(speed_);
    }
    return;
  }
  if (pauseFramesLeft_ > 0 && --pauseFramesLeft_ == 0) pressSpeed(speed_);
  if (way_ != CommandWay::kBetweenFrames) return;
  keepFingerprint();
  for (; next_ < commands_.size() && commands_[next_].step <= level_.worldSteps(); ++next_) give(next_);
}

// A frame of that time brings at most one step more than its whole steps;
// one that could reach the next command's step is cut to the steps short of
// it, or to half a step when it is the next, so that it never passes it.
float PlayCommandPlayer::frameTime(float wanted) const {
  const float speed = level_.map().gameSpeed;
  if (way_ != CommandWay::kBetweenFrames || next_ >= commands_.size() || speed <= 0.0f) return wanted;
  const std::int64_t toGo = commands_[next_].step - level_.worldSteps();
  const double stepsAtMost = std::floor(static_cast<double>(speed * wanted) / WorldClock::kStep) + 1.0;
  if (static_cast<double>(toGo) > stepsAtMost) return wanted;
  const double shortOfIt = std::max(static_cast<double>(toGo - 1), 0.5);
  return std::min(wanted, static_cast<float>(shortOfIt * WorldClock::kStep / speed));
}

bool PlayCommandPlayer::giveNow(HandMove move, const BuildStep& step) {
  const PlayCommand command{PlayCommand::kOrderMove, level_.worldSteps(), 0, move, step};
  commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(next_), command);
  answers_.insert(answers_.begin() + static_cast<std::ptrdiff_t>(next_), std::nullopt);
  give(next_++);
  return answers_[next_ - 1]->taken;
}

bool PlayCommandPlayer::commandBetween(std::int64_t from, std::int64_t to) const {
  return std::ranges::any_of(
      commands_, [from, to](const PlayCommand& command) { return command.step >= from && command.step <= to; });
}

// Once a whole second, before the commands of its step, whichever way
// comes to it first.
void PlayCommandPlayer::keepFingerprint() {
  const std::int64_t step = level_.worldSteps();
  if (step % kStepsPerSecond != 0 || fingerprints_.size() > static_cast<std::size_t>(step / kStepsPerSecond)) return;
  fingerprints_.push_back(WorldFingerprint(level_.map()));
}

std::vector<CommandAnswer> PlayCommandPlayer::answers() const {
  std::vector<CommandAnswer> inOrder;
  for (const std::optional<CommandAnswer>& answer : answers_)
    if (answer) inOrder.push_back(*answer);
  return inOrder;
}

void PlayCommandPlayer::give(std::size_t index) {
  const std::int64_t givenAt = level_.worldSteps();
  const bool taken = take(commands_[index]);
  answers_[index] = CommandAnswer{commands_[index], taken, givenAt};
}

bool PlayCommandPlayer::take(const PlayCommand& command) {
  switch (command.kind) {
    case PlayCommand::kCast: return cast(command.value);
    case PlayCommand::kSpeed: speed_ = command.value; return pressSpeed(command.value);
    case PlayCommand::kPause: return pause();
    case PlayCommand::kEarlyWave: return callWaveEarly();
    case PlayCommand::kSelect: return tapBesideUnit();
    case PlayCommand::kOrderMove: return moveForOrder(command.move, command.orderStep);
  }
  return false;
}

// The sale gives its spot up in the build order from its first tap.
bool PlayCommandPlayer::moveForOrder(HandMove move, const BuildStep& step) {
  if (order_ && step.kind == BuildStep::kSell) order_->giveUpSpot(step.spot);
  return GiveHandMove(level_, move, step);
}

// A press on the button and, for a spell aimed on the map, one on its
// target; a spell left selected (its target taken by something else) is
// put down again. Taken when the spell was ready and now recharges.
bool PlayCommandPlayer::cast(int buttonIndex) {
  KpMap& map = level_.map();
  const auto index = static_cast<std::size_t>(buttonIndex);
  if (index >= map.hud->spellButtons.size()) return false;
  HUDSpellButton& button = *map.hud->spellButtons[index];
  const bool wasReady = !button.isRecharging();
  const ScreenPoint onButton{static_cast<int>(button.x), static_cast<int>(button.y)};
  Tap(map, onButton);
  if (map.selectedSpell == &button)
    if (const std::optional<ScreenPoint> target = SpellTarget(map)) Tap(map, *target);
  if (map.selectedSpell == &button) Tap(map, onButton);
  return wasReady && button.isRecharging();
}

bool PlayCommandPlayer::pressSpeed(int speed) {
  KpMap& map = level_.map();
  const KpButtonFrame* button = map.hud->findButton(speed == 1 ? u"play_btn" : u"speed_btn");
  if (!button) return false;
  Tap(map, CentreOf(*button));
  return map.gameSpeed == static_cast<float>(speed);
}

// Held for a few frames, then play goes on at the speed chosen last.
bool PlayCommandPlayer::pause() {
  KpMap& map = level_.map();
  const KpButtonFrame* button = map.hud->findButton(u"pause_btn");
  if (!button) return false;
  Tap(map, CentreOf(*button));
  if (map.gameSpeed != 0.0f) return false;
  pauseFramesLeft_ = kPauseFrames;
  return true;
}

// A press on the hint of the next wave, while one shows.
bool PlayCommandPlayer::callWaveEarly() {
  KpMap& map = level_.map();
  if (!map.waveHints || map.waveHints->empty()) return false;
  const KpFrameEntry& hint = *map.waveHints->hints().front();
  const std::optional<ScreenPoint> at = AimableAt(map, hint.x + hint.width / 2.0f, hint.y + hint.height / 2.0f);
  if (!at) return false;
  Tap(map, *at);
  return map.waveHints->empty();
}

// Taken when the unit tapped beside is the one selected.
bool PlayCommandPlayer::tapBesideUnit() {
  KpMap& map = level_.map();
  for (const KpEnemy* unit : map.waves->enemies()) {
    if (unit->state != KpEnemy::kWalking) continue;
    const std::optional<ScreenPoint> at = EdgeOfWalk(map, *unit);
    if (!at) continue;
    Tap(map, *at);
    return map.selectedUnit == unit;
  }
  return false;
}

}  // namespace testing_support
