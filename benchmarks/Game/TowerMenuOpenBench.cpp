// What opening a tower menu costs the main thread, from the click that opens
// it to its items and prices laid out, over every menu of the campaign:
// on every spot of every level, its buy and build menus, and the menu of
// each tower line built there at each of its levels and tiers, with the
// towers left on the spots before it. Each menu is opened a few times and
// its quickest opening kept, which other work on a shared machine slows
// least; the counters give the least, the median and the most of those, in
// microseconds, and the label names the slowest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/DifficultyMode.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpWallet.h"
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

void BM_TowerMenuOpen(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  testing_support::LevelRun run(game->game());
  std::vector<MenuTime> all;
  for (auto _ : state) {
    CampaignMenus menus(game->map());
    for (const std::filesystem::path& file : campaign_test::CampaignLevelFiles()) {
      int episode = 0;
      int level = 0;
      if (std::sscanf(file.filename().c_str(), "level_%d_%d.xml", &episode, &level) != 2) continue;
      const bool hardcore = file.parent_path().filename() == "levels_hardcore";
      const std::string name = (hardcore ? "hardcore " : "") + std::to_string(episode) + "-" + std::to_string(level);
      if (!run.loadCampaignLevel(hardcore ? kHardcoreMode : kNormalMode, episode - 1, level - 1)) {
        state.SkipWithError(("the level " + name + " does not load").c_str());
        return;
      }
      std::string failure;
      if (!menus.walkLevel(run, name, failure)) {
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
