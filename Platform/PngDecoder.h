#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/ImageDecoder.h"

namespace platform {

// PNG files are decoded by libpng itself: through the general image library
// every damaged file left some memory behind.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage* out);

// Decodes straight into the caller's rows of 0xAARRGGBB pixels, pitch bytes
// apart, which must hold width x height pixels: the size that the file's
// header gives (CheckImageHeader). False for a damaged file, or one of
// another size; the rows may then be partly written.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rows, int pitch);

// Receives rows top..top+rows-1 of 0xAARRGGBB pixels, pitch bytes apart,
// which stay valid only for the call.
using PixelBandSink = std::function<void(int top, int rows, const std::uint8_t* pixels, int pitch)>;

// Gives the file's next bytes, up to count, into out, and says how many it
// gave: fewer only at the end of the file or when it cannot be read.
using ByteSource = std::function<std::size_t(std::uint8_t* out, std::size_t count)>;

// A file of the given size read bandRows rows at a time, over as many calls
// as the caller likes, as its bytes come from the source: a large picture
// never lies whole in memory, neither its file nor its pixels, and its
// decoding can be spread over idle moments (an interlaced file, whose rows
// come in several passes, is decoded whole on Open). The source is read
// from its start on Open, and must outlive the reader.
class PngBands {
 public:
  PngBands(ByteSource source, int width, int height, int bandRows);
  ~PngBands();
  PngBands(const PngBands&) = delete;
  PngBands& operator=(const PngBands&) = delete;

  // False for a damaged file or one of another size.
  bool Open();
  // Hands the next band to take; false when the file turns out damaged,
  // which the chunks after the last row may still show.
  bool Next(const PixelBandSink& take);
  bool Done() const { return top_ >= height_; }

 private:
  bool ReadInterlaced();
  // Room for that many rows, or false.
  bool Reserve(std::vector<std::uint8_t>* pixels, std::size_t rows) const;

  ByteSource source_;
  int width_;
  int height_;
  int bandRows_;
  int top_ = 0;
  void* png_ = nullptr;
  void* info_ = nullptr;
  std::vector<std::uint8_t> band_;
  // An interlaced file's pixels, and where each of its rows starts.
  std::vector<std::uint8_t> whole_;
  std::vector<std::uint8_t*> wholeRows_;
};

}  // namespace platform
