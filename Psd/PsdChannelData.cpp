/*
 * Decompresses PSD channel planes stored raw, as PackBits rows, or as zlib streams with or without
 * horizontal prediction. DecodePsdPlane dispatches on the compression code over the plane's whole
 * data. The PackBits functions clip every copy to the output span, and PsdInflater feeds zlib in
 * bounded pieces, so one stream can fill output after output. PsdMaxUnpackedBytes gives the upper
 * bound used to refuse an image early, and PsdRowBytes sizes a row: bit-packed at depth 1, two
 * bytes a sample at 16, and one byte otherwise.
 */
#include "Psd/PsdChannelData.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "Psd/PsdError.h"

namespace psd {

void DecodePsdPackBitsRow(std::span<const std::uint8_t> packed, std::span<std::uint8_t> row) {
  std::size_t in = 0;
  std::size_t out = 0;
  // Decoding stops as soon as either the input or the row runs out.
  while (in < packed.size() && out < row.size()) {
    const std::uint8_t header = packed[in++];
    if (header < 128) {
      // A header below 128 starts a literal run of header + 1 bytes, clipped to both the input and
      // the row that are left: header 4 with only 3 input bytes copies 3.
      const std::size_t count = std::min<std::size_t>({header + 1u, packed.size() - in, row.size() - out});
      if (count > 0) {
        std::memcpy(row.data() + out, packed.data() + in, count);
      }
      in += header + 1u;
      out += count;
    } else if (header > 128) {
      // A repeat header with no byte after it ends the row.
      if (in >= packed.size()) {
        break;
      }
      // A header from 129 to 255 repeats the next byte 257 - header times, so 255 gives 2 and 129
      // gives 128; header 128 consumes only itself.
      const std::size_t count = std::min<std::size_t>(257u - header, row.size() - out);
      std::memset(row.data() + out, packed[in++], count);
      out += count;
    }
  }
}

void DecodePsdPackBitsRows(PsdCursor& data, std::uint64_t rowCount, std::uint64_t rowBytes,
                           std::span<std::uint8_t> out) {
  // The table of rowCount 16-bit sizes comes first, and each row's packed bytes are then sliced in
  // turn.
  PsdCursor counts = data.Slice(rowCount * 2);
  for (std::uint64_t row = 0; row < rowCount; ++row) {
    PsdCursor packed = data.Slice(counts.U16());
    const std::uint64_t start = row * rowBytes;
    // A row that starts beyond out is still sliced, keeping the data position, but nothing is
    // written.
    if (start >= out.size()) {
      continue;
    }
    const std::uint64_t size = packed.Remaining();
    DecodePsdPackBitsRow({packed.Take(size), size}, out.subspan(start, std::min(rowBytes, out.size() - start)));
  }
}

// make_unique value-initializes the z_stream, so zalloc, zfree and opaque are null and zlib uses
// its default allocator; ready_ records whether the init succeeded.
PsdInflater::PsdInflater(std::span<const std::uint8_t> compressed)
    : stream_(std::make_unique<z_stream>()), compressed_(compressed) {
  ready_ = inflateInit(stream_.get()) == Z_OK;
}

// inflateEnd is called only after a successful init.
PsdInflater::~PsdInflater() {
  if (ready_) {
    inflateEnd(stream_.get());
  }
}

int PsdInflater::Fill(std::span<std::uint8_t> out) {
  if (!ready_) {
    return kPsdInflateFailed;
  }
  // zlib counts in 32 bits; a plane never comes near that, and the input is
  // fed in pieces in case it does.
  std::size_t outOffset = 0;
  // ended_ persists across calls: once it is set, later calls write nothing.
  while (!ended_ && outOffset < out.size()) {
    // Without input left, a call still gives what the stream holds back for
    // want of room in the last output.
    if (stream_->avail_in == 0 && inOffset_ < compressed_.size()) {
      // Input pieces of at most 2^30 bytes fit zlib's 32-bit uInt counters.
      const std::size_t piece = std::min<std::size_t>(compressed_.size() - inOffset_, 1u << 30);
      stream_->next_in = const_cast<Bytef*>(compressed_.data() + inOffset_);
      stream_->avail_in = static_cast<uInt>(piece);
      inOffset_ += piece;
    }
    const std::size_t room = std::min<std::size_t>(out.size() - outOffset, 1u << 30);
    stream_->next_out = out.data() + outOffset;
    stream_->avail_out = static_cast<uInt>(room);
    const int status = inflate(stream_.get(), Z_PARTIAL_FLUSH);
    // The bytes written are the part of avail_out that this call used.
    outOffset += room - stream_->avail_out;
    // A buffer error means no progress is possible: the stream ends early
    // and the rest of the output stays as it was.
    if (status == Z_STREAM_END || status == Z_BUF_ERROR) {
      ended_ = true;
    } else if (status != Z_OK) {
      ended_ = true;
      return kPsdInflateFailed;
    }
  }
  return kPsdOk;
}

int InflatePsdData(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out) {
  PsdInflater inflater(compressed);
  return inflater.Fill(out);
}

void UndoPsdPrediction(std::span<std::uint8_t> out, std::uint64_t rowSamples, int depth) {
  if (rowSamples == 0) {
    return;
  }
  // Prediction stores each sample as its difference from the one before it in the same row, so the
  // first sample of each row is kept as stored and a last partial row is undone as far as it goes.
  const std::uint64_t rowBytes = depth == 16 ? rowSamples * 2 : rowSamples;
  for (std::uint64_t start = 0; start < out.size(); start += rowBytes) {
    const std::uint64_t end = std::min<std::uint64_t>(start + rowBytes, out.size());
    if (depth == 16) {
      for (std::uint64_t i = start + 2; i + 1 < end; i += 2) {
        const unsigned previous = out[i - 2] << 8 | out[i - 1];
        // 16-bit samples are big-endian pairs added mod 65536: a previous 0x00FF plus a delta of
        // 0x0001 gives 0x0100.
        const unsigned sum = (previous + (out[i] << 8 | out[i + 1])) & 0xFFFF;
        out[i] = static_cast<std::uint8_t>(sum >> 8);
        out[i + 1] = static_cast<std::uint8_t>(sum);
      }
    } else {
      for (std::uint64_t i = start + 1; i < end; ++i) {
        // 8-bit sums wrap mod 256: 250 followed by a delta of 10 gives 4.
        out[i] = static_cast<std::uint8_t>(out[i] + out[i - 1]);
      }
    }
  }
}

int InflatePsdDataPredicted(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out,
                            std::uint64_t rowSamples, int depth) {
  const int result = InflatePsdData(compressed, out);
  // Prediction is undone only when inflating succeeded.
  if (result == kPsdOk) {
    UndoPsdPrediction(out, rowSamples, depth);
  }
  return result;
}

std::uint64_t PsdMaxUnpackedBytes(std::uint16_t compression, std::uint64_t storedBytes, std::uint64_t rows) {
  // A PackBits repeat gives 128 bytes for 2; deflate's best is a 258-byte
  // match in two bits, and its header and checksum outweigh what is left.
  constexpr std::uint64_t kPackBitsRatio = 64;
  // 1032 is 258 bytes per two bits, that is 258 * 4 bytes per stored byte.
  constexpr std::uint64_t kDeflateRatio = 1032;
  switch (compression) {
    case kPsdRaw: return storedBytes;
    // For example, 1000 stored bytes over 100 rows leave 800 packed bytes, allowing at most 51200
    // unpacked bytes.
    case kPsdPackBits: return storedBytes > 2 * rows ? (storedBytes - 2 * rows) * kPackBitsRatio : 0;
    case kPsdZip:
    case kPsdZipPredicted: return storedBytes * kDeflateRatio;
    // An unknown compression allows 0 bytes.
    default: return 0;
  }
}

std::uint64_t PsdRowBytes(std::uint64_t width, int depth) {
  if (depth == 1) {
    // Rounded up to whole bytes: a width of 10 needs 2.
    return (width + 7) / 8;
  }
  return depth == 16 ? width * 2 : width;
}

int DecodePsdPlane(std::uint16_t compression, PsdCursor data, std::uint64_t rows, std::uint64_t rowBytes,
                   std::uint64_t rowSamples, int depth, std::span<std::uint8_t> out) {
  // Every byte left in the cursor belongs to the plane.
  const std::uint64_t size = data.Remaining();
  const std::span<const std::uint8_t> bytes(data.Take(size), size);
  switch (compression) {
    case kPsdRaw:
      if (size > 0 && !out.empty()) {
        // The copy goes as far as both sides allow; a short copy leaves the rest of out zero.
        std::memcpy(out.data(), bytes.data(), std::min<std::uint64_t>(size, out.size()));
      }
      return kPsdOk;
    case kPsdPackBits: {
      PsdCursor packed(bytes.data(), size);
      DecodePsdPackBitsRows(packed, rows, rowBytes, out);
      return kPsdOk;
    }
    case kPsdZip: return InflatePsdData(bytes, out);
    case kPsdZipPredicted: return InflatePsdDataPredicted(bytes, out, rowSamples, depth);
    default: return kPsdBadCompression;
  }
}

}  // namespace psd
