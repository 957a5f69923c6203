// How hard each campaign level is on each mode a player picks, played by
// three players from the build order the level was designed with: a careful
// one who follows it, a greedy one who builds on every spot of it before
// improving any tower, and a late one who builds nothing until the first
// unit is on the road. Each mode's table is printed: for each player the
// lives kept, the lives the last group of waves took, the coins in hand when
// that group starts and the coins left at the end.
//
// On every mode each level is won by its whole order, its last group of
// waves takes at most a third of the lives the careful player has left, the
// careful player ends it with coins enough for its order and no more than a
// few grown towers, and no level is easier than the one before.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Core/File/Profiles.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::BuildOrderPlayer;
using testing_support::BuildStep;
using testing_support::CampaignBuildOrder;

// Longer than any level lasts at double speed.
constexpr float kMaxFrameSeconds = 900.0f;
// About four towers grown to their last tier: a level that leaves more has
// paid for more than its choices.
constexpr int kMostCoinsLeft = 1500;

enum Player { kCareful, kGreedy, kLate, kPlayerCount };
constexpr std::array<const char*, kPlayerCount> kPlayerNames = {"careful", "greedy", "late"};

// The greedy player takes the order's builds, spots and gifts first, in
// their order, and its upgrades after them.
std::vector<BuildStep> BuildsFirst(std::vector<BuildStep> steps) {
  std::ranges::stable_partition(steps, [](const BuildStep& step) { return step.kind != BuildStep::kUpgrade; });
  return steps;
}

struct Outcome {
  bool won = false;
  float life = 0.0f;
  // Lives the last group of waves took.
  float lastGroupLoss = 0.0f;
  // Coins in hand when the last group of waves starts.
  int spare = 0;
  int money = 0;
  bool orderDone = false;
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
  std::string title() const { return std::to_string(order->episode + 1) + "-" + std::to_string(order->level + 1); }
};

struct Mode {
  const char* name;
  int mode;
  // The levels of the mode: the ordinary ones for easy, normal and hard.
  int levelsMode;
  // Hardcore ends at one leak: only the careful order is meant to win it.
  int players;
};

constexpr Mode kModes[] = {
    {"Easy", 0, 1, kPlayerCount},
    {"Normal", 1, 1, kPlayerCount},
    {"Hard", 2, 1, kPlayerCount},
    {"Hardcore", 3, 3, 1},
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// A mode's table: a row a level, for each player the lives kept, the lives
// the last group took and the coins left, then the lives lost by all.
std::string Table(const Mode& mode, const std::vector<LevelRow>& rows) {
  std::ostringstream table;
  table << mode.name << '\n' << std::left << std::setw(6) << "level" << std::right;
  for (int player = 0; player < mode.players; ++player)
    table << std::setw(10) << kPlayerNames[player] << std::setw(6) << "last" << std::setw(7) << "spare" << std::setw(7)
          << "coins";
  table << std::setw(7) << "lost" << '\n';
  for (const LevelRow& row : rows) {
    table << std::left << std::setw(6) << row.title() << std::right;
    for (int player = 0; player < mode.players; ++player) {
      const Outcome& play = row.plays[player];
      table << std::setw(10) << (play.won ? std::to_string(static_cast<int>(play.life)) : std::string("lost"))
            << std::setw(6) << play.lastGroupLoss << std::setw(7) << play.spare << std::setw(7) << play.money;
    }
    table << std::setw(7) << row.livesLost() << '\n';
  }
  return table.str();
}

class CampaignDifficultyTest : public testing_support::WorldScenario, public ::testing::WithParamInterface<Mode> {
 protected:
  // One play of the level on the mode from its start at double speed. The
  // spots a play buys stay bought in the profile, as a player's do: every
  // play starts without them.
  Outcome Play(const CampaignBuildOrder& order, int mode, Player player) {
    KpMap& map = level().map();
    ForgetBoughtSpots();
    EXPECT_TRUE(level().loadCampaignLevel(mode, order.episode, order.level)) << order.name;
    map.gameSpeed = 2.0f;
    const std::vector<BuildStep> steps = player == kGreedy ? BuildsFirst(order.steps) : order.steps;
    BuildOrderPlayer builder(level(), steps);
    const int lastGroup = map.waves->getWaveCount() - 1;
    float lifeBeforeLastGroup = map.life;
    int spare = 0;
    bool building = player != kLate;
    map.beforeWorldStep = [&] {
      building = building || !map.waves->enemies().empty();
      if (building) builder.play();
      if (level().finishedGroups() < lastGroup) {
        lifeBeforeLastGroup = map.life;
        spare = level().money();
      }
    };
    EXPECT_TRUE(level().runToEnd(kMaxFrameSeconds)) << order.name;
    map.beforeWorldStep = {};
    EXPECT_FALSE(builder.refusedStep()) << order.name << ": the game refused step " << *builder.refusedStep();
    return {.won = level().won(),
            .life = level().life(),
            .lastGroupLoss = lifeBeforeLastGroup - level().life(),
            .spare = spare,
            .money = level().money(),
            .orderDone = builder.stepsTaken() == steps.size()};
  }

 private:
  static void ForgetBoughtSpots() {
    tinyxml2::XMLElement* profile = file::Profiles::Instance()->GetCurrentProfile();
    if (tinyxml2::XMLElement* owned = profile ? profile->FirstChildElement("owned") : nullptr)
      profile->DeleteChild(owned);
  }
};

// In each mode the levels come by episode, then by level, as the level
// selects open them.
TEST_P(CampaignDifficultyTest, EveryLevelIsWonByItsOrderWithoutARoutOrAHoardAndNoneIsEasierThanTheOneBefore) {
  const Mode& mode = GetParam();
  std::vector<LevelRow> rows;
  for (const CampaignBuildOrder& order : testing_support::CampaignBuildOrders()) {
    if (order.mode != mode.levelsMode) continue;
    LevelRow& row = rows.emplace_back();
    row.order = &order;
    row.players = mode.players;
    for (int player = 0; player < mode.players; ++player)
      row.plays[player] = Play(order, mode.mode, static_cast<Player>(player));
    row.maxLife = level().map().maxLife;
  }
  std::ranges::sort(rows, {}, [](const LevelRow& row) { return std::tie(row.order->episode, row.order->level); });
  const std::string table = Table(mode, rows);
  std::cout << table;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const LevelRow& row = rows[n];
    const Outcome& careful = row.plays[kCareful];
    EXPECT_TRUE(careful.won && careful.orderDone) << row.title() << " is not won by its whole order:\n" << table;
    EXPECT_LE(careful.lastGroupLoss * 3.0f, careful.life + careful.lastGroupLoss)
        << row.title() << "'s last group takes more than a third of the lives left:\n"
        << table;
    EXPECT_LE(careful.money, kMostCoinsLeft) << row.title() << " leaves the careful player too many coins:\n" << table;
    if (n > 0) {
      EXPECT_FALSE(row.easierThan(rows[n - 1])) << row.title() << " is easier than the level before:\n" << table;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CampaignDifficultyTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
