/*
 * Fills the two-level index from the glyph map: each character's high byte picks a block, made on
 * first use, and its low byte a slot.
 */
#include "Core/Render/BMFontGlyphIndex.h"

namespace render {

void BMFontGlyphIndex::Build(const BMFontGlyphMap& glyphs) {
  Clear();
  for (const auto& [character, glyph] : glyphs) {
    std::unique_ptr<Block>& block = blocks_[character >> 8];
    if (!block) block = std::make_unique<Block>(Block{});
    (*block)[character & 0xFF] = &glyph;
  }
}

void BMFontGlyphIndex::Clear() {
  for (std::unique_ptr<Block>& block : blocks_) block.reset();
}

}  // namespace render
