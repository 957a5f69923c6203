#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/Delegate.h"
#include "Core/Base/WString.h"
#include "Game/Screens/EpisodePlate.h"

namespace render {
class Graphics;
}

// The episodes side by side as plates, the current one in the middle of the
// design window at full size, the others smaller and smaller towards the
// sides. The row is dragged with the pointer or stepped by one plate, and
// slides to rest on a plate of its own accord.
class EpisodeCarousel {
 public:
  enum class Motion : std::int32_t {
    kIdle = 0,
    kDragging = 1,
    // The offset falls to 0: the row slides towards the right.
    kSlidingRight = 2,
    // The offset rises to 0: the row slides towards the left.
    kSlidingLeft = 3,
  };

  // A plate's zoom at that distance of its centre from the middle.
  static float plateScale(float distance);

  // Plates in episode order. A current outside the row (a profile of a
  // longer campaign) starts on the nearest end plate.
  EpisodeCarousel(std::vector<EpisodePlate> plates, int current);

  // Told whenever current moves to another plate, the row starts moving and
  // the row comes to rest.
  void onCurrentChanged(std::unique_ptr<base::Delegate1<int, void>> delegate);
  void onMovementStarted(std::unique_ptr<base::Delegate0<void>> delegate);
  void onMovementStopped(std::unique_ptr<base::Delegate0<void>> delegate);

  void startDrag(float x);
  // The row follows the pointer, no further than the last plate on either
  // side and never past the first or the last.
  void drag(float x);
  // Far enough or fast enough, the row goes on to the next plate in the
  // drag's direction; otherwise it slides back.
  void release();
  // One plate on towards the left (-1) or the right (+1); only while idle,
  // and never out of the row.
  void step(int direction);
  void update(float dt);
  void draw(render::Graphics& graphics) const;

  int current() const { return current_; }
  int plateCount() const { return static_cast<int>(plates_.size()); }
  const EpisodePlate& plate(int index) const { return plates_.at(static_cast<std::size_t>(index)); }
  float offset() const { return offset_; }
  Motion motion() const { return motion_; }
  bool idle() const { return motion_ == Motion::kIdle; }
  // Written on every new marker.
  base::WString newMarkerText;

 private:
  int lastPlate() const { return plateCount() - 1; }
  // Current goes one plate on, the offset keeping the row where it stands;
  // at either end current stays on the end plate and the row slides back.
  void moveBy(int direction);
  void comeToRest();

  std::vector<EpisodePlate> plates_;
  float lastX_ = 0.0f;
  int current_ = 0;
  float offset_ = 0.0f;
  float dragTime_ = 0.0f;
  float spacing_ = 320.0f;
  Motion motion_ = Motion::kIdle;
  std::unique_ptr<base::Delegate1<int, void>> currentChanged_;
  std::unique_ptr<base::Delegate0<void>> movementStarted_;
  std::unique_ptr<base::Delegate0<void>> movementStopped_;
};
