/*
 * Serialises PsdWriter's layers into an in-memory Photoshop document. All numbers are written
 * big-endian by the Put helpers, and the descriptor helpers write typed items for callers' extra
 * blocks. Write emits the header, then the layer section, which holds every layer record followed
 * by all their channel data in the same layer order, then a composite image of plain white. Each
 * layer's four channel planes are stored raw, PackBits-packed or zlib-deflated by its compression
 * code. BeginGroup and EndGroup push marker layers, so a group is a BeginGroup call, its layers,
 * then EndGroup with its name.
 */
#include "tools/art/PsdWriter/PsdWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace tools {

// Keeps only the low byte. PutU16 writes 0x1234 as 0x12 then 0x34, and PutU32 writes its high half
// first.
void PutU8(std::vector<std::uint8_t>& out, std::uint32_t value) { out.push_back(static_cast<std::uint8_t>(value)); }

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU8(out, value >> 8);
  PutU8(out, value);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value);
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The IEEE bits are copied as they are and written high word first.
void PutDouble(std::vector<std::uint8_t>& out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  PutU32(out, static_cast<std::uint32_t>(bits >> 32));
  PutU32(out, static_cast<std::uint32_t>(bits));
}

// A block is the signature, a 4-byte key, the length and the data, with one pad byte after odd
// data; the length does not count the pad.
void PutTaggedBlock(std::vector<std::uint8_t>& out, std::string_view key, const std::vector<std::uint8_t>& data) {
  PutBytes(out, "8BIM");
  PutBytes(out, key);
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) {
    PutU8(out, 0);
  }
}

void PutDescriptorId(std::vector<std::uint8_t>& out, std::string_view id) {
  // A length of 0 marks a four-character id; any other id is written after its real length.
  PutU32(out, id.size() == 4 ? 0 : static_cast<std::uint32_t>(id.size()));
  PutBytes(out, id);
}

void PutDescriptorHeader(std::vector<std::uint8_t>& out, std::string_view classId, std::uint32_t itemCount) {
  // The leading zero is an empty Unicode name for the descriptor.
  PutU32(out, 0);
  PutDescriptorId(out, classId);
  PutU32(out, itemCount);
}

void PutDescriptorKey(std::vector<std::uint8_t>& out, std::string_view key, std::string_view type) {
  PutDescriptorId(out, key);
  PutBytes(out, type);
}

void PutUnitItem(std::vector<std::uint8_t>& out, std::string_view key, std::string_view unit, double value) {
  // The key, the type "UntF", a 4-byte unit code, then the double.
  PutDescriptorKey(out, key, "UntF");
  PutBytes(out, unit);
  PutDouble(out, value);
}

void PutBoolItem(std::vector<std::uint8_t>& out, std::string_view key, bool value) {
  PutDescriptorKey(out, key, "bool");
  PutU8(out, value ? 1 : 0);
}

void PutEnumItem(std::vector<std::uint8_t>& out, std::string_view key, std::string_view enumType,
                 std::string_view value) {
  PutDescriptorKey(out, key, "enum");
  PutDescriptorId(out, enumType);
  PutDescriptorId(out, value);
}

