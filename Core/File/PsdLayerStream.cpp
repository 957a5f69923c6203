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
  size_ = static_cast<std::uint32_t>(std::uint64_t{4} * static_cast<std::uint32_t>(std::max(entry.width, 0)) *
                                     static_cast<std::uint32_t>(std::max(entry.height, 0)));
  Restart();
}

PsdLayerStream::~PsdLayerStream() = default;

void PsdLayerStream::Restart() {
  rows_ = psd::PsdLayerRows::Open(document_, entry_, bytes_);
  row_.assign(static_cast<std::size_t>(std::max(entry_.width, 0)), 0);
  position_ = 0;
  rowOffset_ = static_cast<std::uint32_t>(row_.size() * 4);
  failed_ = !rows_ && size_ > 0;
}

bool PsdLayerStream::IsEnd() { return position_ == size_; }

std::uint32_t PsdLayerStream::GetSize() { return size_; }

bool PsdLayerStream::DecodeRow() {
  if (failed_ || rows_->RowsLeft() == 0) return false;
  if (const int code = rows_->Read(row_); code != 0) {
    QL_LOG(u"Layer '%s' is damaged midway and cannot be decoded (code %d)\n").AddArg(name_).AddArg(code);
    failed_ = true;
    return false;
  }
  rowOffset_ = 0;
  return true;
}

std::uint32_t PsdLayerStream::Transfer(std::uint8_t* out, std::uint32_t count) {
  count = std::min(count, size_ - position_);
  const auto rowBytes = static_cast<std::uint32_t>(row_.size() * 4);
  std::uint32_t done = 0;
  while (done < count) {
    if (rowOffset_ == rowBytes && !DecodeRow()) break;
    const std::uint32_t piece = std::min(count - done, rowBytes - rowOffset_);
    if (out) std::memcpy(out + done, reinterpret_cast<const std::uint8_t*>(row_.data()) + rowOffset_, piece);
    rowOffset_ += piece;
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
  if (target < position_) Restart();
  Transfer(nullptr, target - position_);
  return position_;
}

}  // namespace file
