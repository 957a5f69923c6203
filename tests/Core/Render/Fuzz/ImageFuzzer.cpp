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

// The longest texture side the game's devices take. Files other than PNG are
// decoded whole on Load, before the texture's size is checked below: what
// their headers may claim is bounded by their bytes alone.
constexpr int kDeviceSide = 16384;
// Pictures whose texture would be larger than this are not decoded: the
// texture holds its full size before the first row is read, and a header may
// promise a gigabyte.
constexpr std::size_t kMostTextureBytes = 32u << 20;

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
  if (static_cast<std::size_t>(pitch) * rows > kMostTextureBytes) return 0;
  std::vector<std::uint8_t> texture(static_cast<std::size_t>(pitch) * rows);
  render::AlphaHitMask mask(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
  base::IgnoreResult(image->Decode(testing_support::CopyRowsInto(texture.data(), pitch), mask),
                     "a damaged picture may be refused");
  return 0;
}
