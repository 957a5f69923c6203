/*
 * Scopes one layer's draw: the constructor records the Graphics state a layer may change, then
 * applies the drawable's transform, colour, shader and the given blend mode. The destructor puts
 * each recorded value back, so whatever is set on the Graphics while the object lives, such as a
 * font, is undone as well.
 */
#include "Core/Layer/LayerDrawState.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Layer/Drawable.h"
#include "Core/Render/Graphics.h"

namespace layer {

LayerDrawState::LayerDrawState(render::Graphics& graphics, Drawable& drawable, float alpha, std::uint32_t blendMode)
    : graphics_(graphics),
      transform_(graphics.GetTransform()),
      colour_(graphics.GetColor()),
      shaderMode_(graphics.GetTexturedShaderMode()),
      shader_(graphics.GetTexturedShader()),
      tint_(graphics.GetTint()),
      font_(graphics.GetFont()),
      blendMode_(graphics.GetState().blendMode) {
  graphics.SetTransform(&drawable.GetWorldTransform());
  const math::Point4& colour = drawable.GetColor();
  base::IgnoreResult(
      graphics.SelectTexturedShader(drawable.IsTinted() ? render::kTexturedShaderTint : render::kTexturedShaderMult),
      "the built-in shaders live as long as the renderer");
  // Only the drawable's red, green and blue are used; the alpha always comes from the caller.
  graphics.SetColorRGBA(colour.r, colour.g, colour.b, alpha);
  if (drawable.IsTinted()) graphics.SetTint(drawable.GetTintAmount());
  base::IgnoreResult(graphics.SetBlendMode(blendMode), "a blend mode is only recorded");
}

LayerDrawState::~LayerDrawState() {
  base::IgnoreResult(graphics_.SelectTexturedShader(shaderMode_), "the built-in shaders live as long as the renderer");
  // The mode is selected first; only in the given-shader mode does the recorded shader also need
  // to be put back.
  if (shaderMode_ == render::kTexturedShaderGiven)
    base::IgnoreResult(graphics_.SetTexturedShader(shader_), "the shader was in use before");
  graphics_.SetTint(tint_);
  graphics_.SetColor(colour_);
  graphics_.SetTransform(transform_);
  graphics_.SetFont(font_);
  // When nothing changed the blend mode, it is left alone rather than recorded again.
  if (graphics_.GetState().blendMode != blendMode_)
    base::IgnoreResult(graphics_.SetBlendMode(blendMode_), "a blend mode is only recorded");
}

}  // namespace layer
