#include "Platform/GifDecoder.h"

#include <array>
#include <vector>

#include "Platform/ImageBytes.h"

namespace platform {

namespace {

constexpr std::size_t kScreenEnd = 13;
constexpr std::uint32_t kMostCodeBits = 12;
constexpr std::uint32_t kCodes = 1u << kMostCodeBits;

struct Frame {
  std::size_t left = 0;
  std::size_t top = 0;
  std::size_t width = 0;
  std::size_t height = 0;
  bool interlaced = false;
  std::vector<std::uint32_t> colours;
  // Past the colour table when no colour is transparent.
  std::uint32_t transparent = 256;
  std::uint32_t minimumCodeBits = 0;
  // The frame's compressed data, its sub-blocks joined.
  std::vector<std::uint8_t> data;
};

std::size_t ColourTableBytes(std::uint32_t flags) { return flags & 0x80 ? std::size_t{3} << ((flags & 7) + 1) : 0; }

std::vector<std::uint32_t> ColourTable(const ImageBytes& bytes, std::size_t at, std::size_t tableBytes) {
  std::vector<std::uint32_t> colours;
  for (std::size_t i = 0; i < tableBytes; i += 3)
    colours.push_back(0xFF000000u | bytes.U8(at + i) << 16 | bytes.U8(at + i + 1) << 8 | bytes.U8(at + i + 2));
  return colours;
}

// Sub-blocks from at until the empty one; at ends past it. False when the
// file ends first.
bool ReadSubBlocks(const ImageBytes& bytes, std::size_t& at, std::vector<std::uint8_t>* joined) {
  while (bytes.Has(at, 1) && bytes.U8(at) != 0) {
    const std::size_t length = bytes.U8(at);
    if (!bytes.Has(at + 1, length)) return false;
    if (joined) {
      for (std::size_t i = 0; i < length; ++i) joined->push_back(static_cast<std::uint8_t>(bytes.U8(at + 1 + i)));
    }
    at += 1 + length;
  }
  if (!bytes.Has(at, 1)) return false;
  ++at;
  return true;
}

// The blocks are walked as the header check walks them: extensions, then the
// first frame; anything else ends the file.
bool ReadFirstFrame(const ImageBytes& bytes, Frame* frame) {
  if (!bytes.Matches(0, "GIF87a") && !bytes.Matches(0, "GIF89a")) return false;
  const std::size_t globalBytes = ColourTableBytes(bytes.U8(10));
  if (!bytes.Has(kScreenEnd, globalBytes)) return false;
  std::size_t at = kScreenEnd + globalBytes;
  while (bytes.U8(at) == 0x21) {
    // The graphic control extension: four bytes, of which the first's lowest
    // bit says whether the last is the transparent colour.
    if (bytes.U8(at + 1) == 0xF9 && bytes.U8(at + 2) >= 4 && (bytes.U8(at + 3) & 1))
      frame->transparent = bytes.U8(at + 6);
    at += 2;
    if (!ReadSubBlocks(bytes, at, nullptr)) return false;
  }
  if (bytes.U8(at) != 0x2C || !bytes.Has(at, 11)) return false;
  frame->left = bytes.U16Le(at + 1);
  frame->top = bytes.U16Le(at + 3);
  frame->width = bytes.U16Le(at + 5);
  frame->height = bytes.U16Le(at + 7);
  const std::uint32_t flags = bytes.U8(at + 9);
  frame->interlaced = flags & 0x40;
  const std::size_t localBytes = ColourTableBytes(flags);
  at += 10;
  if (!bytes.Has(at, localBytes + 1)) return false;
  frame->colours = localBytes ? ColourTable(bytes, at, localBytes) : ColourTable(bytes, kScreenEnd, globalBytes);
  at += localBytes;
  frame->minimumCodeBits = bytes.U8(at++);
  return frame->minimumCodeBits >= 1 && frame->minimumCodeBits <= 8 && ReadSubBlocks(bytes, at, &frame->data);
}

// The frame's row that the n-th stored row is: an interlaced frame stores
// every eighth row from 0, then from 4, every fourth from 2, every second from 1.
std::size_t FrameRow(const Frame& frame, std::size_t stored) {
  if (!frame.interlaced) return stored;
  const std::size_t passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const auto& [first, step] : passes) {
    const std::size_t rows = frame.height > first ? (frame.height - first + step - 1) / step : 0;
    if (stored < rows) return first + stored * step;
    stored -= rows;
  }
  return frame.height;
}

// Codes of a given width, lowest bit first.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}

