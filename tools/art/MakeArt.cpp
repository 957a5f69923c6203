// make_art <data root> <contact sheet .png> <levels folder> [map ...]: draws
// the game's sprite layouts (units, towers, interface parts) and the screens'
// layouts as layer folders, each with one atlas but the map's sprites, which
// share one, and the plain images beside them; the map layout of every level
// in the folder, the maps named after it ("e1_l1") as PSD documents; then a
// contact sheet of it all.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/art/BorderSides.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/Layout.h"
#include "tools/art/MapLevel.h"
#include "tools/art/Maps.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/Towers.h"
#include "tools/art/UiParts.h"
#include "tools/art/Units.h"

namespace {

// Runs work(0) ... work(count - 1) on every core.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < count; i = next++) work(i);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

// The layouts whose sprites the map draws sorted by depth, interleaved, and
// over one another: units, towers, their shells and the interface parts
// (effects, health bars, badges) share one atlas, so that a change of
// sprite seldom changes the texture and ends a batch of draws. The atlas is
// too large for the game to keep exact: it is written compressed, as the
// game would compress it at every load.
constexpr std::array<std::string_view, 8> kMapSpriteLayouts = {
    "kp/units/t1units", "kp/units/t2units",    "kp/units/t3units",  "kp/towers/dart",
    "kp/towers/cannon", "kp/towers/artillery", "kp/towers/support", "kp/data/ui_parts"};
constexpr const char* kMapSpritesAtlas = "kp/data/map_sprites.dds";

std::vector<art::Layout> GameLayouts() {
  std::vector<art::Layout> layouts;
  for (const art::UnitSheet& sheet : art::UnitSheets()) {
    art::Layout& layout = layouts.emplace_back(sheet.path);
    for (const art::UnitDesign& unit : sheet.units) art::AddUnit(layout, unit);
  }
  for (const art::TowerSheet& sheet : art::TowerSheets()) {
    art::Layout& layout = layouts.emplace_back(sheet.path);
    for (const art::TowerDesign& tower : sheet.towers) art::AddTower(layout, tower);
    if (layout.Path() == "kp/towers/artillery") art::AddLobbedShell(layout);
  }
  art::AddUiParts(layouts.emplace_back("kp/data/ui_parts"));
  art::AddBorderSides(layouts.emplace_back("kp/data/sides"));
  return layouts;
}

std::vector<art::Layout> ScreenLayouts() {
  std::vector<art::Layout> layouts;
  art::AddHudLayout(layouts.emplace_back("kp/ui"));
  art::AddMessageBoxLayout(layouts.emplace_back("kp/data/mm"));
  art::AddUnlockMessageLayout(layouts.emplace_back("kp/data/message"));
  art::AddLevelResultLayout(layouts.emplace_back("kp/ui_levelresult"));
  art::AddEpisodeSelectLayout(layouts.emplace_back("kp/episode_select"));
  art::AddLevelSelectLayout(layouts.emplace_back("kp/level_select"));
  art::AddMainMenuLayout(layouts.emplace_back("kp/main_menu", art::LayoutFile::Psd));
  art::AddIngameMenuLayout(layouts.emplace_back("kp/data/ingame"));
  art::AddProfilesLayout(layouts.emplace_back("kp/data/profiles"));
  art::AddOptionsLayout(layouts.emplace_back("kp/options"));
  art::AddGemShopLayout(layouts.emplace_back("kp/gem_shop"));
  art::AddShopLayout(layouts.emplace_back("kp/shop"));
  art::AddTutorialLayout(layouts.emplace_back("kp/data/tutorial"));
  art::AddTutorialSkipLayout(layouts.emplace_back("kp/data/tutorial/skip"));
  return layouts;
}

// One layout per map that the levels of the folder name, in file name order.
bool AddMapLayouts(const std::filesystem::path& levels, const std::set<std::string>& documents,
                   std::vector<art::Layout>& layouts) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(levels, error))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  if (error || files.empty()) {
    std::fprintf(stderr, "%s: no levels to draw maps for\n", levels.c_str());
    return false;
  }
  std::sort(files.begin(), files.end());
  std::set<std::string> drawn;
  for (const std::filesystem::path& file : files) {
    const std::optional<art::MapLevel> level = art::ReadMapLevel(file);
    if (!level) return false;
    if (!drawn.insert(level->layout).second) continue;
    const std::string name = std::filesystem::path(level->layout).filename().string();
    art::AddMap(
        layouts.emplace_back(level->layout, documents.count(name) ? art::LayoutFile::Psd : art::LayoutFile::Folder),
        *level);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_art <data root> <contact sheet .png> <levels folder> [map ...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path root = argv[1];
  std::vector<art::Layout> layouts = GameLayouts();
  const std::size_t sprites = layouts.size();
  std::vector<art::Layout> screenLayouts = ScreenLayouts();
  const std::size_t screens = screenLayouts.size();
  std::move(screenLayouts.begin(), screenLayouts.end(), std::back_inserter(layouts));
  if (!AddMapLayouts(argv[3], std::set<std::string>(argv + 4, argv + argc), layouts)) return 1;

  std::vector<art::LayoutFrame*> frames;
  for (art::Layout& layout : layouts)
    for (art::LayoutFrame& frame : layout.Frames()) frames.push_back(&frame);
  InParallel(frames.size(), [&](std::size_t i) { art::Layout::Draw(*frames[i]); });

  for (art::Layout& layout : layouts) layout.CentreOnBase();

  std::vector<const art::Layout*> mapSprites;
  std::vector<const art::Layout*> ownAtlas;
  for (const art::Layout& layout : layouts)
    (std::find(kMapSpriteLayouts.begin(), kMapSpriteLayouts.end(), layout.Path()) != kMapSpriteLayouts.end()
         ? mapSprites
         : ownAtlas)
        .push_back(&layout);

  // Writing only reads the drawn frames. The contact sheet, the longest
  // single job, starts first; the atlases and the plain images go beside it.
  const std::span<const art::Layout> all(layouts);
  std::atomic<bool> ok{true};
  InParallel(ownAtlas.size() + 3, [&](std::size_t i) {
    bool written = true;
    if (i == 0) {
      written = art::WriteContactSheet(all.first(sprites), all.subspan(sprites, screens),
                                       all.subspan(sprites + screens), argv[2]);
    } else if (i == 1) {
      written = art::Layout::WriteSharingAtlas(mapSprites, kMapSpritesAtlas, root);
    } else if (i == 2) {
      written = art::WritePlainImages(root);
    } else {
      written = ownAtlas[i - 3]->Write(root);
    }
    if (!written) ok = false;
  });
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("make_art: %zu layers in %zu layouts, %zu screens and %zu maps, %.2f s\n", frames.size(), sprites,
              screens, layouts.size() - sprites - screens, elapsed);
  // The font caches of the previews' texts live until the process ends;
  // freeing them keeps the leak check of sanitized builds quiet.
  cairo_debug_reset_static_data();
  FcFini();
  return ok ? 0 : 1;
}
