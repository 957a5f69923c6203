// How hard each campaign level is on each mode a player picks, played by
// three players from the build order the level was designed with: a careful
// one who follows it, a greedy one who builds on every spot of it before
// improving any tower, and a late one who builds nothing until the first
// unit is on the road; and by a new player who knows no build order and
// taps the tower menu at a hand's pace (tests/Support/NewPlayer.h). Each of
// them walks the campaign once on every mode with a profile of its own, as
// a player who picked that mode: the stars of each won level pay gems,
// which the player spends in the Workshop before the next level. Each
// mode's table is printed: for each player the lives kept, the most lives
// one group of waves took, the coins in hand when the last group starts,
// the coins left at the end and the Workshop steps owned.
//
// On every mode each level is won by its whole order and no group of waves
// takes more than a third of the lives a player of the order has left; but
// for Easy, the new player's mode, the careful player meets the last group
// with coins in a band and no level is easier than the one before; with the
// same Workshop a harder mode costs more. On Easy the new player wins every
// level, and no group of waves takes more than a third of the lives it has
// left.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/UpgradeChainCost.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/NewPlayer.h"
#include "tests/Support/WorkshopVisit.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::BuildOrderPlayer;
using testing_support::BuildStep;
using testing_support::CampaignBuildOrder;
using testing_support::NewPlayer;

// Longer than any level lasts at double speed.
constexpr float kMaxFrameSeconds = 900.0f;
// About four towers grown to their last tier: a level that leaves more has
// paid for more than its choices.
constexpr int kMostCoinsLeft = 1500;
// The towers the build menu offers, by the sheet's type.
constexpr int kBuiltTower = 1;

// The most one plinth can take: the dearest tower built and grown to its
// dearest mastery, at the towers' prices. The careful player meets the last
// group of waves with no more coins in hand than that, and at least with
// what its order still needs, which it finishes.
int DearestTowerLine(const KpProtoLibrary& protos) {
  float dearest = 0.0f;
  for (const auto& tower : protos.protos()) {
    if (tower->type != kBuiltTower) continue;
    std::vector<const KpProto*> tiers;
    for (const auto& tier : tower->children.list) tiers.push_back(tier.get());
    for (const KpProto* tier : tiers) dearest = std::max(dearest, tower->cost + UpgradeChainCost(0, tiers, tier));
  }
  return static_cast<int>(dearest);
}

// The first three follow the level's build order; the new player knows none.
enum Player { kCareful, kGreedy, kLate, kNewcomer, kPlayerCount };
constexpr std::array<const char*, kPlayerCount> kPlayerNames = {"careful", "greedy", "late", "new"};
constexpr int kOrderPlayers = kNewcomer;

struct Mode {
  const char* name;
  int mode;
  // The levels of the mode: the ordinary ones for easy, normal and hard.
  int levelsMode;
  // The players of the build order who walk the mode: hardcore ends at one
  // leak, and only the careful order is meant to win it.
  int players;
  // The mode rises level by level without a hoard for the players of the
  // order. Easy is the new player's: it asks of those who know the order
  // only that they win without a rout, which most levels give them without
  // a loss.
  bool rises;
};

constexpr int kOrdinaryLevels = 1;
constexpr int kHardcoreLevels = 3;
constexpr std::array<Mode, 3> kOrdinaryModes = {{
    {"Easy", 0, kOrdinaryLevels, kOrderPlayers, false},
    {"Normal", 1, kOrdinaryLevels, kOrderPlayers, true},
    {"Hard", 2, kOrdinaryLevels, kOrderPlayers, true},
}};
constexpr Mode kHardcore = {"Hardcore", 3, kHardcoreLevels, 1, true};

// A hand's pace: a tap every half second of real time, 60 steps of the
// world at double speed.
constexpr std::int64_t kHandTapSteps = 60;

// The coins and gems the first level's lessons give, when its order takes
// them.
std::vector<BuildStep> Gifts(const CampaignBuildOrder& order) {
  std::vector<BuildStep> gifts;
  for (const BuildStep& step : order.steps)
    if (step.kind == BuildStep::kGift || step.kind == BuildStep::kEmberGift) gifts.push_back(step);
  return gifts;
}

