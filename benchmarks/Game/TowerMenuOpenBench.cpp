// What opening a tower menu costs the main thread, in two parts.
//
// TowerMenuOpenFirst: the first opening of each kind of menu on each level of
// the campaign (a spot's build menu, a spot's buy menu, a tower's menu), as a
// player meets it in play: the click is posted as the desktop posts it, and
// the pass of the main loop that takes it, opens the menu, lays it out and
// draws its first frame is timed on the main thread, against the plain
// passes of the same level before it. The levels go in a player's order, the
// normal campaign first; run it before anything else opens a menu in the
// process (alone, or as the filter "TowerMenuOpen" runs it, first). The
// counters give, for each kind, the least, the median and the most over the
// levels of the opening frame's time less the level's median plain frame, in
// milliseconds, and the plain frames' median; the label names the slowest.
//
// TowerMenuOpen: from the click that opens a menu to its items and prices
// laid out, over every menu of the campaign: on every spot of every level,
// its buy and build menus, and the menu of each tower line built there at
// each of its levels and tiers, with the towers left on the spots before it.
// Each menu is opened a few times and its quickest opening kept, which other
// work on a shared machine slows least; the counters give the least, the
// median and the most of those, in microseconds, and the label names the
// slowest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/App/Task.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpWallet.h"
#include "benchmarks/Game/PlayerHand.h"
#include "benchmarks/Game/RunningGame.h"
#include "benchmarks/Game/ThreadTime.h"
#include "tests/Game/Data/CampaignLevelFiles.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"

namespace {

using testing_support::DesignPoint;

constexpr int kOpeningsPerMenu = 5;
constexpr int kNormalMode = 1;
// More than any tower line takes from its build to its top tier.
constexpr int kMostMenusOfALine = 12;

// A level of the campaign by its file, and the name the labels give it.
struct CampaignLevel {
  bool hardcore = false;
  int episode = 0;
  int level = 0;
  std::string name;
};

// In a player's order: the normal campaign, then the hardcore levels.
std::vector<CampaignLevel> CampaignLevels() {
  std::vector<CampaignLevel> levels;
  for (const std::filesystem::path& file : campaign_test::CampaignLevelFiles()) {
    CampaignLevel level;
    if (std::sscanf(file.filename().c_str(), "level_%d_%d.xml", &level.episode, &level.level) != 2) continue;
    level.hardcore = file.parent_path().filename() == "levels_hardcore";
    level.name =
        (level.hardcore ? "hardcore " : "") + std::to_string(level.episode) + "-" + std::to_string(level.level);
    levels.push_back(level);
  }
  std::stable_sort(levels.begin(), levels.end(),
                   [](const CampaignLevel& a, const CampaignLevel& b) { return !a.hardcore && b.hardcore; });
  return levels;
}

struct MenuTime {
  std::chrono::nanoseconds spent;
  std::string where;
};

class CampaignMenus {
 public:
  explicit CampaignMenus(KpMap& map) : map_(map) {}

  // The click on the point and the layout the menu's first update makes,
  // timed on the main thread, the quickest of a few; the menu is left open.
  std::chrono::nanoseconds open(DesignPoint point) {
    std::vector<std::chrono::nanoseconds> times;
    for (int opening = 0; opening < kOpeningsPerMenu; ++opening) {
      map_.towerMenu.reset();
      const std::chrono::nanoseconds start = game_bench::ThreadTime();
      map_.onPress(static_cast<int>(point.x), static_cast<int>(point.y));
      map_.onClick(static_cast<int>(point.x), static_cast<int>(point.y));
      if (map_.towerMenu) map_.towerMenu->layOut();
      times.push_back(game_bench::ThreadTime() - start);
    }
    if (map_.towerMenu) map_.towerMenu->update(KpTowerMenu::kPhaseSeconds * 1.5f);
    return *std::min_element(times.begin(), times.end());
  }

  void record(DesignPoint point, std::string where) { times_.push_back({open(point), std::move(where)}); }

