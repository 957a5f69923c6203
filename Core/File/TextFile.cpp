#include "Core/File/TextFile.h"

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
std::string ReadBounded(const base::WString& path, std::uint32_t maxBytes) {
  const std::unique_ptr<file::FileInfo> info(file::FileManager::Instance()->Open(path, nullptr, 0, nullptr));
  const std::unique_ptr<base::Stream> stream(info ? info->OpenStream() : nullptr);
  std::string bytes;
  if (stream) base::ReadWholeStream(*stream, maxBytes, u"Text file '" + path + u"'", bytes);
  return bytes;
}

// Text stops at the first zero byte, as a C string would.
std::string UpToFirstZero(std::string bytes) {
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

}  // namespace

namespace file {

std::string ReadTextFile(const base::WString& path, std::uint32_t maxBytes, bool* bomFound) {
  std::string bytes = ReadBounded(path, maxBytes);
  const bool bom = bytes.starts_with(kByteOrderMark);
  if (bomFound) *bomFound = bom;
  if (bom) bytes.erase(0, kByteOrderMark.size());
  return UpToFirstZero(std::move(bytes));
}

}  // namespace file

std::string ReadFileToString(const base::WString& path, std::uint32_t maxBytes) {
  return UpToFirstZero(ReadBounded(path, maxBytes));
}
