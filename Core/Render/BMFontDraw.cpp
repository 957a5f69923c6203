#include <algorithm>

#include "Core/Render/BMFont.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/DrawParamQuad.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/PrimitiveType.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Vertices.h"

namespace render {

namespace {

using VertexRange = Graphics::QuadVertexCache::Range;
using IndexRange = Graphics::QuadIndexCache::Range;

// The quads of one run are drawn with 16-bit indices.
constexpr std::uint32_t kMaxRunGlyphs = 0x10000 / 4;

// Consecutive quads of a text on one page, and where they lie in the
// Render's caches.
struct PageRun {
  std::uint32_t page = 0;
  std::uint32_t count = 0;
  SVertex2D* vertices = nullptr;
  VertexRange vertexRange;
  std::uint16_t* indices = nullptr;
  IndexRange indexRange;
};

// A font of one page needs more than one run only for its longest texts.
constexpr std::size_t kPageRunsInPlace = 32;

}  // namespace

// A text's glyph quads: counted and reserved page run by page run before any
// is placed, filled as the glyphs are placed, and drawn at the end, when the
// text's size, which anchors them, is known.
class BMFont::Batch {
 public:
  // A place among the quads, to go back to.
  struct Mark {
    std::size_t run = 0;
    std::uint32_t used = 0;
  };

  Batch(BMFont& font, Graphics& g, DrawTextParam* param, const TextFormat& format, const TextGlyphs& glyphs)
      : font_(font),
        g_(g),
        param_(param),
        format_(format),
        glyphs_(glyphs),
        pen_(format),
        diffuse_(g.GetPackedColor()),
        specular_(g.GetTintSpecular()) {}

  // Counts the quads of the characters from first to end; they continue the
  // runs counted before.
  void Count(const base::WString& text, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const char16_t c = text[i];
      if (c == format_.lineBreak) continue;
      const BMFontGlyph* glyph = glyphs_.Find(c);
      if (!glyph || !font_.HasQuad(c, *glyph)) continue;
      if (counted_.count > 0 && (glyph->page != counted_.page || counted_.count == kMaxRunGlyphs)) {
        runs_.PushBack(counted_);
        counted_.count = 0;
      }
      counted_.page = glyph->page;
      ++counted_.count;
    }
  }

  // Takes the vertices and indices of every run counted.
  QLResultEnum Reserve() {
    if (counted_.count > 0) runs_.PushBack(counted_);
    if (runs_.Empty()) return QL_OK;
    Graphics::QuadVertexCache* vertexCache = g_.GetQuadVertexCache();
    Graphics::QuadIndexCache* indexCache = g_.GetQuadIndexCache();
    if (!vertexCache || !indexCache) return QL_FAIL;
    for (std::size_t r = 0; r < runs_.Size(); ++r) {
      PageRun& run = runs_[r];
      if (const QLResultEnum result = vertexCache->Allocate(4 * run.count, &run.vertices, &run.vertexRange);
          result != QL_OK) {
        return result;
      }
      if (const QLResultEnum result = CheckIndexRange16(run.vertexRange.first, 4 * run.count); result != QL_OK) {
        return result;
      }
      if (const QLResultEnum result = indexCache->Allocate(6 * run.count, &run.indices, &run.indexRange);
          result != QL_OK) {
        return result;
      }
    }
    StartRun(0);
    return QL_OK;
  }

  // Moves the pen to the start of a line.
  void StartLine(const TextLinePlacement& placement, float penY) { pen_.StartLine(placement, penY); }

  void PassSpace(const BMFontGlyph& glyph) { pen_.PassSpace(glyph); }

  // Gives a character its quad, when it has one, and moves the pen past it.
  // False when every quad reserved is already used.
  bool PlaceCharacter(char16_t character, const BMFontGlyph& glyph, float kerning) {
    const auto [x, y] = pen_.Place(glyph, kerning);
    // A glyph on a page that did not load keeps its room but gets no quad,
    // as the count left it out.
    if (!font_.HasQuad(character, glyph)) return true;
    if (used_ == runs_[run_].count) {
      if (run_ + 1 >= runs_.Size()) return false;
      StartRun(run_ + 1);
    }
    Add(glyph, x, y);
    return true;
  }

  Mark GetMark() const { return {run_, used_}; }

  // Leaves the quads placed since the mark without area, so that they show
  // nothing and the quads drawn are still the quads reserved.
  void Collapse(const Mark& mark) {
    for (std::size_t r = mark.run; r <= run_ && r < runs_.Size(); ++r) {
      const std::uint32_t end = r == run_ ? used_ : runs_[r].count;
      for (std::uint32_t quad = r == mark.run ? mark.used : 0; quad < end; ++quad) {
        SVertex2D* corners = runs_[r].vertices + 4 * quad;
        for (int corner = 1; corner < 4; ++corner) {
          corners[corner].x = corners[0].x;
          corners[corner].y = corners[0].y;
        }
      }
    }
  }

