/*
 * Loads the spells sheet into SpellDefs in file order and looks spells up by id. Each row is split
 * into fields, and its numbers are read with problems noted against the row's line. When an image
 * maker is given, both button images are made, but only for paths that stay inside the data
 * folder. loadText appends to spells_ without clearing it.
 */
#include "Game/Data/SpellTable.h"

#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/Path.h"
#include "Core/File/TextFile.h"
#include "Framework/GameApplication.h"
#include "Game/Data/DataProblems.h"
#include "Game/Data/SheetText.h"

namespace {

// Marker, prototype id, two image paths, spell id and instant price; any fields after these are
// ignored.
constexpr std::size_t kSpellFields = 6;

// A field base::LeadingInt cannot read is noted and read as 0, so the row is still kept.
int ReadInt(const std::string& field, DataProblems& problems, int line) {
  const std::optional<int> number = base::LeadingInt(field);
  if (!number) problems.note("a number field is not a number; it reads as 0", line);
  return number.value_or(0);
}

// The UTF-8 path is widened and checked with file::StaysInside before the maker is called; a path
// that fails gives null and a noted problem.
std::unique_ptr<render::Image> ImageInsideData(const std::string& path, const SpellTable::ImageMaker& makeImage,
                                               DataProblems& problems, int line) {
  const base::WString wide = base::ToWide(path, base::kEncodingUtf8);
  if (file::StaysInside(wide)) return makeImage(wide);
  problems.note("an image path leaves the data folder; the spell goes without that image", line);
  return nullptr;
}

}  // namespace

SpellTable::ImageMaker SpellTable::GameImages() {
  // With no application at the time of this call the maker is empty, and loadText then makes no
  // images.
  if (!framework::GameApplication::Instance()) return {};
  return [](const base::WString& path) -> std::unique_ptr<render::Image> {
    framework::GameApplication* application = framework::GameApplication::Instance();
    // The application is looked up again for each image; if there is none then, the image is null.
    return application ? application->CreateImage(path, nullptr) : nullptr;
  };
}

void SpellTable::load(const base::WString& path, const ImageMaker& makeImage) {
  // The path is narrowed to UTF-8 only to label the problems of the rows.
  loadText(file::ReadTextFile(path, file::kMostSheetBytes), base::ToNarrow(path, base::kEncodingUtf8), makeImage);
}

void SpellTable::loadText(std::string_view text, const std::string& source, const ImageMaker& makeImage) {
  DataProblems problems(source);
  for (const SheetLine& line : SplitSheetLines(text)) {
    const std::vector<std::string> fields = SplitSheetFields(line.text);
    // SplitSheetFields always gives at least one field, so front() is valid; only a marker of
    // exactly "#" skips the row.
    if (fields.front() == "#") continue;
    // For example "x;3;a.png;b.png" has four fields and is skipped with a note.
    if (fields.size() < kSpellFields) {
      problems.note("a spell row has fewer than 6 fields; the row is skipped", line.number);
      continue;
    }
    auto spell = std::make_unique<SpellDef>();
    spell->protoId = ReadInt(fields[1], problems, line.number);
    spell->imagePath1 = fields[2];
    spell->imagePath2 = fields[3];
    spell->spellId = ReadInt(fields[4], problems, line.number);
    spell->instantPrice = ReadInt(fields[5], problems, line.number);
    // With no maker, both images stay null and unreadablePicture stays empty.
    if (makeImage) {
      spell->image1 = ImageInsideData(spell->imagePath1, makeImage, problems, line.number);
      spell->image2 = ImageInsideData(spell->imagePath2, makeImage, problems, line.number);
      // Image 1 is checked first, so when both fail, unreadablePicture names imagePath1.
      if (!spell->image1)
        spell->unreadablePicture = spell->imagePath1;
      else if (!spell->image2)
        spell->unreadablePicture = spell->imagePath2;
    }
    spells_.push_back(std::move(spell));
  }
}

// Scans in file order, so with duplicate spell ids the earlier row wins.
const SpellDef* SpellTable::find(int spellId) const {
  for (const std::unique_ptr<SpellDef>& spell : spells_)
    if (spell->spellId == spellId) return spell.get();
  return nullptr;
}
