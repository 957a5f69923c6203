/*
 * Reads whole text files through the file manager within a byte limit. ReadBounded reads and
 * records why nothing came; ReadTextBytes also strips a leading UTF-8 byte-order mark;
 * ReadTextFile and ReadFileToString then cut at the first zero byte. HoldsOnlyTextCharacters
 * screens bytes for control characters.
 */
#include "Core/File/TextFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty for a file that is missing, too large or unreadable. Only the last
// two are logged here: callers tell what a missing file means.
std::string ReadBounded(const base::WString& path, std::uint32_t maxBytes, file::ReadProblem* problem) {
  const std::unique_ptr<file::FileInfo> info(file::FileManager::Instance()->Open(path, nullptr, 0, nullptr));
  const std::unique_ptr<base::Stream> stream(info ? info->OpenStream() : nullptr);
  std::string bytes;
  file::ReadProblem found = file::ReadProblem::kNone;
  if (!info) {
    found = file::WhyNoFile(path);
  } else if (!stream) {
    found = file::ReadProblem::kUnreadable;
  } else if (!base::ReadWholeStream(*stream, maxBytes, u"Text file '" + path + u"'", bytes)) {
    // The stream's full size tells a file over the limit from one whose read failed for another
    // reason.
    found = stream->GetFullSize() > maxBytes ? file::ReadProblem::kTooLarge : file::ReadProblem::kUnreadable;
  }
  if (problem) *problem = found;
  return bytes;
}

// Text stops at the first zero byte, as a C string would.
std::string UpToFirstZero(std::string bytes) {
  // strlen stops at the first zero byte, or at the end, since c_str is terminated: "ab\0cd"
  // becomes "ab".
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

}  // namespace

namespace file {

std::string ReadTextFile(const base::WString& path, std::uint32_t maxBytes, bool* bomFound) {
  return UpToFirstZero(ReadTextBytes(path, maxBytes, bomFound));
}

std::string ReadTextBytes(const base::WString& path, std::uint32_t maxBytes, bool* bomFound) {
  // No problem is asked for here; a failed read gives empty text, which cannot start with the
  // mark.
  std::string bytes = ReadBounded(path, maxBytes, nullptr);
  const bool bom = bytes.starts_with(kByteOrderMark);
  if (bomFound) *bomFound = bom;
  if (bom) bytes.erase(0, kByteOrderMark.size());
  return bytes;
}

bool HoldsOnlyTextCharacters(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x80 and above pass, so UTF-8 text counts as text; only DEL and the controls below
    // 0x20 other than tab, LF and CR fail.
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
  });
}

}  // namespace file

std::string ReadFileToString(const base::WString& path, std::uint32_t maxBytes, file::ReadProblem* problem) {
  return UpToFirstZero(ReadBounded(path, maxBytes, problem));
}
