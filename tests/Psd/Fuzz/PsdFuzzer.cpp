// libFuzzer entry for the decoder: built and run by tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Psd/PsdDocument.h"
#include "Psd/PsdError.h"
#include "Psd/PsdLayerRows.h"

namespace {

// Layers kept as records are decoded as a texture reads them, a band of rows
// at a time.
void ReadEveryLayer(const psd::PsdDocument& document, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kBandRows = 16;
  std::vector<std::uint32_t> band;
  for (const psd::PsdLayerEntry& entry : document.layers) {
    const auto rows = psd::PsdLayerRows::Open(document, entry, bytes);
    if (!rows) {
      continue;
    }
    band.assign(static_cast<std::size_t>(entry.width) * kBandRows, 0);
    while (rows->RowsLeft() > 0 && rows->Read(band) == psd::kPsdOk) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const psd::PsdKeep keep : {psd::PsdKeep::kEverything, psd::PsdKeep::kLayers, psd::PsdKeep::kLayerRecords}) {
    psd::PsdDocument* document = nullptr;
    if (psd::LoadPsdDocumentFromMemory(&document, data, size, keep) == 0) {
      if (keep == psd::PsdKeep::kLayerRecords) {
        ReadEveryLayer(*document, {data, size});
      }
      psd::FreePsdDocument(document);
    }
  }
  return 0;
}
