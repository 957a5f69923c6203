#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Core/Base/WString.h"

namespace tinyxml2 {
class XMLElement;
}

// Turns a prototype sheet into "unit" elements under sheet: the header row
// names the attributes, every later row is one element. A row whose "parent"
// is -1 (or missing) is a top-level row and goes first, so top-level rows
// stand in the reverse of their file order; any other row is a tier and goes
// last under the latest earlier top-level row whose "id" is its parent. Every
// ',' of a row becomes '.' so that spreadsheet decimals read as numbers. A
// row of more fields than the header is skipped: its fields do not stand
// under their columns.
// A missing file adds nothing. What is wrong is logged once per cause under
// the path; bad rows are skipped. Gives the line of the first row skipped
// for more fields than the header: a separator gained by a changed byte.
std::optional<int> ConvertCsvToXml(const base::WString& path, tinyxml2::XMLElement& sheet);

// The same for a sheet's text; source names it in the log.
std::optional<int> ConvertCsvTextToXml(std::string_view text, const std::string& source, tinyxml2::XMLElement& sheet);
