/*
 * Loads a BMFont XML description into a BMFont. LoadXml resets the font's scales, glyphs, pages
 * and index, reads the whole stream under a size cap and parses it with tinyxml2. It then hands
 * the document to XmlReader, which reads info, common, pages, chars and kernings in that order.
 * The order matters: common sizes the page list that page ids are checked against, and kernings
 * attach to glyphs that chars has already read. Every attribute goes through a typed reader that
 * logs what is missing or malformed, and the first failure stops the read. The glyph index is
 * rebuilt from whatever glyphs were read, whether the read succeeded or not.
 */
#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <string_view>

#include "Core/App/Application.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextTokenizer.h"
#include "Core/Base/Utf.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace render {

namespace {

// A font description is a few hundred kilobytes at most; anything far larger
// is not one, and is refused before it is read into memory.
constexpr std::uint32_t kMaxFileSize = 16u << 20;
// Far more pages than any font needs, and few enough that a damaged count
// cannot make the page list huge.
constexpr std::uint32_t kMaxPages = 256;
// The largest code a char16_t holds. Char ids above it are skipped, and so are kerning pairs that
// name them.
constexpr std::uint32_t kMaxCharacter = 0xFFFF;

// The channel values of a page: the glyph itself, or a constant one.
constexpr std::uint32_t kChannelGlyph = 0;
constexpr std::uint32_t kChannelOne = 4;

}  // namespace

// Reads the description into the font, stopping at the first thing that is
// missing or malformed and naming it in the log.
class BMFont::XmlReader {
 public:
  explicit XmlReader(BMFont& font) : font_(font) {}

  // Returns the result of the first step that is not QL_OK. A missing kernings element is the only
  // absent part that is accepted.
  QLResultEnum Read(const tinyxml2::XMLDocument& document) {
    const tinyxml2::XMLElement* root = document.FirstChildElement("font");
    if (!root) return Fail(u"no 'font' element");
    if (const QLResultEnum result = ReadInfo(root->FirstChildElement("info")); result != QL_OK) return result;
    if (const QLResultEnum result = ReadCommon(root->FirstChildElement("common")); result != QL_OK) return result;
    if (const QLResultEnum result = ReadPages(root->FirstChildElement("pages")); result != QL_OK) return result;
    if (const QLResultEnum result = ReadChars(root->FirstChildElement("chars")); result != QL_OK) return result;
    return ReadKernings(root->FirstChildElement("kernings"));
  }

 private:
  QLResultEnum ReadInfo(const tinyxml2::XMLElement* info) {
    if (!info) return Fail(u"no 'info' element");
    float size = 0.0f;
    bool unicode = false;
    std::string padding;
    std::string spacing;
    // Each reader logs its own failure and returns false, so a failed chain needs no message here.
    // The && chain stops at the first failure and leaves the later fields unread.
    const bool read = Text(info, "face", &font_.face_) && Real(info, "size", &size) &&
                      Bool(info, "bold", &font_.bold_) && Bool(info, "italic", &font_.italic_) &&
                      // Some writers misspell the attribute; either spelling is taken.
                      (info->Attribute("charset") ? Text(info, "charset", &font_.charset_)
                                                  : Text(info, "chasrset", &font_.charset_)) &&
                      Bool(info, "unicode", &unicode) && Real(info, "stretchH", &font_.stretchHeight_) &&
                      Bool(info, "smooth", &font_.smooth_) && Unsigned(info, "aa", &font_.antiAliasing_) &&
                      Text(info, "padding", &padding) && Text(info, "spacing", &spacing) &&
                      Unsigned(info, "outline", &font_.outline_);
    if (!read) return QL_FAIL;
    if (!unicode) return Fail(u"not a Unicode font");
    // SplitInts needs exactly as many comma-separated tokens as padding_ has slots, or the font is
    // refused.
    if (!SplitInts(padding, &font_.padding_)) return Fail(u"'padding' is not four integers");
    if (!SplitFloats(spacing, &font_.spacing_)) return Fail(u"'spacing' is not two numbers");
    // BMFont writes the size negative when it matched the characters' height
    // rather than the cell's; lines are still that far apart.
    font_.size_ = std::fabs(size) * font_.appScale_;
    return QL_OK;
  }

