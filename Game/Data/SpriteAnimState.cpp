/*
 * Advances an animation clock and positions the current frame of a named group for drawing. update
 * wraps time by the root group's frame count. currentFrame picks a frame from time times fps and
 * writes its placement into the shared KpFrameEntry's transform, which draw then hands to the
 * graphics. framesPerSecond repairs a non-positive fps in place.
 */
#include "Game/Data/SpriteAnimState.h"

#include <algorithm>
#include <cmath>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/SpriteDef.h"

namespace {

constexpr float kFallbackFps = 20.0f;

}  // namespace

SpriteAnimState::SpriteAnimState(const base::WString& spriteName, const base::WString& animation)
    : animation(animation), definition_(KpResources::Instance()->getSprite(spriteName)), spriteName_(spriteName) {
  // Only the first layer of "s_point" sets the pivot; without one the pivot keeps its defaults of
  // 50 and 30.
  const SpriteDef::FrameList* pivot = definition_->findGroup("s_point");
  if (pivot && !pivot->empty()) {
    pivotX_ = pivot->front()->x;
    pivotY_ = pivot->front()->y;
  }
}

float SpriteAnimState::framesPerSecond() {
  // The fallback is written back into fps, so a bad value is logged once, until an owner sets a
  // bad one again.
  if (fps <= 0.0f) {
    QL_LOG(u"Sprite '%s' was given %f frames per second; it plays at 20\n").AddArg(spriteName_).AddArg(fps);
    fps = kFallbackFps;
  }
  return fps;
}

void SpriteAnimState::update(float dt) {
  time += dt;
  const int frames = rootFrameCount();
  // The wrap length is frames divided by fps: 10 root frames at 20 fps wrap at 0.5 seconds. With
  // no root frames the bound is 0, so any non-negative time resets on each update.
  if (time >= 1.0f / framesPerSecond() * static_cast<float>(frames)) time = 0.0f;
}

KpFrameEntry* SpriteAnimState::currentFrame(float px, float py, float rotation) {
  // group() adds an empty entry for an unknown name, so an unknown animation takes the empty path
  // below.
  const SpriteDef::FrameList& frames = definition_->group(base::ToNarrow(animation, base::kEncodingUtf8));
  if (frames.empty()) {
    if (!reportedEmpty_)
      QL_LOG(u"Sprite '%s' has no frames in '%s'; nothing is drawn\n").AddArg(spriteName_).AddArg(animation);
    reportedEmpty_ = true;
    return nullptr;
  }
  const auto count = static_cast<long long>(frames.size());
  // A negative time set by an owner still picks a frame inside the group.
  const long long step = static_cast<long long>(std::floor(framesPerSecond() * time));
  // Example: 4 frames, fps 20 and time -0.25 give step -5; (-5 % 4) + 4 is 3, and 3 % 4 is 3.
  KpFrameEntry* frame = frames[static_cast<std::size_t>(((step % count) + count) % count)];

  // The extent covers every frame of the playing group, not only the chosen one, so all frames of
  // a group share one centre.
  float extentX = 0.0f;
  float extentY = 0.0f;
  for (const KpFrameEntry* each : frames) {
    extentX = std::max(extentX, each->x + each->width);
    extentY = std::max(extentY, each->y + each->height);
  }
  math::Transform2D& transform = frame->transform;
  // The transform lives on the shared frame and still holds the last placement, so it is reset
  // first.
  transform.Reset();
  transform.RotateDegrees(rotation);
  transform.Translate(frame->width / 2.0f, frame->height / 2.0f);
  transform.Translate(frame->x, frame->y);
  transform.Translate(-extentX / 2.0f, -extentY / 2.0f);
  // The half extents cancel, so the net shift is x + width/2 - pivotX + px: for x 10, width 20,
  // pivot 50 and px 100, that is 70.
  transform.Translate(extentX / 2.0f - pivotX_ + px, extentY / 2.0f - pivotY_ + py);
  return frame;
}

void SpriteAnimState::draw(render::Graphics* graphics, float px, float py, float rotation) {
  KpFrameEntry* frame = currentFrame(px, py, rotation);
  // No frame, a frame without an image, or no graphics draws nothing.
  if (!frame || !frame->image || !graphics) return;
  auto draw = graphics->DrawImage(frame->image);
  // The centred anchors pair with the half-size translation in currentFrame, which places the
  // frame's centre.
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(frame->transform);
}

int SpriteAnimState::rootFrameCount() const {
  // The root group is the "" entry; a definition without it counts 0 frames.
  const SpriteDef::FrameList* root = definition_->findGroup("");
  return root ? static_cast<int>(root->size()) : 0;
}
