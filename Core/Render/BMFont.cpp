/*
 * Loads a font description from its name plus ".fnt" and manages the page images. LoadXml supplies
 * the glyphs and index, the pages can be filled ahead, filled at once or checked for pending
 * pixels, and unloading drops only the pages.
 */
#include "Core/Render/BMFont.h"

#include <algorithm>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceManager.h"

namespace render {

BMFont::BMFont() = default;
BMFont::~BMFont() = default;

QLResultEnum BMFont::Release() { return resource::ResourceManager::Instance()->Release(this); }

QLResultEnum BMFont::DoLoad() {
  const base::WString path = GetName() + u".fnt";
  int index = 0;
  const std::unique_ptr<file::FileInfo> entry(file::FileManager::Instance()->Open(path, nullptr, 0, &index));
  const std::unique_ptr<base::Stream> stream(entry ? entry->OpenStream() : nullptr);
  // A missing file and a file that gives no stream both end in the same log and failure.
  if (!stream) {
    QL_LOG(u"Font '%s' not found\n").AddArg(path);
    return QL_FAIL;
  }
  const QLResultEnum result = LoadXml(*stream);
  // A font that failed keeps nothing of what it read before the failure.
  if (result != QL_OK) {
    base::IgnoreResult(DoUnload(), "what it holds goes all the same");
    index_.Clear();
    glyphs_.clear();
  }
  return result;
}

void BMFont::FillPages() {
  // Null pages and pages without a texture are skipped.
  for (const std::unique_ptr<Image>& page : pages_)
    if (TextureDX9* texture = page ? page->GetTexture() : nullptr) texture->FillAhead(0);
}

bool BMFont::ReadPagesWhole() {
  // all_of stops at the first page that is null or fails, leaving later pages unfilled; a font
  // with no pages gives true.
  return std::all_of(pages_.begin(), pages_.end(),
                     [](const std::unique_ptr<Image>& page) { return page && page->FillNow(); });
}

bool BMFont::PagesWaitForPixels() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const std::unique_ptr<Image>& page) {
    return page && page->GetTexture() && page->GetTexture()->WaitsForPixels();
  });
}

QLResultEnum BMFont::DoUnload() {
  pages_.clear();
  return QL_OK;
}

const BMFontGlyph* BMFont::FallbackGlyph(const TextFormat& format) const {
  // A fallback of '\0' means none; otherwise the result is null when the index lacks that
  // character.
  return format.fallback == u'\0' ? nullptr : index_.Find(format.fallback);
}

}  // namespace render
