/*
 * Hands out one layer's pixels a band of rows at a time. Restart opens the row decoder and empties
 * the band; Read and Seek both go through Transfer, which copies or skips what is left of the
 * current band and calls DecodeBand when it runs dry.
 */
#include "Core/File/PsdLayerStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Core/Base/LogMessage.h"
#include "Psd/PsdLayerRows.h"

namespace file {

PsdLayerStream::PsdLayerStream(const psd::PsdDocument& document, const psd::PsdLayerEntry& entry,
                               std::span<const std::uint8_t> bytes, base::WString name)
    : document_(document), entry_(entry), bytes_(bytes), name_(std::move(name)) {
  // Four bytes per pixel, multiplied in 64 bits, with a negative side taken as zero: a 100×50
  // layer gives 20,000 bytes, a −3×50 layer gives 0.
  size_ = static_cast<std::uint32_t>(std::uint64_t{4} * static_cast<std::uint32_t>(std::max(entry.width, 0)) *
                                     static_cast<std::uint32_t>(std::max(entry.height, 0)));
  Restart();
}

PsdLayerStream::~PsdLayerStream() = default;

void PsdLayerStream::Restart() {
  rows_ = psd::PsdLayerRows::Open(document_, entry_, bytes_);
  band_.assign(static_cast<std::size_t>(std::max(entry_.width, 0)) * psd::PsdLayerRows::kBandRows, 0);
  position_ = 0;
  bandBytes_ = bandOffset_ = 0;
  // With size_ zero Transfer never decodes, so a missing decoder matters only for a layer with
  // pixels.
  failed_ = !rows_ && size_ > 0;
}

bool PsdLayerStream::IsEnd() { return position_ == size_; }

std::uint32_t PsdLayerStream::GetSize() { return size_; }

bool PsdLayerStream::DecodeBand() {
  if (failed_ || rows_->RowsLeft() == 0) return false;
  // The last band may be shorter than kBandRows, and only its real rows count in bandBytes_.
  const auto rows = static_cast<std::uint32_t>(std::min(rows_->RowsLeft(), psd::PsdLayerRows::kBandRows));
  if (const int code = rows_->Read(band_); code != 0) {
    QL_LOG(u"Layer '%s' is damaged midway and cannot be decoded (code %d)\n").AddArg(name_).AddArg(code);
    failed_ = true;
    return false;
  }
  bandBytes_ = rows * static_cast<std::uint32_t>(entry_.width) * 4;
  bandOffset_ = 0;
  return true;
}

std::uint32_t PsdLayerStream::Transfer(std::uint8_t* out, std::uint32_t count) {
  count = std::min(count, size_ - position_);
  std::uint32_t done = 0;
  while (done < count) {
    if (bandOffset_ == bandBytes_ && !DecodeBand()) break;
    const std::uint32_t piece = std::min(count - done, bandBytes_ - bandOffset_);
    if (out) std::memcpy(out + done, reinterpret_cast<const std::uint8_t*>(band_.data()) + bandOffset_, piece);
    bandOffset_ += piece;
    done += piece;
  }
  position_ += done;
  return done;
}

std::uint32_t PsdLayerStream::Read(void* buffer, std::uint32_t count) {
  return Transfer(static_cast<std::uint8_t*>(buffer), count);
}

std::uint32_t PsdLayerStream::Write(const void*, std::uint32_t) { return 0; }

std::uint32_t PsdLayerStream::Seek(std::int32_t offset, std::int32_t origin) {
  const std::uint32_t target = base::ClampedSeek(position_, size_, offset, origin);
  // Decoded rows cannot be revisited, so a target behind the position starts again from row zero.
  if (target < position_) Restart();
  // A null out skips bytes without copying them; after a decoding failure the position returned
  // stops short of the target.
  Transfer(nullptr, target - position_);
  return position_;
}

}  // namespace file
