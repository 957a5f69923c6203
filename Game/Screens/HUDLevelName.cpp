#include "Game/Screens/HUDLevelName.h"

#include "Core/Render/Graphics.h"
#include "Game/DecimalText.h"
#include "Game/GameWindow.h"
#include "Game/KpMap.h"
#include "Game/LocalStrings.h"
#include "Game/Screens/EpisodeTitle.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 2.0f;
// The two lines stand this far above and below the middle of the screen.
constexpr float kLineOffset = 25.0f;

void DrawCentredLine(render::Graphics& graphics, GameFont font, const base::WString& text, float x, float y) {
  if (render::Font* loaded = LoadedGameFont(font)) graphics.SetFont(loaded);
  auto line = graphics.DrawText(text);
  line->anchorX = render::kAnchorCenter;
  line->anchorY = render::kAnchorMiddle;
  math::Transform2D place;
  place.Translate(x, y);
  line.Transform2D(place);
}

}  // namespace

HUDLevelName::HUDLevelName(const KpMap& map)
    : episodeText(EpisodeTitle(map.episodeIndex, map.difficultyMode)),
      levelText(LocalStrings::Instance()->getString(u"level_d") + u" " + DecimalText(map.levelIndex + 1)) {}

void HUDLevelName::update(float dt) {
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
    default:
      isOpen = false;
      break;
  }
}

float HUDLevelName::alpha() const {
  switch (bannerPhase) {
    case kFadeIn:
      return 1.0f - timer / kFadeSeconds;
    case kHold:
      return 1.0f;
    case kFadeOut:
      return timer / kFadeSeconds;
    default:
      return 0.0f;
  }
}

void HUDLevelName::draw(render::Graphics& graphics) {
  if (timer < 0.0f) return;
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, alpha());
  const DesignCentre centre = CentreOfDesign();
  DrawCentredLine(graphics, GameFont::kMain80, episodeText, centre.x, centre.y - kLineOffset);
  DrawCentredLine(graphics, GameFont::kMain42c, levelText, centre.x, centre.y + kLineOffset);
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
