// libFuzzer entry for the image files a texture is made of, one target for
// each extension (LF_FUZZ_IMAGE_EXTENSION, such as u".png"): the input is
// decoded into rows as wide as a texture's locked pitch, as the texture
// upload does; PNG pictures large enough to be compressed are decoded a band
// of rows at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/ImageLoader.h"
#include "tests/Support/LevelCopy.h"

namespace {

const base::WString kExtension = LF_FUZZ_IMAGE_EXTENSION;

// The longest texture side the game's devices take. Every picture the loader
// accepts is decoded: none has more than platform::kMaxImagePixels pixels, so
// that its texture holds at most 16 MiB (larger pictures are compressed to a
// byte a pixel), and the target's limit of memory holds the loader to it.
constexpr int kDeviceSide = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::MemoryStream stream(data, static_cast<std::uint32_t>(size));
  const std::unique_ptr<render::ImageData> image =
      render::ImageLoader::Instance()->CreateImageData(stream, kExtension, kDeviceSide);
  if (!image) return 0;
  const int width = image->GetWidth();
  const int height = image->GetHeight();
  const bool compressed = image->GetCompression() != render::ImageCompression::kNone;
  const int pitch = compressed ? (width + 3) / 4 * 16 : width * 4;
  const std::size_t rows = static_cast<std::size_t>(compressed ? (height + 3) / 4 : height);
  std::vector<std::uint8_t> texture(static_cast<std::size_t>(pitch) * rows);
  render::AlphaHitMask mask(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
  base::IgnoreResult(image->Decode(testing_support::CopyRowsInto(texture.data(), pitch), mask),
                     "a damaged picture may be refused");
  return 0;
}
