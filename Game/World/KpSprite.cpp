/*
 * Plays an animation at a point, held back by a delay, looping or ending, and fading near its end.
 * It can track a unit while that unit stays among the live enemies. It also provides the helpers
 * that own sprite lists and delete dead entries.
 */
#include "Game/World/KpSprite.h"

#include <algorithm>

#include "Core/Render/Graphics.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ModifierWorld.h"

namespace {

constexpr float kAnimatedFps = 20.0f;
constexpr float kFadeSeconds = 0.2f;

}  // namespace

KpAnimatedSprite::KpAnimatedSprite(const base::WString& spriteName)
    : state_(std::make_unique<SpriteAnimState>(spriteName, u"")) {
  state_->fps = kAnimatedFps;
}

// For example, 10 root frames at 20 per second give 0.5 s.
float KpAnimatedSprite::duration() { return static_cast<float>(state_->rootFrameCount()) / state_->framesPerSecond(); }

void KpAnimatedSprite::follow(const KpEnemy* unit) {
  followed_ = unit;
  // The world is kept so that later checks never read through a unit that may be gone.
  followedWorld_ = unit ? unit->world : nullptr;
  moveWithFollowedUnit();
}

// The unit is looked up among the live ones, never trusted blindly: it may
// have left the map since the last frame.
void KpAnimatedSprite::moveWithFollowedUnit() {
  if (!followed_) return;
  if (!followedWorld_ ||
      std::ranges::find(LiveEnemies(*followedWorld_), followed_) == LiveEnemies(*followedWorld_).end()) {
    followed_ = nullptr;
    return;
  }
  x = followed_->x;
  y = followed_->y;
}

void KpAnimatedSprite::update(float dt) {
  moveWithFollowedUnit();
  elapsed += dt;
  delay -= dt;
  const auto frames = static_cast<float>(state_->rootFrameCount());
  const float fps = state_->framesPerSecond();
  // The end comes once elapsed passes the start of the last frame. With 10 frames at 20 per
  // second, that is after 0.45 s. A looping sprite then steps back a whole duration, to about
  // -0.05 s, and clears its delay.
  if (fps * elapsed > frames - 1.0f) {
    if (loop) {
      elapsed -= frames / fps;
      delay = 0.0f;
    } else {
      alive = false;
    }
  }
  if (delay <= 0.0f) state_->update(dt);
}

void KpAnimatedSprite::draw(render::Graphics* graphics) {
  if (!graphics) return;
  const float left = duration() - elapsed;
  // At 0.1 s left, alpha is 0.5; the colour is reset afterwards so later draws are unaffected.
  if (left < kFadeSeconds) graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, left / kFadeSeconds);
  if (delay < 0.0f) state_->draw(graphics, x, y, 0.0f);
  graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void AppendSpriteIfAny(std::vector<KpSprite*>& list, KpSprite* sprite) {
  if (sprite) list.push_back(sprite);
}

void UpdateSpriteList(std::vector<KpSprite*>& list, float dt) {
  for (std::size_t i = 0; i < list.size();) {
    KpSprite* sprite = list[i];
    sprite->update(dt);
    if (sprite->isAlive()) {
      ++i;
      continue;
    }
    // The index is not advanced, so the element shifted into slot i is checked next.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    delete sprite;
  }
}
