/*
 * Keeps a row of plates whose place is current_ plus a pixel offset_, and drag moves that offset
 * with the pointer. release and step hand over to moveBy, which moves current_ one plate and
 * shifts the offset by one spacing so the picture does not jump. update then slides the offset
 * back to 0 at a fixed speed, and comeToRest tells the listener. draw places each plate from its
 * index, current_ and offset_, zooming it by its distance from the middle.
 */
#include "Game/Screens/EpisodeCarousel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/Render/Graphics.h"

namespace {

constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;
// Within this distance of the middle a plate grows to full size.
constexpr float kFullSizeReach = 120.0f;
constexpr float kScaleFalloff = 0.45f;
// Pixels of offset per second: a full spacing of 320 slides back in 0.4 s.
constexpr float kSlideSpeed = 800.0f;
// A release this share of the spacing away goes on to the next plate;
// a shorter drag does too when it was quicker than the flick time.
constexpr float kMoveOnShare = 0.25f;
constexpr float kFlickSeconds = 0.3f;

// Unset delegates are skipped, so every listener is optional.
template <class... Args>
void Tell(const std::unique_ptr<base::Delegate<void, Args...>>& delegate, Args... args) {
  if (delegate) delegate->Invoke(args...);
}

}  // namespace

float EpisodeCarousel::plateScale(float distance) {
  // Linear from 1 in the middle to 0.55 at 120 units: 60 units away gives 0.775.
  if (distance < kFullSizeReach) return 1.0f - distance / kFullSizeReach * kScaleFalloff;
  return 1.0f - kScaleFalloff;
}

EpisodeCarousel::EpisodeCarousel(std::vector<EpisodePlate> plates, int current)
    : plates_(std::move(plates)), current_(std::clamp(current, 0, std::max(0, lastPlate()))) {}

void EpisodeCarousel::onCurrentChanged(std::unique_ptr<base::Delegate1<int, void>> delegate) {
  currentChanged_ = std::move(delegate);
}

void EpisodeCarousel::onMovementStarted(std::unique_ptr<base::Delegate0<void>> delegate) {
  movementStarted_ = std::move(delegate);
}

void EpisodeCarousel::onMovementStopped(std::unique_ptr<base::Delegate0<void>> delegate) {
  movementStopped_ = std::move(delegate);
}

void EpisodeCarousel::startDrag(float x) {
  motion_ = Motion::kDragging;
  // The drag's clock restarts here; update advances it every frame, and release compares it with
  // the flick time.
  dragTime_ = 0.0f;
  lastX_ = x;
  Tell(movementStarted_);
}

void EpisodeCarousel::drag(float x) {
  if (motion_ != Motion::kDragging) return;
  // Moving the pointer left raises the offset, pushing the row towards the next plate.
  offset_ += lastX_ - x;
  lastX_ = x;
  // A row without plates has no room at all.
  const float reach = static_cast<float>(std::max(0, lastPlate())) * spacing_;
  offset_ = std::clamp(offset_, -reach, reach);
  if ((offset_ < 0.0f && current_ == 0) || (offset_ > 0.0f && current_ == lastPlate())) offset_ = 0.0f;
}

void EpisodeCarousel::release() {
  // A drag that ended where it began comes to rest at once, telling movementStopped.
  if (offset_ == 0.0f) {
    comeToRest();
    return;
  }
  // The row slides back towards 0 unless moveBy below picks a new plate and motion.
  motion_ = offset_ > 0.0f ? Motion::kSlidingRight : Motion::kSlidingLeft;
  // With the spacing of 320, a drag of more than 80 units moves on; a drag shorter than 0.3 s
  // moves on by any amount.
  const float moveOn = spacing_ * kMoveOnShare;
  const bool flick = dragTime_ < kFlickSeconds;
  if (offset_ > moveOn || (flick && offset_ > 0.0f))
    moveBy(1);
  else if (offset_ < -moveOn || (flick && offset_ < 0.0f))
    moveBy(-1);
}

void EpisodeCarousel::step(int direction) {
  const int target = current_ + direction;
  // step tells movementStarted itself, as no drag did.
  if (!idle() || target < 0 || target > lastPlate()) return;
  Tell(movementStarted_);
  moveBy(direction);
}

void EpisodeCarousel::moveBy(int direction) {
  const int target = current_ + direction;
  if (target < 0 || target > lastPlate()) return;
  current_ = target;
  Tell(currentChanged_, current_);
  // The offset keeps the picture still: moving on from plate 2 with offset 100 leaves plate 3 at
  // offset -220, which update raises back to 0.
  offset_ -= static_cast<float>(direction) * spacing_;
  motion_ = direction > 0 ? Motion::kSlidingLeft : Motion::kSlidingRight;
}

void EpisodeCarousel::comeToRest() {
  offset_ = 0.0f;
  motion_ = Motion::kIdle;
  Tell(movementStopped_);
}

void EpisodeCarousel::update(float dt) {
  dragTime_ += dt;
  if (motion_ == Motion::kSlidingRight) {
    offset_ -= kSlideSpeed * dt;
    // Any overshoot is cleared by comeToRest setting the offset to exactly 0.
    if (offset_ <= 0.0f) comeToRest();
  } else if (motion_ == Motion::kSlidingLeft) {
    offset_ += kSlideSpeed * dt;
    if (offset_ >= 0.0f) comeToRest();
  }
}

void EpisodeCarousel::draw(render::Graphics& graphics) const {
  for (int i = 0; i < plateCount(); ++i) {
    // Each index away from current lies one spacing further out, and a positive offset moves every
    // plate left.
    const float x = spacing_ * static_cast<float>(i - current_) + kCentreX - offset_;
    const float scale = plateScale(std::fabs(kCentreX - x));
    plates_[static_cast<std::size_t>(i)].draw(graphics, x, kCentreY, scale, spacing_, newMarkerText);
  }
}
