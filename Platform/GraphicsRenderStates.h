#pragma once

#include "Platform/GraphicsStates.h"

namespace platform {

// Blending, culling, scissor and depth as Direct3D 9 render states, each
// applied to GL as it is set.
class GraphicsRenderStates {
 public:
  // Direct3D 9's defaults, with the scissor rect covering the target.
  void Reset(const PixelRect& target);
  // The target's row order, which outlasts resets: 0 for one that holds the
  // top row first, else the height of one whose rows go bottom up (the
  // window), where rects and windings reach GL mirrored.
  void SetBottomUpRows(int height);

  void SetAlphaBlendEnable(bool enable);
  void SetBlendFactors(BlendFactor source, BlendFactor destination);
  // Off, alpha blends with the colour factors.
  void SetSeparateAlphaBlendEnable(bool enable);
  void SetAlphaBlendFactors(BlendFactor source, BlendFactor destination);
  void SetCullMode(CullMode mode);
  void SetScissorEnable(bool enable);
  void SetScissorRect(const PixelRect& rect);
  void SetDepthEnable(bool enable);
  void SetDepthWrite(bool enable);

  bool IsScissorEnabled() const { return scissorEnabled_; }
  bool IsBlendEnabled() const { return blendEnabled_; }
  const PixelRect& GetScissorRect() const { return scissorRect_; }

  // Puts back what a clear or a present changed behind the states' back.
  void ApplyScissor() const;
  void ApplyDepth() const;
  // GL's scissor box over rect, a rect of the target.
  void ApplyScissorBox(const PixelRect& rect) const;

 private:
  void ApplyBlend() const;
  void ApplyCull() const;
  void ApplyFrontFace() const;

  bool blendEnabled_ = false;
  BlendFactor source_ = BlendFactor::kOne;
  BlendFactor destination_ = BlendFactor::kZero;
  bool separateAlpha_ = false;
  BlendFactor alphaSource_ = BlendFactor::kOne;
  BlendFactor alphaDestination_ = BlendFactor::kZero;
  CullMode cull_ = CullMode::kCounterClockwise;
  bool scissorEnabled_ = false;
  PixelRect scissorRect_;
  bool depthEnabled_ = true;
  bool depthWrite_ = true;
  int bottomUpRows_ = 0;
};

}  // namespace platform
