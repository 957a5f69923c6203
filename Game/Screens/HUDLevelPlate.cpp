/*
 * Builds one level's plate as a small layer tree from what the profile records for that episode,
 * level and mode: the plate image, with its number, earned stars, "new" badge and next-level glow
 * as children. The root layer sits at the plate's centre and the plate image is offset back by
 * half its size, so the scale that update sets grows and shrinks the plate around its middle. The
 * hover flag, set from pointer moves, drives that scale; update also advances the glow's emitter,
 * and render draws the root.
 */
#include "Game/Screens/HUDLevelPlate.h"

#include <algorithm>

#include "Core/Base/IgnoreResult.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/DecimalText.h"
#include "Game/Screens/NewBadge.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

// Bounds the clamped star count and picks the "super" image; a plate with all three stars also
// hides its number.
constexpr int kMaxStars = 3;
constexpr int kColumns = 7;
constexpr int kPitch = 125;
constexpr int kGridLeft = 80;
constexpr int kGridTop = 220;
constexpr float kNumberWidth = 170.0f;
// The number stands a little above and left of the middle, on the plate's
// face rather than its lit rim.
constexpr float kNumberNudge = 3.0f;
constexpr float kStarPitch = 27.0f;
constexpr float kStarInset = 4.0f;
// The stars hang over the plate's lower edge.
constexpr float kStarsOverhang = 16.0f;
constexpr float kBadgeX = 50.0f;
constexpr float kBadgeY = -20.0f;
constexpr float kHoverScale = 1.1f;
constexpr float kGrowPerSecond = 0.5f;
constexpr float kShrinkPerSecond = 1.0f;
// The next level's number is lit in lantern gold, the screens' colour of what
// waits for the player.
const math::Point4 kNextLevelColour{1.0f, 217.0f / 255.0f, 138.0f / 255.0f, 1.0f};

// A completed plate ignores open: three stars give the super image, fewer the complete one;
// otherwise the plate is open or locked.
const char16_t* PlateImage(bool complete, int stars, bool open) {
  if (complete) return stars == kMaxStars ? u"plate/super" : u"plate/complete";
  return open ? u"plate/incomplete" : u"plate/locked";
}

}  // namespace

HUDLevelPlate::HUDLevelPlate(PlayerProfile& profile, int episodeIndex, int levelIndex, int mode,
                             file::ImageContainer& layout)
    : open(profile.isLevelOpen(episodeIndex, levelIndex, mode)),
      episode(episodeIndex),
      stars(std::clamp(profile.getLevelResult(episodeIndex, levelIndex, mode).stars, 0, kMaxStars)),
      root(std::make_unique<layer::Layer>()),
      level(levelIndex) {
  // Taken from the clamped count, so a stored result with zero stars counts as not complete.
  complete = stars != 0;
  const char16_t* plateImage = PlateImage(complete, stars, open);
  plate = NewImageLayer(layout, plateImage);
  const LayerSize size = SizeOfPsdLayer(layout, plateImage);
  width = size.width;
  height = size.height;
  // Seven to a row, 125 apart: level 9 sits in column 2 and row 1, so left = 2*125+80 = 330 and
  // top = 125+220 = 345.
  left = level % kColumns * kPitch + kGridLeft;
  top = level / kColumns * kPitch + kGridTop;

  number = CentredTextLayer(GameFont::kMain80, DecimalText(level + 1), kNumberWidth);
  number->SetPosition(static_cast<float>(width) / 2.0f - kNumberNudge, static_cast<float>(height) / 2.0f - kNumberNudge,
                      0.0f);
  plate->AddChild(number.get());
  // The glow marks the profile's last open level only while it has no stars.
  if (level == profile.getLastOpenLevel(episode, mode) && !complete) markNext();
  if (complete) addStars(layout);

  // Levels below the visited count were seen before: they keep their number unless locked or at
  // three stars. An open level at or past the count is new and gets a badge. A locked one at or
  // past it shows no number.
  const int seen = profile.getEpisodeVisited(episode, mode);
  if (level < seen) {
    number->SetVisible(open && stars != kMaxStars);
  } else if (open) {
    addNewBadge(layout);
    number->SetVisible(stars != kMaxStars);
  } else {
    number->SetVisible(false);
  }

  // Integer halving: a plate 101 wide sits at -50 inside a root placed at left+50, so the root's
  // origin is the plate's middle.
  plate->SetPosition(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)), 0.0f);
  root->AddChild(plate.get());
  root->SetPosition(static_cast<float>(left + width / 2), static_cast<float>(top + height / 2), 0.0f);
}

HUDLevelPlate::~HUDLevelPlate() = default;

void HUDLevelPlate::markNext() {
  // Without the "active_lvl" template no glow is added and only the number's colour marks the next
  // level.
  emitter = render::ParticleSystem::Instance()->CreateEmitter("active_lvl");
  if (emitter) {
    particles = std::make_unique<layer::ParticlesLayer>();
    emitter->SetLoopMode(1);
    emitter->SetState(render::ParticleEmitter::kRunning);
    particles->SetEmitter(emitter.get(), false);
    particles->SetPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, 0.0f);
    plate->AddChild(particles.get());
  }
  number->SetColor(kNextLevelColour);
}

void HUDLevelPlate::addStars(file::ImageContainer& layout) {
  starsPlate = NewImageLayer(layout, u"stars_plate/plate");
  // stars is clamped to 0..3, so k always indexes within the three slots.
  for (int k = 0; k < stars; ++k) {
    auto& star = starLayers[static_cast<std::size_t>(k)];
    star = NewImageLayer(layout, u"stars_plate/star");
    star->SetPosition(kStarPitch * static_cast<float>(k) + kStarInset, kStarInset, -1.0f);
    starsPlate->AddChild(star.get());
  }
  const LayerSize size = SizeOfPsdLayer(layout, u"stars_plate/plate");
  // Centred across the plate by integer halving, with its lower edge kStarsOverhang below the
  // plate's.
  starsPlate->SetPosition(static_cast<float>((width - size.width) / 2),
                          static_cast<float>(height - size.height) + kStarsOverhang, 0.0f);
  plate->AddChild(starsPlate.get());
}

void HUDLevelPlate::addNewBadge(file::ImageContainer& layout) {
  NewBadge made = MakeNewBadge(layout);
  newBadge = std::move(made.badge);
  newText = std::move(made.word);
  newBadge->SetPosition(kBadgeX, kBadgeY, -1.0f);
  plate->AddChild(newBadge.get());
}

bool HUDLevelPlate::contains(std::int32_t x, std::int32_t y) const {
  // Tests the unscaled rectangle, so a plate grown by hover still answers only for its resting
  // area.
  return left < x && x < left + width && top < y && y < top + height;
}

void HUDLevelPlate::hover(std::int32_t x, std::int32_t y) {
  if (open) hovered = contains(x, y);
}

void HUDLevelPlate::update(float dt) {
  // Full hover growth from 1.0 to 1.1 takes 0.2 s and the shrink back 0.1 s; with dt 0.1 a hovered
  // plate goes from 1.0 to 1.05.
  scale = hovered ? std::min(scale + kGrowPerSecond * dt, kHoverScale) : std::max(scale - kShrinkPerSecond * dt, 1.0f);
  root->SetScale(scale, scale, 1.0f);
  if (emitter) emitter->Update(dt);
}

void HUDLevelPlate::render(render::Graphics& graphics) {
  base::IgnoreResult(root->Render(&graphics), "what fails to draw is missing from this frame only");
}
