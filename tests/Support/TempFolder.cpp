/*
 * Makes a uniquely named folder for a test, maps relative names into it for reading and writing
 * files, and deletes the whole tree when the object is destroyed.
 */
#include "tests/Support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>

#include "Core/Base/Utf.h"

namespace testing_support {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& under) {
  std::random_device random;
  // create_directory returns false when the name already exists, so a name clash draws a new
  // random number and tries again.
  do {
    path_ = under / ("lanternfall-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  // The error_code overload is used so that a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

base::WString TempFolder::Wide(std::string_view relative) const {
  return base::WideFromUtf8Lenient(path_.string() + "/" + std::string(relative));
}

void TempFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
  const auto file = path_ / relative;
  // Missing parent folders of a nested name such as "a/b.txt" are made first, so writing works on
  // a fresh folder.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::ReadFile(std::string_view relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  // A file that cannot be opened leaves the stream without data, which gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
