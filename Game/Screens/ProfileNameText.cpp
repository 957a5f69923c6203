/*
 * Cleans and fits profile names read from a file the player can edit. Editable, Shown and
 * ShownWithin drop control characters first. Names are cut to kMaxLength with "...", and
 * characters the font lacks are replaced. ShownWithin cuts further until the name fits a pixel
 * width, and IsFreshName refuses any name that holds a control character.
 */
#include "Game/Screens/ProfileNameText.h"

#include <algorithm>
#include <iterator>

#include "Core/Render/Font.h"

namespace profile_name_text {

namespace {

constexpr char16_t kTimes = 0x00D7;
constexpr char16_t kDivide = 0x00F7;
constexpr const char16_t* kCutMark = u"...";
constexpr char16_t kReplacement = 0xFFFD;

bool IsControl(char16_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }

base::WString WithoutControls(const base::WString& name) {
  base::WString kept;
  std::copy_if(name.begin(), name.end(), std::back_inserter(kept), [](char16_t c) { return !IsControl(c); });
  return kept;
}

// Cut with "..." to the most of a name a screen shows.
base::WString CutToRoom(const base::WString& clean) {
  // With kMaxLength 16 and a three-unit mark, a 20-unit name keeps 13 units plus "...", 16 in all;
  // 16 units or fewer pass unchanged.
  if (clean.size() <= kMaxLength) return clean;
  const base::WString mark(kCutMark);
  return clean.substr(0, kMaxLength - mark.size()) + mark;
}

}  // namespace

bool IsNameCharacter(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  if (c >= 0x00C0 && c <= 0x00FF) return c != kTimes && c != kDivide;
  return c >= 0x0410 && c <= 0x044F;
}

bool IsFreshName(const base::WString& name, const std::vector<base::WString>& existing) {
  if (std::none_of(name.begin(), name.end(), IsNameCharacter)) return false;
  if (std::any_of(name.begin(), name.end(), IsControl)) return false;
  return std::find(existing.begin(), existing.end(), name) == existing.end();
}

base::WString Editable(const base::WString& name) { return WithoutControls(name).substr(0, kMaxLength); }

base::WString Shown(const base::WString& name) { return CutToRoom(WithoutControls(name)); }

base::WString InFont(const base::WString& text, const render::Font& font) {
  base::WString drawn;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A character beyond the fonts' plane takes two units and one mark.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    drawn += font.HasGlyph(c) ? c : kReplacement;
  }
  return drawn;
}

base::WString ShownWithin(const base::WString& name, render::Font& font, float room, const TextAround& around) {
  const base::WString whole = InFont(WithoutControls(name), font);
  const base::WString mark(kCutMark);
  base::WString shown = CutToRoom(whole);
  if (whole.empty()) return shown;
  // A cut name keeps at most what Shown keeps before its mark.
  for (std::size_t kept = std::min(whole.size() - 1, kMaxLength - mark.size());
       kept >= 1 && font.MeasureLineWidth(around(shown)) > room; --kept)
    shown = whole.substr(0, kept) + mark;
  return shown;
}

}  // namespace profile_name_text