  // False, with the reason, where the walk cannot go on.
  bool walkLevel(testing_support::LevelRun& run, const std::string& name, std::string& failure) {
    map_.wallet->addMoney(1000000);
    map_.wallet->gems = 1000;
    const int spots = static_cast<int>(map_.mapImages->spotFrames().size());
    for (int spot = 0; spot < spots; ++spot) {
      const DesignPoint centre = testing_support::SpotPoint(map_, spot);
      const std::string where = name + " spot " + std::to_string(spot);
      record(centre, where + " first menu");
      if (map_.towerMenu && map_.towerMenu->kind == KpTowerMenu::kBuySpot) {
        map_.towerMenu.reset();
        if (!run.buySpot(spot)) return (failure = where + ": the spot cannot be bought").empty();
        record(centre, where + " build menu");
      }
      if (!map_.towerMenu) return (failure = where + ": no menu opens").empty();
      std::vector<int> lines;
      for (const auto& item : map_.towerMenu->items)
        if (item->proto) lines.push_back(item->id);
      for (const int line : lines) {
        map_.towerMenu.reset();
        if (run.towerOn(spot) && !run.sell(spot)) return (failure = where + ": the tower cannot be sold").empty();
        KpTower* tower = run.build(spot, line);
        if (!tower) return (failure = where + ": the tower cannot be built").empty();
        for (int step = 0; step < kMostMenusOfALine; ++step) {
          record(centre, where + " tower " + std::to_string(line) + " step " + std::to_string(step));
          const KpMenuItem* next = map_.towerMenu ? testing_support::NextStepItem(*map_.towerMenu, false) : nullptr;
          if (!next) break;
          const std::optional<DesignPoint> point = testing_support::MenuItemPoint(map_, next->id);
          if (!point) return (failure = where + ": the next step is not shown").empty();
          map_.onPress(static_cast<int>(point->x), static_cast<int>(point->y));
          map_.onClick(static_cast<int>(point->x), static_cast<int>(point->y));
        }
      }
    }
    map_.towerMenu.reset();
    return true;
  }

  std::vector<MenuTime>& times() { return times_; }

 private:
  KpMap& map_;
  std::vector<MenuTime> times_;
};

double Microseconds(std::chrono::nanoseconds spent) { return std::chrono::duration<double, std::micro>(spent).count(); }
double Milliseconds(std::chrono::nanoseconds spent) { return std::chrono::duration<double, std::milli>(spent).count(); }

// The passes of the main loop at 60 frames a second of game time, each
// handing the game what the desktop posted and drawing a frame, timed on
// the main thread.
class TimedLoop {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // Plain passes before an opening, of which the median is kept.
  static constexpr int kPlainPasses = 30;

  explicit TimedLoop(Game& game) : game_(game) {}

  std::optional<std::chrono::nanoseconds> pass() {
    const std::chrono::nanoseconds start = game_bench::ThreadTime();
    if (static_cast<base::Task&>(game_).Update(kFrameSeconds) != QL_OK) return std::nullopt;
    return game_bench::ThreadTime() - start;
  }
  // The median of the plain passes; none when a pass fails.
  std::optional<std::chrono::nanoseconds> plainPasses() {
    std::vector<std::chrono::nanoseconds> times;
    for (int i = 0; i < kPlainPasses; ++i) {
      const std::optional<std::chrono::nanoseconds> spent = pass();
      if (!spent) return std::nullopt;
      times.push_back(*spent);
    }
    std::nth_element(times.begin(), times.begin() + kPlainPasses / 2, times.end());
    return times[kPlainPasses / 2];
  }

 private:
  Game& game_;
};

const char* KindName(int kind) {
  switch (kind) {
    case KpTowerMenu::kBuild: return "build";
    case KpTowerMenu::kBuySpot: return "buy";
    default: return "tower";
  }
}

// The first opening of each kind on the level now loaded: its pass less the
// plain passes' median before it, by kind; false, with the reason, where
// the walk cannot go on.
class FirstOpenings {
 public:
  FirstOpenings(game_bench::RunningGame& game, testing_support::LevelRun& run)
      : game_(game), run_(run), loop_(game.game()) {}

  bool walkLevel(const std::string& name, std::string& failure) {
    KpMap& map = game_.map();
    map.wallet->addMoney(1000000);
    map.wallet->gems = 1000;
    std::map<std::string, bool> timed;
    const int spots = static_cast<int>(map.mapImages->spotFrames().size());
    // The spots in turn until both a build and a buy menu have opened.
    int openSpot = -1;
    for (int spot = 0; spot < spots && (openSpot < 0 || timed.size() < 2); ++spot) {
      const std::optional<int> kind = open(spot, name, timed, failure);
      if (!kind) return false;
      if (*kind == KpTowerMenu::kBuild && openSpot < 0) openSpot = spot;
    }
    if (openSpot < 0) return (failure = name + ": no spot opens a build menu").empty();
    KpTower* tower = nullptr;
    for (const int line : {10000, 20000, 30000, 40000})
      if (!tower) tower = run_.build(openSpot, line);
    if (!tower) return (failure = name + ": no tower can be built").empty();
    return open(openSpot, name, timed, failure).has_value();
  }

