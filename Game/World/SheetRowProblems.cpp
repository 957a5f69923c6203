/*
 * Forms the messages a level check gives when a sheet row cannot be played or drawn. Both messages
 * open with the sheet, its path, what the row is, its id and how the level meets it. Each then
 * names the bad field and its text, or the unreadable pictures. An empty string means the row
 * passes.
 */
#include "Game/World/SheetRowProblems.h"

#include <string>

#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteDef.h"

namespace {

base::WString RowNamed(const char16_t* sheetName, const char16_t* path, const char16_t* what, const KpProto& row,
                       const base::WString& metAs) {
  // The caller's metAs follows the id after a comma, for example "which wave 2 sends".
  return base::WString(u"the ") + sheetName + u" sheet " + path + u" gives the " + what + u" " +
         base::ToWide(std::to_string(row.id), base::kEncodingUtf8) + u", " + metAs;
}

}  // namespace

base::WString UnplayableNumberProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what,
                                      const KpProto& row, const base::WString& metAs) {
  // The row records one unplayable field with its text; without one there is nothing to report.
  if (!row.unplayable) return {};
  return RowNamed(sheetName, path, what, row, metAs) + u", the " +
         base::ToWide(row.unplayable->field, base::kEncodingUtf8) + u" '" +
         base::ToWide(row.unplayable->text, base::kEncodingUtf8) +
         u"', which is no number the game can play: the level needs one that is finite and within " +
         base::ToWide(base::ShortNumberText(KpProto::kMostSheetNumber), base::kEncodingUtf8) + u" either way";
}

base::WString RowPicturesProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what,
                                 const KpProto& row, const base::WString& metAs) {
  if (!row.sprite || !row.sprite->picturesUnreadable()) return {};
  // A sprite without an image file is named by its sprite name instead of an image path.
  const base::WString pictures = row.sprite->imageFile().empty() ? row.sprite->name() : row.sprite->imagePath();
  return RowNamed(sheetName, path, what, row, metAs) + u", the pictures " + pictures +
         u", which are missing or cannot be read";
}
