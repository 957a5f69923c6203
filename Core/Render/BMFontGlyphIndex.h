#pragma once

#include <array>
#include <memory>

#include "Core/Render/BMFontGlyph.h"

namespace render {

// A font's glyphs by character in two steps of 256: searching the glyph map
// for every character was most of what laying a text out cost. Blocks
// without a glyph take no room.
class BMFontGlyphIndex {
 public:
  // Points into the map, which must not change while the index is used.
  void Build(const BMFontGlyphMap& glyphs);
  void Clear();

  const BMFontGlyph* Find(char16_t character) const {
    const Block* block = blocks_[character >> 8].get();
    return block ? (*block)[character & 0xFF] : nullptr;
  }

 private:
  using Block = std::array<const BMFontGlyph*, 256>;
  std::array<std::unique_ptr<Block>, 256> blocks_;
};

}  // namespace render
