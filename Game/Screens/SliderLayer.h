#pragma once

#include "Core/Base/MathRect.h"
#include "Core/Layer/ImageLayer.h"

// The filled part of a slider's bar: the image drawn like any image layer,
// but only its source rectangle, placed at the layer's origin.
class SliderLayer : public layer::ImageLayer {
 public:
  const math::Rect& sourceRect() const { return source_; }
  void setSourceRect(const math::Rect& source) { source_ = source; }
  void setSourceWidth(float width) { source_.width = width; }

  QLResultEnum Draw(render::Graphics* graphics) override;

 private:
  math::Rect source_;
};