  QLResultEnum Flush() {
    if (runs_.Empty()) return QL_OK;
    ShaderTextured* shader = g_.GetTexturedShader();
    if (!shader) return QL_FAIL;
    font_.friend_.SetShader(shader->GetImplementation());
    if (const QLResultEnum result = font_.friend_.SetProjection(*shader); result != QL_OK) return result;
    for (std::size_t r = 0; r <= run_; ++r) {
      const std::uint32_t used = r == run_ ? used_ : runs_[r].count;
      if (used == 0) continue;
      if (const QLResultEnum result = FlushRun(runs_[r], used, *shader); result != QL_OK) return result;
    }
    return QL_OK;
  }

 private:
  void StartRun(std::size_t run) {
    run_ = run;
    used_ = 0;
    const Image& page = *font_.pages_[runs_[run].page];
    pageWidth_ = static_cast<float>(page.GetWidth()) * font_.appScale_;
    pageHeight_ = static_cast<float>(page.GetHeight()) * font_.appScale_;
    vertices_ = runs_[run].vertices;
    indices_ = runs_[run].indices;
    base_ = runs_[run].vertexRange.first;
  }

  void Add(const BMFontGlyph& glyph, float x, float y) {
    const float x1 = x + glyph.width / font_.fontScale_;
    const float y1 = y + glyph.height / font_.fontScale_;
    const float u0 = glyph.x / pageWidth_;
    const float v0 = glyph.y / pageHeight_;
    const float u1 = (glyph.x + glyph.width) / pageWidth_;
    const float v1 = (glyph.y + glyph.height) / pageHeight_;
    FillQuad({x, y, x1, y1}, {u0, v0, u1, v1}, diffuse_, specular_, base_ + 4 * used_, vertices_ + 4 * used_,
             indices_ + 6 * used_);
    ++used_;
  }

  QLResultEnum FlushRun(const PageRun& run, std::uint32_t used, ShaderTextured& shader) {
    Image* page = font_.pages_[run.page].get();
    const VertexFormat& format = SVertex2D::Format();
    const std::uint32_t vertexCount = 4 * used;
    const GraphicsFriend& graphics = font_.friend_;
    QLResultEnum result = page->MapTexCoords(run.vertices, vertexCount, 0, format);
    if (result == QL_OK) {
      result = param_ ? param_->PositionVertices(run.vertices, format, vertexCount)
                      : graphics.ApplyTransform(run.vertices, format, vertexCount);
    }
    const bool texelExact = result == QL_OK && MapsTexelsOntoPixels(run.vertices, used, g_.GetState().target, *page);
    if (result == QL_OK) result = graphics.ApplyHalfPixelOffset(run.vertices, format, vertexCount);
    if (result == QL_OK) result = shader.SetImage(page);
    if (result != QL_OK) return result;
    font_.friend_.SetVertexBuffer(run.vertexRange.buffer->GetImpl());
    font_.friend_.SetIndexBuffer(run.indexRange.buffer->GetImpl());
    if (const QLResultEnum applied = graphics.ApplyState(); applied != QL_OK) return applied;
    return g_.GetRender().DrawIndexedPrimitive(kTriangleList, run.indexRange.first, 2 * used, run.vertexRange.first,
                                               vertexCount, texelExact);
  }

  BMFont& font_;
  Graphics& g_;
  DrawTextParam* param_;
  const TextFormat& format_;
  const TextGlyphs& glyphs_;
  GlyphPen pen_;
  const std::uint32_t diffuse_;
  const std::uint32_t specular_;
  TextLayoutList<PageRun, kPageRunsInPlace> runs_;
  PageRun counted_;
  // The run being filled, and what of it is filled.
  std::size_t run_ = 0;
  std::uint32_t used_ = 0;
  SVertex2D* vertices_ = nullptr;
  std::uint16_t* indices_ = nullptr;
  std::uint32_t base_ = 0;
  float pageWidth_ = 1.0f;
  float pageHeight_ = 1.0f;
};

QLResultEnum BMFont::DrawText(Graphics* g, DrawTextParam* param, const base::WString& text, const TextFormat& format,
                              float outSize[2]) {
  if (!g && !outSize) return QL_OK;
  const TextGlyphs glyphs{glyphs_, FallbackGlyph(format), &index_};
  // Only wrapping, or a line of several aligned against the widest, needs
  // every line's width before the first glyph is placed.
  const bool linesStartAlike =
      format.boxWidth <= 0.0f && ((format.alignment != kAlignRight && format.alignment != kAlignCenter) ||
                                  text.find(format.lineBreak) == base::WString::npos);
  if (!g || !linesStartAlike) return DrawLaidOut(g, param, text, format, glyphs, outSize);
  friend_.Attach(g);
  const QLResultEnum result = DrawWhileLayingOut(*g, param, text, format, glyphs, outSize);
  // The Graphics lives for one pass only; the font keeps no pointer to it.
  friend_.Attach(nullptr);
  return result;
}

void BMFont::StoreSize(float width, std::size_t lineCount, const TextFormat& format, float outSize[2]) const {
  if (!outSize) return;
  outSize[0] = width;
  outSize[1] =
      lineCount <= 1 ? size_ : (GetLineAdvance() + format.lineSpacing) * static_cast<float>(lineCount - 1) + size_;
}

