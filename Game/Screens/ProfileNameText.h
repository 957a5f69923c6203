#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Core/Base/WString.h"

// What a profile name may hold, as typed and as shown. Names in the profiles
// file are the player's to edit, so a screen never draws one unchecked.
namespace render {
class Font;
}

namespace profile_name_text {

// The name field's room, and the most of a name a screen shows.
constexpr std::size_t kMaxLength = 16;

// Digits and the letters of the scripts the fonts carry: ASCII, the Latin-1
// letters (accented names stay as typed) and the basic Cyrillic alphabet.
bool IsNameCharacter(char16_t character);
// A name a new or renamed profile may take: at least one letter or digit, no
// control character, and no profile of that exact name (case counts).
bool IsFreshName(const base::WString& name, const std::vector<base::WString>& existing);
// Without control characters and cut to the name field's room: what the name
// field starts from when a stored name is changed.
base::WString Editable(const base::WString& name);
// Without control characters, and a name too long for a slot cut with "...".
base::WString Shown(const base::WString& name);
// Each character the font cannot draw stands as U+FFFD, as a byte the name's
// reading could not take does: a screen shows every character a name holds.
base::WString InFont(const base::WString& text, const render::Font& font);
// Shown in the font, cut further with "..." until the text that `around`
// makes of it is no wider than room in the font; at least one letter stays.
using TextAround = std::function<base::WString(const base::WString&)>;
base::WString ShownWithin(const base::WString& name, render::Font& font, float room, const TextAround& around);

}  // namespace profile_name_text
