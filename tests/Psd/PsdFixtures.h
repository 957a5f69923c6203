/*
 * Names the committed fixture files and maps a fixture name to its path under the tests folder's
 * Psd/Fixtures directory.
 */
#pragma once

#include <filesystem>
#include <string>

#include "tests/Support/TestsFolder.h"

namespace psd_test {

// The committed files made by tools/psd-fixtures/make-fixtures.sh.
inline constexpr const char* kFixtureNames[] = {"rgb8_rle",  "rgb8_zip", "rgb16_zip", "gray8_rle",
                                                "cmyk8_rle", "indexed8", "groups",    "effects"};

// The name is joined to the folder as given.
inline std::filesystem::path FixturePath(const std::string& name) {
  return testing_support::InTestsFolder("Psd/Fixtures") / name;
}

}  // namespace psd_test
