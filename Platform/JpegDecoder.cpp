#include "Platform/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// libjpeg's header needs the size types declared first, and a block of its own
// keeps the include sorting from putting it above them.
#include <jpeglib.h>

namespace platform {

namespace {

// Encoders write about ten scans; the standard's finest progression needs
// fewer than a hundred.
constexpr int kMostScans = 100;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// A warning is damaged data that libjpeg would fill in with grey.
void JumpOnWarning(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);
}

void LimitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) JumpOnError(info);
}

// The Adobe marker says the CMYK samples are stored inverted.
std::uint32_t CmykPixel(const JSAMPLE* sample, bool adobeInverted) {
  const auto ink = [&](int index) {
    return static_cast<std::uint32_t>(adobeInverted ? sample[index] * sample[3] / 255
                                                    : (255 - sample[index]) * (255 - sample[3]) / 255);
  };
  return 0xFF000000u | ink(0) << 16 | ink(1) << 8 | ink(2);
}

// libjpeg reports errors by a long jump back here: everything that must be
// freed lives in the caller's objects, and this frame holds nothing with a
// destructor.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* data, std::size_t size,
            DecodedImage* image, std::vector<JSAMPLE>& row) {
  if (setjmp(errors.jump)) return false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // Blue, green, red and alpha bytes are 0xAARRGGBB words.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  const auto width = static_cast<std::size_t>(image->width);
  if (info.output_width != width || info.output_height != static_cast<JDIMENSION>(image->height) ||
      info.output_components != 4)
    return false;
  if (cmyk) row.resize(width * 4);
  while (info.output_scanline < info.output_height) {
    std::uint32_t* target = image->pixels.data() + info.output_scanline * width;
    JSAMPROW rows[1] = {cmyk ? row.data() : reinterpret_cast<JSAMPLE*>(target)};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    for (std::size_t x = 0; cmyk && x < width; ++x) target[x] = CmykPixel(row.data() + 4 * x, info.saw_Adobe_marker);
  }
  return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage* image) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  errors.base.emit_message = JumpOnWarning;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  jpeg_create_decompress(&info);
  info.progress = &progress;
  std::vector<JSAMPLE> row;
  const bool decoded = Decode(info, errors, data, size, image, row);
  jpeg_destroy_decompress(&info);
  return decoded;
}

}  // namespace platform
