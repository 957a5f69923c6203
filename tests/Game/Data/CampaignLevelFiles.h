#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace campaign_test {

// The built level files of both modes, relative to the data root, in name
// order so that failures come in the same order on every run.
inline std::vector<std::filesystem::path> CampaignLevelFiles() {
  const std::filesystem::path root(LF_GAME_DATA_ROOT);
  std::vector<std::filesystem::path> levels;
  for (const char* folder : {"kp/levels_normal", "kp/levels_hardcore"})
    for (const auto& file : std::filesystem::directory_iterator(root / folder))
      if (file.path().extension() == ".xml") levels.push_back(file.path().lexically_relative(root));
  std::sort(levels.begin(), levels.end());
  return levels;
}

}  // namespace campaign_test
