// libFuzzer entry for the spells sheet "kp/spells_sheet.csv", read as the map
// reads it: a spell is a line of the sheet whose image paths hold no
// separator, every spell id finds the first spell of it, and the images asked
// for are the spells' own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/Image.h"
#include "Game/Data/SpellTable.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

// A lone carriage return inside a line is text like any other.
bool IsOneField(const std::string& field) { return field.find_first_of(";\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("kp/spells_sheet.csv", data, size);
  std::vector<base::WString> asked;
  SpellTable table;
  table.load(u"kp/spells_sheet.csv", [&asked](const base::WString& path) {
    asked.push_back(path);
    return std::unique_ptr<render::Image>();
  });

  const auto& spells = table.spells();
  const auto lines = static_cast<std::size_t>(std::count(data, data + size, '\n')) + 1;
  Check(spells.size() <= lines, "a spell is a line of the sheet");
  std::vector<base::WString> images;
  for (const std::unique_ptr<SpellDef>& spell : spells) {
    Check(IsOneField(spell->imagePath1) && IsOneField(spell->imagePath2), "an image path is one field");
    const auto first = std::find_if(spells.begin(), spells.end(), [&](const std::unique_ptr<SpellDef>& other) {
      return other->spellId == spell->spellId;
    });
    Check(table.find(spell->spellId) == first->get(), "a spell id finds the first spell of it");
    images.push_back(base::ToWide(spell->imagePath1, base::kEncodingUtf8));
    images.push_back(base::ToWide(spell->imagePath2, base::kEncodingUtf8));
  }
  for (const base::WString& path : asked)
    Check(std::find(images.begin(), images.end(), path) != images.end(), "an image asked for is a spell's");
  return 0;
}
