// The game's own pictures stay within the pixels a picture may have: a
// picture that grows past them would be refused as a hostile one is, and
// the budget is to be set again from the new largest.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Platform/ImageDecoder.h"
#include "Platform/ImageHeader.h"
#include "Psd/PsdDocument.h"

namespace {

// Reads the whole file as bytes; a file that fails to open gives an empty vector, which the
// callers' size and parse checks then reject.
std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the picture with the most pixels seen so far, and a label naming it for the failure
// message and the printed summary.
struct Largest {
  std::uint64_t pixels = 0;
  std::string what;

  void Note(std::uint64_t width, std::uint64_t height, const std::string& name) {
    // Because of the `<=`, a picture the same size as the current largest is not noted, so the
    // first of equal ones keeps the label; a 0 x 0 picture is never noted.
    if (width * height <= pixels) return;
    pixels = width * height;
    what = name + " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
  }
};

// The largest image of a layered document: its merged picture or a layer.
void NoteDocument(const std::filesystem::path& path, const std::string& name, Largest& largest) {
  const std::vector<std::uint8_t> bytes = Read(path);
  psd::PsdDocument* document = nullptr;
  // The ASSERT sits in a void helper, so a failure returns from this helper only; the walk in the
  // test records the failure and goes on to the next file.
  ASSERT_EQ(psd::LoadPsdDocumentFromMemory(&document, bytes.data(), bytes.size(), psd::PsdKeep::kLayerRecords,
                                           platform::kMaxImagePixels),
            0)
      << name;
  largest.Note(static_cast<std::uint64_t>(document->columns), static_cast<std::uint64_t>(document->rows), name);
  // Layers are noted too, as "file:layer", since a layer can be larger than the merged picture.
  for (const psd::PsdLayerEntry& layer : document->layers)
    largest.Note(static_cast<std::uint64_t>(layer.width), static_cast<std::uint64_t>(layer.height),
                 name + ":" + layer.name);
  psd::FreePsdDocument(document);
}

// Assembles four bytes lowest first; the caller must ensure that at + 3 is inside the vector.
std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A DDS file's size, from its header: the magic, then the header's own size,
// its flags, the height and the width.
void NoteDds(const std::filesystem::path& path, const std::string& name, Largest& largest) {
  const std::vector<std::uint8_t> bytes = Read(path);
  // The 4-byte "DDS " magic, then the 124-byte header, put height at bytes 12..15 and width at
  // bytes 16..19.
  constexpr std::size_t kMagicAndHeader = 4 + 124;
  ASSERT_GE(bytes.size(), kMagicAndHeader) << name;
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DDS ") << name;
  largest.Note(LittleEndian32(bytes, 16), LittleEndian32(bytes, 12), name);
}

TEST(PictureBudgetTest, EveryPictureTheGameShipsIsWithinIt) {
  // Matched by exact extension, so ".PNG" or ".Jpg" files fall through to the skip branch and are
  // not counted.
  const std::map<std::string, platform::ImageType> types = {{".png", platform::ImageType::kPng},
                                                            {".jpg", platform::ImageType::kJpg},
                                                            {".gif", platform::ImageType::kGif},
                                                            {".bmp", platform::ImageType::kBmp},
                                                            {".tga", platform::ImageType::kTga}};
  const std::filesystem::path root(LF_GAME_DATA_ROOT);
  Largest largest;
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // The relative path with forward slashes labels each picture in messages.
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    const std::string extension = entry.path().extension().string();
    if (extension == ".psd") {
      NoteDocument(entry.path(), name, largest);
    } else if (extension == ".dds") {
      NoteDds(entry.path(), name, largest);
    } else if (const auto type = types.find(extension); type != types.end()) {
      const std::vector<std::uint8_t> bytes = Read(entry.path());
      platform::ImageHeader header;
      ASSERT_TRUE(platform::ReadImageHeader(bytes.data(), bytes.size(), type->second, &header)) << name;
      largest.Note(header.width, header.height, name);
    } else {
      // Files of any other kind are neither counted nor measured.
      continue;
    }
    ++pictures;
  }
  // Guards against a wrong or empty data root, where an empty walk would pass the budget check
  // with nothing checked.
  EXPECT_GT(pictures, 40);
  // On failure the message names the largest picture and its size, to show what outgrew the
  // budget.
  EXPECT_LE(largest.pixels, platform::kMaxImagePixels) << largest.what;
  std::cout << "The largest of " << pictures << " pictures: " << largest.what << ", " << largest.pixels << " of "
            << platform::kMaxImagePixels << " pixels\n";
}

}  // namespace
