#include "Psd/PsdChannelRows.h"

#include "Psd/PsdError.h"

namespace psd {

PsdChannelRows::PsdChannelRows(const PsdStoredChannel& channel, const PsdPlaneShape& shape, int depth)
    : compression_(channel.compression), data_(channel.data), rowSamples_(shape.width), depth_(depth) {
  if (compression_ == kPsdPackBits) {
    rowCounts_ = data_.Slice(shape.rows * 2);
  } else if (compression_ == kPsdZip || compression_ == kPsdZipPredicted) {
    const std::uint64_t size = data_.Remaining();
    inflater_ = std::make_unique<PsdInflater>(std::span<const std::uint8_t>(data_.Take(size), size));
  }
}

int PsdChannelRows::Next(std::span<std::uint8_t> row) {
  switch (compression_) {
    case kPsdRaw: data_.Read(row.data(), row.size()); return kPsdOk;
    case kPsdPackBits: {
      PsdCursor packed = data_.Slice(rowCounts_.U16());
      const std::uint64_t size = packed.Remaining();
      DecodePsdPackBitsRow({packed.Take(size), size}, row);
      return kPsdOk;
    }
    case kPsdZip: return inflater_->Fill(row);
    case kPsdZipPredicted: {
      const int result = inflater_->Fill(row);
      if (result == kPsdOk) {
        UndoPsdPrediction(row, rowSamples_, depth_);
      }
      return result;
    }
    default: return kPsdBadCompression;
  }
}

}  // namespace psd
