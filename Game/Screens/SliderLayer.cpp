/*
 * Draws only the source rectangle of the slider's image; without an image or graphics it draws
 * nothing and reports success.
 */
#include "Game/Screens/SliderLayer.h"

#include "Core/Layer/LayerDrawState.h"
#include "Core/Render/Graphics.h"

QLResultEnum SliderLayer::Draw(render::Graphics* graphics) {
  if (!GetImage() || !graphics) return QL_OK;
  layer::LayerDrawState state(*graphics, *this, GetEffectiveAlpha(),
                              IsAdditive() ? render::kBlendAdditive : render::kBlendAlpha);
  graphics->DrawImageRegion(GetImage(), source_);
  return QL_OK;
}
