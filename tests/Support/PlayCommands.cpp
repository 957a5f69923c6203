#include "tests/Support/PlayCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpellTable.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Routes/KpPoint.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaves.h"
#include "Game/World/WorldClock.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapTaps.h"
#include "tests/Support/WorldFingerprint.h"

namespace testing_support {

namespace {

constexpr std::int64_t kStepsPerSecond = 60;
// While the first waves walk: the spells find units, and the recharges
// end within every level.
constexpr std::int64_t kFirstCast = 900;
constexpr std::int64_t kBetweenFirstCasts = 120;
constexpr std::int64_t kNormalSpeedFrom = 1500;
constexpr std::int64_t kNormalSpeedUntil = 2100;
constexpr std::int64_t kSale = 3000;
// The design area, in which a spell is aimed.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// HUD::itemAt's answer for a point on nothing of the HUD.
constexpr std::int32_t kNoHudItem = -1;

// Where the map point shows, when that is on the screen and clear of the HUD.
std::optional<ScreenPoint> AimableAt(KpMap& map, float x, float y) {
  const float shownX = x * map.mapScale + map.mapOffsetX;
  const float shownY = y * map.mapScale + map.mapOffsetY;
  if (shownX < 0.0f || shownX >= kDesignWidth || shownY < 0.0f || shownY >= kDesignHeight) return std::nullopt;
  const ScreenPoint at{static_cast<int>(shownX), static_cast<int>(shownY)};
  if (map.hud->itemAt(at.x, at.y) != kNoHudItem) return std::nullopt;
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
    case PlayCommand::kSell: return "sale on spot";
    case PlayCommand::kSpeed: return "speed";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CommandAnswer& answer) {
  return out << "step " << answer.command.step << ' ' << KindName(answer.command.kind) << ' ' << answer.command.value
             << (answer.taken ? " taken" : " refused");
}

std::vector<PlayCommand> ReplayCommands(const KpMap& map, int soldSpot) {
  std::vector<PlayCommand> commands = {{PlayCommand::kSpeed, kNormalSpeedFrom, 1},
                                       {PlayCommand::kSpeed, kNormalSpeedUntil, 2},
                                       {PlayCommand::kSell, kSale, soldSpot}};
  for (const auto& button : map.hud->spellButtons) {
    const std::int64_t first = kFirstCast + kBetweenFirstCasts * button->index;
    const std::int64_t cooldown = CooldownSteps(map, *button);
    commands.push_back({PlayCommand::kCast, first, button->index});
    if (button->index == 0) commands.push_back({PlayCommand::kCast, first + cooldown / 2, button->index});
    commands.push_back({PlayCommand::kCast, first + cooldown, button->index});
  }
  std::ranges::stable_sort(commands, {}, &PlayCommand::step);
  return commands;
}

PlayCommandPlayer::PlayCommandPlayer(LevelRun& level, BuildOrderPlayer& order, std::vector<PlayCommand> commands)
    : level_(level),
      order_(order),
      commands_(std::move(commands)),
      speed_(static_cast<int>(std::lround(level.map().gameSpeed))) {}

void PlayCommandPlayer::beforeStep() {
  if (step_ % kStepsPerSecond == 0) fingerprints_.push_back(WorldFingerprint(level_.map()));
  for (; next_ < commands_.size() && commands_[next_].step == step_; ++next_)
    answers_.push_back({commands_[next_], take(commands_[next_])});
  ++step_;
}

// The offer joins the HUD's windows in the frame after the refusal; until
// then there is nothing to answer.
void PlayCommandPlayer::betweenFrames() {
  KpMap& map = level_.map();
  if (map.screenState != kScreenMapGemOffer) return;
  const std::optional<ScreenPoint> cancel = CancelOnOffer(map);
  if (!cancel) return;
  Tap(map, *cancel);
  pressSpeed(speed_);
}

bool PlayCommandPlayer::take(const PlayCommand& command) {
  switch (command.kind) {
    case PlayCommand::kCast: return cast(command.value);
    case PlayCommand::kSpeed: speed_ = command.value; return pressSpeed(command.value);
    case PlayCommand::kSell: order_.giveUpSpot(command.value); return level_.sell(command.value);
  }
  return false;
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

}  // namespace testing_support