// The greedy player takes the order's builds, spots and gifts first, in
// their order, and its upgrades after them.
std::vector<BuildStep> BuildsFirst(std::vector<BuildStep> steps) {
  std::ranges::stable_partition(steps, [](const BuildStep& step) { return step.kind != BuildStep::kUpgrade; });
  return steps;
}

struct Outcome {
  bool won = false;
  float life = 0.0f;
  // For each group of waves the play reached, the lives left as it began
  // and the lives it took.
  std::vector<float> livesBeforeGroup;
  std::vector<float> groupLoss;
  // Coins in hand when the last group of waves starts.
  int spare = 0;
  int money = 0;
  bool orderDone = false;
  // The Workshop the play had: each upgrade's bought level, in list order.
  std::vector<int> workshop;

  float worstGroupLoss() const { return groupLoss.empty() ? 0.0f : std::ranges::max(groupLoss); }
  int workshopSteps() const {
    int steps = 0;
    for (const int level : workshop) steps += level + 1;
    return steps;
  }
};

// A level's plays on one mode, a play a player.
struct LevelRow {
  const CampaignBuildOrder* order = nullptr;
  float maxLife = 0.0f;
  int players = 0;
  std::array<Outcome, kPlayerCount> plays;

  // Lives lost over every player's play, a lost level counting them all.
  float livesLost() const {
    float lost = 0.0f;
    for (int player = 0; player < players; ++player) lost += maxLife - plays[player].life;
    return lost;
  }
  // The more lives all the players lose, the harder; between equal losses,
  // the fewer coins the careful player has left.
  bool easierThan(const LevelRow& other) const {
    return std::make_tuple(livesLost(), -plays[kCareful].money) <
           std::make_tuple(other.livesLost(), -other.plays[kCareful].money);
  }
  bool sameWorkshopAs(const LevelRow& other) const {
    for (int player = 0; player < players; ++player)
      if (plays[player].workshop != other.plays[player].workshop) return false;
    return true;
  }
  std::string title() const { return std::to_string(order->episode + 1) + "-" + std::to_string(order->level + 1); }
};

// A mode's table: a row a level, for each player the lives kept, the most
// lives a group took, the coins in hand as the last group starts, the coins
// left and the Workshop steps owned, then the lives lost by them all.
std::string Table(const Mode& mode, const std::vector<LevelRow>& rows, const std::vector<Player>& players) {
  std::ostringstream table;
  table << mode.name << '\n' << std::left << std::setw(6) << "level" << std::right;
  for (const Player player : players)
    table << std::setw(10) << kPlayerNames[player] << std::setw(6) << "group" << std::setw(7) << "spare" << std::setw(7)
          << "coins" << std::setw(6) << "shop";
  table << std::setw(7) << "lost" << '\n';
  for (const LevelRow& row : rows) {
    table << std::left << std::setw(6) << row.title() << std::right;
    float lost = 0.0f;
    for (const Player player : players) {
      const Outcome& play = row.plays[player];
      lost += row.maxLife - play.life;
      table << std::setw(10) << (play.won ? std::to_string(static_cast<int>(play.life)) : std::string("lost"))
            << std::setw(6) << play.worstGroupLoss() << std::setw(7) << play.spare << std::setw(7) << play.money
            << std::setw(6) << play.workshopSteps();
    }
    table << std::setw(7) << lost << '\n';
  }
  return table.str();
}

std::string Table(const Mode& mode, const std::vector<LevelRow>& rows) {
  std::vector<Player> players;
  for (int player = 0; player < mode.players; ++player) players.push_back(Player(player));
  return Table(mode, rows, players);
}

std::string ProfileName(const Mode& mode, Player player) { return std::string(mode.name) + "_" + kPlayerNames[player]; }

using ModeRows = std::vector<LevelRow>;

