/*
 * Splits the text into runs at characters mapped to images, then lays those runs left to right,
 * starting at minus half their total width, so the line is centred. split must run after the text,
 * font and images are set, because width, drawnBoxes and draw read only the chunks.
 */
#include "Game/Map/AttributedString.h"

#include "Core/Base/OwnedPointers.h"
#include "Core/Render/Graphics.h"

AttributedString::~AttributedString() { DeleteAllPointers(chunks_); }

void AttributedString::split() {
  DeleteAllPointers(chunks_);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const auto image = images_.find(text_[i]);
    if (image == images_.end()) continue;
    // For "12$" with '$' mapped, this gives "12", then the image, then an empty trailing text
    // chunk.
    if (i > runStart) chunks_.push_back(new AttributedStringChunk(text_.substr(runStart, i - runStart), font_.Get()));
    chunks_.push_back(new AttributedImageChunk(image->second));
    runStart = i + 1;
  }
  chunks_.push_back(new AttributedStringChunk(text_.substr(runStart), font_.Get()));
}

float AttributedString::width() const {
  float total = 0.0f;
  for (const AttributedChunk* chunk : chunks_) total += chunk->width();
  return total;
}

std::vector<math::Rect> AttributedString::drawnBoxes() const {
  std::vector<math::Rect> boxes;
  float offset = -width() * 0.5f;
  for (const AttributedChunk* chunk : chunks_) {
    chunk->addDrawnBoxes(offset, boxes);
    offset += chunk->width();
  }
  return boxes;
}

float AttributedString::height() const { return font_ ? font_->GetSize() : 0.0f; }

void AttributedString::draw(render::Graphics* graphics, const math::Transform2D& transform) const {
  if (!graphics) return;
  // The offsets are added after the transform, in screen units, so they
  // carry its scale.
  const float scale = transform.GetScale().x;
  // With chunk widths 30 and 20, the total is 50, so the chunks start at −25 and 5.
  float offset = -width() * 0.5f;
  // The text chunks draw in the current font, so this one is set before any of them.
  if (font_) graphics->SetFont(font_.Get());
  for (AttributedChunk* chunk : chunks_) {
    math::Transform2D placed = transform;
    // At transform scale 2, an offset of −25 becomes −50 in screen units.
    placed.Translate(offset * scale, 0.0f);
    chunk->draw(graphics, placed);
    offset += chunk->width();
  }
}
