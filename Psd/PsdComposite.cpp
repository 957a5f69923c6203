/*
 * Decodes the merged image that ends the document. It reads the compression code, checks that the
 * remaining bytes can unpack to every plane, and charges the document's byte budget before
 * allocating, then unpacks all channels into one buffer of consecutive planes.
 * ConvertPsdPlanesByPosition turns the colour planes into 0xAARRGGBB words in document.composite,
 * and CopyExtraChannels copies the named extra channels into alphaChannels. A document whose layer
 * list is still empty then gets one entry covering the whole image, made from the composite.
 */
#include <utility>

#include "Psd/PsdChannelData.h"
#include "Psd/PsdCompositePlanes.h"
#include "Psd/PsdError.h"
#include "Psd/PsdSections.h"

namespace psd {

namespace {

void CopyExtraChannels(PsdDocument& document, const std::vector<std::uint8_t>& planes, std::uint64_t planeSize) {
  // Extra channels of a 1-bit document are not copied, so their planes stay as they were.
  if (document.depth == 1) {
    return;
  }
  // A 16-bit sample keeps only its first byte, so every copied plane holds 8 bits a pixel whatever
  // the depth.
  const std::size_t step = document.depth == 16 ? 2 : 1;
  const std::size_t pixels = static_cast<std::size_t>(document.columns) * document.rows;
  for (std::size_t i = 0; i < document.alphaChannels.size(); ++i) {
    // Extra channels follow the colour planes: with colorPlaneCount 4, extra channel 0 starts at 4
    // × planeSize.
    const std::uint8_t* source = planes.data() + (document.colorPlaneCount + i) * planeSize;
    std::vector<std::uint8_t>& plane = document.alphaChannels[i].plane;
    plane.resize(pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
      plane[p] = source[p * step];
    }
  }
}

// The mode's colour channels first, the transparency last, as the planes of
// the composite lie.
std::vector<PsdChannelInfo> CompositeChannels(const PsdDocument& document) {
  std::vector<PsdChannelInfo> channels(static_cast<std::size_t>(document.colorPlaneCount));
  const bool hasAlpha = (document.colorMode == 3 && document.colorPlaneCount == 4) ||
                        (document.colorMode == 4 && document.colorPlaneCount == 5);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // Example: RGB with colorPlaneCount 4 gives ids 0, 1, 2, -1; RGB with 3 planes gives 0, 1, 2
    // and no transparency.
    channels[i].id = static_cast<std::int16_t>(hasAlpha && i + 1 == channels.size() ? -1 : i);
  }
  return channels;
}

void AddCompositeLayer(PsdDocument& document, PsdKeep keep) {
  PsdLayerEntry entry;
  entry.bottom = entry.height = document.rows;
  entry.right = entry.width = document.columns;
  entry.channels = CompositeChannels(document);
  entry.visible = 1;
  // Blending ranges span the full range for every channel; -1 stored as int16 has the same
  // all-ones bits as 0xFFFF.
  entry.blendSourceWhite = entry.blendDestinationWhite = 0xFFFF;
  entry.sourceBlack.assign(entry.channels.size(), 0);
  entry.destinationBlack.assign(entry.channels.size(), 0);
  entry.sourceWhite.assign(entry.channels.size(), -1);
  entry.destinationWhite.assign(entry.channels.size(), -1);
  // Only kEverything keeps document.composite as well. The other modes hand its words to the entry
  // and then clear it, because a moved-from vector is not guaranteed to be empty.
  if (keep != PsdKeep::kEverything) {
    entry.pixels = std::move(document.composite);
    document.composite.clear();
  } else {
    entry.pixels = document.composite;
  }
  document.layers.push_back(std::move(entry));
}

}  // namespace

int ReadPsdCompositeImage(PsdCursor& cursor, PsdDocument& document, PsdKeep keep) {
  const int depth = document.depth;
  const std::uint64_t rowBytes = PsdRowBytes(static_cast<std::uint64_t>(document.columns), depth);
  const std::uint64_t rows = static_cast<std::uint64_t>(document.rows);
  const std::uint64_t planeSize = rowBytes * rows;
  const std::uint64_t pixels = static_cast<std::uint64_t>(document.columns) * rows;
  const std::uint16_t compression = cursor.U16();
  if (compression > kPsdZipPredicted) {
    return kPsdBadCompression;
  }
  PsdCursor data = cursor.Slice(cursor.Remaining());
  // Refuses data too short to unpack to every plane, before any buffer is sized from the header's
  // dimensions.
  if (PsdMaxUnpackedBytes(compression, data.Remaining(), rows * document.channels) < planeSize * document.channels) {
    return kPsdShortData;
  }
  // The composite's own pixels were counted with the header; the entry made
  // from them holds a copy unless it takes them over.
  const bool copiesIntoLayer = document.layers.empty() && keep == PsdKeep::kEverything;
  // Four bytes a pixel for the copy AddCompositeLayer makes; zero when the entry takes the
  // composite over or when layers already exist.
  const std::uint64_t layerPixels = copiesIntoLayer ? pixels * sizeof(std::uint32_t) : 0;
  if (ChargePsdDecodedBytes(
          document, planeSize * document.channels + pixels * document.alphaChannels.size() + layerPixels) != kPsdOk) {
    // Any refusal of the charge is reported as bad dimensions.
    return kPsdBadDimensions;
  }
  std::vector<std::uint8_t> planes(planeSize * document.channels, 0);
  if (compression == kPsdPackBits) {
    // Each channel's rows follow the previous channel's rows, so rows × channels rows are decoded
    // as one sequence into the zero-filled buffer.
    DecodePsdPackBitsRows(data, rows * document.channels, rowBytes, planes);
  } else {
    const int result =
        DecodePsdPlane(compression, data, rows, rowBytes, static_cast<std::uint64_t>(document.columns), depth, planes);
    if (result != kPsdOk) {
      return result;
    }
  }
  document.composite.assign(pixels, 0);
  ConvertPsdPlanesByPosition(document.colorMode, depth, document.columns, document.rows, planes,
                             document.colorPlaneCount, PsdDocumentIndexedColors(document), document.composite);
  CopyExtraChannels(document, planes, planeSize);
  // Only a file without layer records gets the composite entry, so after a successful read here
  // the document holds at least one layer.
  if (document.layers.empty()) {
    AddCompositeLayer(document, keep);
  }
  return kPsdOk;
}

}  // namespace psd