class CampaignDifficultyTest : public testing_support::WorldScenario {
 protected:
  // A profile for every player on every ordinary mode; hardcore plays on
  // the first.
  std::string StartProfile() const override {
    std::vector<testing_support::StartingProfile> players = {{"hardcore"}};
    for (const Mode& mode : kOrdinaryModes)
      for (int player = 0; player < kPlayerCount; ++player)
        players.push_back({ProfileName(mode, Player(player)), mode.mode});
    return testing_support::FullProfiles(players);
  }

  // The levels of the mode in the order the level selects open them, by
  // episode, then by level.
  static std::vector<const CampaignBuildOrder*> Orders(int levelsMode) {
    std::vector<const CampaignBuildOrder*> orders;
    for (const CampaignBuildOrder& order : testing_support::CampaignBuildOrders())
      if (order.mode == levelsMode) orders.push_back(&order);
    std::ranges::sort(orders, {},
                      [](const CampaignBuildOrder* order) { return std::tie(order->episode, order->level); });
    return orders;
  }

  // Each player walks the campaign on every ordinary mode, level by level,
  // and between levels spends its gems in the Workshop. So that the modes
  // are told apart at the same Workshop, the player buys on every mode only
  // what the gems of the poorest of its three walks pay for: the stars of
  // each mode pay for the same steps.
  std::array<ModeRows, kOrdinaryModes.size()> WalkOrdinaryModes() {
    const std::vector<const CampaignBuildOrder*> orders = Orders(kOrdinaryLevels);
    std::array<ModeRows, kOrdinaryModes.size()> modes;
    for (ModeRows& rows : modes) rows.resize(orders.size());
    for (std::size_t n = 0; n < orders.size(); ++n) {
      for (int player = 0; player < kOrderPlayers; ++player) {
        std::array<int, kOrdinaryModes.size()> gems{};
        for (std::size_t m = 0; m < kOrdinaryModes.size(); ++m) {
          SelectProfile(kOrdinaryModes[m], Player(player));
          PlayInto(modes[m][n], *orders[n], kOrdinaryModes[m], Player(player));
          gems[m] = level().map().profile->getGems();
        }
        if (n + 1 == orders.size()) continue;
        const int affordable = std::ranges::min(gems);
        for (std::size_t m = 0; m < kOrdinaryModes.size(); ++m) {
          SelectProfile(kOrdinaryModes[m], Player(player));
          Shop(modes[m][n], gems[m] - affordable);
        }
      }
    }
    return modes;
  }

  // The new player walks the campaign on the mode, level by level, and
  // between levels spends the gems its stars paid in the Workshop.
  ModeRows WalkNewcomer(const Mode& mode) {
    const std::vector<const CampaignBuildOrder*> orders = Orders(kOrdinaryLevels);
    ModeRows rows(orders.size());
    SelectProfile(mode, kNewcomer);
    for (std::size_t n = 0; n < orders.size(); ++n) {
      PlayInto(rows[n], *orders[n], mode, kNewcomer);
      if (n + 1 < orders.size()) Shop(rows[n], 0);
    }
    return rows;
  }

  ModeRows WalkHardcore() {
    const std::vector<const CampaignBuildOrder*> orders = Orders(kHardcoreLevels);
    ModeRows rows(orders.size());
    for (std::size_t n = 0; n < orders.size(); ++n) PlayInto(rows[n], *orders[n], kHardcore, kCareful);
    return rows;
  }

 private:
  void SelectProfile(const Mode& mode, Player player) {
    level().map().profile->selectProfile(base::ToWide(ProfileName(mode, player), base::kEncodingUtf8));
  }

  void PlayInto(LevelRow& row, const CampaignBuildOrder& order, const Mode& mode, Player player) {
    row.order = &order;
    row.players = mode.players;
    row.plays[player] = Play(order, mode.mode, player);
    row.maxLife = level().map().maxLife;
  }

