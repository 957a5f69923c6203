#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Psd/PsdDocument.h"
#include "tools/art/PsdWriter/PsdWriter.h"

namespace psd_test {

struct DocumentDeleter {
  void operator()(psd::PsdDocument* document) const { psd::FreePsdDocument(document); }
};
using DocumentPtr = std::unique_ptr<psd::PsdDocument, DocumentDeleter>;

struct Loaded {
  int result = 0;
  DocumentPtr document;
};

inline Loaded LoadBytes(const std::vector<std::uint8_t>& bytes, psd::PsdKeep keep = psd::PsdKeep::kEverything,
                        std::uint64_t maxImagePixels = psd::kPsdNoImagePixelLimit) {
  psd::PsdDocument* document = nullptr;
  Loaded loaded;
  loaded.result = psd::LoadPsdDocumentFromMemory(&document, bytes.data(), bytes.size(), keep, maxImagePixels);
  loaded.document.reset(document);
  return loaded;
}

// A document of one small layer that carries the given tagged blocks.
inline Loaded LoadLayerWithBlocks(const std::vector<std::uint8_t>& blocks) {
  tools::PsdWriter writer(4, 4);
  tools::PsdWriterLayer layer;
  layer.name = "blocks";
  layer.width = 2;
  layer.height = 2;
  layer.extraBlocks = blocks;
  writer.AddLayer(layer);
  return LoadBytes(writer.Write());
}

// A layer of width x height whose every channel is deflated data that holds
// its first goodRows rows of 0x40 whole, then a block of no known type: damage
// found only midway through the layer.
inline tools::PsdWriterLayer TornLayer(const std::string& name, std::int32_t width, std::int32_t height,
                                       std::size_t goodRows) {
  tools::PsdWriterLayer layer;
  layer.name = name;
  layer.width = width;
  layer.height = height;
  const std::size_t stored = static_cast<std::size_t>(width) * goodRows;
  // Compression code, zlib header, then a stored block: its type, its length
  // and the length's complement, little-endian.
  layer.storedChannel = {0,
                         2,
                         0x78,
                         0x01,
                         0x00,
                         static_cast<std::uint8_t>(stored),
                         static_cast<std::uint8_t>(stored >> 8),
                         static_cast<std::uint8_t>(~stored),
                         static_cast<std::uint8_t>(~stored >> 8)};
  layer.storedChannel.resize(layer.storedChannel.size() + stored, 0x40);
  layer.storedChannel.push_back(0x06);
  layer.storedChannel.resize(layer.storedChannel.size() + 8, 0);
  return layer;
}

}  // namespace psd_test
