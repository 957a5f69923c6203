/*
 * Draws a debug list of the level's waves, one text line per wave, giving each entry's state and
 * its seconds until spawn. The text uses the window's loaded font when there is one, else a font
 * the map fetches once and keeps in debugFont. The graphics font is swapped only while drawing and
 * restored afterwards.
 */
#include <string>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/MathTransform2D.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/GameApplication.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaves.h"

namespace {

constexpr GameFont kScheduleFont = GameFont::kMain32a;
constexpr float kLineHeight = 20.0f;
// Entry times count in 45ths of a second.
constexpr float kEntryTicksPerSecond = 45.0f;

// One line per wave: each entry's state and the seconds until it spawns.
std::u16string ScheduleLine(const KpWaves& waves, std::size_t index) {
  const KpWaveProto& wave = *waves.waves()[index];
  std::string line;
  for (const KpWaveEntry* entry : wave.entries) {
    // Example: globalTimeout 30, index 2, wave timeout 5, entry x 90 (2 s) and elapsed 40 give 60
    // + 5 + 2 - 40 + 0.5 = 27.5, shown through TruncateToInt; the added 0.5 makes truncation round
    // positive values to the nearest second.
    const float seconds = waves.globalTimeout() * static_cast<float>(index) + static_cast<float>(wave.timeout) +
                          entry->x / kEntryTicksPerSecond - waves.elapsed() + 0.5f;
    line += std::to_string(entry->state) + "(" + std::to_string(TruncateToInt(seconds)) + "), ";
  }
  // Each char becomes one UTF-16 unit; the line holds only digits, minus signs and punctuation.
  return std::u16string(line.begin(), line.end());
}

}  // namespace

// The window's font, else one of the map's own, loaded once.
render::Font* KpMap::debugTextFont() {
  if (render::Font* font = LoadedGameFont(kScheduleFont)) return font;
  if (!debugFont) {
    debugFont = resource::ResourceManager::Instance()->Get<render::BMFont>(GameWindow::fontPath(kScheduleFont));
    // A failed fetch leaves debugFont empty, so the next call tries again.
    if (!debugFont) return nullptr;
    framework::GameApplication* application = framework::GameApplication::Instance();
    debugFont->SetRender(application ? application->GetRender() : nullptr);
    // The load result is dropped because IsLoaded is checked on return.
    if (!debugFont->IsLoaded()) base::IgnoreResult(debugFont->Load(), "checked below");
  }
  // Once fetched but not loaded, later calls skip the fetch and keep returning null.
  return debugFont->IsLoaded() ? debugFont.Get() : nullptr;
}

void KpMap::drawWaveSchedule(render::Graphics& graphics) {
  if (!waves) return;
  render::Font* font = debugTextFont();
  if (!font) return;
  render::Font* previous = graphics.GetFont();
  graphics.SetFont(font);
  for (std::size_t i = 0; i < waves->waves().size(); ++i) {
    const std::u16string line = ScheduleLine(*waves, i);
    // Each wave's line is placed 20 units below the previous one.
    graphics.DrawText(line).Translate2D(0.0f, kLineHeight * static_cast<float>(i));
  }
  graphics.SetFont(previous);
}