  void Shop(const LevelRow& row, int gemsKept) {
    const testing_support::WorkshopVisit visit = testing_support::VisitWorkshop(
        level().map(), [this](const UpgradeDef& upgrade) { return Serves(upgrade); }, gemsKept);
    EXPECT_TRUE(visit.opened && visit.left) << "after " << row.title() << " the Workshop did not open or close";
    EXPECT_FALSE(visit.refused) << "after " << row.title() << " the Workshop did not sell a step of upgrade "
                                << *visit.refused;
  }

  // One play of the level on the mode from its start at double speed.
  Outcome Play(const CampaignBuildOrder& order, int mode, Player player) {
    KpMap& map = level().map();
    Outcome outcome;
    for (const auto& upgrade : map.upgrades->upgrades())
      outcome.workshop.push_back(map.profile->getStoredUpgradeLevel(upgrade->id));
    EXPECT_TRUE(level().loadCampaignLevel(mode, order.episode, order.level)) << order.name;
    map.gameSpeed = 2.0f;
    const std::vector<BuildStep> steps = player == kNewcomer ? std::vector<BuildStep>{}
                                         : player == kGreedy ? BuildsFirst(order.steps)
                                                             : order.steps;
    BuildOrderPlayer builder(level(), steps);
    std::optional<NewPlayer> newcomer;
    if (player == kNewcomer) newcomer.emplace(level(), kHandTapSteps, Gifts(order));
    const int lastGroup = map.waves->getWaveCount() - 1;
    bool building = player != kLate;
    map.beforeWorldStep = [&] {
      building = building || !map.waves->enemies().empty();
      if (building) builder.play();
      const auto group = static_cast<std::size_t>(level().finishedGroups());
      while (outcome.livesBeforeGroup.size() <= group) outcome.livesBeforeGroup.push_back(map.life);
      if (level().finishedGroups() < lastGroup) outcome.spare = level().money();
    };
    // The new player's hand taps between frames, as a player's does.
    const bool ended = level().runUntil(
        [&] {
          if (newcomer) newcomer->play();
          return level().ended();
        },
        kMaxFrameSeconds);
    EXPECT_TRUE(ended) << order.name;
    map.beforeWorldStep = {};
    EXPECT_FALSE(builder.refusedStep()) << order.name << ": the game refused step " << *builder.refusedStep();
    const std::optional<BuildStep> refused = newcomer ? newcomer->refusedStep() : std::nullopt;
    EXPECT_FALSE(refused) << order.name << ": the game refused the new player's "
                          << (refused->kind == BuildStep::kBuild ? "build" : "upgrade") << " on spot " << refused->spot;
    outcome.won = level().won();
    outcome.life = level().life();
    for (std::size_t group = 0; group < outcome.livesBeforeGroup.size(); ++group) {
      const float after =
          group + 1 < outcome.livesBeforeGroup.size() ? outcome.livesBeforeGroup[group + 1] : outcome.life;
      outcome.groupLoss.push_back(outcome.livesBeforeGroup[group] - after);
    }
    outcome.money = level().money();
    outcome.orderDone = builder.stepsTaken() == steps.size();
    return outcome;
  }

  // The players cast no spells: what only spells use does nothing for them.
  bool Serves(const UpgradeDef& upgrade) {
    if (upgrade.isMapWide()) {
      for (const auto& step : upgrade.steps)
        for (const char* value : {"maxHP", "enemyCost", "startBudget"})
          if (step->percent(value) > 0.0f) return true;
      return false;
    }
    return std::ranges::any_of(upgrade.targets, [this](int target) { return !level().map().spells->find(target); });
  }
};

// No group of waves takes more than a third of the lives the player has
// left as it begins.
void ExpectNoRout(const std::string& where, const Outcome& play, Player player) {
  for (std::size_t group = 0; group < play.groupLoss.size(); ++group)
    EXPECT_LE(play.groupLoss[group] * 3.0f, play.livesBeforeGroup[group])
        << where << ": group " << group + 1 << " takes more than a third of the " << kPlayerNames[player]
        << " player's lives";
}