namespace {

// Channel order of the record and of the data: transparency, red, green, blue.
constexpr int kChannelShifts[4] = {24, 16, 8, 0};
// Transparency is id -1 and is read from bits 24 to 31 of a pixel; red, green and blue are ids 0
// to 2.
constexpr std::int16_t kChannelIds[4] = {-1, 0, 1, 2};

std::vector<std::uint8_t> ChannelPlane(const PsdWriterLayer& layer, int channel) {
  const std::size_t size = static_cast<std::size_t>(layer.width) * layer.height;
  // A layer without pixels is one uniform plane of the fill colour's channel. With pixels, any
  // missing at the end stay 0 and any extra are ignored.
  if (layer.pixels.empty()) {
    return std::vector<std::uint8_t>(size, static_cast<std::uint8_t>(layer.fill >> kChannelShifts[channel]));
  }
  std::vector<std::uint8_t> plane(size, 0);
  for (std::size_t i = 0; i < plane.size() && i < layer.pixels.size(); ++i) {
    plane[i] = static_cast<std::uint8_t>(layer.pixels[i] >> kChannelShifts[channel]);
  }
  return plane;
}

// Repeats of two or more equal bytes, literal runs between them.
void PackRow(const std::uint8_t* row, std::size_t size, std::vector<std::uint8_t>& out) {
  constexpr std::size_t kMaxRun = 128;
  std::size_t i = 0;
  // Each run header is 257 - run, which is -(run - 1) as a signed byte: a run of 128 gives 129. A
  // literal header is its count - 1, and a literal stops just before a pair of equal bytes. For
  // example, {5,5,5,7,8} becomes 254,5 then 1,7,8.
  while (i < size) {
    std::size_t run = 1;
    while (i + run < size && run < kMaxRun && row[i + run] == row[i]) {
      ++run;
    }
    if (run >= 2) {
      PutU8(out, static_cast<std::uint32_t>(257 - run));
      PutU8(out, row[i]);
      i += run;
      continue;
    }
    const std::size_t start = i;
    while (i < size && i - start < kMaxRun && !(i + 1 < size && row[i] == row[i + 1])) {
      ++i;
    }
    PutU8(out, static_cast<std::uint32_t>(i - start - 1));
    out.insert(out.end(), row + start, row + i);
  }
}

// The row byte counts of every row of the planes, then the packed rows. A
// row like the one before it reuses its packing, which keeps large
// documents of plain colours quick to write.
std::vector<std::uint8_t> PackPlanes(const std::vector<std::uint8_t>& planes, std::size_t rowBytes) {
  std::vector<std::uint8_t> counts;
  std::vector<std::uint8_t> rows;
  std::vector<std::uint8_t> packed;
  // All planes are read as one sequence of rows, so every row of every plane gets a 16-bit count.
  // A row equal to the one before it reuses the packed bytes left in `packed`.
  for (std::size_t start = 0; start < planes.size(); start += rowBytes) {
    const std::uint8_t* row = planes.data() + start;
    if (start == 0 || std::memcmp(row, row - rowBytes, rowBytes) != 0) {
      packed.clear();
      PackRow(row, rowBytes, packed);
    }
    rows.insert(rows.end(), packed.begin(), packed.end());
    PutU16(counts, static_cast<std::uint32_t>(packed.size()));
  }
  counts.insert(counts.end(), rows.begin(), rows.end());
  return counts;
}

// The fastest level: the game's maps are written as documents at every build.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& planes) {
  // compressBound is the largest size the output can reach, and compress2 then sets size to the
  // real length before the trim.
  uLongf size = compressBound(static_cast<uLong>(planes.size()));
  std::vector<std::uint8_t> out(size);
  compress2(out.data(), &size, planes.data(), static_cast<uLong>(planes.size()), Z_BEST_SPEED);
  out.resize(size);
  return out;
}

// Planes of rows of rowBytes in the given compression, without its code.
std::vector<std::uint8_t> StorePlanes(const std::vector<std::uint8_t>& planes, std::size_t rowBytes,
                                      std::uint16_t compression) {
  // Code 1 packs rows, code 2 deflates, and any other code, raw 0 among them, returns the planes
  // as they are.
  switch (compression) {
    case 1: return PackPlanes(planes, rowBytes);
    case 2: return Deflate(planes);
    default: return planes;
  }
}

std::vector<std::uint8_t> ChannelData(const PsdWriterLayer& layer, int channel) {
  // Stored bytes are used as the whole channel entry, compression code included, for whichever of
  // the four channels is asked.
  if (!layer.storedChannel.empty()) {
    return layer.storedChannel;
  }
  std::vector<std::uint8_t> data;
  // The 2-byte compression code comes first, then the planes stored with rows as wide as the
  // layer.
  PutU16(data, layer.compression);
  const std::vector<std::uint8_t> stored =
      StorePlanes(ChannelPlane(layer, channel), static_cast<std::size_t>(layer.width), layer.compression);
  data.insert(data.end(), stored.begin(), stored.end());
  return data;
}

std::vector<std::uint8_t> ExtraData(const PsdWriterLayer& layer) {
  std::vector<std::uint8_t> extra;
  PutU32(extra, static_cast<std::uint32_t>(layer.maskData.size()));
  extra.insert(extra.end(), layer.maskData.begin(), layer.maskData.end());
  PutU32(extra, layer.blendingRangesLength);
  // One 0x0000FFFF word is written for each 4 bytes of the stated length, so a length of 8 gives
  // two words.
  for (std::uint32_t i = 0; i < layer.blendingRangesLength; i += 4) {
    PutU32(extra, 0x0000FFFF);
  }
  // The Pascal name, padded so that it and its length byte fill a multiple of 4.
  const std::size_t nameLength = std::min<std::size_t>(layer.name.size(), 255);
  PutU8(extra, static_cast<std::uint32_t>(nameLength));
  PutBytes(extra, std::string_view(layer.name).substr(0, nameLength));
  // A name of 5 bytes with its length byte takes 6, so 2 zero bytes follow; a 3-byte name needs
  // none.
  extra.resize(extra.size() + (4 - (nameLength + 1) % 4) % 4, 0);
  if (!layer.unicodeName.empty()) {
    std::vector<std::uint8_t> luni;
    PutU32(luni, static_cast<std::uint32_t>(layer.unicodeName.size()));
    for (char16_t unit : layer.unicodeName) {
      PutU16(luni, unit);
    }
    if (luni.size() % 2 != 0) {
      PutU8(luni, 0);
    }
    PutTaggedBlock(extra, "luni", luni);
  }
  // A negative type means no section block; BeginGroup uses 3 and EndGroup uses 1.
  if (layer.sectionType >= 0) {
    std::vector<std::uint8_t> lsct;
    PutU32(lsct, static_cast<std::uint32_t>(layer.sectionType));
    PutTaggedBlock(extra, "lsct", lsct);
  }
  // Extra blocks are appended as they are, so they must already be fully formed tagged blocks.
  extra.insert(extra.end(), layer.extraBlocks.begin(), layer.extraBlocks.end());
  return extra;
}

