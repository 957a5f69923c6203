/*
 * Reads and writes a pack's directory. It holds a length-prefixed tag and an entry count, then for
 * each entry a name of two-byte units with its size, offset, flags and checksum, and last a
 * checksum over everything before it. Read checks each length and place against the stream's size
 * before using it, and checks that checksum at the end. Write builds the whole directory in memory
 * and writes it in one call, exactly GetByteSize bytes long.
 */
#include "Core/File/PackDirectory.h"

#include <vector>

#include "Core/Base/Checksum.h"
#include "Core/Base/LittleEndian.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"

namespace file {

namespace {

// Name length, size, offset, flags and checksum.
constexpr std::uint64_t kFixedEntryBytes = 4 + 4 + 4 + 1 + 4;
constexpr std::uint64_t kChecksumBytes = 4;

QLResultEnum Corrupt(const char16_t* what) {
  QL_LOG(u"Pack file is damaged: %s\n").AddArg(base::WString(what));
  return QL_FAIL;
}

bool ReadTag(base::Stream& stream) {
  std::uint32_t length = 0;
  // The length must equal the tag's size before any read, so the fixed buffer below always fits
  // it.
  if (!base::ReadU32(stream, length) || length != kPackTag.size()) return false;
  char tag[kPackTag.size()];
  return stream.Read(tag, length) == length && std::string_view(tag, length) == kPackTag;
}

// The directory's bytes from start to the stream's position, read again,
// against the checksum that follows them.
bool ChecksumHolds(base::Stream& stream, std::uint32_t start) {
  // end is just past the last entry; reading end - start bytes from start brings the stream back
  // there, so the next four bytes read are the stored checksum.
  const std::uint32_t end = stream.Seek(0, base::kSeekCurrent);
  std::vector<std::uint8_t> bytes(end - start);
  stream.Seek(static_cast<std::int32_t>(start), base::kSeekBegin);
  std::uint32_t stored = 0;
  return stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size() &&
         base::ReadU32(stream, stored) && stored == base::Checksum32(bytes.data(), bytes.size());
}

}  // namespace

QLResultEnum PackDirectory::Read(base::Stream& stream) {
  const std::uint64_t packSize = stream.GetSize();
  const std::uint32_t start = stream.Seek(0, base::kSeekCurrent);
  if (!ReadTag(stream)) return Corrupt(u"not a pack");

  std::uint32_t count = 0;
  if (!base::ReadU32(stream, count)) return Corrupt(u"no entry count");
  std::vector<std::uint8_t> units;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    if (!base::ReadU32(stream, length)) return Corrupt(u"truncated directory");
    const std::uint64_t position = stream.Seek(0, base::kSeekCurrent);
    // The name's bytes plus the 13 fixed bytes after it must fit in what remains, and the first
    // test keeps the subtraction from wrapping. A pack of 100 bytes at position 90 with length 3
    // needs 6 + 13 = 19 > 10, so it is damaged.
    if (position > packSize || 2ull * length + kFixedEntryBytes - 4 > packSize - position)
      return Corrupt(u"name longer than the pack");

    // The name is read at once and put together unit by unit, whatever the
    // machine's own byte order.
    units.resize(2 * std::size_t{length});
    if (stream.Read(units.data(), 2 * length) != 2 * length) return Corrupt(u"truncated name");
    base::WString name(length, u'\0');
    for (std::uint32_t unit = 0; unit < length; ++unit)
      name[unit] = static_cast<char16_t>(units[2 * unit] | units[2 * unit + 1] << 8);
    PackEntry entry;
    if (!base::ReadU32(stream, entry.size) || !base::ReadU32(stream, entry.offset) ||
        !base::ReadU8(stream, entry.flags) || !base::ReadU32(stream, entry.checksum))
      return Corrupt(u"truncated entry");
    // Summed in 64 bits, so a large offset plus size cannot wrap below packSize.
    if (std::uint64_t{entry.offset} + entry.size > packSize) return Corrupt(u"file beyond the end of the pack");
    // Of two equal names the first read is kept and the later one dropped.
    entries.emplace(std::move(name), entry);
  }
  // Checked last, so that a directory damaged where its lengths still fit
  // is told as damaged, and none of it read as other names and places.
  if (!ChecksumHolds(stream, start)) {
    // Nothing read before the failed check remains.
    entries.clear();
    return Corrupt(u"its directory fails its checksum");
  }
  return QL_OK;
}

QLResultEnum PackDirectory::Write(base::Stream& stream) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(GetByteSize());
  base::AppendU32(bytes, static_cast<std::uint32_t>(kPackTag.size()));
  bytes.insert(bytes.end(), kPackTag.begin(), kPackTag.end());
  base::AppendU32(bytes, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [name, entry] : entries) {
    base::AppendU32(bytes, static_cast<std::uint32_t>(name.size()));
    for (const char16_t unit : name) base::AppendU16(bytes, unit);
    base::AppendU32(bytes, entry.size);
    base::AppendU32(bytes, entry.offset);
    base::AppendU8(bytes, entry.flags);
    base::AppendU32(bytes, entry.checksum);
  }
  // Covers every byte from the tag's length on, as ChecksumHolds reads them back.
  base::AppendU32(bytes, base::Checksum32(bytes.data(), bytes.size()));
  if (bytes.size() > 0xFFFFFFFFu) return QL_FAIL;
  const auto size = static_cast<std::uint32_t>(bytes.size());
  return stream.Write(bytes.data(), size) == size ? QL_OK : QL_FAIL;
}

std::uint64_t PackDirectory::GetByteSize() const {
  std::uint64_t size = 4 + kPackTag.size() + 4 + kChecksumBytes;
  // Each entry's fixed bytes include its four-byte name length.
  for (const auto& [name, entry] : entries) size += 2 * name.size() + kFixedEntryBytes;
  return size;
}

}  // namespace file