  std::map<std::string, std::vector<MenuTime>>& costs() { return costs_; }
  std::vector<std::chrono::nanoseconds>& plainFrames() { return plain_; }

 private:
  // The kind of the menu the click on the spot opened, its first opening on
  // the level timed; none when a frame fails or no menu opens.
  std::optional<int> open(int spot, const std::string& name, std::map<std::string, bool>& timed, std::string& failure) {
    KpMap& map = game_.map();
    const std::optional<std::chrono::nanoseconds> plain = loop_.plainPasses();
    if (!plain) {
      failure = name + ": a frame fails";
      return std::nullopt;
    }
    const DesignPoint centre = testing_support::SpotPoint(map, spot);
    game_bench::PostClick(game_.game(), centre.x, centre.y);
    const std::optional<std::chrono::nanoseconds> opening = loop_.pass();
    if (!opening || !map.towerMenu) {
      failure = name + " spot " + std::to_string(spot) + ": no menu opens";
      return std::nullopt;
    }
    const int kind = map.towerMenu->kind;
    if (!timed[KindName(kind)]) {
      timed[KindName(kind)] = true;
      plain_.push_back(*plain);
      costs_[KindName(kind)].push_back(
          {*opening - *plain, name + " spot " + std::to_string(spot) + " " + KindName(kind) + " menu"});
    }
    map.towerMenu.reset();
    return kind;
  }

  game_bench::RunningGame& game_;
  testing_support::LevelRun& run_;
  TimedLoop loop_;
  std::map<std::string, std::vector<MenuTime>> costs_;
  std::vector<std::chrono::nanoseconds> plain_;
};

void BM_TowerMenuOpenFirst(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  testing_support::LevelRun run(game->game());
  FirstOpenings firsts(*game, run);
  for (auto _ : state) {
    for (const CampaignLevel& level : CampaignLevels()) {
      if (!run.loadCampaignLevel(level.hardcore ? kHardcoreMode : kNormalMode, level.episode - 1, level.level - 1)) {
        state.SkipWithError(("the level " + level.name + " does not load").c_str());
        return;
      }
      std::string failure;
      if (!firsts.walkLevel(level.name, failure)) {
        state.SkipWithError(failure.c_str());
        return;
      }
    }
  }
  std::string slowest;
  std::chrono::nanoseconds most{};
  for (auto& [kind, times] : firsts.costs()) {
    std::sort(times.begin(), times.end(), [](const MenuTime& a, const MenuTime& b) { return a.spent < b.spent; });
    state.counters[kind + "_min_ms"] = Milliseconds(times.front().spent);
    state.counters[kind + "_median_ms"] = Milliseconds(times[times.size() / 2].spent);
    state.counters[kind + "_max_ms"] = Milliseconds(times.back().spent);
    if (times.back().spent >= most) {
      most = times.back().spent;
      slowest = times.back().where;
    }
  }
  std::vector<std::chrono::nanoseconds>& plain = firsts.plainFrames();
  if (!plain.empty()) {
    std::nth_element(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plain.size() / 2), plain.end());
    state.counters["plain_frame_ms"] = Milliseconds(plain[plain.size() / 2]);
  }
  state.SetLabel("slowest: " + slowest);
}
BENCHMARK(BM_TowerMenuOpenFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TowerMenuOpen(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  testing_support::LevelRun run(game->game());
  std::vector<MenuTime> all;
  for (auto _ : state) {
    CampaignMenus menus(game->map());
    for (const CampaignLevel& level : CampaignLevels()) {
      if (!run.loadCampaignLevel(level.hardcore ? kHardcoreMode : kNormalMode, level.episode - 1, level.level - 1)) {
        state.SkipWithError(("the level " + level.name + " does not load").c_str());
        return;
      }
      std::string failure;
      if (!menus.walkLevel(run, level.name, failure)) {
        state.SkipWithError(failure.c_str());
        return;
      }
    }
    all.insert(all.end(), menus.times().begin(), menus.times().end());
  }
  if (all.empty()) return;
  std::sort(all.begin(), all.end(), [](const MenuTime& a, const MenuTime& b) { return a.spent < b.spent; });
  state.counters["menus"] = static_cast<double>(all.size()) / static_cast<double>(state.iterations());
  state.counters["min_us"] = Microseconds(all.front().spent);
  state.counters["median_us"] = Microseconds(all[all.size() / 2].spent);
  state.counters["max_us"] = Microseconds(all.back().spent);
  state.SetLabel("slowest: " + all.back().where);
}
BENCHMARK(BM_TowerMenuOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
