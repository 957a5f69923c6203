/*
 * Measures and draws the runs of a rich-text line. A text run gets its width from the font's
 * measuring parameter, and an image run from the image's width. Each run reports its drawn boxes
 * from a given left edge and middle line, so the owning string can lay the runs end to end.
 */
#include "Game/Map/AttributedChunk.h"

#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

void AttributedChunk::draw(render::Graphics*, const math::Transform2D&) {}

AttributedStringChunk::AttributedStringChunk(const base::WString& text, render::Font* font) : text_(text), font_(font) {
  // Without a font or text, the width stays 0, so the run adds nothing to the line's width.
  if (!font || text_.empty()) return;
  // The measure happens when the parameter goes, at the end of this block.
  auto measure = font->CreateTextParam(text_);
  measure->outWidth = &width_;
}

void AttributedStringChunk::draw(render::Graphics* graphics, const math::Transform2D& transform) {
  if (!graphics || !graphics->GetFont() || text_.empty()) return;
  auto draw = graphics->DrawText(text_);
  draw->anchorX = render::kAnchorLeft;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(transform);
}

void AttributedStringChunk::addDrawnBoxes(float left, std::vector<math::Rect>& boxes) const {
  if (!font_ || text_.empty()) return;
  // The glyph boxes are collected here and appended only after the block closes, because the
  // measure fills them when the parameter goes.
  std::vector<math::Rect> glyphs;
  {
    // Measured as it is drawn, when the parameter goes at the end of this
    // block.
    auto measure = font_->CreateTextParam(text_);
    measure->anchorX = render::kAnchorLeft;
    measure->anchorY = render::kAnchorMiddle;
    measure->outGlyphBoxes = &glyphs;
    // The left offset moves the measured glyphs to the run's place in the line, so their boxes
    // come out in line coordinates.
    measure.Translate2D(left, 0.0f);
  }
  boxes.insert(boxes.end(), glyphs.begin(), glyphs.end());
}

AttributedImageChunk::AttributedImageChunk(render::Image* image) : image_(image) {
  if (image_) width_ = static_cast<float>(image_->GetWidth());
}

void AttributedImageChunk::draw(render::Graphics* graphics, const math::Transform2D& transform) {
  if (!graphics || !image_) return;
  auto draw = graphics->DrawImage(image_);
  draw->anchorX = render::kAnchorLeft;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(transform);
}

void AttributedImageChunk::addDrawnBoxes(float left, std::vector<math::Rect>& boxes) const {
  if (!image_) return;
  const auto height = static_cast<float>(image_->GetHeight());
  // The box reaches half the image's height above the middle line: a 40-high image at left 10
  // gives {10, −20, width, 40}.
  boxes.push_back({left, -0.5f * height, width_, height});
}
