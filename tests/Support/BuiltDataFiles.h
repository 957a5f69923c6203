#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of a file of the game's built data, by its path under the data
// root; empty when there is none.
inline std::string BuiltDataFile(const std::filesystem::path& relative) {
  std::ifstream in(std::filesystem::path(LF_GAME_DATA_ROOT) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cells of a row of a ';'-separated sheet.
inline std::vector<std::string> SheetCells(const std::string& row) {
  std::vector<std::string> cells(1);
  for (const char c : row) {
    if (c == ';')
      cells.emplace_back();
    else
      cells.back().push_back(c);
  }
  return cells;
}

// The built sheet of that name in kp/ with the cell of the column in the
// row of that id made value, or with the row left out when no column is
// given.
inline std::string SheetWith(const std::string& sheet, int id, const std::string& column = {},
                             const std::string& value = {}) {
  std::ifstream in(std::filesystem::path(LF_GAME_DATA_ROOT) / "kp" / sheet, std::ios::binary);
  std::string header;
  std::getline(in, header);
  const std::vector<std::string> names = SheetCells(header);
  const auto index = static_cast<std::size_t>(std::find(names.begin(), names.end(), column) - names.begin());
  std::string text = header + "\n";
  for (std::string row; std::getline(in, row);) {
    std::vector<std::string> cells = SheetCells(row);
    if (cells.front() == std::to_string(id)) {
      if (column.empty()) continue;
      cells.at(index) = value;
    }
    for (std::size_t cell = 0; cell < cells.size(); ++cell) text += (cell > 0 ? ";" : "") + cells[cell];
    text += "\n";
  }
  return text;
}

}  // namespace testing_support
