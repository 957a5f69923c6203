#pragma once

#include "Core/Base/WString.h"

class KpProto;

// Why the row of that sheet gives a number the game cannot play (NaN,
// infinite, or beyond KpProto::kMostSheetNumber either way), naming the
// sheet, what the row is and how the level meets it, the field and its
// text; empty when it gives none.
base::WString UnplayableNumberProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what,
                                      const KpProto& row, const base::WString& metAs);
// Why the sprite of the row cannot be drawn whole: its picture, or a picture
// of its layout, is missing or cannot be read; empty when it can.
base::WString RowPicturesProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what,
                                 const KpProto& row, const base::WString& metAs);