QLResultEnum BMFont::DrawWhileLayingOut(Graphics& g, DrawTextParam* param, const base::WString& text,
                                        const TextFormat& format, const TextGlyphs& glyphs, float outSize[2]) {
  Batch batch(*this, g, param, format, glyphs);
  batch.Count(text, 0, text.size());
  if (const QLResultEnum result = batch.Reserve(); result != QL_OK) return result;
  // Every line is a paragraph's, and starts as the first does: as a line
  // that its text's width leaves no room beside.
  TextLine first;
  first.xOffset = format.firstLineIndent;
  const TextLinePlacement placement = PlaceLine(first, 0.0f, format);
  TextLines lines;
  TextLineBreaker breaker(text, format, &lines);
  float penY = penOriginY_;
  batch.StartLine(placement, penY);
  Batch::Mark paragraph = batch.GetMark();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == format.lineBreak) {
      breaker.Break(i);
      penY += GetLineAdvance() + format.lineSpacing;
      batch.StartLine(placement, penY);
      paragraph = batch.GetMark();
      continue;
    }
    const BMFontGlyph* glyph = glyphs.Find(c);
    if (!glyph) continue;
    if (IsTextSpace(c)) {
      breaker.AddSpace(i, *glyph);
      batch.PassSpace(*glyph);
      continue;
    }
    const float kerning = KerningAt(text, i, *glyph);
    breaker.AddCharacter(i, *glyph, kerning);
    if (!batch.PlaceCharacter(c, *glyph, kerning)) return QL_FAIL;
  }
  if (!breaker.Finish()) batch.Collapse(paragraph);
  float width = 0.0f;
  for (std::size_t l = 0; l < lines.Size(); ++l) width = std::max(width, lines[l].width);
  StoreSize(width, lines.Size(), format, outSize);
  return batch.Flush();
}

QLResultEnum BMFont::DrawLaidOut(Graphics* g, DrawTextParam* param, const base::WString& text, const TextFormat& format,
                                 const TextGlyphs& glyphs, float outSize[2]) {
  TextLines lines;
  LayoutLines(text, format, glyphs, &lines);
  float width = 0.0f;
  for (std::size_t l = 0; l < lines.Size(); ++l) width = std::max(width, lines[l].width);
  if (!format.alignToMeasuredWidth && format.boxWidth > 0.0f) width = format.boxWidth;
  StoreSize(width, lines.Size(), format, outSize);
  if (!g && param && param->outGlyphBoxes) return StoreGlyphBoxes(*param, text, format, glyphs, lines, width);
  if (!g || lines.Empty()) return QL_OK;

  friend_.Attach(g);
  Batch batch(*this, *g, param, format, glyphs);
  for (std::size_t l = 0; l < lines.Size(); ++l) batch.Count(text, lines[l].first, lines[l].first + lines[l].count);
  QLResultEnum result = batch.Reserve();
  float penY = penOriginY_;
  for (std::size_t l = 0; l < lines.Size() && result == QL_OK; ++l) {
    const TextLine& line = lines[l];
    batch.StartLine(PlaceLine(line, width, format), penY);
    for (std::uint32_t i = line.first; i < line.first + line.count; ++i) {
      const char16_t c = text[i];
      const BMFontGlyph* glyph = glyphs.Find(c);
      if (!glyph) continue;
      if (IsTextSpace(c)) {
        batch.PassSpace(*glyph);
      } else if (!batch.PlaceCharacter(c, *glyph, KerningAt(text, i, *glyph))) {
        result = QL_FAIL;
        break;
      }
    }
    penY += GetLineAdvance() + format.lineSpacing;
  }
  if (result == QL_OK) result = batch.Flush();
  // The Graphics lives for one pass only; the font keeps no pointer to it.
  friend_.Attach(nullptr);
  return result;
}

QLResultEnum BMFont::StoreGlyphBoxes(DrawTextParam& param, const base::WString& text, const TextFormat& format,
                                     const TextGlyphs& glyphs, const TextLines& lines, float width) const {
  param.outGlyphBoxes->clear();
  GlyphPen pen(format);
  float penY = penOriginY_;
  for (std::size_t l = 0; l < lines.Size(); ++l) {
    const TextLine& line = lines[l];
    pen.StartLine(PlaceLine(line, width, format), penY);
    for (std::uint32_t i = line.first; i < line.first + line.count; ++i) {
      const char16_t c = text[i];
      const BMFontGlyph* glyph = glyphs.Find(c);
      if (!glyph) continue;
      if (IsTextSpace(c)) {
        pen.PassSpace(*glyph);
        continue;
      }
      const auto [x, y] = pen.Place(*glyph, KerningAt(text, i, *glyph));
      if (!HasQuad(c, *glyph)) continue;
      math::Rect placed;
      if (const QLResultEnum result =
              param.PlaceBox({x, y, glyph->width / fontScale_, glyph->height / fontScale_}, &placed);
          result != QL_OK) {
        return result;
      }
      param.outGlyphBoxes->push_back(placed);
    }
    penY += GetLineAdvance() + format.lineSpacing;
  }
  return QL_OK;
}

}  // namespace render