// What every mode asks of its levels, in the order the level selects open
// them.
void ExpectAMode(const Mode& mode, const ModeRows& rows, int mostSpare) {
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const LevelRow& row = rows[n];
    const std::string where = std::string(mode.name) + " " + row.title();
    const Outcome& careful = row.plays[kCareful];
    EXPECT_TRUE(careful.won && careful.orderDone) << where << " is not won by its whole order";
    for (int player = 0; player < mode.players; ++player) ExpectNoRout(where, row.plays[player], Player(player));
    if (!mode.rises) continue;
    EXPECT_LE(careful.spare, mostSpare) << where << ": the careful player meets the last group with a hoard";
    EXPECT_LE(careful.money, kMostCoinsLeft) << where << " leaves the careful player too many coins";
    if (n > 0) {
      EXPECT_FALSE(row.easierThan(rows[n - 1])) << where << " is easier than the level before";
    }
  }
}

TEST_F(CampaignDifficultyTest, EveryModeRisesLevelByLevelWithoutARoutOrAHoardAndHarderModesCostMore) {
  const auto modes = WalkOrdinaryModes();
  const int mostSpare = DearestTowerLine(*level().map().protos);
  std::string tables;
  for (std::size_t m = 0; m < modes.size(); ++m) tables += Table(kOrdinaryModes[m], modes[m]);
  std::cout << tables << "spare at most " << mostSpare << '\n';
  for (std::size_t m = 0; m < modes.size(); ++m) ExpectAMode(kOrdinaryModes[m], modes[m], mostSpare);
  for (std::size_t m = 1; m < modes.size(); ++m) {
    for (std::size_t n = 0; n < modes[m].size(); ++n) {
      const LevelRow& row = modes[m][n];
      const LevelRow& easier = modes[m - 1][n];
      const std::string where = std::string(kOrdinaryModes[m].name) + " " + row.title();
      EXPECT_TRUE(row.sameWorkshopAs(easier))
          << where << " is played with another Workshop than on " << kOrdinaryModes[m - 1].name;
      // Only a level that costs no lives on any mode, the first lesson, may
      // cost as much on each.
      EXPECT_TRUE(row.livesLost() > easier.livesLost() || row.livesLost() == 0.0f)
          << where << " costs no more lives than on " << kOrdinaryModes[m - 1].name;
    }
  }
  if (HasFailure()) std::cout << "Failed with these tables:\n" << tables;
}

TEST_F(CampaignDifficultyTest, HardcoreIsWonByItsOrdersWithoutAHoardAndNoLevelIsEasierThanTheOneBefore) {
  const ModeRows rows = WalkHardcore();
  const std::string table = Table(kHardcore, rows);
  std::cout << table;
  ExpectAMode(kHardcore, rows, DearestTowerLine(*level().map().protos));
  if (HasFailure()) std::cout << "Failed with this table:\n" << table;
}

// A player who knows no build order, with a hand's pace, wins every level on
// Easy, and no group of waves takes more than a third of the lives it has
// left.
TEST_F(CampaignDifficultyTest, ANewPlayerWinsEveryLevelOnEasyWithoutARout) {
  const Mode& easy = kOrdinaryModes[0];
  const ModeRows rows = WalkNewcomer(easy);
  const std::string table = Table(easy, rows, {kNewcomer});
  std::cout << table;
  for (const LevelRow& row : rows) {
    const std::string where = std::string(easy.name) + " " + row.title();
    EXPECT_TRUE(row.plays[kNewcomer].won) << where << " is lost by the new player";
    ExpectNoRout(where, row.plays[kNewcomer], kNewcomer);
  }
  if (HasFailure()) std::cout << "Failed with this table:\n" << table;
}

// The new player on the harder modes, for a person to read: CI leaves it
// out (tests/Game/World/campaign-tables.sh runs it).
TEST_F(CampaignDifficultyTest, DISABLED_ANewPlayersTableOnNormalAndHard) {
  for (const Mode& mode : {kOrdinaryModes[1], kOrdinaryModes[2]})
    std::cout << Table(mode, WalkNewcomer(mode), {kNewcomer});
}

}  // namespace