  QLResultEnum ReadCommon(const tinyxml2::XMLElement* common) {
    if (!common) return Fail(u"no 'common' element");
    float lineHeight = 0.0f;
    float base = 0.0f;
    std::uint32_t pages = 0;
    std::uint32_t packed = 0;
    std::uint32_t alpha = 0;
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    const bool read = Real(common, "lineHeight", &lineHeight) && Real(common, "base", &base) &&
                      Real(common, "scaleW", &font_.pageWidth_) && Real(common, "scaleH", &font_.pageHeight_) &&
                      Unsigned(common, "pages", &pages) && Unsigned(common, "packed", &packed) &&
                      Unsigned(common, "alphaChnl", &alpha) && Unsigned(common, "redChnl", &red) &&
                      Unsigned(common, "greenChnl", &green) && Unsigned(common, "blueChnl", &blue);
    if (!read) return QL_FAIL;
    // Only one layout is accepted: unpacked pages with the glyph in alpha and red, green and blue
    // at the constant channel value, matching the alpha-only images that ReadPages makes.
    if (packed != 0 || alpha != kChannelGlyph || red != kChannelOne || green != kChannelOne || blue != kChannelOne) {
      return Fail(u"pages must hold the glyphs in alpha, with white colour");
    }
    // Checked before the resize, so a damaged count such as 4000000000 is refused instead of
    // allocating a huge page list.
    if (pages > kMaxPages) return Fail(u"too many pages");
    font_.lineHeight_ = lineHeight * font_.appScale_;
    font_.base_ = base * font_.appScale_;
    // ReadPages fills these slots by id; a slot that no page element names stays as the resize
    // left it.
    font_.pages_.resize(pages);
    return QL_OK;
  }

  QLResultEnum ReadPages(const tinyxml2::XMLElement* pages) {
    if (!pages) return Fail(u"no 'pages' element");
    for (const tinyxml2::XMLElement* page = pages->FirstChildElement("page"); page;
         page = page->NextSiblingElement("page")) {
      std::uint32_t id = 0;
      std::string file;
      if (!Unsigned(page, "id", &id) || !Text(page, "file", &file)) return QL_FAIL;
      // Ids index the list sized by common: with pages="2", ids 0 and 1 are taken and id 2 fails.
      if (id >= font_.pages_.size()) return Fail(u"a page id beyond the page count");
      if (!font_.render_) return Fail(u"no Render to make the pages with");
      // Page images are looked up beside the description, in its folder joined with the file name
      // given.
      const base::WString path = file::GetFolder(font_.GetName()) + base::WideFromUtf8Lenient(file);
      if (const QLResultEnum result =
              font_.render_->CreateImageFilledWhenDrawn(path, &font_.pages_[id], ImagePixels::kOnlyAlpha);
          result != QL_OK) {
        QL_LOG(u"Font '%s': page '%s' cannot be loaded\n").AddArg(font_.GetName()).AddArg(path);
        return result;
      }
    }
    return QL_OK;
  }

  QLResultEnum ReadChars(const tinyxml2::XMLElement* chars) {
    if (!chars) return Fail(u"no 'chars' element");
    // Both scales combined: for example, fontScale 0.5 and appScale 2 leave atlas coordinates
    // unchanged.
    const float scale = font_.fontScale_ * font_.appScale_;
    for (const tinyxml2::XMLElement* element = chars->FirstChildElement("char"); element;
         element = element->NextSiblingElement("char")) {
      std::uint32_t id = 0;
      BMFontGlyph glyph;
      const bool read = Unsigned(element, "id", &id) && Real(element, "x", &glyph.x) && Real(element, "y", &glyph.y) &&
                        Real(element, "width", &glyph.width) && Real(element, "height", &glyph.height) &&
                        Real(element, "xoffset", &glyph.xOffset) && Real(element, "yoffset", &glyph.yOffset) &&
                        Real(element, "xadvance", &glyph.xAdvance) && Unsigned(element, "page", &glyph.page) &&
                        Unsigned(element, "chnl", &glyph.channel);
      // One char element with a missing or malformed attribute ends the whole read, not just that
      // glyph.
      if (!read) return QL_FAIL;
      // Characters beyond 16 bits cannot be named in a 16-bit text; folding
      // them onto a 16-bit code would replace another character's glyph.
      if (id > kMaxCharacter) continue;
      // Position and size in the page image get both scales, while offset and advance, which place
      // the glyph in the text, get only the application scale.
      glyph.x *= scale;
      glyph.y *= scale;
      glyph.width *= scale;
      glyph.height *= scale;
      glyph.xOffset *= font_.appScale_;
      glyph.yOffset *= font_.appScale_;
      glyph.xAdvance *= font_.appScale_;
      // A duplicate id overwrites the glyph read earlier under that id.
      font_.glyphs_[static_cast<char16_t>(id)] = std::move(glyph);
    }
    return QL_OK;
  }

  QLResultEnum ReadKernings(const tinyxml2::XMLElement* kernings) {
    // Kerning is optional: without the element the font loads with no pairs.
    if (!kernings) return QL_OK;
    for (const tinyxml2::XMLElement* element = kernings->FirstChildElement("kerning"); element;
         element = element->NextSiblingElement("kerning")) {
      std::uint32_t first = 0;
      std::uint32_t second = 0;
      float amount = 0.0f;
      if (!Unsigned(element, "first", &first) || !Unsigned(element, "second", &second) ||
          !Real(element, "amount", &amount)) {
        return QL_FAIL;
      }
      // A pair with a character that had no room in 16 bits went with it.
      if (first > kMaxCharacter || second > kMaxCharacter) continue;
      // The amount is stored on the second character's glyph and keyed by the first character.
      const auto glyph = font_.glyphs_.find(static_cast<char16_t>(second));
      // Read's order of steps guarantees that every glyph has been read before any kerning is
      // looked up.
      if (glyph == font_.glyphs_.end()) return Fail(u"a kerning pair for a character without glyph");
      glyph->second.kernings[static_cast<char16_t>(first)] = amount * font_.appScale_;
    }
    return QL_OK;
  }