  // False when the data ends before the code does.
  bool Read(std::uint32_t bits, std::uint32_t* code) {
    while (held_ < bits) {
      if (at_ == data_.size()) return false;
      buffer_ |= std::uint32_t{data_[at_++]} << held_;
      held_ += 8;
    }
    *code = buffer_ & ((1u << bits) - 1);
    buffer_ >>= bits;
    held_ -= bits;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t at_ = 0;
  std::uint32_t buffer_ = 0;
  std::uint32_t held_ = 0;
};

// LZW codes into colour indices, each handed to put until count are. False
// for a code that is not yet defined, an index put refuses, or data that
// ends first.
template <class Put>
bool DecodeIndices(const Frame& frame, std::size_t count, Put put) {
  const std::uint32_t clear = 1u << frame.minimumCodeBits;
  const std::uint32_t end = clear + 1;
  constexpr std::uint32_t kNone = kCodes;
  // Each code above the clear code is an earlier code followed by one index.
  std::array<std::uint16_t, kCodes> prefix{};
  std::array<std::uint8_t, kCodes> last{};
  std::array<std::uint8_t, kCodes> first{};
  for (std::uint32_t code = 0; code < clear; ++code) last[code] = first[code] = static_cast<std::uint8_t>(code);
  std::array<std::uint8_t, kCodes> expanded{};
  std::uint32_t next = clear + 2;
  std::uint32_t bits = frame.minimumCodeBits + 1;
  std::uint32_t previous = kNone;
  CodeReader reader(frame.data);
  std::size_t written = 0;
  while (written < count) {
    std::uint32_t code = 0;
    if (!reader.Read(bits, &code) || code == end) return false;
    if (code == clear) {
      next = clear + 2;
      bits = frame.minimumCodeBits + 1;
      previous = kNone;
      continue;
    }
    // The one code not yet defined that may come is the next: the previous
    // code followed by its own first index.
    if (code > next || (code == next && previous == kNone)) return false;
    if (previous != kNone && next < kCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      last[next] = first[code == next ? previous : code];
      first[next] = first[previous];
      ++next;
      if (next == 1u << bits && bits < kMostCodeBits) ++bits;
    }
    std::size_t length = 0;
    for (std::uint32_t walk = code;; walk = prefix[walk]) {
      expanded[length++] = last[walk];
      if (walk < clear) break;
    }
    for (; length > 0 && written < count; ++written)
      if (!put(written, expanded[--length])) return false;
    previous = code;
  }
  return true;
}

}  // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, DecodedImage* image) {
  Frame frame;
  if (!ReadFirstFrame(ImageBytes(data, size), &frame)) return false;
  const std::size_t width = static_cast<std::size_t>(image->width);
  const std::size_t height = static_cast<std::size_t>(image->height);
  const auto put = [&](std::size_t written, std::uint8_t index) {
    if (index >= frame.colours.size()) return false;
    const std::size_t x = frame.left + written % frame.width;
    const std::size_t y = frame.top + FrameRow(frame, written / frame.width);
    if (x < width && y < height && index != frame.transparent) image->pixels[y * width + x] = frame.colours[index];
    return true;
  };
  return DecodeIndices(frame, frame.width * frame.height, put);
}

}  // namespace platform
