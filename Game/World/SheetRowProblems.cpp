#include "Game/World/SheetNumbersCheck.h"

#include <string>

#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"

base::WString UnplayableNumberProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what,
                                      const KpProto& row, const base::WString& metAs) {
  if (!row.unplayable) return {};
  return base::WString(u"the ") + sheetName + u" sheet " + path + u" gives the " + what + u" " +
         base::ToWide(std::to_string(row.id), base::kEncodingUtf8) + u", " + metAs + u", the " +
         base::ToWide(row.unplayable->field, base::kEncodingUtf8) + u" '" +
         base::ToWide(row.unplayable->text, base::kEncodingUtf8) +
         u"', which is no number the game can play: the level needs one that is finite and within " +
         base::ToWide(base::ShortNumberText(KpProto::kMostSheetNumber), base::kEncodingUtf8) + u" either way";
}
