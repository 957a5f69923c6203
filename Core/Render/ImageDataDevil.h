#pragma once

#include <cstdint>
#include <vector>

#include "Core/Render/ImageData.h"
#include "Platform/ImageDecoder.h"

namespace render {

// BMP, JPEG, GIF and TGA files, decoded whole on Load; PNG files, whose
// header Load checks and whose pixels Decode writes straight into the
// texture.
class ImageDataDevil : public ImageData {
 public:
  // Files of more than maxSide pixels on a side are refused undecoded.
  ImageDataDevil(platform::ImageType type, int maxSide) : type_(type), maxSide_(maxSide) {}

  QLResultEnum Load(base::Stream& stream, const base::WString& extension) override;
  QLResultEnum Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) override;
  bool ReadsStreamOnDecode() const override { return false; }

 private:
  platform::ImageType type_;
  int maxSide_;
  base::WString extension_;
  // The whole PNG file until Decode.
  std::vector<std::uint8_t> png_;
  platform::DecodedImage image_;
};

}  // namespace render
