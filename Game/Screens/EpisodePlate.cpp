#include "Game/Screens/EpisodePlate.h"

#include "Core/Render/DrawCentred.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/GameWindow.h"
#include "Game/Screens/NewBadge.h"

namespace {

constexpr float kTextBoxWidth = 320.0f;
constexpr float kTextZoom = 0.8f;
constexpr float kMarkerTextBoxWidth = 270.0f;
// The marker sits on the plate's upper right corner: right by this share of
// the spacing and up by this height, both at the plate's zoom.
constexpr float kMarkerRight = 0.4f;
constexpr float kMarkerUp = 180.0f;

void DrawFrameImage(render::Graphics& graphics, const KpFrameEntry* frame, float x, float y, float scale) {
  if (frame) DrawCentred(graphics, frame->image, x, y, scale);
}

// Without the game window's font the current one writes the text.
void UseFont(render::Graphics& graphics, GameFont which) {
  if (render::Font* font = LoadedGameFont(which)) graphics.SetFont(font);
}

}  // namespace

void EpisodePlate::draw(render::Graphics& graphics, float x, float y, float scale, float spacing,
                        const base::WString& markerText) const {
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  DrawFrameImage(graphics, image.get(), x, y, scale);
  DrawFrameImage(graphics, lock, x, y, scale);
  if (!text.empty()) {
    UseFont(graphics, GameFont::kMain80);
    DrawCentredTextBox(graphics, text, kTextBoxWidth, x, y, kTextZoom * scale);
  }
  if (!newMarker) return;
  const float markerX = x + spacing * kMarkerRight * scale;
  const float markerY = y - kMarkerUp * scale;
  DrawFrameImage(graphics, newMarker, markerX, markerY, scale);
  UseFont(graphics, GameFont::kMain80);
  const float wordZoom = NewWordZoom(LoadedGameFont(GameFont::kMain80), markerText, newMarker->width);
  DrawCentredTextBox(graphics, markerText, kMarkerTextBoxWidth, markerX, markerY, scale * wordZoom);
}
