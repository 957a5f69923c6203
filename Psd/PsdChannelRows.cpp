/*
 * Decodes one stored channel a band of rows per call, keeping its place between calls. Raw and
 * PackBits data advance their cursors, and zlib data goes through the single PsdInflater made at
 * construction, so successive bands continue one stream.
 */
#include "Psd/PsdChannelRows.h"

#include "Psd/PsdError.h"

namespace psd {

PsdChannelRows::PsdChannelRows(const PsdStoredChannel& channel, const PsdPlaneShape& shape, int depth)
    : compression_(channel.compression),
      data_(channel.data),
      rowBytes_(shape.rowBytes),
      rowSamples_(shape.width),
      depth_(depth) {
  if (compression_ == kPsdPackBits) {
    // The PackBits table of row counts is split off once, and each Next reads its rows' counts
    // from it in order.
    rowCounts_ = data_.Slice(shape.rows * 2);
  } else if (compression_ == kPsdZip || compression_ == kPsdZipPredicted) {
    const std::uint64_t size = data_.Remaining();
    inflater_ = std::make_unique<PsdInflater>(std::span<const std::uint8_t>(data_.Take(size), size));
  }
}

int PsdChannelRows::Next(std::span<std::uint8_t> rows) {
  switch (compression_) {
    case kPsdRaw: data_.Read(rows.data(), rows.size()); return kPsdOk;
    case kPsdPackBits:
      // Each row is a separate PackBits run list decoded into its own rowBytes slot of the band.
      for (std::uint64_t start = 0; start < rows.size(); start += rowBytes_) {
        PsdCursor packed = data_.Slice(rowCounts_.U16());
        const std::uint64_t size = packed.Remaining();
        DecodePsdPackBitsRow({packed.Take(size), size}, rows.subspan(start, rowBytes_));
      }
      return kPsdOk;
    case kPsdZip: return inflater_->Fill(rows);
    case kPsdZipPredicted: {
      const int result = inflater_->Fill(rows);
      if (result == kPsdOk) {
        // Bands hold whole rows, so prediction restarts at each row's start exactly as it does
        // over the whole plane.
        UndoPsdPrediction(rows, rowSamples_, depth_);
      }
      return result;
    }
    default: return kPsdBadCompression;
  }
}

}  // namespace psd
