#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Core/Base/Stream.h"
#include "Core/Base/WString.h"

namespace psd {
class PsdLayerRows;
struct PsdDocument;
struct PsdLayerEntry;
}  // namespace psd

namespace file {

// A layer's pixels, 32-bit 0xAARRGGBB words little-endian row after row,
// decoded from the document's bytes a band at a time as they are read: a
// layer reaches its texture without its planes or its pixels lying whole in
// memory. A seek back starts the layer again. Data found damaged midway ends
// the stream early and is logged under the layer's name. Writes are refused.
class PsdLayerStream : public base::Stream {
 public:
  // The document and its bytes must outlive the stream, and the layer's
  // pixels must fit a 32-bit size.
  PsdLayerStream(const psd::PsdDocument& document, const psd::PsdLayerEntry& entry, std::span<const std::uint8_t> bytes,
                 base::WString name);
  ~PsdLayerStream() override;

  bool IsEnd() override;
  std::uint32_t GetSize() override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Write(const void* buffer, std::uint32_t count) override;
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;

 private:
  void Restart();
  // Hands on up to count bytes into out, or passes over them without out.
  std::uint32_t Transfer(std::uint8_t* out, std::uint32_t count);
  bool DecodeBand();

  const psd::PsdDocument& document_;
  const psd::PsdLayerEntry& entry_;
  std::span<const std::uint8_t> bytes_;
  base::WString name_;
  std::unique_ptr<psd::PsdLayerRows> rows_;
  std::vector<std::uint32_t> band_;
  std::uint32_t size_ = 0;
  std::uint32_t position_ = 0;
  std::uint32_t bandBytes_ = 0;   // of the band decoded last
  std::uint32_t bandOffset_ = 0;  // bytes of it already handed on
  bool failed_ = false;
};

}  // namespace file
