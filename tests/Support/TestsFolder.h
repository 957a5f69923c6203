#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// A committed file below tests/, by its path there: found by the build's own
// record of the sources, whatever folder the test has made current and however
// the compiler was handed the test's source.
inline std::filesystem::path InTestsFolder(std::string_view path) {
  return std::filesystem::path(LF_TESTS_FOLDER) / path;
}

}  // namespace testing_support