  bool Text(const tinyxml2::XMLElement* element, const char* name, std::string* out) {
    const char* value = element->Attribute(name);
    if (!value) return Missing(element, name);
    *out = value;
    return true;
  }

  // A value that parses but is infinite or NaN counts as malformed, not as missing.
  bool Real(const tinyxml2::XMLElement* element, const char* name, float* out) {
    const tinyxml2::XMLError error = element->QueryFloatAttribute(name, out);
    if (error == tinyxml2::XML_SUCCESS && std::isfinite(*out)) return true;
    return error == tinyxml2::XML_NO_ATTRIBUTE ? Missing(element, name) : Malformed(element, name);
  }

  bool Unsigned(const tinyxml2::XMLElement* element, const char* name, std::uint32_t* out) {
    const char* value = element->Attribute(name);
    if (!value) return Missing(element, name);
    // Only plain digits: the XML parser would take "-1" for a huge count.
    const std::string_view text(value);
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Rejects an empty value, trailing text such as "12px", and numbers above 4294967295, which
    // from_chars reports as out of range.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return Malformed(element, name);
    *out = parsed;
    return true;
  }

  bool Bool(const tinyxml2::XMLElement* element, const char* name, bool* out) {
    const tinyxml2::XMLError error = element->QueryBoolAttribute(name, out);
    if (error == tinyxml2::XML_SUCCESS) return true;
    return error == tinyxml2::XML_NO_ATTRIBUTE ? Missing(element, name) : Malformed(element, name);
  }

  // Counts the tokens first, so a wrong count returns false and leaves *out unchanged.
  template <std::size_t N>
  static bool SplitInts(const std::string& text, std::array<int, N>* out) {
    TextTokenizer tokens(text, ',', false);
    if (tokens.CountTokens() != static_cast<int>(N)) return false;
    for (int& value : *out) tokens.NextInt(value);
    return true;
  }

  template <std::size_t N>
  static bool SplitFloats(const std::string& text, std::array<float, N>* out) {
    TextTokenizer tokens(text, ',', false);
    if (tokens.CountTokens() != static_cast<int>(N)) return false;
    for (float& value : *out) tokens.NextFloat(value);
    return true;
  }

  // Always returns false, so a reader can return it directly from its failure branch.
  bool Missing(const tinyxml2::XMLElement* element, const char* name) {
    QL_LOG(u"Font '%s': '%s' has no '%s'\n")
        .AddArg(font_.GetName())
        .AddArg(base::WideFromUtf8Lenient(element->Name()))
        .AddArg(base::WideFromUtf8Lenient(name));
    return false;
  }

  // Always returns false, like Missing; the log names the attribute before its element.
  bool Malformed(const tinyxml2::XMLElement* element, const char* name) {
    QL_LOG(u"Font '%s': '%s' of '%s' is malformed\n")
        .AddArg(font_.GetName())
        .AddArg(base::WideFromUtf8Lenient(name))
        .AddArg(base::WideFromUtf8Lenient(element->Name()));
    return false;
  }

  // Logs the reason under the font's name and returns QL_FAIL, the form the Read steps return.
  QLResultEnum Fail(const base::WString& what) {
    QL_LOG(u"Font '%s': %s\n").AddArg(font_.GetName()).AddArg(what);
    return QL_FAIL;
  }

  BMFont& font_;
};

QLResultEnum BMFont::LoadXml(base::Stream& stream) {
  // The scales are taken afresh on each load; without an Application, the application scale is 1.
  fontScale_ = file::FileManager::Instance()->fontScale;
  const app::Application* application = app::Application::Existing();
  appScale_ = application ? application->GetFontScale() : 1.0f;
  // The index is cleared before the glyph map because it holds pointers into that map.
  index_.Clear();
  glyphs_.clear();
  pages_.clear();

  base::Bytes bytes;
  // kMaxFileSize, 16 MiB, is passed as the cap on what is read.
  if (!base::ReadWholeStream(stream, kMaxFileSize, u"Font '" + GetName() + u"'", bytes)) return QL_FAIL;
  tinyxml2::XMLDocument document;
  // Parsed with an explicit length, so the bytes need no terminating zero.
  if (document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) {
    QL_LOG(u"Font '%s' is not well-formed XML\n").AddArg(GetName());
    return QL_FAIL;
  }
  const QLResultEnum result = XmlReader(*this).Read(document);
  // Also after a failure: the glyphs read so far are the font's until it is
  // loaded again.
  index_.Build(glyphs_);
  return result;
}

}  // namespace render
