/*
 * Shows one image as a layer. Its local bounds, the point where it is drawn and its hit testing
 * all follow the same horizontal and vertical anchors, so the box the hit-test walk checks and the
 * drawn pixels line up. Create asks the render for the image by name and places the layer where
 * the image's description puts it. A point that lands inside the bounds is turned into a pixel
 * index, and the image decides whether that pixel is hit.
 */
#include "Core/Layer/ImageLayer.h"

#include <cmath>
#include <memory>

#include "Core/Base/ImageInfo.h"
#include "Core/Layer/LayerDrawState.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace layer {

namespace {

// The range an anchored extent covers on one axis; false for an anchor that
// names no range.
bool AnchoredRange(std::int32_t anchor, float extent, float& low, float& high) {
  // With a width of 100, left covers 0..100, right covers -100..0 and centre covers -50..50.
  switch (anchor) {
    case render::kAnchorLeft:
      low = 0.0f;
      high = extent;
      return true;
    case render::kAnchorRight:
      low = -extent;
      high = 0.0f;
      return true;
    case render::kAnchorCenter:
      low = -0.5f * extent;
      high = 0.5f * extent;
      return true;
    // Both ends are left untouched here, and UpdateLocalBounds ignores the false result, so that
    // axis keeps its earlier bounds.
    default: return false;
  }
}

// A coordinate relative to the anchor into one measured from the image's
// left or top edge.
float FromAnchor(std::int32_t anchor, float value, float extent) {
  // With a right anchor, a value of -30 and an extent of 100, the result is 70.
  if (anchor == render::kAnchorRight) return value + extent;
  if (anchor == render::kAnchorCenter) return value + 0.5f * extent;
  return value;
}

}  // namespace

// With its own extent set, the hit-test walk checks the layer's local bounds.
ImageLayer::ImageLayer() { SetOwnExtent(true); }

QLResultEnum ImageLayer::Create(render::Render& render, const base::WString& name, file::ImageContainer* container,
                                ImageLayer** out, base::ImageInfo* description) {
  std::unique_ptr<render::Image> image;
  base::ImageInfo info;
  // On failure nothing is allocated and the out values are left as they were.
  if (const QLResultEnum result = render.CreateImage(name, container, &image, &info)) return result;
  auto* layer = new ImageLayer;
  // The layer takes ownership of the image, so it is freed with the layer.
  layer->SetImage(image.release(), true);
  layer->SetPosition(info.rect.x, info.rect.y, 0.0f);
  *out = layer;
  if (description) *description = info;
  return QL_OK;
}

ImageLayer::~ImageLayer() {
  if (ownsImage_) delete image_;
}

void ImageLayer::SetImage(render::Image* image, bool owns) {
  // The old image is freed only when owned and not the same one that is being set again.
  if (ownsImage_ && image_ != image) delete image_;
  image_ = image;
  ownsImage_ = owns;
  // The bounds depend on the image size, so they are rebuilt later.
  MarkLocalBoundsStale();
}

void ImageLayer::SetAnchor(std::int32_t anchorX, std::int32_t anchorY) {
  anchorX_ = anchorX;
  anchorY_ = anchorY;
  MarkLocalBoundsStale();
}

QLResultEnum ImageLayer::Draw(render::Graphics* graphics) {
  // Without an image or graphics nothing is drawn, and QL_OK is still returned.
  if (!image_ || !graphics) return QL_OK;
  LayerDrawState state(*graphics, *this, GetEffectiveAlpha(),
                       IsAdditive() ? render::kBlendAdditive : render::kBlendAlpha);
  auto draw = graphics->DrawImage(image_);
  draw->anchorX = anchorX_;
  draw->anchorY = anchorY_;
  return QL_OK;
}

void ImageLayer::UpdateLocalBounds() {
  if (!image_) return;
  math::AABB& bounds = LocalBounds();
  AnchoredRange(anchorX_, static_cast<float>(image_->GetWidth()), bounds.min.x, bounds.max.x);
  AnchoredRange(anchorY_, static_cast<float>(image_->GetHeight()), bounds.min.y, bounds.max.y);
  bounds.min.z = 0.0f;
  bounds.max.z = 0.0f;
}

bool ImageLayer::HitTestPoint(const math::Point3& local) const {
  int x = 0;
  int y = 0;
  return image_ && PixelAt(local, x, y) && image_->HitTest(x, y);
}

// With a centred width of 100, a local x of -50 gives pixel 0 and 49.4 gives 99, while 49.6 gives
// 100 and is rejected.
bool ImageLayer::PixelAt(const math::Point3& local, int& x, int& y) const {
  if (!image_) return false;
  const float width = static_cast<float>(image_->GetWidth());
  const float height = static_cast<float>(image_->GetHeight());
  // The point moves half a pixel and is floored once: rounding it again
  // would move points near a pixel edge onto the neighbour.
  const float px = std::floor(FromAnchor(anchorX_, local.x, width) + 0.5f);
  const float py = std::floor(FromAnchor(anchorY_, local.y, height) + 0.5f);
  // The comparison is negated so that a NaN coordinate is rejected too.
  if (!(px >= 0.0f && px < width && py >= 0.0f && py < height)) return false;
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

}  // namespace layer
