/*
 * Shows the level banner: the episode title in the large font above "level N" in the smaller one,
 * each with a drop shadow, centred on the design. A timer counts down through fade-in, hold and
 * fade-out. When it runs out, update moves to the next phase, and after the fade-out it closes the
 * window. alpha derives the opacity from the phase and the time left.
 */
#include "Game/Screens/HUDLevelName.h"

#include "Core/Render/Graphics.h"
#include "Game/Data/LocalStrings.h"
#include "Game/DecimalText.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/EpisodeTitle.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 2.0f;
// The two lines stand this far above and below the middle of the screen:
// far enough apart that the big line's descenders clear the small one.
constexpr float kLineOffset = 40.0f;
// A dark copy beneath each line keeps it readable over a bright map.
constexpr float kShadowOffset = 3.0f;
constexpr float kShadowAlpha = 0.6f;

void DrawCentredLine(render::Graphics& graphics, GameFont font, const base::WString& text, float x, float y) {
  if (render::Font* loaded = LoadedGameFont(font)) graphics.SetFont(loaded);
  auto line = graphics.DrawText(text);
  line->anchorX = render::kAnchorCenter;
  line->anchorY = render::kAnchorMiddle;
  math::Transform2D place;
  place.Translate(x, y);
  line.Transform2D(place);
}

void DrawShadowedLine(render::Graphics& graphics, GameFont font, const base::WString& text, float x, float y,
                      float alpha) {
  graphics.SetColorRGBA(0.0f, 0.0f, 0.0f, alpha * kShadowAlpha);
  DrawCentredLine(graphics, font, text, x + kShadowOffset, y + kShadowOffset);
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, alpha);
  DrawCentredLine(graphics, font, text, x, y);
}

}  // namespace

HUDLevelName::HUDLevelName(const KpMap& map)
    : episodeText(EpisodeTitle(map.episodeIndex, map.difficultyMode)),
      levelText(LocalStrings::Instance()->getString(u"level_d") + u" " + DecimalText(map.levelIndex + 1)) {}

void HUDLevelName::update(float dt) {
  // The phase changes once the timer drops below zero. The overshoot is lost, since each new
  // phase's time is set rather than added.
  timer -= dt;
  if (timer >= 0.0f) return;
  switch (bannerPhase) {
    case kFadeIn:
      bannerPhase = kHold;
      timer = kHoldSeconds;
      break;
    case kHold:
      bannerPhase = kFadeOut;
      timer = kFadeSeconds;
      break;
    // The timer stays negative from here on, so draw shows nothing.
    default: isOpen = false; break;
  }
}

float HUDLevelName::alpha() const {
  switch (bannerPhase) {
    // With 0.2 s of a 0.5 s fade left, the fade-in gives 0.6 and the fade-out gives 0.4.
    case kFadeIn: return 1.0f - timer / kFadeSeconds;
    case kHold: return 1.0f;
    case kFadeOut: return timer / kFadeSeconds;
    default: return 0.0f;
  }
}

void HUDLevelName::draw(render::Graphics& graphics) {
  if (timer < 0.0f) return;
  const DesignCentre centre = CentreOfDesign();
  DrawShadowedLine(graphics, GameFont::kMain80, episodeText, centre.x, centre.y - kLineOffset, alpha());
  DrawShadowedLine(graphics, GameFont::kMain42c, levelText, centre.x, centre.y + kLineOffset, alpha());
  // Opaque white is restored so later drawing is not tinted by the last line's alpha.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
