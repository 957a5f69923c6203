#include "Game/Screens/NewBadge.h"

#include <algorithm>

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Font.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

constexpr const char16_t* kBadge = u"plate/new";
// The word never wraps on a badge narrower than this.
constexpr int kMinWordWidth = 80;
constexpr float kWordShareOfBadge = 0.8f;

}  // namespace

NewBadge::NewBadge(std::unique_ptr<layer::ImageLayer> badgeLayer, std::unique_ptr<layer::TextLayer> wordLayer)
    : badge(std::move(badgeLayer)), word(std::move(wordLayer)) {}

NewBadge::NewBadge(NewBadge&&) noexcept = default;

NewBadge::~NewBadge() = default;

// The small font: in the screens' default one the word is wider than a
// badge that fits on a plate, and would break inside the word.
NewBadge MakeNewBadge(file::ImageContainer& layout) {
  const LayerSize size = SizeOfPsdLayer(layout, kBadge);
  const base::WString word = LocalStrings::Instance()->getString(u"episodeSelectNew");
  NewBadge made(NewImageLayer(layout, kBadge),
                CentredTextLayer(GameFont::kMain32a, word, static_cast<float>(std::max(size.width, kMinWordWidth))));
  const float zoom = NewWordZoom(LoadedGameFont(GameFont::kMain32a), word, static_cast<float>(size.width));
  made.word->SetScale(zoom, zoom, 1.0f);
  made.word->SetPosition(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2), 0.0f);
  made.badge->AddChild(made.word.get());
  return made;
}

float NewWordZoom(render::Font* font, const base::WString& word, float badgeWidth) {
  const float wordWidth = font ? font->MeasureLineWidth(word) : 0.0f;
  if (wordWidth <= 0.0f) return 1.0f;
  return std::clamp(badgeWidth * kWordShareOfBadge / wordWidth, 0.0f, 1.0f);
}