void PutLayerRecord(std::vector<std::uint8_t>& out, const PsdWriterLayer& layer,
                    const std::vector<std::vector<std::uint8_t>>& channels) {
  // Bounds are top, left, bottom and right, with bottom and right derived from the size.
  PutU32(out, static_cast<std::uint32_t>(layer.top));
  PutU32(out, static_cast<std::uint32_t>(layer.left));
  PutU32(out, static_cast<std::uint32_t>(layer.top + layer.height));
  PutU32(out, static_cast<std::uint32_t>(layer.left + layer.width));
  PutU16(out, static_cast<std::uint32_t>(4 + layer.emptyChannels.size()));
  for (int c = 0; c < 4; ++c) {
    PutU16(out, static_cast<std::uint16_t>(kChannelIds[c]));
    PutU32(out, static_cast<std::uint32_t>(channels[c].size()));
  }
  for (std::int16_t id : layer.emptyChannels) {
    PutU16(out, static_cast<std::uint16_t>(id));
    // An empty channel's length of 2 matches the lone compression code that Write puts in its
    // data.
    PutU32(out, 2);
  }
  // The blend signature and the normal blend mode.
  PutBytes(out, "8BIMnorm");
  PutU8(out, layer.opacity);
  PutU8(out, 0);  // clipping
  PutU8(out, 0);  // flags: visible
  PutU8(out, 0);  // filler
  const std::vector<std::uint8_t> extra = ExtraData(layer);
  PutU32(out, static_cast<std::uint32_t>(extra.size()));
  out.insert(out.end(), extra.begin(), extra.end());
}

}  // namespace

// The divider goes before the group's layers and the folder after, since layers_ is written in
// order.
void PsdWriter::BeginGroup() {
  PsdWriterLayer divider;
  divider.name = "</Layer group>";
  divider.sectionType = 3;
  layers_.push_back(std::move(divider));
}

void PsdWriter::EndGroup(const std::string& name) {
  PsdWriterLayer folder;
  folder.name = name;
  folder.sectionType = 1;
  layers_.push_back(std::move(folder));
}

std::vector<std::uint8_t> PsdWriter::Write() const {
  std::vector<std::uint8_t> out;
  PutBytes(out, "8BPS");
  // Version 1, 6 reserved zero bytes, then 3 channels, the size as height then width, 8 bits a
  // channel and colour mode 3.
  PutU16(out, 1);
  out.resize(out.size() + 6, 0);
  PutU16(out, 3);  // channels of the composite
  PutU32(out, static_cast<std::uint32_t>(height_));
  PutU32(out, static_cast<std::uint32_t>(width_));
  PutU16(out, 8);
  PutU16(out, 3);  // RGB
  PutU32(out, 0);  // colour mode data
  PutU32(out, 0);  // image resources

  std::vector<std::uint8_t> records;
  std::vector<std::uint8_t> channelData;
  // Channel data is collected in the same layer and channel order as the records, because a reader
  // locates each layer's data by adding up the lengths in the records.
  PutU16(records, static_cast<std::uint32_t>(layers_.size()));
  for (const PsdWriterLayer& layer : layers_) {
    std::vector<std::vector<std::uint8_t>> channels;
    for (int c = 0; c < 4; ++c) {
      channels.push_back(ChannelData(layer, c));
      channelData.insert(channelData.end(), channels.back().begin(), channels.back().end());
    }
    for (std::size_t i = 0; i < layer.emptyChannels.size(); ++i) {
      // Each empty channel is only the raw code 0 with no data.
      PutU16(channelData, 0);
    }
    PutLayerRecord(records, layer, channels);
  }
  records.insert(records.end(), channelData.begin(), channelData.end());
  // The layer info is padded to an even length.
  if (records.size() % 2 != 0) {
    PutU8(records, 0);
  }
  std::vector<std::uint8_t> layerInfo;
  PutU32(layerInfo, static_cast<std::uint32_t>(records.size()));
  layerInfo.insert(layerInfo.end(), records.begin(), records.end());
  PutU32(layerInfo, 0);  // global layer mask information
  PutU32(out, static_cast<std::uint32_t>(layerInfo.size()));
  out.insert(out.end(), layerInfo.begin(), layerInfo.end());

  // The composite is three planes of white, each with rows as wide as the document; packed rows
  // get counts for all 3 × height rows.
  PutU16(out, compositeCompression_);
  const std::vector<std::uint8_t> white(static_cast<std::size_t>(width_) * height_ * 3, 0xFF);
  const std::vector<std::uint8_t> composite =
      StorePlanes(white, static_cast<std::size_t>(width_), compositeCompression_);
  out.insert(out.end(), composite.begin(), composite.end());
  return out;
}

}  // namespace tools
