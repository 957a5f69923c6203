#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Core/Base/FileStream.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/BuildPack.h"
#include "Core/File/PackDirectory.h"
#include "tests/Support/LinkedGameData.h"

namespace testing_support {

// The built data packed as the shipped game is, into the data root's pack:
// the game then reads kp/ from there. The build's own pack, where the data
// holds one, is linked and never written through the link.
inline std::filesystem::path PackBuiltData(LinkedGameData& data) {
  const base::WString built = base::ToWide(LF_GAME_DATA_ROOT, base::kEncodingUtf8) + u"/kp";
  std::filesystem::remove(data.Path() / "data.dat");
  EXPECT_EQ(BuildPack(built, data.Wide("data.dat")), QL_OK);
  return data.Path() / "data.dat";
}

// Where a packed file's bytes lie in the pack.
inline file::PackEntry PackedEntry(const std::filesystem::path& pack, const base::WString& name) {
  base::FileStream stream;
  file::PackDirectory directory;
  if (stream.Open(base::ToWide(pack.string(), base::kEncodingUtf8), file::kReadAccess, file::kOpenExisting) != QL_OK ||
      directory.Read(stream) != QL_OK || !directory.entries.contains(name)) {
    ADD_FAILURE() << "no " << base::ToNarrow(name, base::kEncodingUtf8) << " in " << pack;
    return {};
  }
  return directory.entries.at(name);
}

// One bit of the byte at that place of the pack changed, as a disk or a copy
// may change it.
inline void FlipPackByte(const std::filesystem::path& pack, std::uint64_t at) {
  std::fstream bytes(pack, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekg(static_cast<std::streamoff>(at));
  const char byte = static_cast<char>(bytes.get());
  bytes.seekp(static_cast<std::streamoff>(at));
  bytes.put(static_cast<char>(byte ^ 0x04));
}

// The built data packed, with one byte in the middle of a packed file (its
// name under kp/) changed.
inline void PackWithAByteChanged(LinkedGameData& data, const base::WString& name) {
  const std::filesystem::path pack = PackBuiltData(data);
  const file::PackEntry entry = PackedEntry(pack, name);
  FlipPackByte(pack, entry.offset + entry.size / 2);
}

}  // namespace testing_support
